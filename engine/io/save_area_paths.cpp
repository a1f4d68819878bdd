/*
 * Answers questions about files at paths that may use "\", turning it into "/" before each lookup.
 * A lookup that fails, as for a missing file, gives false instead of an exception.
 */
#include "engine/io/save_area_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

std::string save_path_native(const char* path) {
    std::string native = path != nullptr ? path : "";
    for (char& c : native)
        if (c == '\\') c = '/';
    return native;
}

bool save_path_is_regular_file(const char* path) {
    std::error_code error;
    return std::filesystem::is_regular_file(save_path_native(path), error);
}

bool save_path_exists(const char* path) {
    std::error_code error;
    return std::filesystem::exists(save_path_native(path), error);
}

bool save_path_owned_by_another_account(const char* path) {
    struct stat info;
    return ::stat(save_path_native(path).c_str(), &info) == 0 && info.st_uid != ::geteuid();
}

bool save_path_read_regular(const char* path, size_t limit, std::string* bytes) {
    const std::string native = save_path_native(path);
    std::error_code error;
    // The size is checked before reading, and the limit itself is allowed: with a limit of 100,
    // 100 bytes pass and 101 are refused. Refusals here leave bytes untouched, while a file that
    // then fails to open leaves it empty and gives false.
    if (!std::filesystem::is_regular_file(native, error) ||
        std::filesystem::file_size(native, error) > limit || error)
        return false;
    std::ifstream in(native, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bool(in) || in.eof();
}
