#include "platform/system/browser_launch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

bool browser_open(const char* address) {
    if (address == nullptr) return false;
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(address), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
    // Reaped in the background so that no finished child is left behind.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}
