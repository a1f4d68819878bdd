#pragma once
// Temporary files of a write that is renamed over its target when whole: "<target>.part<pid>" beside
// it. Header-only, so that the extension libraries, which link nothing of the engine, share it.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

// A new file of the name, never one that exists: a link is not followed and another file is not
// written into. The name carries the process id, so a file already there is no live write's but a
// leftover of this id or a planted one; its entry is removed (the thing it points to is untouched)
// and the name taken afresh. The descriptor, or -1 with errno set.
inline int part_file_create(const char* path) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path, kFlags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(path) == 0) fd = ::open(path, kFlags, 0644);
    return fd;
}

// Removes the temporary files of the target (its file name) in the folder that processes no longer
// running left behind (a write cut short by a kill); a live process's file is its own write.
inline void part_files_remove_leftovers(const char* folder, const std::string& targetName) {
    const std::string prefix = targetName + ".part";
    DIR* listing = ::opendir(folder);
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
        const char* digits = name + prefix.size();
        char* end = nullptr;
        const long pid = std::strtol(digits, &end, 10);
        if (*digits == '\0' || *end != '\0' || pid <= 0) continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) ::unlinkat(::dirfd(listing), name, 0);
    }
    ::closedir(listing);
}
