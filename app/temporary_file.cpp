#include "app/temporary_file.h"

#include "app/ending_signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace orrery {

namespace {

constexpr size_t signal_count = std::size(ending_signals);

// What the signal handler removes: set and cleared only while the signals
// are blocked, so the handler never sees it half changed.
volatile sig_atomic_t armed = 0;
int armed_directory_fd = -1;
char armed_name[4096];
struct sigaction previous_actions[signal_count];
bool replaced_action[signal_count];

extern "C" void remove_and_reraise(int signal) {
    if (armed != 0) {
        unlinkat(armed_directory_fd, armed_name, 0);
        armed = 0;
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    // Blocked while this handler runs: delivered, with its default action,
    // as soon as it returns.
    raise(signal);
}

// Call with the signals blocked.
void arm(int directory_fd, const std::string& name) {
    armed_directory_fd = directory_fd;
    const size_t length = std::min(name.size(), sizeof armed_name - 1);
    std::memcpy(armed_name, name.data(), length);
    armed_name[length] = '\0';
    armed = 1;
    for (size_t i = 0; i < signal_count; ++i) {
        replaced_action[i] = false;
        if (sigaction(ending_signals[i], nullptr, &previous_actions[i]) != 0 ||
            previous_actions[i].sa_handler == SIG_IGN) {
            continue; // an ignored signal ends nothing: leave it ignored
        }
        struct sigaction action {};
        action.sa_handler = remove_and_reraise;
        sigemptyset(&action.sa_mask);
        replaced_action[i] = sigaction(ending_signals[i], &action, nullptr) == 0;
    }
}

// Call with the signals blocked.
void disarm() {
    armed = 0;
    for (size_t i = 0; i < signal_count; ++i) {
        if (replaced_action[i]) {
            sigaction(ending_signals[i], &previous_actions[i], nullptr);
            replaced_action[i] = false;
        }
    }
}

// Six letters or digits, different on every call.
std::string unique_suffix() {
    static uint64_t counter = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t x = static_cast<uint64_t>(getpid()) << 40 ^ static_cast<uint64_t>(now.tv_nsec) ^
                 static_cast<uint64_t>(now.tv_sec) << 20 ^ ++counter * 0x9E3779B97F4A7C15u;
    // splitmix64's finaliser spreads every input bit over the output.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    x ^= x >> 31;
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, '0');
    for (char& c : suffix) {
        c = alphabet[x % 62];
        x /= 62;
    }
    return suffix;
}

// `target_name` with "." and a suffix, its start kept as far as the longest
// name the directory takes allows; never cut inside a UTF-8 character.
std::string temporary_name(const std::string& directory, const std::string& target_name) {
    long name_max = pathconf(directory.c_str(), _PC_NAME_MAX);
    if (name_max < 0) {
        name_max = 255;
    }
    constexpr size_t suffix_length = 7; // "." and six characters
    size_t keep =
        std::min(target_name.size(), static_cast<size_t>(std::max(name_max, 8L)) - suffix_length);
    while (keep > 0 && keep < target_name.size() &&
           (static_cast<unsigned char>(target_name[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    std::string name(target_name, 0, keep);
    name.push_back('.');
    name.append(unique_suffix());
    return name;
}

} // namespace

TemporaryFile::TemporaryFile(const std::string& directory, const std::string& target_name,
                             mode_t mode)
    : target_name_(target_name) {
#ifdef O_PATH
    directory_fd_ = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    directory_fd_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
    if (directory_fd_ < 0) {
        error_ = errno;
        return;
    }
    EndingSignalsBlocked blocked;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name_ = temporary_name(directory, target_name);
        fd_ = openat(directory_fd_, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        error_ = errno;
        name_.clear();
        return;
    }
    arm(directory_fd_, name_);
}

TemporaryFile::~TemporaryFile() {
    discard();
    if (directory_fd_ >= 0) {
        close(directory_fd_);
    }
}

int TemporaryFile::publish() {
    if (fd_ < 0) {
        return EBADF;
    }
    int error = close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    EndingSignalsBlocked blocked;
    if (error == 0 &&
        renameat(directory_fd_, name_.c_str(), directory_fd_, target_name_.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlinkat(directory_fd_, name_.c_str(), 0);
    }
    disarm();
    name_.clear();
    return error;
}

void TemporaryFile::discard() {
    if (name_.empty()) {
        return;
    }
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    EndingSignalsBlocked blocked;
    unlinkat(directory_fd_, name_.c_str(), 0);
    disarm();
    name_.clear();
}

} // namespace orrery
