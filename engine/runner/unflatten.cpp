/*
 * Moves files whose folder path was folded into their name with "@" back into real folders.
 * unflatten_bundle_folder picks the candidates from the listed names, and UnflattenFileName checks
 * each name, makes its folders and renames the file.
 */
#include "engine/runner/unflatten.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// An empty folder stays empty, since adding a slash would turn it into the root; "game" and
// "game/" both give "game/".
std::string folder_prefix(const char* folder) {
    std::string prefix = folder != nullptr ? folder : "";
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return prefix;
}

}  // namespace

bool UnflattenFileName(const char* folder, const char* name) {
    if (folder == nullptr || *folder == '\0' || name == nullptr) return false;
    // Starts with one empty part so that back() is valid; "a@b@c" gives a, b and c, while "a@@b"
    // gives an empty part and is refused below.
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
    const std::string prefix = folder_prefix(folder);
    std::string target = prefix;
    // Makes the folders from the outside in, "a" and then "a/b"; one that exists already is
    // accepted. Folders made here stay even if a later step fails.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        target += parts[i];
        if (mkdir(target.c_str(), 0777) != 0 && errno != EEXIST) return false;
        target += '/';
    }
    target += parts.back();
    struct stat existing;
    // lstat does not follow links, so even a dangling link at the target counts as existing.
    if (lstat(target.c_str(), &existing) == 0) return false;
    return std::rename((prefix + name).c_str(), target.c_str()) == 0;
}

void unflatten_bundle_folder(const char* folder, const std::vector<std::string>& listed) {
    if (folder == nullptr || *folder == '\0') return;
    const std::string prefix = folder_prefix(folder);
    for (std::string name : listed) {
        bool nested = false;
        for (char& c : name) {
            if (c != '/' && c != '\\') continue;
            c = '@';
            nested = true;
        }
        // A nested name holds at least one character, so name[0] exists here.
        if (!nested || name[0] == '.') continue;  // nothing to unflatten; hidden
        struct stat info;
        // A symbolic link is not a regular file to lstat and stays where it is.
        if (lstat((prefix + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if ((info.st_mode & S_IWUSR) == 0) continue;  // read-only
        // The result is dropped, so one refused file does not keep the rest from being moved.
        UnflattenFileName(prefix.c_str(), name.c_str());
    }
}
