#include "engine/base/process_command_line.h"

#include <cstdio>

namespace {
char g_commandLine[32768];
bool g_read = false;
}  // namespace

const char* RawCommandLine() {
    if (g_read) return g_commandLine;
    g_read = true;
    std::FILE* file = std::fopen("/proc/self/cmdline", "rb");
    if (file == nullptr) return g_commandLine;
    size_t length = std::fread(g_commandLine, 1, sizeof(g_commandLine) - 1, file);
    std::fclose(file);
    // Arguments are NUL-separated; the last one ends with NUL too.
    if (length > 0 && g_commandLine[length - 1] == '\0') --length;
    for (size_t i = 0; i < length; ++i)
        if (g_commandLine[i] == '\0') g_commandLine[i] = ' ';
    g_commandLine[length] = '\0';
    return g_commandLine;
}
