#include "engine/support/support_file.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/support/support_state.h"

extern char** environ;

namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

char* new_text(const char* text, size_t length) {
    char* copy = static_cast<char*>(MemAlloc(length + 1, __FILE__, __LINE__, false));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* new_text(const std::string& text) {
    return new_text(text.data(), text.size());
}

// The host's form of a name: "\" is a separator.
std::string host_path(const char* path) {
    std::string host = path;
    for (char& c : host)
        if (c == '\\') c = '/';
    return host;
}

long last_separator(const std::string& text) {
    for (long i = long(text.size()) - 1; i >= 0; --i)
        if (is_separator(text[size_t(i)])) return i;
    return -1;
}

std::vector<std::string> split_arguments(const char* parameters) {
    std::vector<std::string> arguments;
    if (parameters == nullptr) return arguments;
    std::string token;
    for (size_t position = 0; parameters[position] != '\0';) {
        const size_t next = File_NextArgumentToken(parameters, position, token);
        if (next == position) break;
        position = next;
        if (!token.empty() || parameters[next - 1] == '"') arguments.push_back(token);
    }
    return arguments;
}

// Starts the program without a shell; PATH is searched for a bare name.
bool Spawn(const std::vector<std::string>& arguments, const char* folder, pid_t& pid) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (folder != nullptr && *folder != '\0')
        posix_spawn_file_actions_addchdir_np(&actions, host_path(folder).c_str());
    const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0;
}

// A child that nobody waits for is collected in the background.
void reap_later(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

void wait_for_end(pid_t pid) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) return;
        if (g_support.file.wait_pump != nullptr) g_support.file.wait_pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

size_t File_NextArgumentToken(const char* text, size_t position, std::string& token) {
    token.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (bytes[position] != 0 && bytes[position] <= ' ') ++position;
    bool quoted = false;
    for (; bytes[position] != 0; ++position) {
        const unsigned char c = bytes[position];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c <= ' ' && !quoted) break;
        token.push_back(char(c));
    }
    return position;
}

bool File_ShellExecute(const char* file, const char* parameters, const char* folder) {
    if (file == nullptr || *file == '\0') return false;
    std::vector<std::string> arguments;
    const std::string host = host_path(file);
    struct stat info;
    if (stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(host.c_str(), X_OK) == 0) {
        arguments.push_back(host);
        for (std::string& argument : split_arguments(parameters)) arguments.push_back(std::move(argument));
    } else {
        // Documents and URLs go to the desktop's opener as one argument.
        arguments = {"xdg-open", file};
    }
    pid_t pid = 0;
    if (!Spawn(arguments, folder, pid)) return false;
    reap_later(pid);
    return true;
}

bool File_ExecuteProcess(const char* program, const char* parameters, const char* folder, bool wait) {
    if (program == nullptr || *program == '\0') return false;
    std::vector<std::string> arguments = {host_path(program)};
    for (std::string& argument : split_arguments(parameters)) arguments.push_back(std::move(argument));
    pid_t pid = 0;
    if (!Spawn(arguments, folder, pid)) return false;
    if (wait)
        wait_for_end(pid);
    else
        reap_later(pid);
    return true;
}

void File_SetWaitPump(void (*pump)()) {
    g_support.file.wait_pump = pump;
}

void File_TempDirectoryInit() {
    const char* folder = std::getenv("TMPDIR");
    g_support.file.temp_directory = (folder != nullptr && *folder != '\0') ? folder : "/tmp";
}

const char* File_TempDirectory() {
    return g_support.file.temp_directory.c_str();
}

char* File_CurrentDirectory() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return new_text("", 0);
        buffer.resize(buffer.size() * 2);
    }
    return new_text(buffer.data(), std::strlen(buffer.data()));
}

bool File_IsPlainFile(const char* path) {
    struct stat info;
    return path != nullptr && stat(host_path(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool File_IsDirectory(const char* path) {
    struct stat info;
    return path != nullptr && stat(host_path(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool File_CreateDirectoryTree(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    std::string folder = host_path(path);
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The root and drive names such as "C:" need no creating.
    if (folder == "/" || (folder.size() <= 2 && folder.back() == ':')) return true;
    if (File_IsDirectory(folder.c_str())) return true;
    const long separator = last_separator(folder);
    if (separator < 0) return false;
    if (separator > 0 && !File_CreateDirectoryTree(folder.substr(0, size_t(separator)).c_str())) return false;
    return mkdir(folder.c_str(), 0755) == 0 || (errno == EEXIST && File_IsDirectory(folder.c_str()));
}

bool File_DeleteDirectoryTree(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    const std::string folder = host_path(path);
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return false;
    bool ok = true;
    while (ok) {
        const dirent* entry = readdir(directory);
        if (entry == nullptr) break;
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
        const std::string child = folder + "/" + entry->d_name;
        struct stat info;
        if (lstat(child.c_str(), &info) != 0)
            ok = false;
        else if (S_ISDIR(info.st_mode))
            ok = File_DeleteDirectoryTree(child.c_str());
        else
            ok = unlink(child.c_str()) == 0;
    }
    closedir(directory);
    return ok && rmdir(folder.c_str()) == 0;
}

void create_parent_directory(const char* path) {
    if (path == nullptr) return;
    char copy[2048];
    std::snprintf(copy, sizeof(copy), "%s", path);
    char* cut = std::strrchr(copy, '\\');
    if (cut == nullptr) cut = std::strrchr(copy, '/');
    if (cut == nullptr) return;
    *cut = 0;
    if (copy[0] != 0) File_CreateDirectoryTree(copy);
}

std::string File_LexicalPath(const std::string& path) {
    const std::string text = host_path(path.c_str());
    std::vector<std::string> parts;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string full;
    for (const std::string& part : parts) full += "/" + part;
    if (full.empty()) return "/";
    if (text.back() == '/') full += "/";
    return full;
}

char* File_PathPart(const char* name) {
    const std::string text = name != nullptr ? name : "";
    const long separator = last_separator(text);
    return new_text(text.data(), separator > 0 ? size_t(separator) : 0);
}

char* File_NamePart(const char* name) {
    const std::string text = name != nullptr ? name : "";
    return new_text(text.substr(size_t(last_separator(text) + 1)));
}

char* File_ExtPart(const char* name) {
    const std::string text = name != nullptr ? name : "";
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? new_text("", 0) : new_text(text.substr(dot));
}

char* File_DrivePart(const char* name) {
    const bool drive = name != nullptr &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) &&
                       name[1] == ':';
    return drive ? new_text(name, 2) : new_text("", 0);
}
