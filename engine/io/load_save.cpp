#include "engine/io/load_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Beside a save file, a write of a process leaves "<file>.part<pid>", its temporary file (after an
// exchange, the file it displaced, until it is read); "<file>.own<pid>", another name of the file it
// put in place while that one has not yet merged what it displaced; and "<file>.held<pid>", a file
// another process wrote that it displaced and has not yet stored merged. A process killed between
// leaves them to the next save or load of the file (settle_killed_writes).
std::string numbered(const std::string& path, const char* kind, long pid) {
    return path + kind + std::to_string(pid);
}

// The process a name of those kinds beside the file belongs to, or 0.
long writer_of(const std::string& entry, const std::string& file) {
    for (const char* kind : {".own", ".held"}) {
        const std::string prefix = file + kind;
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const char* digits = entry.c_str() + prefix.size();
        char* end = nullptr;
        const long pid = std::strtol(digits, &end, 10);
        if (*digits != '\0' && pid > 0 && (*end == '\0' || std::strcmp(end, ".next") == 0)) return pid;
    }
    return 0;
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The status of a regular file at the path; false for none or anything else.
bool stat_of(const std::string& path, struct stat* info) {
    return ::lstat(path.c_str(), info) == 0 && S_ISREG(info->st_mode);
}

// Writes of the file by processes no longer running: where the file in place is still such a
// write's own, not yet merged with the other process's file it displaced, that file is put back
// (the killed process's progress is what goes, never another's). Then the leftovers are removed.
void settle_killed_writes(const std::string& path, const std::string& folder, const std::string& file) {
    std::vector<long> killed;
    if (DIR* listing = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const long pid = writer_of(entry->d_name, file);
            if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) killed.push_back(pid);
        }
        ::closedir(listing);
    }
    std::sort(killed.begin(), killed.end());
    killed.erase(std::unique(killed.begin(), killed.end()), killed.end());
    for (const long pid : killed) {
        const std::string own = numbered(path, ".own", pid), held = numbered(path, ".held", pid),
                          part = numbered(path, ".part", pid);
        struct stat placed = {}, mine = {}, other = {};
        const bool has_own = stat_of(own, &mine);
        const bool unfinished = has_own && stat_of(path, &placed) && same_file(placed, mine);
        bool keep_own = false;
        if (stat_of(held, &other)) {
            // Without its own name the write that merged it is stored, or cannot be told: kept.
            if (unfinished && std::rename(held.c_str(), path.c_str()) == 0)
                DebugConsole.Output("Put back '%s': the process that displaced it ended first\n",
                                    path.c_str());
            else
                keep_own = true;
        } else if (has_own && stat_of(part, &other) && !same_file(other, mine)) {
            // Killed right after its exchange: the part is the file it displaced.
            if (unfinished && std::rename(part.c_str(), path.c_str()) == 0)
                DebugConsole.Output("Put back '%s': the process that displaced it ended first\n",
                                    path.c_str());
            else
                keep_own = std::rename(part.c_str(), held.c_str()) == 0;
        }
        if (!keep_own) unlink(own.c_str());
        unlink((own + ".next").c_str());
    }
    part_files_remove_leftovers(folder.c_str(), file);
    if (!killed.empty()) sync_folder(folder);
}

// Names the part as this process's own file about to be put in place (replacing the name a
// previous round gave, never leaving none).
void name_own(const std::string& part, const std::string& path) {
    const std::string own = numbered(path, ".own", long(getpid()));
    const std::string next = own + ".next";
    unlink(next.c_str());
    if (::link(part.c_str(), next.c_str()) != 0 || std::rename(next.c_str(), own.c_str()) != 0)
        unlink(next.c_str());
}

// The file system does not do what renameat2 asked of it (many network, FUSE and FAT ones refuse
// its flags): the rename itself did not fail.
bool flag_refused(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Without renameat2's flags: the file there now is read and the part renamed over it only when it is
// the one expected (none expected: none there). Another copy's file is handed back to be merged and
// stays in place until a write that holds it replaces it. Exact while the save folder is locked.
bool rename_if_expected(const std::string& part, const std::string& path) {
    LoadSaveFields& io = g_io.load_save;
    io.renamed_plainly = true;
    std::string now;
    struct stat there = {};
    // Anything but a readable save-sized file is renamed over as ever (a folder refuses it).
    const bool file = ::lstat(path.c_str(), &there) == 0 && S_ISREG(there.st_mode) &&
                      File_ReadRegular(path, &now, size_t(1) << 20);
    if (file && (io.expect_none || now != io.expected)) {
        // What is in place, which the next round expects.
        io.written = now;
        io.displaced = true;
        io.displaced_bytes = std::move(now);
        return true;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) return false;
    io.stored = true;
    return true;
}

// Renames the part over the path so that no file there is lost: exchanged with it (the old one
// then at the part's name, read, and kept as the held file when another process wrote it), or
// renamed where there was none.
bool swap_in(const std::string& part, const std::string& path) {
    LoadSaveFields& io = g_io.load_save;
    std::string old;
    bool had = false;
    if (::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        if (flag_refused(errno)) return rename_if_expected(part, path);
        if (errno != EEXIST) return false;
        // Only a file is swapped out; anything else is renamed over as ever (a folder refuses it).
        struct stat there = {};
        if (::lstat(path.c_str(), &there) != 0 || !S_ISREG(there.st_mode))
            return (io.stored = std::rename(part.c_str(), path.c_str()) == 0);
        if (::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0)
            return flag_refused(errno) && rename_if_expected(part, path);
        had = true;
        File_ReadRegular(part, &old, size_t(1) << 20);
    }
    io.stored = true;
    io.displaced = had && (io.expect_none || old != io.expected);
    // Another process's file stays on the disk until a write that merged it is in place.
    if (io.displaced)
        std::rename(part.c_str(), numbered(path, ".held", long(getpid())).c_str());
    else
        unlink(part.c_str());
    if (io.displaced) io.displaced_bytes = std::move(old);
    return true;
}

}  // namespace

void SaveFile_SettleKilledWrites(const char* name) {
    const std::string path = SavePath_Map(name);
    const size_t separator = path.rfind('/');
    if (path.empty() || separator == std::string::npos || separator + 1 == path.size()) return;
    settle_killed_writes(path, separator > 0 ? path.substr(0, separator) : "/", path.substr(separator + 1));
}

void SaveFile_ReleaseHeld(const char* name) {
    const std::string path = SavePath_Map(name);
    if (path.empty()) return;
    unlink(numbered(path, ".held", long(getpid())).c_str());
    unlink(numbered(path, ".own", long(getpid())).c_str());
}

void SaveFile_ExpectBefore(const char* name, bool none, const std::string& expected) {
    LoadSaveFields& io = g_io.load_save;
    io.guarded_path = SavePath_Map(name);
    io.expect_none = none;
    io.expected = expected;
    io.displaced = false;
    io.displaced_bytes.clear();
    io.stored = false;
    io.error = 0;
    io.renamed_plainly = false;
}

bool SaveFile_TakeDisplaced(std::string* displaced_bytes, std::string* written, SaveOutcome* outcome) {
    LoadSaveFields& io = g_io.load_save;
    const bool displaced = io.displaced;
    if (outcome != nullptr) *outcome = {io.stored, io.error, io.renamed_plainly};
    *displaced_bytes = std::move(io.displaced_bytes);
    *written = std::move(io.written);
    io.written.clear();
    io.guarded_path.clear();
    io.expected.clear();
    io.displaced = false;
    io.displaced_bytes.clear();
    io.stored = false;
    io.error = 0;
    return displaced;
}

OwnedDescriptor::~OwnedDescriptor() {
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
    if (file == nullptr) {
        if (g_io.load_save.guarded_path == path) g_io.load_save.error = errno;
        return false;
    }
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
    if (guarded && closed && written) name_own(part, path);
    // From the swap on, the part may hold another process's file: a signal ending this one leaves
    // it to the next save.
    if (guarded) g_partOpen = 0;
    const bool stored =
        closed && written && (guarded ? swap_in(part, path) : std::rename(part.c_str(), path.c_str()) == 0);
    const int error = errno;
    if (!stored || (guarded && !g_io.load_save.stored)) unlink(part.c_str());
    const std::string file_name = path.substr(path.rfind('/') + 1);
    if (guarded) {
        LoadSaveFields& io = g_io.load_save;
        int& kept = io.written_file.fd;
        if (kept >= 0) ::close(kept);
        kept = stored && io.stored ? held : -1;
        if (kept < 0 && held >= 0) ::close(held);
        if (!stored) io.error = error;
        // Done unless a file displaced now waits to be merged: the held file goes once a write that
        // merged it is in place, then the own name (never before it).
        const std::string held_name = numbered(path, ".held", long(getpid()));
        const bool waiting = stored && io.stored && io.displaced;
        if (stored && io.stored && !io.displaced) unlink(held_name.c_str());
        struct stat still = {};
        if (!waiting && !stat_of(held_name, &still)) unlink(numbered(path, ".own", long(getpid())).c_str());
    }
    g_partOpen = 0;
    if (!stored) return false;
    if (guarded)
        settle_killed_writes(path, folder, file_name);
    else
        part_files_remove_leftovers(folder.c_str(), file_name);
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
