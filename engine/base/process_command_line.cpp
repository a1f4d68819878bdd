#include "engine/base/process_command_line.h"

#include <cstdio>
#include <cstring>

#include "engine/base/base_state.h"

namespace {

// The arguments as the system holds them, each ending with NUL (program name first); read on
// first use.
const ProcessCommandLineState& arguments() {
    ProcessCommandLineState& state = g_base.process_command_line;
    if (state.read) return state;
    state.read = true;
    std::FILE* file = std::fopen("/proc/self/cmdline", "rb");
    if (file == nullptr) return state;
    state.length = std::fread(state.text, 1, sizeof(state.text) - 1, file);
    std::fclose(file);
    state.text[state.length] = '\0';  // a line cut at the buffer's end still ends its last argument
    return state;
}

// The argument after the one at the offset, or the end.
size_t next_argument(const ProcessCommandLineState& state, size_t at) {
    return at + std::strlen(state.text + at) + 1;
}

// The offset of the first argument that is the text, or the end.
size_t find_argument(const ProcessCommandLineState& state, const char* argument) {
    size_t at = 0;
    while (at < state.length && std::strcmp(state.text + at, argument) != 0) at = next_argument(state, at);
    return at;
}

}  // namespace

bool raw_command_line_has(const char* argument) {
    const ProcessCommandLineState& state = arguments();
    return find_argument(state, argument) < state.length;
}

const char* raw_command_line_value(const char* option) {
    const ProcessCommandLineState& state = arguments();
    const size_t at = find_argument(state, option);
    if (at >= state.length) return nullptr;
    const size_t value = next_argument(state, at);
    return value < state.length ? state.text + value : nullptr;
}
