// A private Xvfb for one test, so tests that look for windows or send input
// can run in parallel without seeing each other.
#pragma once

#include <memory>
#include <string>

class Child;

class PrivateXServer {
public:
    // `screen` is Xvfb's WIDTHxHEIGHTxDEPTH for screen 0.
    explicit PrivateXServer(const std::string& screen = "1920x1080x24");
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // The display name, e.g. ":7"; empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<Child> server_;
    std::string name_;
};
