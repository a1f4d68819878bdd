#pragma once
// The name lists of the file side: the names a file search found, and the whitelists of paths
// allowed outside the save area and the bundle (path_whitelist.h).

#include <string>
#include <vector>

using FileFindList = std::vector<std::string>;

struct PathWhitelistEntry {
    PathWhitelistEntry* next;
    std::string text;
    bool prefix;
};

struct PathWhitelist {
    PathWhitelistEntry* head = nullptr;
    PathWhitelist() = default;
    ~PathWhitelist() { clear(); }
    PathWhitelist(const PathWhitelist&) = delete;
    PathWhitelist& operator=(const PathWhitelist&) = delete;
    void clear();
};
