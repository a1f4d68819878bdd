/*
 * Looks up the numeric value of a mouse button or key constant by name, ignoring case, with a
 * linear search through a fixed table.
 */
#include "engine/code/named_constants.h"

#include <cctype>
#include <cstddef>
#include <iterator>

namespace {

struct Constant {
    const char* name;
    double value;
};

// Values may repeat, as vk_enter and vk_return are both 13, so a value does not lead back to a
// single name.
constexpr Constant kConstants[] = {
    {"mb_any", -1},       {"mb_none", 0},         {"mb_left", 1},      {"mb_right", 2},
    {"mb_middle", 3},     {"vk_nokey", 0},        {"vk_anykey", 1},    {"vk_enter", 13},
    {"vk_return", 13},    {"vk_shift", 16},       {"vk_control", 17},  {"vk_alt", 18},
    {"vk_escape", 27},    {"vk_space", 32},       {"vk_backspace", 8}, {"vk_tab", 9},
    {"vk_pause", 19},     {"vk_printscreen", 44}, {"vk_left", 37},     {"vk_right", 39},
    {"vk_up", 38},        {"vk_down", 40},        {"vk_home", 36},     {"vk_end", 35},
    {"vk_delete", 46},    {"vk_insert", 45},      {"vk_pageup", 33},   {"vk_pagedown", 34},
    {"vk_f1", 112},       {"vk_f2", 113},         {"vk_f3", 114},      {"vk_f4", 115},
    {"vk_f5", 116},       {"vk_f6", 117},         {"vk_f7", 118},      {"vk_f8", 119},
    {"vk_f9", 120},       {"vk_f10", 121},        {"vk_f11", 122},     {"vk_f12", 123},
    {"vk_numpad0", 96},   {"vk_numpad1", 97},     {"vk_numpad2", 98},  {"vk_numpad3", 99},
    {"vk_numpad4", 100},  {"vk_numpad5", 101},    {"vk_numpad6", 102}, {"vk_numpad7", 103},
    {"vk_numpad8", 104},  {"vk_numpad9", 105},    {"vk_divide", 111},  {"vk_multiply", 106},
    {"vk_subtract", 109}, {"vk_add", 107},        {"vk_decimal", 110}, {"vk_lshift", 160},
    {"vk_lcontrol", 162}, {"vk_lalt", 164},       {"vk_rshift", 161},  {"vk_rcontrol", 163},
    {"vk_ralt", 165},
};

bool SameNameIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        // tolower needs a value in the unsigned char range, and a plain char may be negative.
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    // Equal only if both strings ended together: "vk_f1" against "vk_f10" stops at the terminator
    // and '0', which differ.
    return *a == *b;
}

}  // namespace

// "VK_F1" gives 112. On false the output is left untouched, so the caller must check the result
// before using it.
bool constant_find_real(const char* name, double* value) {
    if (name == nullptr) return false;
    // Searched from the end, so if a name were listed twice the later entry would win. Testing
    // before the decrement lets the unsigned index stop after 0.
    for (size_t i = std::size(kConstants); i-- > 0;) {
        if (SameNameIgnoringCase(kConstants[i].name, name)) {
            *value = kConstants[i].value;
            return true;
        }
    }
    return false;
}
