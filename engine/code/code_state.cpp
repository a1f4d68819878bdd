#include "engine/code/code_state.h"

#include "engine/code/bytecode_buffer.h"

constinit CodeState g_code;

ArrayIndexError& array_index_error() {
    return g_code.array_index_error;
}
