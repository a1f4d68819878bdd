#include "engine/runner/unflatten.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

bool UnflattenFileName(const char* name) {
    if (name == nullptr) return false;
    std::vector<std::string> parts(1);
    for (const char* c = name; *c != 0; ++c) {
        if (*c == '@')
            parts.emplace_back();
        else
            parts.back() += *c;
    }
    if (parts.size() < 2) return false;
    // The name must stay inside the working directory.
    for (const std::string& part : parts)
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) return false;
    std::string target;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        target += parts[i];
        if (mkdir(target.c_str(), 0777) != 0 && errno != EEXIST) return false;
        target += '/';
    }
    target += parts.back();
    struct stat existing;
    if (lstat(target.c_str(), &existing) == 0) return false;
    return std::rename(name, target.c_str()) == 0;
}

void UnflattenWorkingDirectory() {
    DIR* folder = opendir(".");
    if (folder == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        const char* name = entry->d_name;
        if (name[0] == '.') continue;  // hidden
        struct stat info;
        if (lstat(name, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if ((info.st_mode & S_IWUSR) == 0) continue;  // read-only
        names.emplace_back(name);
    }
    closedir(folder);
    for (const std::string& name : names)
        if (name.find('@') != std::string::npos) UnflattenFileName(name.c_str());
}
