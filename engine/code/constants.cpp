/*
 * Keeps the named constants in two parallel arrays, names and values, which constant_add grows by
 * one entry per definition. Built-in and game constants both arrive there through
 * constant_add_real. Look-ups scan from the end, so a later definition hides an earlier one;
 * constant_find ignores ASCII case, while asset_value_by_name asks the registered asset finders
 * first and then matches constants exactly. A pointer into the values lasts only until the next
 * constant_add, which may move the array.
 */
#include "engine/code/constants.h"

#include <cstdio>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/base/text_trim.h"
#include "engine/code/builtin_constant_list.h"
#include "engine/code/code_state.h"
#include "engine/code/platform_constants.h"
#include "engine/code/user_message.h"
#include "engine/data/game_options.h"

namespace {

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(const char* a, const char* b) {
    // Stops at the first difference or at the end of a, so the final test holds only when both
    // texts end together: "Pi" against "pie" stops at the terminator and "e", and gives false.
    for (; *a != '\0' && ascii_lower(*a) == ascii_lower(*b); ++a, ++b) {
    }
    return ascii_lower(*a) == ascii_lower(*b);
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void constant_add(const char* name, const ScriptValue* value) {
    const size_t count = size_t(g_code.constants.count) + 1;
    // Growth zero-fills: a new value slot starts as the real 0 and holds nothing.
    g_code.constants.names =
        static_cast<char**>(MemRealloc(g_code.constants.names, count * sizeof(char*), __FILE__, __LINE__));
    // The old address is kept as a number because the block may be gone after the reallocation; it
    // is only compared, never dereferenced.
    const auto old_values = reinterpret_cast<uintptr_t>(g_code.constants.values);
    g_code.constants.values = static_cast<ScriptValue*>(
        MemRealloc(g_code.constants.values, count * sizeof(ScriptValue), __FILE__, __LINE__));
    // Arrays owned by a moved value follow it.
    for (int32_t i = 0; i < g_code.constants.count; ++i) {
        ScriptValue& moved = g_code.constants.values[i];
        if (moved.kind_of() != VALUE_ARRAY || moved.array == nullptr) continue;
        // Only an array whose owner was this very slot is redirected: the owner of slot 2 is
        // recognised as the old base plus twice the value size. An array owned by some other value
        // keeps its owner.
        if (reinterpret_cast<uintptr_t>(moved.array->owner) == old_values + size_t(i) * sizeof(ScriptValue)) {
            moved.array->owner = &moved;
        }
    }
    const size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(MemAlloc(length + 1, __FILE__, __LINE__, false));
    std::memcpy(copy, name, length + 1);
    g_code.constants.names[g_code.constants.count] = copy;
    value_assign(&g_code.constants.values[g_code.constants.count], value);
    // Counted last, so the loop above visits only the entries that existed before.
    ++g_code.constants.count;
}

void constant_add_real(const char* name, double value) {
    const ScriptValue real(value);
    constant_add(name, &real);
}

ScriptValue* constant_find(const char* name) {
    if (name == nullptr) return nullptr;
    for (int32_t i = g_code.constants.count - 1; i >= 0; --i) {
        if (equal_ignoring_case(g_code.constants.names[i], name)) return &g_code.constants.values[i];
    }
    return nullptr;
}

void asset_lookup_set(AssetLookupKind kind, AssetFindByName find) {
    // The finders are later tried in the order of this table, so the lower kind wins when two
    // assets share a name.
    if (kind >= 0 && kind < ASSET_LOOKUP_KIND_COUNT) g_code.constants.asset_finders[kind] = find;
}

bool asset_value_by_name(const char* name, ScriptValue* result) {
    value_set_real(result, -1.0);
    if (name == nullptr) return false;
    for (AssetFindByName find : g_code.constants.asset_finders) {
        if (find == nullptr) continue;
        const int32_t index = find(name);
        if (index >= 0) {
            value_set_real(result, index);
            return true;
        }
    }
    for (int32_t i = g_code.constants.count - 1; i >= 0; --i) {
        if (std::strcmp(g_code.constants.names[i], name) == 0) {
            value_assign(result, &g_code.constants.values[i]);
            return true;
        }
    }
    return false;
}

bool constant_name_is_valid(const char* name) {
    if (name == nullptr || (!is_letter(name[0]) && name[0] != '_')) return false;
    for (const char* p = name + 1; *p != '\0'; ++p) {
        if (!is_letter(*p) && !(*p >= '0' && *p <= '9') && *p != '_') return false;
    }
    return true;
}

bool constant_define(const char* name, const char* /*value_text*/) {
    char* trimmed = nullptr;
    text_trim_copy(&trimmed, name != nullptr ? name : "");
    const bool valid = constant_name_is_valid(trimmed);
    if (valid) {
        constant_add_real(trimmed, 0.0);
    } else {
        char message[1024];
        std::snprintf(message, sizeof(message), "Constant name %s  is not valid.", trimmed);
        ShowMessageBox(message);
    }
    // constant_add made its own copy of the name, so the trimmed buffer is freed on both paths.
    MemFree(trimmed);
    return valid;
}

bool Code_Constant_Prepare() {
    // Constants defined before a failing one stay in the table.
    for (const auto& [name, value] : GameOptions_Get().constants)
        if (!constant_define(name.c_str(), value.c_str())) return false;
    return true;
}

void constants_register_builtin() {
    for (const EngineConstant& constant : kEngineBuiltinConstants)
        constant_add_real(constant.name, constant.value);
    constants_register_platform();
}

void constants_free() {
    // Each name and value is released before the arrays that hold them; the count then returns to
    // zero, so later look-ups find no constant.
    for (int32_t i = 0; i < g_code.constants.count; ++i) {
        MemFree(g_code.constants.names[i]);
        value_release(&g_code.constants.values[i]);
    }
    MemFree(g_code.constants.names);
    MemFree(g_code.constants.values);
    g_code.constants.names = nullptr;
    g_code.constants.values = nullptr;
    g_code.constants.count = 0;
}

int32_t constants_count() {
    return g_code.constants.count;
}

bool constant_entry(int32_t index, const char** name, const ScriptValue** value) {
    if (index < 0 || index >= g_code.constants.count) return false;
    *name = g_code.constants.names[index];
    *value = &g_code.constants.values[index];
    return true;
}
