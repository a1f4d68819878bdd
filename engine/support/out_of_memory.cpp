#include "engine/support/out_of_memory.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/base/memory_manager.h"
#include "engine/support/process_command_line.h"

namespace {
bool g_headless = false;

bool HasHeadlessOption() {
    const char* line = RawCommandLine();
    for (const char* at = std::strstr(line, "-headless"); at != nullptr;
         at = std::strstr(at + 1, "-headless")) {
        const bool starts = at == line || at[-1] == ' ';
        const bool ends = at[9] == '\0' || at[9] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

// The object allocator does not pass the requested size on.
void ObjectAllocatorFailed() {
    out_of_memory_handler(0);
}
}  // namespace

void out_of_memory_set_headless(bool headless) {
    g_headless = headless;
}

void out_of_memory_handler(size_t requested) {
    if (!g_headless)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fatal Memory Error", "Out of Memory!", nullptr);
    std::printf("Out of Memory allocating %zu bytes\n", requested);
    std::fflush(stdout);
    std::exit(-1);
}

void memory_handlers_install() {
    g_headless = HasHeadlessOption();
    std::set_new_handler(ObjectAllocatorFailed);
    MemInit();
}
