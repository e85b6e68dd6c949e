/*
 * Turns paths into picture items by opening each candidate and reading its size. list_pictures
 * sends folders to add_folder and other paths to add_file, which appends an item or returns false
 * for its caller to count as skipped. Both append to the one list, so items follow the order of
 * the arguments, and a path given twice gives two items.
 */
#include "components/pictures/picture_list.h"

#include "components/pictures/natural_order.h"
#include "components/pictures/picture_decoder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace orrery {

namespace {

std::string base_name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The item for a regular picture file, or false.
bool add_file(const std::string& path, PictureList& list) {
    // O_NONBLOCK keeps open from waiting for a FIFO's writer. The type is then checked on the
    // descriptor, so the file tested is the file read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    PictureSize size;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        size = picture_size(fd);
    } else {
        size.error = "not a regular file";
    }
    close(fd);
    if (!size.error.empty() || size.width < 1 || size.height < 1) {
        return false;
    }
    // size() is taken before the item is added, so the first index is 1.
    list.items.push_back(MediaItem{.name = base_name(path),
                                   .path = path,
                                   .width = size.width,
                                   .height = size.height,
                                   .index = static_cast<int32_t>(list.items.size() + 1),
                                   .is_video = false,
                                   .duration = 0.0});
    return true;
}

void add_folder(const std::string& folder, PictureList& list) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        // A folder that cannot be opened counts once, whatever it holds.
        ++list.skipped;
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return natural_less(a, b); });
    // Joins with a single slash: "a" and "a/" both give "a/x.png".
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : names) {
        const std::string path = prefix + name;
        struct stat info {};
        // stat follows links, so a link to a folder is passed over too, uncounted.
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            continue; // subfolders are not descended into
        }
        if (!add_file(path, list)) {
            ++list.skipped;
        }
    }
}

} // namespace

PictureList list_pictures(const std::vector<std::string>& paths) {
    PictureList list;
    for (const std::string& path : paths) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            add_folder(path, list);
        } else if (!add_file(path, list)) {
            ++list.skipped;
        }
    }
    return list;
}

} // namespace orrery
