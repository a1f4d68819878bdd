/*
 * Gives access by reference to the array-index error in g_code.
 */
#include "engine/code/code_state.h"


ArrayIndexError& array_index_error() {
    return g_code.array_index_error;
}
