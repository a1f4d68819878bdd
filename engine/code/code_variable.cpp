/*
 * Maps user-variable names to ids and back through one growing array that all the functions share.
 * Names are only appended, so an id stays good until Variable_FreeNames empties the list, after
 * which numbering restarts at 100000.
 */
#include "engine/code/code_variable.h"

#include <cstring>

#include "engine/base/memory_manager.h"

namespace {
constexpr int32_t kFirstUserId = 100000;
char** g_names = nullptr;
int32_t g_name_count = 0;
}  // namespace

int32_t Variable_Find(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < g_name_count; ++i) {
        if (std::strcmp(g_names[i], name) == 0) return kFirstUserId + i;
    }
    return -1;
}

int32_t Variable_FindName(const char* name) {
    const int32_t id = Variable_Find(name);
    // A null name also leaves here, with -1, so it never reaches strlen.
    if (id >= 0 || name == nullptr) return id;
    g_names = static_cast<char**>(
        MemRealloc(g_names, size_t(g_name_count + 1) * sizeof(char*), __FILE__, __LINE__));
    const size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(MemAlloc(length + 1, __FILE__, __LINE__, false));
    std::memcpy(copy, name, length + 1);
    g_names[g_name_count] = copy;
    return kFirstUserId + g_name_count++;
}

const char* Variable_GetName(const char* /*script_name*/, int32_t /*scope*/, int32_t id) {
    // Widened to 64 bits so that a very negative id cannot overflow the subtraction; id 100002
    // gives slot 2.
    const int64_t slot = int64_t(id) - kFirstUserId;
    if (slot >= 0 && slot < g_name_count) return g_names[slot];
    return "<unknown variable>";
}

void Variable_FreeNames() {
    for (int32_t i = 0; i < g_name_count; ++i) MemFree(g_names[i]);
    MemFree(g_names);
    g_names = nullptr;
    g_name_count = 0;
}
