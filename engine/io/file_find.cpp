/*
 * Walks the folder of a wildcard mask and hands each entry name that passes the attribute filter
 * to a callback, first for the save area and then for the bundle.
 */
#include "engine/io/file_find.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

int32_t file_attribute_bits(const char* path) {
    struct stat info;
    // stat follows links, so a link reports its target's mode; a failure gives 0, as a plain
    // writable file does.
    if (path == nullptr || ::stat(path, &info) != 0) return 0;
    int32_t bits = 0;
    if ((info.st_mode & S_IWUSR) == 0) bits |= 1;
    const char* slash = std::strrchr(path, '/');
    if ((slash != nullptr ? slash[1] : path[0]) == '.') bits |= 2;
    if (S_ISDIR(info.st_mode)) bits |= 16;
    return bits & 0x37;
}

namespace {

void collect(void (*add)(const char*), const char* mask, int32_t attributes) {
    if (mask == nullptr || mask[0] == '\0') return;
    const std::string text = mask;
    const size_t slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : text.substr(0, slash == 0 ? 1 : slash);
    const std::string pattern = slash == std::string::npos ? text : text.substr(slash + 1);
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return;
    while (const dirent* entry = readdir(directory)) {
        // FNM_PERIOD keeps a leading "*" from matching names that start with a dot.
        if (fnmatch(pattern.c_str(), entry->d_name, FNM_PERIOD) != 0) continue;
        const int32_t bits = file_attribute_bits((folder + "/" + entry->d_name).c_str());
        // With 0, files pass and directories do not; 17 takes directories and read-only files.
        const bool take =
            (bits & 16) != 0 ? (attributes & 16) != 0 : (attributes & ~16) == 0 || (bits & attributes) != 0;
        // The next readdir may overwrite d_name, so the callback must copy it.
        if (take) add(entry->d_name);
    }
    closedir(directory);
}

}  // namespace

void file_find_collect(void (*add)(const char* name), const char* save_mask, const char* bundle_mask,
                       int32_t attributes) {
    collect(add, save_mask, attributes);
    collect(add, bundle_mask, attributes);
}
