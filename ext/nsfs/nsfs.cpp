// The file-access library: files at full paths, outside the engine's save area. The game uses it to
// keep a copy of its settings and save files beside the executable. Paths may use "\" as the
// separator. Every function answers a real or a text; the latest operation's outcome is kept as a
// Windows-style status code (0 success, 2 file not found, 3 path not found, 5 access denied, ...).
//
// The buffer functions take raw addresses where the declarations say "string": every copy is
// bounded by the size the caller gives, never by what the library holds.

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/part_files.h"

namespace fs = std::filesystem;

namespace {

enum Status : int {
    kSuccess = 0,
    kInvalidFunction = 1,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kInvalidHandle = 6,
    kNotEnoughMemory = 8,
};

int g_status = kSuccess;
std::string g_directory;
std::string g_text;                 // the latest text answer
std::vector<unsigned char> g_kept;  // bytes read by buffer_load_ns_raw1

// Attribute bits as the callers know them.
constexpr int kAttributeReadOnly = 0x1;
constexpr int kAttributeDirectory = 0x10;
constexpr int kAttributeNormal = 0x80;

double Answer(int status, double value) {
    g_status = status;
    return value;
}

int StatusOf(const std::error_code& error) {
    switch (error.value()) {
        case 0:
            return kSuccess;
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
            return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EEXIST:
        case ENOTEMPTY:
            return kAccessDenied;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case ENOMEM:
            return kNotEnoughMemory;
        default:
            return kInvalidFunction;
    }
}

// "\" separators become "/"; a relative path is taken from the library's current folder.
fs::path PathOf(const char* text) {
    std::string path = text != nullptr ? text : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    fs::path result(path);
    if (result.is_relative() && !g_directory.empty()) result = fs::path(g_directory) / result;
    return result;
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

int StatusOfErrno() {
    return StatusOf(std::error_code(errno, std::generic_category()));
}

bool WriteAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= size_t(written);
    }
    return true;
}

// The source's bytes into a fresh part file, flushed, renamed over the target, and the folder
// flushed; the status of the first step that failed.
int CopyThroughPart(const fs::path& from, const fs::path& part, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return StatusOfErrno();
    const int out = part_file_create(part.c_str());
    if (out < 0) {
        const int status = StatusOfErrno();
        ::close(in);
        return status;
    }
    char block[64 * 1024];
    bool copied = true;
    for (;;) {
        const ssize_t got = ::read(in, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        if (!WriteAll(out, block, size_t(got))) {
            copied = false;
            break;
        }
    }
    copied = copied && ::fsync(out) == 0;
    int status = copied ? kSuccess : StatusOfErrno();
    if (status == kSuccess && !copied) status = kAccessDenied;
    ::close(in);
    if (::close(out) != 0 && status == kSuccess) status = StatusOfErrno();
    if (status != kSuccess) return status;
    if (::rename(part.c_str(), to.c_str()) != 0) return StatusOfErrno();
    const fs::path folder = to.has_parent_path() ? to.parent_path() : fs::path(".");
    part_files_remove_leftovers(folder.c_str(), to.filename().string());
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return kSuccess;
}

bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

int AttributesOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    int attributes = S_ISDIR(info.st_mode) ? kAttributeDirectory : 0;
    if ((info.st_mode & S_IWUSR) == 0) attributes |= kAttributeReadOnly;
    return attributes == 0 ? kAttributeNormal : attributes;
}

const char* Text(int status, std::string text) {
    g_status = status;
    g_text = std::move(text);
    return g_text.c_str();
}

// ---- Text files: up to 32 open at once, numbered from 1 ----

struct TextFile {
    std::FILE* file = nullptr;
};
constexpr int kMaxTextFiles = 32;
TextFile g_files[kMaxTextFiles];

std::FILE* FileOf(double handle) {
    const int index = int(handle) - 1;
    if (index < 0 || index >= kMaxTextFiles) return nullptr;
    return g_files[index].file;
}

double OpenText(const char* path, const char* mode) {
    for (int i = 0; i < kMaxTextFiles; ++i) {
        if (g_files[i].file != nullptr) continue;
        g_files[i].file = std::fopen(PathOf(path).c_str(), mode);
        if (g_files[i].file == nullptr) return Answer(errno == ENOENT ? kFileNotFound : kAccessDenied, -1);
        return Answer(kSuccess, i + 1);
    }
    return Answer(kTooManyOpenFiles, -1);
}

// ---- Find: one search at a time ----

struct Search {
    fs::path folder;
    std::string pattern;
    DIR* dir = nullptr;
    fs::path current;
};
Search g_search;

const char* FindNext() {
    if (g_search.dir == nullptr) return Text(kFileNotFound, "");
    while (dirent* entry = ::readdir(g_search.dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (::fnmatch(g_search.pattern.c_str(), entry->d_name, 0) != 0) continue;
        g_search.current = g_search.folder / entry->d_name;
        return Text(kSuccess, entry->d_name);
    }
    g_search.current.clear();
    return Text(kFileNotFound, "");
}

void FindClose() {
    if (g_search.dir != nullptr) ::closedir(g_search.dir);
    g_search = Search{};
}

}  // namespace

extern "C" {

double nsfs_get_status() {
    return g_status;
}

const char* nsfs_get_directory() {
    if (g_directory.empty()) {
        std::error_code error;
        return Text(kSuccess, fs::current_path(error).string());
    }
    return Text(kSuccess, g_directory);
}

double nsfs_set_directory(const char* path) {
    const fs::path folder = PathOf(path);
    if (!IsDirectory(folder)) return Answer(kPathNotFound, 0);
    g_directory = folder.string();
    return Answer(kSuccess, 1);
}

double nsfs_init_raw() {
    g_status = kSuccess;
    g_directory.clear();
    g_kept.clear();
    FindClose();
    return 1;
}

double file_get_attributes_ns(const char* path) {
    const int attributes = AttributesOf(PathOf(path));
    return attributes < 0 ? Answer(kFileNotFound, -1) : Answer(kSuccess, attributes);
}

// Only the read-only bit can be set here.
double file_set_attributes_ns(const char* path, double attributes) {
    const fs::path target = PathOf(path);
    std::error_code error;
    const fs::perms write = fs::perms::owner_write;
    const bool readOnly = (int(attributes) & kAttributeReadOnly) != 0;
    fs::permissions(target, write, readOnly ? fs::perm_options::remove : fs::perm_options::add, error);
    return error ? Answer(StatusOf(error), 0) : Answer(kSuccess, 1);
}

double file_get_size_ns(const char* path) {
    std::error_code error;
    const auto size = fs::file_size(PathOf(path), error);
    return error ? Answer(StatusOf(error), -1) : Answer(kSuccess, double(size));
}

double file_exists_ns(const char* path) {
    const bool exists = IsFile(PathOf(path));
    return Answer(exists ? kSuccess : kFileNotFound, exists ? 1 : 0);
}

double directory_exists_ns(const char* path) {
    const bool exists = IsDirectory(PathOf(path));
    return Answer(exists ? kSuccess : kPathNotFound, exists ? 1 : 0);
}

double file_delete_ns(const char* path) {
    const fs::path target = PathOf(path);
    if (!IsFile(target)) return Answer(kFileNotFound, 0);
    std::error_code error;
    fs::remove(target, error);
    return error ? Answer(StatusOf(error), 0) : Answer(kSuccess, 1);
}

double directory_delete_ns(const char* path) {
    const fs::path target = PathOf(path);
    if (!IsDirectory(target)) return Answer(kPathNotFound, 0);
    std::error_code error;
    fs::remove_all(target, error);
    return error ? Answer(StatusOf(error), 0) : Answer(kSuccess, 1);
}

// The copy is made beside the destination, flushed to the disk and renamed over it, and the folder
// flushed after: a reader never sees half a file, and a crash leaves the old copy or the new one.
double file_copy_ns(const char* source, const char* destination) {
    const fs::path from = PathOf(source), to = PathOf(destination);
    if (!IsFile(from)) return Answer(kFileNotFound, 0);
    fs::path part = to;
    part += ".part" + std::to_string(::getpid());
    const int status = CopyThroughPart(from, part, to);
    if (status != kSuccess) {
        ::unlink(part.c_str());
        return Answer(status, 0);
    }
    return Answer(kSuccess, 1);
}

double directory_copy_ns(const char* source, const char* destination) {
    const fs::path from = PathOf(source);
    if (!IsDirectory(from)) return Answer(kPathNotFound, 0);
    std::error_code error;
    fs::copy(from, PathOf(destination), fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
    return error ? Answer(StatusOf(error), 0) : Answer(kSuccess, 1);
}

// Renames and moves never replace an existing target.
double file_rename_ns(const char* source, const char* destination) {
    const fs::path from = PathOf(source), to = PathOf(destination);
    if (!IsFile(from)) return Answer(kFileNotFound, 0);
    std::error_code error;
    if (fs::exists(to, error)) return Answer(kAccessDenied, 0);
    fs::rename(from, to, error);
    return error ? Answer(StatusOf(error), 0) : Answer(kSuccess, 1);
}

double directory_rename_ns(const char* source, const char* destination) {
    const fs::path from = PathOf(source), to = PathOf(destination);
    if (!IsDirectory(from)) return Answer(kPathNotFound, 0);
    std::error_code error;
    if (fs::exists(to, error)) return Answer(kAccessDenied, 0);
    fs::rename(from, to, error);
    return error ? Answer(StatusOf(error), 0) : Answer(kSuccess, 1);
}

double file_move_ns(const char* source, const char* destination) {
    return file_rename_ns(source, destination);
}

double directory_move_ns(const char* source, const char* destination) {
    return directory_rename_ns(source, destination);
}

// A pattern such as "C:\saves\*.qzr": the folder part is searched, the name part matched.
const char* file_find_first_ns(const char* pattern) {
    FindClose();
    const fs::path full = PathOf(pattern);
    g_search.folder = full.has_parent_path() ? full.parent_path() : fs::path(".");
    g_search.pattern = full.filename().string();
    g_search.dir = ::opendir(g_search.folder.c_str());
    if (g_search.dir == nullptr) return Text(kPathNotFound, "");
    return FindNext();
}

const char* file_find_next_ns() {
    return FindNext();
}

double file_find_close_ns() {
    FindClose();
    return Answer(kSuccess, 1);
}

double file_find_attributes_ns() {
    if (g_search.current.empty()) return Answer(kFileNotFound, -1);
    return Answer(kSuccess, AttributesOf(g_search.current));
}

double file_find_size_ns() {
    if (g_search.current.empty()) return Answer(kFileNotFound, -1);
    std::error_code error;
    const auto size = fs::file_size(g_search.current, error);
    return error ? Answer(StatusOf(error), 0) : Answer(kSuccess, double(size));
}

// The second argument (a text encoding) is accepted; files are read and written as bytes.
double file_text_open_read_ns(const char* path, double) {
    return OpenText(path, "rb");
}
double file_text_open_write_ns(const char* path, double) {
    return OpenText(path, "wb");
}
double file_text_open_append_ns(const char* path, double) {
    return OpenText(path, "ab");
}

double file_text_close_ns(double handle) {
    std::FILE* file = FileOf(handle);
    if (file == nullptr) return Answer(kInvalidHandle, 0);
    std::fclose(file);
    g_files[int(handle) - 1].file = nullptr;
    return Answer(kSuccess, 1);
}

double file_text_eof_ns(double handle) {
    std::FILE* file = FileOf(handle);
    if (file == nullptr) return Answer(kInvalidHandle, 1);
    const int c = std::fgetc(file);
    if (c == EOF) return Answer(kSuccess, 1);
    std::ungetc(c, file);
    return Answer(kSuccess, 0);
}

// One line without its CR LF or LF.
const char* file_text_read_line_ns(double handle) {
    std::FILE* file = FileOf(handle);
    if (file == nullptr) return Text(kInvalidHandle, "");
    std::string line;
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n') line.push_back(char(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return Text(kSuccess, std::move(line));
}

double file_text_write_line_ns(double handle, const char* text) {
    std::FILE* file = FileOf(handle);
    if (file == nullptr) return Answer(kInvalidHandle, 0);
    if (text != nullptr) std::fputs(text, file);
    std::fputs("\r\n", file);
    return Answer(std::ferror(file) ? kAccessDenied : kSuccess, 1);
}

// Reads the whole file and keeps its bytes for buffer_load_ns_raw2; answers the size or -1.
double buffer_load_ns_raw1(const char* path) {
    g_kept.clear();
    std::ifstream in(PathOf(path), std::ios::binary);
    if (!in) return Answer(kFileNotFound, -1);
    g_kept.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return Answer(kSuccess, double(g_kept.size()));
}

// Copies at most size bytes of the kept ones to the address; answers the count copied.
double buffer_load_ns_raw2(const char* address, double size) {
    if (address == nullptr || !(size > 0)) return Answer(kSuccess, 0);
    const size_t count = std::min(g_kept.size(), size_t(size));
    std::memcpy(const_cast<char*>(address), g_kept.data(), count);
    return Answer(kSuccess, double(count));
}

// Writes size bytes from the address to the file; answers 1 or 0.
double buffer_save_ns_raw(const char* address, const char* path, double size) {
    if (address == nullptr || !(size >= 0)) return Answer(kInvalidFunction, 0);
    std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
    if (!out) return Answer(kAccessDenied, 0);
    out.write(address, std::streamsize(size_t(size)));
    return out ? Answer(kSuccess, 1) : Answer(kAccessDenied, 0);
}

// Texts are UTF-8 on this system: the code page arguments are accepted and the text returned.
const char* string_codepage(const char* text, double, double) {
    return Text(kSuccess, text != nullptr ? text : "");
}

}  // extern "C"
