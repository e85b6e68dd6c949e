// A private Xvfb for one test, so tests that look for windows or send input
// can run in parallel without seeing each other.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Child;

class PrivateXServer {
public:
    // `screen` is Xvfb's WIDTHxHEIGHTxDEPTH for screen 0; `options` are
    // further Xvfb arguments, e.g. {"-cc", "5"} for a direct-colour default
    // visual.
    explicit PrivateXServer(const std::string& screen = "1920x1080x24",
                            const std::vector<std::string>& options = {});
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // The display name, e.g. ":7"; empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<Child> server_;
    std::string name_;
};
