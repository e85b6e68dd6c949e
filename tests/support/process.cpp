/*
 * Runs a program as a child process with its standard output and error tied to two pipes, and
 * gathers what it writes. wait_for does the central work: in each round it empties both pipes,
 * then asks waitpid without blocking, so a child that writes more than a pipe holds is not stuck.
 * running, kill_now and run_program all learn of the end through it. status_ is filled once, when
 * the child is reaped, and later waits answer from it.
 */
#include "support/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

Child::Child(const std::vector<std::string>& argv, const ChildOptions& options) {
    int out_pipe[2];
    int err_pipe[2];
    // The flag closes the pipe ends themselves at execv; the copies dup2 makes on 1 and 2 do not
    // carry it and stay open.
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // execv finds the end of the arguments by this null pointer. The other pointers borrow the
    // strings of argv.
    args.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        for (const auto& [name, value] : options.set_env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        for (const std::string& name : options.unset_env) {
            unsetenv(name.c_str());
        }
        if (options.file_size_limit >= 0) {
            // A write past the limit then fails with EFBIG instead of a signal.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                         static_cast<rlim_t>(options.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    out_fd_ = out_pipe[0];
    err_fd_ = err_pipe[0];
    fcntl(out_fd_, F_SETFL, O_NONBLOCK);
    fcntl(err_fd_, F_SETFL, O_NONBLOCK);
}

Child::~Child() {
    if (running()) {
        kill_now();
    }
    if (out_fd_ >= 0) {
        close(out_fd_);
    }
    if (err_fd_ >= 0) {
        close(err_fd_);
    }
}

void Child::drain() {
    char buffer[4096];
    for (auto [fd, text] : {std::pair{out_fd_, &out_}, std::pair{err_fd_, &err_}}) {
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            // 0 is end of file and -1 mostly an empty pipe; either way this round is over.
            if (n <= 0) {
                break;
            }
            text->append(buffer, static_cast<size_t>(n));
        }
    }
}

std::optional<int> Child::wait_for(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_) {
        drain();
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // An exit code of 3 gives 3, an end by SIGKILL (9) gives -9.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            break;
        }
        // Tested after waitpid, so a limit of 0 still polls once, which running() relies on.
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Picks up what the child wrote between the last drain and its end.
    drain();
    return status_;
}

bool Child::running() {
    return !wait_for(std::chrono::milliseconds(0)).has_value();
}

void Child::kill_now() {
    // A polite request first, so servers can remove their lock files.
    ::kill(pid_, SIGTERM);
    if (!wait_for(std::chrono::seconds(2))) {
        ::kill(pid_, SIGKILL);
        wait_for(std::chrono::seconds(5));
    }
}

const std::string& Child::out() {
    drain();
    return out_;
}

const std::string& Child::err() {
    drain();
    return err_;
}

RunResult run_program(const std::vector<std::string>& argv, const ChildOptions& options,
                      std::chrono::milliseconds limit) {
    Child child(argv, options);
    const std::optional<int> status = child.wait_for(limit);
    if (!status) {
        child.kill_now();
        return {-1000, child.out(), child.err()};
    }
    return {*status, child.out(), child.err()};
}
