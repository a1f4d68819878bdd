/*
 * Serves the step's keyboard, mouse and typed-text state from g_io, and records it to a file or
 * plays it back. IO_Init clears the state and opens the file, IO_Step then produces one step per
 * call, and IO_End closes up. Queries read g_io.input.state, while message-time input gathers in
 * g_io.input.pending until IO_Step latches it. Several setters and clears therefore write both
 * copies. Recording and playback share one byte layout, so the encode and decode functions must
 * change together.
 */
#include "engine/io/keyboard_mouse.h"

#include <cstdio>
#include <cstring>

#include "engine/base/command_line.h"
#include "engine/io/gamepad.h"
#include "engine/io/input_state.h"
#include "engine/io/io_state.h"
#include "engine/io/load_save.h"
#include "engine/io/pending_input.h"
#include "engine/io/play_hooks.h"
#include "engine/io/virtual_keys.h"

namespace {

bool valid_key(int k) {
    return k >= 0 && k < kInputKeyCount;
}

bool valid_device(int d) {
    return d >= 0 && d < kMouseDeviceCount;
}

bool valid_button(int b) {
    return b >= 1 && b <= kMouseButtonCount;
}

// Button arrays are flat, one run of kMouseButtonCount slots per device: button 1 of device 1 sits
// at index kMouseButtonCount. Callers check both numbers first.
int button_slot(int b, int d) {
    return d * kMouseButtonCount + (b - 1);
}

// Writes one UTF-16 unit as 1 to 3 bytes and returns the count; 0x00E9 becomes C3 A9. Each unit is
// coded on its own, which keeps the 3-byte bound that keyboard_string is sized by.
size_t encode_unit(uint16_t unit, char* out) {
    if (unit < 0x80) {
        out[0] = static_cast<char>(unit);
        return 1;
    }
    if (unit < 0x800) {
        out[0] = static_cast<char>(0xC0 | (unit >> 6));
        out[1] = static_cast<char>(0x80 | (unit & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (unit >> 12));
    out[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (unit & 0x3F));
    return 3;
}

// Decodes one UTF-8 character; a byte that starts no valid sequence stands for itself.
uint32_t decode_character(const unsigned char*& p) {
    const unsigned char lead = *p;
    int extra = 0;
    uint32_t code = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        // Lead bytes 0xF8 and above land here too and get no continuation bytes, so they stand for
        // themselves.
        extra = lead < 0xF0 ? 2 : 0;
        code = extra != 0 ? lead & 0x0F : lead;
    } else if (lead >= 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    }
    for (int i = 1; i <= extra; ++i) {
        // The terminating 0 is no continuation byte, so a sequence cut short by the end of the
        // text stops here and nothing past the terminator is read.
        if ((p[i] & 0xC0) != 0x80) {
            ++p;
            return lead;
        }
    }
    for (int i = 1; i <= extra; ++i) code = (code << 6) | (p[i] & 0x3F);
    p += 1 + extra;
    return code;
}

void close_record_file() {
    if (g_io.input.record_file != nullptr) std::fclose(g_io.input.record_file);
    g_io.input.record_file = nullptr;
}

// The put and get helpers move the caller's pointer on and store the low byte first whatever the
// machine's own order, so recordings do not depend on it.
void PutU16(uint8_t*& p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p += 2;
}

void put_i32(uint8_t*& p, int32_t v) {
    // Shifts are done unsigned so that negative values split cleanly: -2 is stored as FE FF FF FF.
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
    p += 4;
}

void put_bytes(uint8_t*& p, const uint8_t* bytes, size_t count) {
    std::memcpy(p, bytes, count);
    p += count;
}

uint16_t get_u16(const uint8_t*& p) {
    const uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    p += 2;
    return v;
}

int32_t get_i32(const uint8_t*& p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    p += 4;
    return static_cast<int32_t>(u);
}

void get_bytes(const uint8_t*& p, uint8_t* bytes, size_t count) {
    std::memcpy(bytes, p, count);
    p += count;
}

}  // namespace

void IO_CopyPointerRecords() {
    std::memcpy(g_io.input.step_pointers, g_io.input.message_pointers, sizeof g_io.input.step_pointers);
}

// The stored unit is read back as signed, so 0xFFE9 returns -23.
int IO_GetLastChar() {
    return static_cast<int16_t>(g_io.input.state.last_char);
}

// Keeps the low byte and sign-extends it: 0xE9 is stored as 0xFFE9, while 65 stays 65.
void IO_SetLastChar(int c) {
    const uint16_t unit = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(c & 0xFF)));
    g_io.input.state.last_char = unit;
    g_io.input.pending.last_char = unit;
}

// Returns a buffer inside g_io that the next call overwrites; a caller that needs the text longer
// must copy it.
const char* IO_GetKeyboardString() {
    size_t out = 0;
    for (int i = 0; i < kTypedTextMaxUnits && g_io.input.state.typed_text[i] != 0; ++i)
        out += encode_unit(g_io.input.state.typed_text[i], g_io.input.keyboard_string + out);
    g_io.input.keyboard_string[out] = '\0';
    return g_io.input.keyboard_string;
}

// Converts UTF-8 to UTF-16 and cuts at kTypedTextMaxUnits; null clears the text. The pending copy
// is set as well, since both share typed_text_length.
void IO_SetKeyboardString(const char* text) {
    uint16_t* units = g_io.input.state.typed_text;
    int length = 0;
    if (text != nullptr) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
        while (*p != 0 && length < kTypedTextMaxUnits) {
            uint32_t code = decode_character(p);
            if (code >= 0x10000) {
                // A character above 0xFFFF needs two units and is never split: if only one is
                // free, the text ends before it. 0x1F600 becomes 0xD83D, 0xDE00.
                if (length + 2 > kTypedTextMaxUnits) break;
                code -= 0x10000;
                units[length++] = static_cast<uint16_t>(0xD800 | (code >> 10));
                units[length++] = static_cast<uint16_t>(0xDC00 | (code & 0x3FF));
            } else {
                units[length++] = static_cast<uint16_t>(code);
            }
        }
    }
    // Zeroing the whole tail, including the extra last unit, terminates the text and removes what
    // a longer one left behind.
    std::memset(units + length, 0, sizeof(uint16_t) * (kTypedTextMaxUnits + 1 - length));
    g_io.input.typed_text_length = length;
    std::memcpy(g_io.input.pending.typed_text, units, sizeof g_io.input.pending.typed_text);
}

int IO_GetLastKey() {
    return g_io.input.state.last_key;
}

// The pending current key is dropped too, but the step's current key stays as it is.
void IO_SetLastKey(int k) {
    g_io.input.state.last_key = k;
    g_io.input.pending.last_key = k;
    g_io.input.pending.current_key = 0;
}

int IO_GetCurrentKey() {
    return g_io.input.state.current_key;
}

void IO_SetCurrentKey(int k) {
    if (valid_key(k)) g_io.input.state.current_key = k;
}

bool IO_KeyDown(int k) {
    return valid_key(k) && g_io.input.state.key_down[k] != 0;
}

bool IO_KeyPressed(int k) {
    return valid_key(k) && g_io.input.state.key_pressed[k] != 0;
}

bool IO_KeyReleased(int k) {
    return valid_key(k) && g_io.input.state.key_released[k] != 0;
}

// Clears the key in both copies, so that a press still pending does not bring it back.
void IO_KeyClear(int k) {
    if (!valid_key(k)) return;
    g_io.input.state.key_down[k] = g_io.input.state.key_pressed[k] = g_io.input.state.key_released[k] = 0;
    g_io.input.pending.key_down[k] = g_io.input.pending.key_pressed[k] = g_io.input.pending.key_released[k] =
        0;
}

// A code outside the table maps to itself.
int IO_KeyboardGetMap(int k) {
    return valid_key(k) ? g_io.input.key_map[k] : k;
}

void IO_KeyboardSetMap(int k, int v) {
    // The target is cut to 8 bits, so 256 is stored as 0.
    if (valid_key(k)) g_io.input.key_map[k] = static_cast<uint8_t>(v);
}

int IO_MouseLastButton(int d) {
    return valid_device(d) ? g_io.input.state.last_button[d] : 0;
}

// Button 0 is accepted and stands for none. The pending value is not touched, so a caller that
// needs it cleared does so itself, as mouse_wait does.
void IO_SetMouseLastButton(int b, int d) {
    if (valid_device(d) && b >= 0 && b <= kMouseButtonCount) g_io.input.state.last_button[d] = b;
}

int IO_MouseCurrentButton(int d) {
    return valid_device(d) ? g_io.input.state.current_button[d] : 0;
}

void IO_SetMouseCurrentButton(int b, int d) {
    if (valid_device(d) && b >= 0 && b <= kMouseButtonCount) g_io.input.state.current_button[d] = b;
}

bool IO_MouseButtonDown(int b, int d) {
    return valid_device(d) && valid_button(b) && g_io.input.state.button_down[button_slot(b, d)] != 0;
}

bool IO_MouseButtonPressed(int b, int d) {
    return valid_device(d) && valid_button(b) && g_io.input.state.button_pressed[button_slot(b, d)] != 0;
}

bool IO_MouseButtonReleased(int b, int d) {
    return valid_device(d) && valid_button(b) && g_io.input.state.button_released[button_slot(b, d)] != 0;
}

bool IO_MouseWheelUp(int d) {
    return valid_device(d) && g_io.input.state.wheel_up[d] != 0;
}

bool IO_MouseWheelDown(int d) {
    return valid_device(d) && g_io.input.state.wheel_down[d] != 0;
}

void IO_MouseClear(int b, int d) {
    if (!valid_device(d) || !valid_button(b)) return;
    const int slot = button_slot(b, d);
    g_io.input.state.button_down[slot] = g_io.input.state.button_pressed[slot] =
        g_io.input.state.button_released[slot] = 0;
    // The pending input holds device 0 only; the message-time state of other devices is not
    // cleared here.
    if (d == 0) {
        g_io.input.pending.mouse_down[b - 1] = 0;
        g_io.input.pending.mouse_pressed[b - 1] = 0;
        g_io.input.pending.mouse_released[b - 1] = 0;
    }
}

int IO_MouseWindowX() {
    return g_io.input.state.mouse_x;
}

int IO_MouseWindowY() {
    return g_io.input.state.mouse_y;
}

int IO_MouseRawX(int d) {
    return valid_device(d) ? g_io.input.state.raw_x[d] : 0;
}

int IO_MouseRawY(int d) {
    return valid_device(d) ? g_io.input.state.raw_y[d] : 0;
}

// Typed text is left alone here; IO_ClearState clears it separately.
void IO_KeyboardClearAll() {
    InputState& s = g_io.input.state;
    PendingInput& p = g_io.input.pending;
    s.current_key = s.last_key = 0;
    s.last_char = 0;
    p.current_key = p.previous_current_key = p.last_key = 0;
    p.last_char = 0;
    std::memset(s.key_down, 0, sizeof s.key_down);
    std::memset(s.key_pressed, 0, sizeof s.key_pressed);
    std::memset(s.key_released, 0, sizeof s.key_released);
    std::memset(p.key_down, 0, sizeof p.key_down);
    std::memset(p.key_pressed, 0, sizeof p.key_pressed);
    std::memset(p.key_released, 0, sizeof p.key_released);
}

void IO_ClearState() {
    InputState& s = g_io.input.state;
    PendingInput& p = g_io.input.pending;
    std::memset(s.typed_text, 0, sizeof s.typed_text);
    std::memset(p.typed_text, 0, sizeof p.typed_text);
    g_io.input.typed_text_length = 0;
    IO_KeyboardClearAll();
    s.current_button[0] = s.last_button[0] = 0;
    s.wheel_up[0] = s.wheel_down[0] = 0;
    p.current_button = p.last_button = 0;
    p.wheel_up = p.wheel_down = 0;
    // The first kMouseButtonCount slots are device 0's, so the buttons of the other devices keep
    // their state.
    std::memset(s.button_down, 0, kMouseButtonCount);
    std::memset(s.button_pressed, 0, kMouseButtonCount);
    std::memset(s.button_released, 0, kMouseButtonCount);
    std::memset(p.mouse_down, 0, sizeof p.mouse_down);
    std::memset(p.mouse_pressed, 0, sizeof p.mouse_pressed);
    std::memset(p.mouse_released, 0, sizeof p.mouse_released);
}

// Also used to start over: the step pointers, keyboard and device 0 mouse state are cleared, and
// the key map becomes the identity again.
void IO_Init() {
    std::memset(g_io.input.step_pointers, 0, sizeof g_io.input.step_pointers);
    IO_ClearState();
    for (int i = 0; i < kInputKeyCount; ++i) g_io.input.key_map[i] = static_cast<uint8_t>(i);

    const CommandLineOptions& options = CommandLine_Options();
    g_io.input.recording = options.record;
    g_io.input.playing_back = options.playback;
    g_io.input.playback_ended = false;
    // Playback wins when both options are given: its file is the one opened, and recording is
    // switched off below so that the file is not written to.
    const std::string& fileName = g_io.input.playing_back ? options.playback_file : options.record_file;
    if ((g_io.input.recording || g_io.input.playing_back) && !fileName.empty()) {
        // A file left from an earlier start is closed first, since the next assignment would lose
        // the only pointer to it.
        close_record_file();
        if (g_io.input.playing_back) g_io.input.recording = false;
        g_io.input.record_file = File_OpenUtf8(fileName.c_str(), g_io.input.playing_back ? "rb" : "w+b");
        // setvbuf must come before any other operation on the stream. Without a buffer, each step
        // written goes out at once.
        if (g_io.input.record_file != nullptr)
            std::setvbuf(g_io.input.record_file, nullptr, _IONBF, 0);
        else
            std::fprintf(stderr, "%s: the input recording cannot be %s\n", fileName.c_str(),
                         g_io.input.playing_back ? "read" : "written");
        g_io.input.record_failed = false;
    }
    IO_VirtualKeysInit();
}

// Produces the next step state from the recording or from live input. Playback skips the latch,
// the pads and the virtual keys.
void IO_Step() {
    InputState& s = g_io.input.state;
    // Presses, releases and wheel turns last one step, so they are cleared even when playback then
    // has no step left to apply; keys and buttons held down stay.
    std::memset(s.key_pressed, 0, sizeof s.key_pressed);
    std::memset(s.key_released, 0, sizeof s.key_released);
    std::memset(s.wheel_up, 0, sizeof s.wheel_up);
    std::memset(s.wheel_down, 0, sizeof s.wheel_down);
    std::memset(s.button_pressed, 0, sizeof s.button_pressed);
    std::memset(s.button_released, 0, sizeof s.button_released);
    if (g_io.input.playing_back) {
        Input_PlaybackFrame();
    } else {
        // Scripted input is fed before the latch so that it belongs to this step.
        if (g_io.play.script_on) g_io.play.hooks.feed_input();
        latch_input_state();
        // A play script stands in for the pads, so that a run does not depend on what is attached.
        if (g_io.play.script_on)
            g_io.play.hooks.poll_pads();
        else
            gamepad_poll_all();
        IO_VirtualKeysStep();
    }
    // Comes last, so that the finished step state is what gets stored.
    if (g_io.input.recording) Input_RecordFrame();
}

// io_state_reset calls this before it rebuilds g_io: record_file is a plain pointer, so rebuilding
// would not close the file.
void IO_End() {
    gamepad_shutdown();
    close_record_file();
    g_io.input.recording = false;
    g_io.input.playing_back = false;
    IO_VirtualKeysFree();
}

bool IO_IsRecording() {
    return g_io.input.recording;
}

bool IO_IsPlayingBack() {
    return g_io.input.playing_back;
}

// Writes the fields in a fixed order without padding; Input_DecodeRecord reads the same order,
// with releases ahead of presses. Raw positions are not part of it.
void Input_EncodeRecord(const InputState& s, uint8_t* record) {
    uint8_t* p = record;
    PutU16(p, s.last_char);
    for (uint16_t unit : s.typed_text) PutU16(p, unit);
    put_i32(p, s.last_key);
    put_i32(p, s.current_key);
    put_bytes(p, s.key_down, sizeof s.key_down);
    put_bytes(p, s.key_released, sizeof s.key_released);
    put_bytes(p, s.key_pressed, sizeof s.key_pressed);
    for (int32_t v : s.last_button) put_i32(p, v);
    for (int32_t v : s.current_button) put_i32(p, v);
    put_bytes(p, s.button_down, sizeof s.button_down);
    put_bytes(p, s.button_released, sizeof s.button_released);
    put_bytes(p, s.button_pressed, sizeof s.button_pressed);
    put_bytes(p, s.wheel_up, sizeof s.wheel_up);
    put_bytes(p, s.wheel_down, sizeof s.wheel_down);
    put_i32(p, s.cursor_x);
    put_i32(p, s.cursor_y);
    put_i32(p, s.mouse_x);
    put_i32(p, s.mouse_y);
}

void Input_DecodeRecord(const uint8_t* record, InputState* state) {
    InputState& s = *state;
    const uint8_t* p = record;
    s.last_char = get_u16(p);
    for (uint16_t& unit : s.typed_text) unit = get_u16(p);
    // A record from elsewhere may lack the terminating 0.
    s.typed_text[kTypedTextMaxUnits] = 0;
    s.last_key = get_i32(p);
    s.current_key = get_i32(p);
    get_bytes(p, s.key_down, sizeof s.key_down);
    get_bytes(p, s.key_released, sizeof s.key_released);
    get_bytes(p, s.key_pressed, sizeof s.key_pressed);
    for (int32_t& v : s.last_button) v = get_i32(p);
    for (int32_t& v : s.current_button) v = get_i32(p);
    get_bytes(p, s.button_down, sizeof s.button_down);
    get_bytes(p, s.button_released, sizeof s.button_released);
    get_bytes(p, s.button_pressed, sizeof s.button_pressed);
    get_bytes(p, s.wheel_up, sizeof s.wheel_up);
    get_bytes(p, s.wheel_down, sizeof s.wheel_down);
    s.cursor_x = get_i32(p);
    s.cursor_y = get_i32(p);
    s.mouse_x = get_i32(p);
    s.mouse_y = get_i32(p);
    // Device 0's raw position is not in the record and is taken from the window position.
    s.raw_x[0] = s.mouse_x;
    s.raw_y[0] = s.mouse_y;
}

// Returns the bytes used: kInputRecordSize, or kInputStepMaxSize when a device above 0 has a
// nonzero raw position. The caller must provide room for the larger size.
size_t Input_EncodeStep(const InputState& s, uint8_t* out) {
    Input_EncodeRecord(s, out);
    bool moved = false;
    for (int d = 1; d < kMouseDeviceCount; ++d) moved = moved || s.raw_x[d] != 0 || s.raw_y[d] != 0;
    if (!moved) return kInputRecordSize;
    // The mark replaces two bytes inside the fixed record, so a reader knows after that part alone
    // whether a pointer block follows.
    uint8_t* mark = out + kInputPointerMarkOffset;
    PutU16(mark, kInputPointerMark);
    uint8_t* p = out + kInputRecordSize;
    for (int d = 1; d < kMouseDeviceCount; ++d) {
        put_i32(p, s.raw_x[d]);
        put_i32(p, s.raw_y[d]);
    }
    return kInputStepMaxSize;
}

// Null stands for a step without a block and zeroes the positions, which is what its absence means
// when encoding. Each get_i32 moves block on, so x must be read before y.
void Input_DecodePointerBlock(const uint8_t* block, InputState* state) {
    for (int d = 1; d < kMouseDeviceCount; ++d) {
        state->raw_x[d] = block != nullptr ? get_i32(block) : 0;
        state->raw_y[d] = block != nullptr ? get_i32(block) : 0;
    }
}

bool IO_PlaybackEnded() {
    return g_io.input.playback_ended;
}

void Input_RecordFrame() {
    if (g_io.input.record_file == nullptr) return;
    uint8_t step[kInputStepMaxSize];
    const size_t size = Input_EncodeStep(g_io.input.state, step);
    // The flush is tried only after a complete write, and either one failing counts as a failed
    // step.
    const bool written = std::fwrite(step, 1, size, g_io.input.record_file) == size &&
                         std::fflush(g_io.input.record_file) == 0;
    if (!written && !g_io.input.record_failed)
        std::fprintf(stderr, "%s: the input recording could not be written\n",
                     CommandLine_Options().record_file.c_str());
    // Once set, this stays set until the next file is opened, so the message appears once although
    // later steps are still tried.
    g_io.input.record_failed = g_io.input.record_failed || !written;
}

void Input_PlaybackFrame() {
    if (g_io.input.record_file == nullptr || g_io.input.playback_ended) return;
    uint8_t step[kInputStepMaxSize];
    bool whole = std::fread(step, 1, kInputRecordSize, g_io.input.record_file) == kInputRecordSize;
    const uint8_t* mark = step + kInputPointerMarkOffset;
    // The mark is examined only after a full read; otherwise it could come from bytes of step that
    // were never filled.
    const bool marked = whole && get_u16(mark) == kInputPointerMark;
    if (marked)
        whole = std::fread(step + kInputRecordSize, 1, kInputPointerBlockSize, g_io.input.record_file) ==
                kInputPointerBlockSize;
    // A short last step is not applied: the file counts as exhausted.
    if (!whole) {
        g_io.input.playback_ended = true;
        return;
    }
    Input_DecodeRecord(step, &g_io.input.state);
    // Passing null for an unmarked step clears positions left over from an earlier marked one.
    Input_DecodePointerBlock(marked ? step + kInputRecordSize : nullptr, &g_io.input.state);
}
