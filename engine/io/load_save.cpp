#include "engine/io/load_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/base/part_files.h"
#include "engine/code/consoles.h"
#include "engine/io/io_state.h"
#include "engine/io/path_whitelist.h"
#include "engine/support/runner_paths.h"
#include "engine/support/support_file.h"

namespace {

std::string current_directory() {
    char* text = File_CurrentDirectory();
    std::string folder = text != nullptr ? text : "";
    MemFree(text);
    return folder;
}

// A folder's absolute form without a trailing separator ("/" for the root); "" stays "".
std::string FolderForm(const char* folder) {
    if (folder == nullptr || *folder == '\0') return {};
    std::string full = LoadSave_FullPath(folder);
    if (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
}

// What follows the folder and its separator.
std::string rest_after(const std::string& path, const std::string& folder) {
    if (folder == "/") return path.substr(1);
    return path.size() > folder.size() ? path.substr(folder.size() + 1) : std::string();
}

std::string Join(const std::string& folder, const std::string& rest) {
    return folder == "/" ? "/" + rest : folder + "/" + rest;
}

void copy_to_buffer(char* destination, size_t size, const std::string& text) {
    if (destination == nullptr || size == 0) return;
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

// Opened without waiting: a FIFO without a writer would block a plain open for ever.
FILE* open_regular_file(const std::string& path) {
    if (path.empty()) return nullptr;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        DebugConsole.Output("Skipping '%s': not a regular file\n", path.c_str());
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    if (file == nullptr) close(fd);
    return file;
}

// The size of an open file, or -1; above the limit, -1 with a message.
long size_within(FILE* file, const std::string& path, size_t limit) {
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) return -1;
    if (size_t(length) > limit) {
        DebugConsole.Output("Refusing to read '%s': %ld bytes, more than the %zu a file may have\n",
                            path.c_str(), length, limit);
        return -1;
    }
    return length;
}

void* LoadWhole(const std::string& path, size_t* size) {
    if (size != nullptr) *size = 0;
    FILE* file = open_regular_file(path);
    if (file == nullptr) return nullptr;
    std::setvbuf(file, nullptr, _IOFBF, 32 * 1024);
    const long length = size_within(file, path, kWholeFileLimit);
    void* block = nullptr;
    if (length >= 0) {
        block = MemAlloc(length > 0 ? size_t(length) : 1, __FILE__, __LINE__, true);
        if (block != nullptr && std::fread(block, 1, size_t(length), file) != size_t(length)) {
            MemFree(block);
            block = nullptr;
        }
    }
    std::fclose(file);
    if (block != nullptr && size != nullptr) *size = size_t(length);
    return block;
}

// The folder's entries reach the disk (a rename is an entry of the folder).
bool sync_folder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// A fresh temporary file for the write (part_files.h).
FILE* create_fresh(const std::string& path) {
    const int fd = part_file_create(path.c_str());
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) close(fd);
    return file;
}

// Set while a write has its temporary file (the record's part_path) open. Outside the record: it is
// the flag a signal handler tests.
volatile sig_atomic_t g_partOpen = 0;

}  // namespace

std::string LoadSave_FullPath(const char* name) {
    std::string text = name != nullptr ? name : "";
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.empty() || text[0] != '/') text = current_directory() + "/" + text;
    return File_LexicalPath(text);
}

std::string BundlePath_Map(const char* name) {
    if (name == nullptr || *name == '\0') return {};
    const std::string full = LoadSave_FullPath(name);
    const std::string current = FolderForm(current_directory().c_str());
    const std::string game = FolderForm(GameDirectory_Get());
    const std::string working = FolderForm(g_io.load_save.working_directory.c_str());
    if (!game.empty()) {
        if (path_is_inside(full, current))
            return path_is_inside(full, game) ? full : Join(game, rest_after(full, current));
        if (path_is_inside(full, working)) return Join(game, rest_after(full, working));
    }
    if (path_is_whitelisted(g_io.load_save.read_list, full.c_str())) return full;
    return {};
}

std::string SavePath_Map(const char* name) {
    if (name == nullptr || *name == '\0') return {};
    const std::string full = LoadSave_FullPath(name);
    const bool allowed = path_is_whitelisted(g_io.load_save.write_list, full.c_str());
    const std::string save = FolderForm(SavePrefix_Get());
    const std::string current = FolderForm(current_directory().c_str());
    const std::string working = FolderForm(g_io.load_save.working_directory.c_str());
    std::string mapped;
    // Without a save area nothing is redirected: a relative result would land in the current folder.
    if (!save.empty()) {
        // A path already in the save area stays, even when the save area lies below the current folder.
        const bool in_current = path_is_inside(full, current), in_working = path_is_inside(full, working);
        if (path_is_inside(full, save)) {
            mapped = full;
        } else if (in_current || in_working) {
            // The deeper of the two folders names the file: run from a folder above the program's,
            // a file beside the program keeps the name it has there.
            const bool by_working = in_working && (!in_current || working.size() > current.size());
            mapped = Join(save, rest_after(full, by_working ? working : current));
        }
    }
    if (!mapped.empty()) {
        if (allowed) DebugConsole.Output("Warning! Save location - redirected to: '%s'\n", mapped.c_str());
        return mapped;
    }
    if (allowed) return full;
    DebugConsole.Output("Error! not allowing save with filename '%s'\n", full.c_str());
    return {};
}

void BundlePath_Map(char* destination, size_t size, const char* name) {
    copy_to_buffer(destination, size, BundlePath_Map(name));
}

void SavePath_Map(char* destination, size_t size, const char* name) {
    copy_to_buffer(destination, size, SavePath_Map(name));
}

bool SavePath_IsBelowSaveArea(const std::string& path) {
    const std::string save = FolderForm(SavePrefix_Get());
    if (save.empty() || path.empty()) return false;
    char* realSave = realpath(save.c_str(), nullptr);
    char* realPath = realpath(path.c_str(), nullptr);
    const bool below = realSave != nullptr && realPath != nullptr && path_is_inside(realPath, realSave) &&
                       std::strcmp(realPath, realSave) != 0;
    std::free(realSave);
    std::free(realPath);
    return below;
}

bool BundleFile_Exists(const char* name) {
    FILE* file = open_regular_file(BundlePath_Map(name));
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

bool SaveFile_Exists(const char* name) {
    FILE* file = open_regular_file(SavePath_Map(name));
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

void* BundleFile_Load(const char* name, size_t* size) {
    return LoadWhole(BundlePath_Map(name), size);
}

void* SaveFile_Load(const char* name, size_t* size) {
    return LoadWhole(SavePath_Map(name), size);
}

bool File_ReadRegular(const std::string& path, std::string* bytes, size_t limit) {
    bytes->clear();
    FILE* file = open_regular_file(path);
    if (file == nullptr) return false;
    const long length = size_within(file, path, limit);
    bool read = length >= 0;
    if (read) {
        bytes->resize(size_t(length));
        read = length == 0 || std::fread(bytes->data(), 1, size_t(length), file) == size_t(length);
    }
    std::fclose(file);
    if (!read) bytes->clear();
    return read;
}

namespace {

// Renames the part over the path so that no file there is lost: exchanged with it (the old one
// then at the part's name, read and removed), or renamed where there was none.
bool swap_in(const std::string& part, const std::string& path) {
    LoadSaveFields& io = g_io.load_save;
    std::string old;
    bool had = false;
    if (::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EEXIST) return false;
        // Only a file is swapped out; anything else is renamed over as ever (a folder refuses it).
        struct stat there = {};
        if (::lstat(path.c_str(), &there) != 0 || !S_ISREG(there.st_mode))
            return std::rename(part.c_str(), path.c_str()) == 0;
        if (::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) return false;
        had = true;
        File_ReadRegular(part, &old, size_t(1) << 20);
        unlink(part.c_str());
    }
    io.displaced = had && (io.expect_none || old != io.expected);
    if (io.displaced) io.displaced_bytes = std::move(old);
    return true;
}

}  // namespace

void SaveFile_ExpectBefore(const char* name, bool none, const std::string& expected) {
    LoadSaveFields& io = g_io.load_save;
    io.guarded_path = SavePath_Map(name);
    io.expect_none = none;
    io.expected = expected;
    io.displaced = false;
    io.displaced_bytes.clear();
}

bool SaveFile_TakeDisplaced(std::string* displaced_bytes, std::string* written) {
    LoadSaveFields& io = g_io.load_save;
    const bool displaced = io.displaced;
    *displaced_bytes = std::move(io.displaced_bytes);
    *written = std::move(io.written);
    io.written.clear();
    io.guarded_path.clear();
    io.expected.clear();
    io.displaced = false;
    io.displaced_bytes.clear();
    return displaced;
}

WrittenSaveFile::~WrittenSaveFile() {
    if (fd >= 0) ::close(fd);
}

bool SaveFile_ReplacedSince(const char* name) {
    struct stat mine = {}, now = {};
    const std::string path = SavePath_Map(name);
    const int fd = g_io.load_save.written_file.fd;
    return fd >= 0 && !path.empty() && ::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &now) == 0 &&
           (now.st_ino != mine.st_ino || now.st_dev != mine.st_dev);
}

bool SaveFile_Write(const char* name, const void* bytes, size_t count) {
    const std::string path = SavePath_Map(name);
    if (path.empty() || path.back() == '/') return false;
    const size_t separator = path.rfind('/');
    const std::string folder = separator > 0 ? path.substr(0, separator) : "/";
    if (separator > 0) File_CreateDirectoryTree(folder.c_str());
    // Written beside the target and renamed over it: a failed or interrupted write leaves the
    // old file whole.
    const std::string part = path + ".part" + std::to_string(getpid());
    FILE* file = create_fresh(part);
    if (file == nullptr) return false;
    std::snprintf(g_io.load_save.part_path, sizeof g_io.load_save.part_path, "%s", part.c_str());
    g_partOpen = 1;
    const bool written = (count == 0 || std::fwrite(bytes, 1, count, file) == count) &&
                         std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const bool guarded = !g_io.load_save.guarded_path.empty() && g_io.load_save.guarded_path == path;
    int held = -1;
    if (guarded) {
        held = ::fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
        g_io.load_save.written.assign(static_cast<const char*>(bytes), count);
    }
    const bool closed = std::fclose(file) == 0;
    const bool stored =
        closed && written && (guarded ? swap_in(part, path) : std::rename(part.c_str(), path.c_str()) == 0);
    if (!stored) unlink(part.c_str());
    if (guarded) {
        int& kept = g_io.load_save.written_file.fd;
        if (kept >= 0) ::close(kept);
        kept = stored ? held : -1;
        if (!stored && held >= 0) ::close(held);
    }
    g_partOpen = 0;
    if (!stored) return false;
    part_files_remove_leftovers(folder.c_str(), path.substr(path.rfind('/') + 1));
    if (!sync_folder(folder))
        DebugConsole.Output("Warning! the folder of '%s' could not be flushed\n", path.c_str());
    return true;
}

const char* SaveFile_PartBeingWritten() {
    return g_partOpen != 0 ? g_io.load_save.part_path : "";
}

bool SaveFile_Delete(const char* name) {
    const std::string path = SavePath_Map(name);
    return !path.empty() && unlink(path.c_str()) == 0;
}

FILE* File_OpenUtf8(const char* name, const char* mode) {
    if (name == nullptr || mode == nullptr) return nullptr;
    return std::fopen(name, mode);
}

void WorkingDirectory_Set(const char* folder) {
    g_io.load_save.working_directory = folder != nullptr ? folder : "";
}

const char* WorkingDirectory_Get() {
    return g_io.load_save.working_directory.c_str();
}

void LoadSave_AllowRead(const char* path, bool isPrefix) {
    path_whitelist_add(g_io.load_save.read_list, path, isPrefix);
}

void LoadSave_AllowWrite(const char* path, bool isPrefix) {
    path_whitelist_add(g_io.load_save.write_list, path, isPrefix);
}

bool LoadSave_ReadFolderAllowed(const char* path) {
    return path_whitelist_has_prefix(g_io.load_save.read_list, path);
}

void LoadSave_ClearAllowLists() {
    g_io.load_save.read_list.clear();
    g_io.load_save.write_list.clear();
}
