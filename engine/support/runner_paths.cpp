/*
 * Works out where the executable, the game file and the saved games live, and caches the answers
 * in g_support.paths. Each getter that derives a folder does so on first use and returns the
 * cached text afterwards; an empty cache means not yet known, so a failed attempt is repeated on
 * the next call. The game directory follows from the game file path, or else the executable, and
 * the save prefix needs the game name set first. The pointers returned refer to the cached strings
 * and hold only until those change.
 */
#include "engine/support/runner_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/support/support_file.h"
#include "engine/support/support_state.h"

namespace {

// The folder part with a trailing separator, every "\\" written as "/"; "" without a separator.
std::string folder_of(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    // The separator is kept: "games/demo.win" gives "games/", and "demo.win" gives "".
    const size_t separator = path.rfind('/');
    if (separator == std::string::npos) return {};
    return path.substr(0, separator + 1);
}

// A name that stays one folder inside the data folder.
bool is_single_folder_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// The home folder of the account the process runs as, from the user database; "" without one.
std::string account_home() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 when it has no fixed limit; a default size is used then.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return {};
    // The entry's strings lie in the local buffer, so the folder is copied out before the buffer
    // goes.
    std::string home = found->pw_dir;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home;
}

}  // namespace

const char* ExecutablePath_Get() {
    if (g_support.paths.executable_path.empty()) {
        std::vector<char> buffer(1024);
        for (;;) {
            const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
            if (length < 0) break;
            // readlink cuts a long path without an error and adds no terminator. A result that
            // fills the buffer may be cut, so it is read again at double the size: 1024, 2048 and
            // so on.
            if (size_t(length) < buffer.size()) {
                g_support.paths.executable_path.assign(buffer.data(), size_t(length));
                break;
            }
            buffer.resize(buffer.size() * 2);
        }
    }
    return g_support.paths.executable_path.c_str();
}

const char* GameDirectory_Get() {
    if (g_support.paths.game_directory.empty()) {
        if (g_support.paths.game_file_path)
            g_support.paths.game_directory = folder_of(*g_support.paths.game_file_path);
        // Never the file system's root: a path without a folder means the executable's folder.
        if (g_support.paths.game_directory.empty())
            g_support.paths.game_directory = folder_of(ExecutablePath_Get());
    }
    return g_support.paths.game_directory.c_str();
}

const char* SavePrefix_Get() {
    // A prefix already set or derived wins, even if the game name changes later. A name that is
    // not a single folder, such as "" or "a/b", leaves the prefix empty.
    if (!g_support.paths.save_prefix.empty() || !is_single_folder_name(g_support.paths.game_name))
        return g_support.paths.save_prefix.c_str();
    std::string folder;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative value is reported once and then passed over, so the choice falls to HOME and
    // after that to the account's home.
    if (dataHome != nullptr && dataHome[0] != '\0' && dataHome[0] != '/' &&
        !g_support.paths.relative_data_home_told) {
        std::fprintf(stderr, "XDG_DATA_HOME is not an absolute path (\"%s\") and is ignored\n", dataHome);
        g_support.paths.relative_data_home_told = true;
    }
    if (dataHome != nullptr && dataHome[0] == '/')
        folder = dataHome;
    else if (home != nullptr && home[0] == '/')
        folder = std::string(home) + "/.local/share";
    else if (const std::string account = account_home(); !account.empty())
        folder = (account == "/" ? "" : account) + "/.local/share";
    if (folder.empty()) {
        // Without a folder of the user's the game saves nothing (never into the root or the
        // current folder).
        if (!g_support.paths.save_folder_missing_told)
            std::fprintf(stderr,
                         "No folder for saved files: neither XDG_DATA_HOME nor HOME is set and the "
                         "account has no home folder; nothing will be saved\n");
        g_support.paths.save_folder_missing_told = true;
        return g_support.paths.save_prefix.c_str();
    }
    folder = File_LexicalPath(folder);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The trailing slash lets callers append a file name directly: "/home/u/.local/share" and
    // "demo" give "/home/u/.local/share/demo/".
    g_support.paths.save_prefix = folder + "/" + g_support.paths.game_name + "/";
    DebugConsole.Output("SavePrePend = %s\n", g_support.paths.save_prefix.c_str());
    return g_support.paths.save_prefix.c_str();
}

const char* GameFilePath_Get() {
    return g_support.paths.game_file_path ? g_support.paths.game_file_path->c_str() : nullptr;
}

void GameFilePath_Set(const char* path) {
    if (path != nullptr)
        g_support.paths.game_file_path = path;
    else
        g_support.paths.game_file_path.reset();
    // Without this the getter would go on returning the folder of the previous game file.
    g_support.paths.game_directory.clear();  // follows the new path
}

void GameName_Set(const char* name) {
    g_support.paths.game_name = name != nullptr ? name : "";
}

const char* GameName_Get() {
    return g_support.paths.game_name.c_str();
}

// Overrides the derived folder and is stored as given, so a trailing separator is up to the
// caller. Null or "" clears it, and the next SavePrefix_Get derives it again.
void SavePrefix_Set(const char* prefix) {
    g_support.paths.save_prefix = prefix != nullptr ? prefix : "";
}

// The executable path and the game name stay, so the folders can be derived again after this call.
void RunnerPaths_Free() {
    g_support.paths.game_file_path.reset();
    g_support.paths.game_directory.clear();
    g_support.paths.save_prefix.clear();
    g_support.paths.relative_data_home_told = false;
}
