// A file written beside the one it is to replace, renamed over it once
// complete, so that readers see the old file or the whole new one.
#pragma once

#include <string>
#include <sys/types.h>

namespace orrery {

class TemporaryFile {
public:
    // Creates a new, empty file with a name of its own in `directory`, made
    // from `target_name` and shortened where needed so that it fits the
    // file system's limit, with permission bits `mode` (the umask applies).
    // Check fd(): on failure it is -1 and error() says why.
    //
    // Until the file is published or discarded, SIGTERM, SIGINT, SIGQUIT and SIGHUP
    // remove it first and then end the process as they would have. One such
    // file at a time.
    TemporaryFile(const std::string& directory, const std::string& target_name, mode_t mode);
    // Removes the file unless it was published.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }
    const std::string& name() const { return name_; }

    // Closes the file and renames it to `target_name` in the same
    // directory, replacing what is there. 0, or the errno of the failure
    // (the file is then removed).
    int publish();
    // Closes and removes the file.
    void discard();

private:
    int directory_fd_ = -1;
    int fd_ = -1;
    int error_ = 0;
    std::string target_name_;
    std::string name_;
};

} // namespace orrery
