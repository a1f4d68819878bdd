#include "engine/runner/unflatten.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string FolderPrefix(const char* folder) {
    std::string prefix = folder != nullptr ? folder : "";
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return prefix;
}

}  // namespace

bool UnflattenFileName(const char* folder, const char* name) {
    if (folder == nullptr || *folder == '\0' || name == nullptr) return false;
    std::vector<std::string> parts(1);
    for (const char* c = name; *c != 0; ++c) {
        if (*c == '@')
            parts.emplace_back();
        else
            parts.back() += *c;
    }
    if (parts.size() < 2) return false;
    // The name must stay inside the folder.
    for (const std::string& part : parts)
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) return false;
    const std::string prefix = FolderPrefix(folder);
    std::string target = prefix;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        target += parts[i];
        if (mkdir(target.c_str(), 0777) != 0 && errno != EEXIST) return false;
        target += '/';
    }
    target += parts.back();
    struct stat existing;
    if (lstat(target.c_str(), &existing) == 0) return false;
    return std::rename((prefix + name).c_str(), target.c_str()) == 0;
}

void UnflattenBundleFolder(const char* folder) {
    if (folder == nullptr || *folder == '\0') return;
    const std::string prefix = FolderPrefix(folder);
    DIR* directory = opendir(prefix.c_str());
    if (directory == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(directory)) {
        const char* name = entry->d_name;
        if (name[0] == '.') continue;  // hidden
        struct stat info;
        if (lstat((prefix + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if ((info.st_mode & S_IWUSR) == 0) continue;  // read-only
        names.emplace_back(name);
    }
    closedir(directory);
    for (const std::string& name : names)
        if (name.find('@') != std::string::npos) UnflattenFileName(prefix.c_str(), name.c_str());
}
