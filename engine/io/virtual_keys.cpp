/*
 * Turns pointer presses inside configured rectangles into key and mouse-button edges in the step
 * state. The slot table is allocated by IO_VirtualKeysInit, filled from the INI file or through
 * the slot functions, and released by IO_VirtualKeysFree. On each step the pressing pointers are
 * mapped to GUI coordinates and tested against the slots in use, giving one bit per slot.
 * Comparing these bits with those of the step before tells a new press from a hold and a release.
 */
#include "engine/io/virtual_keys.h"

#include <bitset>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/ini_file.h"
#include "engine/base/memory_manager.h"
#include "engine/code/constants.h"
#include "engine/code/value_conversions.h"
#include "engine/io/display_hooks.h"
#include "engine/io/input_state.h"
#include "engine/io/io_state.h"
#include "engine/io/keyboard_mouse.h"

namespace {

using SlotBits = std::bitset<kVirtualKeySlots>;

// Only the text is upper-cased, so the prefix must be given in capitals. A text shorter than the
// prefix fails at its terminator, before anything beyond it is read.
bool starts_with_ignoring_case(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (std::toupper(static_cast<unsigned char>(*text)) != *prefix) return false;
    }
    return true;
}

// An unknown name gives 0, which the step treats as no key or button.
int constant_value(const char* name) {
    ScriptValue* value = constant_find(name);
    return value != nullptr ? static_cast<int>(value_to_real(value)) : 0;
}

// A VK_ name is looked up as a constant, and other text stands for its first character, so "A"
// gives 65. A button name or leading white space gives 0.
int key_from_text(const char* text) {
    if (starts_with_ignoring_case(text, "VK_")) return constant_value(text);
    if (starts_with_ignoring_case(text, "MB_") || std::isspace(static_cast<unsigned char>(text[0]))) return 0;
    return static_cast<unsigned char>(text[0]);
}

int button_from_text(const char* text) {
    return starts_with_ignoring_case(text, "MB_") ? constant_value(text) : 0;
}

// The first step of a press sets only pressed, later steps set only down, and the step of letting
// go sets only released. The results are ORed in, so input from the real keyboard or mouse is
// kept.
void apply_edges(uint8_t* pressed, uint8_t* down, uint8_t* released, bool isDown, bool changed) {
    *pressed |= static_cast<uint8_t>(isDown && changed);
    *down |= static_cast<uint8_t>(isDown && !changed);
    *released |= static_cast<uint8_t>(!isDown && changed);
}

}  // namespace

// The pointer is good only until the next IO_VirtualKeysInit or IO_VirtualKeysFree, both of which
// release the table.
VirtualKey* IO_VirtualKeys() {
    return g_io.virtual_keys.slots;
}

int IO_VirtualKeyCount() {
    return g_io.virtual_keys.slot_count;
}

const char* IO_VirtualKeyTexture() {
    return g_io.virtual_keys.texture.c_str();
}

void IO_VirtualKeysInit() {
    // Releases a table from an earlier call and forgets its hits, so a second init neither leaks
    // nor starts with old presses.
    IO_VirtualKeysFree();
    g_io.virtual_keys.slot_count = kVirtualKeySlots;
    g_io.virtual_keys.slots =
        static_cast<VirtualKey*>(MemAlloc(sizeof(VirtualKey) * kVirtualKeySlots, __FILE__, __LINE__, true));
    for (int i = 0; i < kVirtualKeySlots; ++i) g_io.virtual_keys.slots[i].index = static_cast<uint16_t>(i);
}

void IO_VirtualKeysFree() {
    if (g_io.virtual_keys.slots != nullptr) MemFree(g_io.virtual_keys.slots);
    g_io.virtual_keys.slots = nullptr;
    g_io.virtual_keys.slot_count = 0;
    g_io.virtual_keys.previous_hits.reset();
    g_io.virtual_keys.texture.clear();
}

void IO_ReadVirtualKeysIni(const IniFile& ini) {
    const int count = ini.ReadInt("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    const char* texture = ini.ReadString("IO_VIRTUAL_BUTTONS", "TEXTURE", nullptr);
    if (texture != nullptr) g_io.virtual_keys.texture = texture;
    for (int i = 0; i < count; ++i) {
        char section[32];
        // Even the longest non-negative int makes 20 characters here, which fits the buffer with
        // its terminator.
        std::snprintf(section, sizeof section, "IO_BUTTON_%d", i);
        const int slot = IO_VirtualKeyAlloc();
        if (slot < 0) continue;
        VirtualKey& key = g_io.virtual_keys.slots[slot];
        key.x = ini.ReadInt(section, "X", 0);
        key.y = ini.ReadInt(section, "Y", 0);
        key.width = ini.ReadInt(section, "W", 0);
        key.height = ini.ReadInt(section, "H", 0);
        key.u = ini.ReadInt(section, "U", 0);
        key.v = ini.ReadInt(section, "V", 0);
        key.right = key.x + key.width;
        key.bottom = key.y + key.height;
        // The mask keeps the code within 0..255.
        key.key = key_from_text(ini.ReadString(section, "KEY", "")) & 0xFF;
        key.button = button_from_text(ini.ReadString(section, "BUTTON", "")) & 0xFF;
        // Marks the slot as taken; without it the next IO_VirtualKeyAlloc would return this slot
        // again.
        key.flags = kVirtualKeyInUse;
    }
}

// The slot is found but not reserved: the caller must set kVirtualKeyInUse before asking for
// another.
int IO_VirtualKeyAlloc() {
    for (int i = 0; i < g_io.virtual_keys.slot_count; ++i) {
        if ((g_io.virtual_keys.slots[i].flags & kVirtualKeyInUse) == 0) return i;
    }
    return -1;
}

void IO_VirtualKeyDelete(int slot) {
    if (slot >= 0 && slot < g_io.virtual_keys.slot_count) g_io.virtual_keys.slots[slot].flags = 0;
}

void IO_VirtualKeysClear() {
    for (int i = 0; i < g_io.virtual_keys.slot_count; ++i) g_io.virtual_keys.slots[i].flags = 0;
}

void IO_VirtualKeysStep() {
    if (g_io.virtual_keys.slots == nullptr) return;
    const float* n = display_gui_inverse();
    SlotBits hits;
    for (PointerRecord& record : g_io.input.step_pointers) {
        // The top bit marks a pointer that is pressing; others are left untouched.
        if ((record.state & 0x80000000u) == 0) continue;
        const float x = static_cast<float>(record.x);
        const float y = static_cast<float>(record.y);
        // Applies the inverse GUI transform, with elements 12 and 13 as the translation.
        const int gx = static_cast<int>(x * n[0] + y * n[4] + n[12]);
        const int gy = static_cast<int>(x * n[1] + y * n[5] + n[13]);
        for (int i = 0; i < g_io.virtual_keys.slot_count; ++i) {
            const VirtualKey& key = g_io.virtual_keys.slots[i];
            if ((key.flags & kVirtualKeyInUse) == 0) continue;
            // Right and bottom are exclusive: x 10 with width 20 covers 10 to 29, so keys placed
            // edge to edge do not both take one point.
            if (key.x <= gx && gx < key.right && key.y <= gy && gy < key.bottom) hits.set(i);
        }
        // Uses the record up, so a later step skips it unless it has been filled again.
        record.state = 0;
    }
    // If slots 0 and 1 were hit before and slots 1 and 2 are hit now, slots 0 and 2 have changed:
    // 0 is released, 1 is held and 2 is pressed.
    const SlotBits changed = hits ^ g_io.virtual_keys.previous_hits;
    // No key down and none let go: every key's edges stay as they are.
    if (hits.none() && changed.none()) return;
    InputState& s = g_io.input.state;
    for (int i = 0; i < g_io.virtual_keys.slot_count; ++i) {
        const VirtualKey& key = g_io.virtual_keys.slots[i];
        if ((key.flags & kVirtualKeyInUse) == 0) continue;
        const bool down = hits.test(i);
        const bool change = changed.test(i);
        // A key code takes precedence, so a slot with both a key and a button acts as the key
        // alone.
        if (key.key != 0) {
            // Guards the state arrays, which are indexed by the code directly.
            if (key.key < 0 || key.key >= kInputKeyCount) continue;
            apply_edges(&s.key_pressed[key.key], &s.key_down[key.key], &s.key_released[key.key], down,
                        change);
        } else if (key.button >= 1 && key.button <= kMouseButtonCount) {
            // Button numbers start at 1 while the state arrays start at 0; the first
            // kMouseButtonCount entries belong to device 0.
            const int b = key.button - 1;
            apply_edges(&s.button_pressed[b], &s.button_down[b], &s.button_released[b], down, change);
        }
    }
    g_io.virtual_keys.previous_hits = hits;
}
