// Preloaded into a drawn run of the program: the software GL driver makes one code module for each
// program variant it compiles (a fragment program under a new set of states, a vertex program for a
// new layout, a new triangle setup), each the first time a draw needs it. After the first present
// the library says "shader watch: compiled after the first frame: NAME" on standard error for each
// one. With SHADER_WATCH_LOG naming a file it also writes there, for each present, its number and
// the milliseconds since the one before (since the library was loaded for the first), and for each
// module its name and the number of presents before it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long g_presents;
static double g_last_ms;
static FILE* g_log;

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

__attribute__((constructor)) static void Start(void) {
    g_last_ms = NowMs();
    const char* path = getenv("SHADER_WATCH_LOG");
    if (path != NULL && path[0] != '\0') g_log = fopen(path, "w");
}

void SDL_GL_SwapWindow(void* window) {
    static void (*swap)(void*);
    if (swap == NULL) swap = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    swap(window);
    const double now = NowMs();
    ++g_presents;
    if (g_log != NULL) fprintf(g_log, "present %ld %.3f\n", g_presents, now - g_last_ms);
    g_last_ms = now;
}

void* LLVMModuleCreateWithNameInContext(const char* name, void* context) {
    static void* (*create)(const char*, void*);
    if (create == NULL)
        create = (void* (*)(const char*, void*))dlsym(RTLD_NEXT, "LLVMModuleCreateWithNameInContext");
    if (g_log != NULL) fprintf(g_log, "module %ld %s\n", g_presents, name);
    if (g_presents > 0) {
        char line[256];
        const int length =
            snprintf(line, sizeof line, "shader watch: compiled after the first frame: %s\n", name);
        if (length > 0)
            (void)!write(2, line, (size_t)length < sizeof line ? (size_t)length : sizeof line - 1);
    }
    return create(name, context);
}

__attribute__((destructor)) static void Stop(void) {
    if (g_log != NULL) fclose(g_log);
}
