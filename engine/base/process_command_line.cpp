#include "engine/base/process_command_line.h"

#include <cstdio>

#include "engine/base/base_state.h"

const char* raw_command_line() {
    ProcessCommandLineState& state = g_base.process_command_line;
    if (state.read) return state.text;
    state.read = true;
    std::FILE* file = std::fopen("/proc/self/cmdline", "rb");
    if (file == nullptr) return state.text;
    size_t length = std::fread(state.text, 1, sizeof(state.text) - 1, file);
    std::fclose(file);
    // Arguments are NUL-separated; the last one ends with NUL too.
    if (length > 0 && state.text[length - 1] == '\0') --length;
    for (size_t i = 0; i < length; ++i)
        if (state.text[i] == '\0') state.text[i] = ' ';
    state.text[length] = '\0';
    return state.text;
}
