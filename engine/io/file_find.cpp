#include "engine/io/file_find.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/io/load_save.h"

namespace {

int attributes_from(const std::string& name, const struct stat& info) {
    int bits = 0;
    if (S_ISDIR(info.st_mode))
        bits |= FILE_ATTR_DIRECTORY;
    else if (S_ISREG(info.st_mode))
        bits |= FILE_ATTR_ARCHIVE;
    else
        bits |= FILE_ATTR_SYSTEM;
    if ((info.st_mode & S_IWUSR) == 0) bits |= FILE_ATTR_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") bits |= FILE_ATTR_HIDDEN;
    return bits & FILE_ATTR_MASK;
}

bool kept(int bits, int filter) {
    if ((bits & FILE_ATTR_DIRECTORY) != 0) return (filter & FILE_ATTR_DIRECTORY) != 0;
    return (filter & ~FILE_ATTR_DIRECTORY) == 0 || (bits & filter) != 0;
}

void collect(FileFindList& list, const char* pattern, int filter) {
    if (pattern == nullptr || *pattern == '\0') return;
    const std::string text = pattern;
    const size_t separator = text.rfind('/');
    const std::string folder = separator == std::string::npos ? "." : text.substr(0, separator + 1);
    std::string match = separator == std::string::npos ? text : text.substr(separator + 1);
    if (match == "*.*") match = "*";
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (fnmatch(match.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        const int bits = file_attributes_of_path(folder + name);
        if (bits >= 0 && kept(bits, filter)) file_find_list_add(list, name.c_str());
    }
    closedir(directory);
}

}  // namespace

void file_find_list_add(FileFindList& list, const char* name) {
    if (name == nullptr || std::string_view(name) == "." || std::string_view(name) == "..") return;
    if (std::find(list.begin(), list.end(), name) == list.end()) list.emplace_back(name);
}

void file_find_collect(FileFindList& list, const char* save_pattern, const char* bundle_pattern,
                       double attributes) {
    const double truncated = std::trunc(attributes);
    const int filter = std::isfinite(truncated) && std::fabs(truncated) < 2147483648.0 ? int(truncated) : 0;
    collect(list, save_pattern, filter);
    collect(list, bundle_pattern, filter);
}

int file_attributes_of_path(const std::string& path) {
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) return -1;
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const size_t separator = name.rfind('/');
    if (separator != std::string::npos) name = name.substr(separator + 1);
    return attributes_from(name, info);
}

int file_attributes_direct(const char* name) {
    int bits = file_attributes_of_path(SavePath_Map(name));
    if (bits < 0) bits = file_attributes_of_path(BundlePath_Map(name));
    return bits < 0 ? 0 : bits;
}
