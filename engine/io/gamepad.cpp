/*
 * Keeps a table of pads in g_io.gamepads, fills it from the attached devices and answers button
 * and axis queries from it. Slots 0 to 3 are filled by XPad_GetState; the slots after them show
 * fixed records that are lent to the direct-input devices. Start-up needs an order: the library,
 * then the direct records, then directinput_init, which opens the devices before the slots are
 * built. Each poll pushes one new snapshot into a pad, and pressed or released comes from
 * comparing it with the one before. Device changes are handled by the two scan functions, and
 * connection changes are posted as events.
 */
#include "engine/io/gamepad.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/io/async_request.h"
#include "engine/io/io_state.h"
#include "engine/support/ds_tables.h"
#include "platform/input/pad_devices.h"

// One device of the direct-input path, in the record's list while it is attached.
struct DirectInputDevice {
    // Opened by enumerate_devices and closed by free_entry.
    DPadDevice* device;
    int button_count;
    DPadState state;
    std::string product_name;
    // Borrowed from direct_records, so it is not deleted with the entry; null when no free record
    // was left for this device.
    CGamepad* pad;
};

namespace {

// These bits are added to an axis or button index to form an internal code. 12321, for example, is
// 4096 + 8192 + 33: axis 33, negative direction.
constexpr int kDirectionBit = 4096;
constexpr int kNegativeBit = 8192;
constexpr int kIgnoredBit = 16384;
constexpr int kNegatedAxisBit = 32768;
constexpr int kXInputButtons = 16;
constexpr int kXInputAxes = 4;
constexpr int kDirectInputButtons = 128;
constexpr int kDirectInputAxes = 40;

bool direct_input_disabled() {
    return CommandLine_Options().no_direct_input;
}

// Needs both the started library and the flag from the game data; without either one the XInput
// slots are neither scanned nor polled.
bool x_input_active() {
    return g_io.gamepads.xinput_loaded && g_io.gamepads.xinput_by_header;
}

// The arrays come from the memory manager, so they must go back through MemFree, not delete[].
float* new_values(int count) {
    return static_cast<float*>(MemAlloc(sizeof(float) * count, __FILE__, __LINE__, true));
}

// Gives -1 for a pad that is not within the first pad_count slots.
int SlotOf(const CGamepad* pad) {
    for (int i = 0; i < g_io.gamepads.pad_count; ++i) {
        if (g_io.gamepads.pads[i] == pad) return i;
    }
    return -1;
}

// Returns the entry's pad to the pool. The record goes to the back of free_records, where the next
// device takes it first, so a replacement gets the slot that was freed last.
void disconnect_entry(DirectInputDevice* entry) {
    if (entry->pad == nullptr) return;
    entry->pad->SetConnected(false);
    entry->pad->SetDescription("");
    g_io.gamepads.free_records.push_back(entry->pad);
    entry->pad = nullptr;
}

// Leaves entry->pad alone: the pad must have been handed back by disconnect_entry, or be destroyed
// through direct_records as in the shutdown.
void free_entry(DirectInputDevice* entry) {
    DPad_Close(entry->device);
    delete entry;
}

// Attached DirectInput-style devices, in the order the list keeps them (newest first).
std::vector<DirectInputDevice*> enumerate_devices(bool reuseExisting) {
    DPadId ids[64];
    const int count = DPad_Enumerate(ids, 64);
    std::vector<DirectInputDevice*> list;
    for (int i = 0; i < count; ++i) {
        DirectInputDevice* entry = nullptr;
        if (reuseExisting) {
            // A device that is still attached keeps its entry, and with it its pad and slot.
            // Nulling the old place marks it as taken over; what stays non-null in the old list
            // has been detached.
            for (DirectInputDevice*& old : g_io.gamepads.devices) {
                if (old != nullptr && DPad_Id(old->device) == ids[i]) {
                    entry = old;
                    old = nullptr;
                    break;
                }
            }
        }
        if (entry == nullptr) {
            DPadDevice* device = DPad_Open(ids[i]);
            if (device == nullptr) continue;
            entry = new DirectInputDevice{
                device, DPad_ButtonCount(device), {}, DPad_ProductName(device), nullptr};
            // Only a rescan lends a pad here. At start-up the slots do not exist yet, and
            // gamepad_create_slots does the lending.
            if (reuseExisting) {
                if (!g_io.gamepads.free_records.empty()) {
                    entry->pad = g_io.gamepads.free_records.back();
                    g_io.gamepads.free_records.pop_back();
                    entry->pad->SetDescription(entry->product_name.c_str());
                    entry->pad->SetConnected(true);
                }
            }
        }
        // Inserting at the front reverses the enumeration: ids A, B, C give the list C, B, A.
        list.insert(list.begin(), entry);
    }
    return list;
}

constexpr int32_t kSystemEvent = 75;

void report_range_error(const char* text) {
    if (g_io.gamepads.error_reporter != nullptr)
        g_io.gamepads.error_reporter(text);
    else
        ReportError(text, false);
}

void post_connection_change(const char* eventType, int padIndex) {
    if (g_io.gamepads.event_poster != nullptr) {
        g_io.gamepads.event_poster(eventType, padIndex);
        return;
    }
    const DsPair pairs[] = {{"event_type", 0, eventType}, {"pad_index", double(padIndex), nullptr}};
    post_async_result(ds_map_from_pairs(pairs, 2), kSystemEvent);
}

}  // namespace

// The counts fix the array sizes for the pad's whole life; ClearValues and Update work on exactly
// this many floats.
CGamepad::CGamepad(int buttonCount, int axisCount)
    : button_count_(buttonCount),
      axis_count_(axisCount),
      previous_buttons_(new_values(buttonCount)),
      current_buttons_(new_values(buttonCount)),
      current_axes_(new_values(axisCount)),
      previous_axes_(new_values(axisCount)) {
    // Diagnostics of the start-up, never on standard output of a normal run.
    VerboseConsole.Output("GAMEPAD: %d axis values (last) at 0x%x\n", axisCount,
                          static_cast<unsigned>(reinterpret_cast<uintptr_t>(previous_axes_)));
}

CGamepad::~CGamepad() {
    MemFree(previous_buttons_);
    MemFree(current_buttons_);
    MemFree(current_axes_);
    MemFree(previous_axes_);
}

// Both snapshots are zeroed, so a button held while the pad is lost gives no release on the next
// query as long as the threshold is above 0.
void CGamepad::ClearValues() {
    std::memset(previous_buttons_, 0, sizeof(float) * button_count_);
    std::memset(current_buttons_, 0, sizeof(float) * button_count_);
    std::memset(current_axes_, 0, sizeof(float) * axis_count_);
    std::memset(previous_axes_, 0, sizeof(float) * axis_count_);
}

// The flag is set before the event is posted, so a poster that asks Connected() sees the new
// state. Repeating the same state posts nothing.
void CGamepad::SetConnected(bool connected) {
    if (connected != connected_) {
        connected_ = connected;
        post_connection_change(connected ? "gamepad discovered" : "gamepad lost", SlotOf(this));
    }
    if (!connected) ClearValues();
}

// The old values must be saved before they are overwritten. Call it once per step: a second call
// would make both snapshots alike and lose the press or release. The arrays passed in must hold at
// least button_count_ and axis_count_ values.
void CGamepad::Update(const float* buttons, const float* axes) {
    std::memcpy(previous_buttons_, current_buttons_, sizeof(float) * button_count_);
    std::memcpy(previous_axes_, current_axes_, sizeof(float) * axis_count_);
    std::memcpy(current_buttons_, buttons, sizeof(float) * button_count_);
    std::memcpy(current_axes_, axes, sizeof(float) * axis_count_);
}

// Longer text is cut to fit description_, and null counts as empty.
void CGamepad::SetDescription(const char* text) {
    std::snprintf(description_, sizeof description_, "%s", text != nullptr ? text : "");
}

// Reads one half of an axis as a button value and returns its magnitude. Code 12321 with axis 33
// at -0.7 and a dead zone of 0.2 gives 0.7; at +0.7 it gives 0. Unlike AxisValue, it does not
// rescale what lies beyond the dead zone.
float CGamepad::DirectionValue(int code, const float* axes) const {
    const bool negative = (code & kNegativeBit) != 0;
    const int axis = code & ~(kDirectionBit | kNegativeBit | kIgnoredBit);
    if (axis >= axis_count_) return 0.0f;
    const float v = axes[axis];
    const float d = axis_deadzone;
    if (negative) return v < -d ? std::fabs(v) : 0.0f;
    return v > d ? v : 0.0f;
}

// Takes the arrays as arguments so that the current and the previous snapshot are judged by the
// same rule, with the threshold and dead zone in force now.
bool CGamepad::Down(int code, const float* buttons, const float* axes) const {
    if (code < 0) return false;
    if ((code & kDirectionBit) != 0) return DirectionValue(code, axes) >= button_threshold;
    return code < button_count_ && buttons[code] >= button_threshold;
}

bool CGamepad::ButtonDown(int code) const {
    return Down(code, current_buttons_, current_axes_);
}

bool CGamepad::ButtonPressed(int code) const {
    return Down(code, current_buttons_, current_axes_) && !Down(code, previous_buttons_, previous_axes_);
}

bool CGamepad::ButtonReleased(int code) const {
    return !Down(code, current_buttons_, current_axes_) && Down(code, previous_buttons_, previous_axes_);
}

// The analogue value, without the threshold: a half-pulled trigger gives about 0.5.
float CGamepad::ButtonValue(int code) const {
    if (code < 0) return 0.0f;
    if ((code & kDirectionBit) != 0) return DirectionValue(code, current_axes_);
    return code < button_count_ ? current_buttons_[code] : 0.0f;
}

float CGamepad::AxisValue(int code) const {
    if (code < 0) return 0.0f;
    // Here the direction bit means the reverse of its use in button codes: the axis is read from a
    // button, so 4096 + 10 gives the value of button 10.
    if ((code & kDirectionBit) != 0) {
        const int button = code & ~kDirectionBit;
        return button < button_count_ ? current_buttons_[button] : 0.0f;
    }
    const float sign = (code & kNegatedAxisBit) != 0 ? -1.0f : 1.0f;
    const int axis = code & ~kNegatedAxisBit;
    if (axis >= axis_count_) return 0.0f;
    const float v = current_axes_[axis];
    const float d = axis_deadzone;
    // With no dead zone the raw value passes through. Otherwise the rest is stretched so that
    // output starts at 0 on the edge of the dead zone: 0.6 with a dead zone of 0.2 gives (0.6 -
    // 0.2) / 0.8 = 0.5.
    if (d <= 0.0f) return v * sign;
    if (std::fabs(v) < d) return 0.0f;
    const float vSign = v >= 0.0f ? 1.0f : -1.0f;
    // Keeps the division below from dividing by zero; only a full deflection gets this far.
    if (d >= 1.0f) return vSign * sign;
    return ((std::fabs(v) - d) / (1.0f - d)) * vSign * sign;
}

// Codes below 32768 are raw and pass unchanged; 32769 to 32784 go through the table of the slot's
// layout. Code 32769 is button 12 in slot 0 but button 0 in slot 4. Other codes give 0.
int Gamepad_TranslateButton(int slot, int code) {
    if (code < 32768) return code;
    static constexpr int kXInput[] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
    // The last four read a hat as buttons: 4128 and 4129 are the positive halves of axes 32 and
    // 33, 12320 and 12321 the negative halves.
    static constexpr int kDirectInput[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 4129, 12321, 12320, 4128};
    const int index = code - 32769;
    if (index < 0 || index >= 16) return 0;
    return slot < kGamepadXInputSlots ? kXInput[index] : kDirectInput[index];
}

// Works like the button translation for codes 32785 to 32788. The second and fourth XInput axes,
// thumb_ly and thumb_ry, carry the sign bit, so AxisValue flips them.
int Gamepad_TranslateAxis(int slot, int code) {
    if (code < 32768) return code;
    static constexpr int kXInput[] = {0, 1 | kNegatedAxisBit, 2, 3 | kNegatedAxisBit};
    static constexpr int kDirectInput[] = {0, 1, 2, 5};
    const int index = code - 32785;
    if (index < 0 || index >= 4) return 0;
    return slot < kGamepadXInputSlots ? kXInput[index] : kDirectInput[index];
}

int gamepad_count() {
    return g_io.gamepads.pad_count;
}

CGamepad* gamepad_slot(int slot) {
    return slot >= 0 && slot < g_io.gamepads.pad_count ? g_io.gamepads.pads[slot] : nullptr;
}

// The table grows but does not shrink. A lower count only hides the pads behind it, which stay
// allocated for the shutdown; new places start as null.
void gamepad_set_count(int count) {
    VerboseConsole.Output("Attempting to set gamepadcount to %d\n", count);
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) > g_io.gamepads.pads.size()) g_io.gamepads.pads.resize(count, nullptr);
    g_io.gamepads.pad_count = count;
}

bool gamepad_init_library() {
    g_io.gamepads.xinput_loaded = PadDevices_Start();
    return g_io.gamepads.xinput_loaded;
}

void gamepad_create_directinput_slots() {
    // The first record stands for the whole set, so a second call changes nothing.
    if (g_io.gamepads.direct_records[0] != nullptr) return;
    for (CGamepad*& record : g_io.gamepads.direct_records)
        record = new CGamepad(kDirectInputButtons, kDirectInputAxes);
    // Stored in reverse because pads are taken from the back: record 0 is lent first.
    g_io.gamepads.free_records.assign(std::rbegin(g_io.gamepads.direct_records),
                                      std::rend(g_io.gamepads.direct_records));
}

// Returns the number of opened devices, or -1 when the path is disabled or the library is not
// started. The XInput slots are created in every case.
int directinput_init() {
    if (direct_input_disabled()) {
        gamepad_create_slots(0);
        return -1;
    }
    if (!PadDevices_Started()) {
        gamepad_create_slots(kGamepadDirectInputSlots);
        return -1;
    }
    // Must come before the slots are created, since that call lends the pads to the devices in
    // this list.
    g_io.gamepads.devices = enumerate_devices(false);
    gamepad_create_slots(kGamepadDirectInputSlots);
    return static_cast<int>(g_io.gamepads.devices.size());
}

void gamepad_create_slots(int directInputSlots) {
    // Sizes the table first; the indexing below relies on it.
    gamepad_set_count(kGamepadXInputSlots + directInputSlots);
    for (int i = 0; i < kGamepadXInputSlots; ++i) {
        if (g_io.gamepads.pads[i] == nullptr)
            g_io.gamepads.pads[i] = new CGamepad(kXInputButtons, kXInputAxes);
    }
    if (directInputSlots > 0 && !direct_input_disabled()) {
        int lent = 0;
        // The first device in the list gets record 0 and so the first direct slot. Devices beyond
        // the available records stay in the list without a pad. Nothing is marked connected here;
        // the first successful poll does that.
        for (DirectInputDevice* entry : g_io.gamepads.devices) {
            if (lent >= directInputSlots || g_io.gamepads.free_records.empty()) break;
            entry->pad = g_io.gamepads.free_records.back();
            g_io.gamepads.free_records.pop_back();
            entry->pad->SetDescription(entry->product_name.c_str());
            ++lent;
        }
        // These slots share the records with direct_records, which owns them; only the XInput
        // slots own their pads through the table.
        for (int i = 0; i < kGamepadDirectInputSlots && i < directInputSlots; ++i)
            g_io.gamepads.pads[kGamepadXInputSlots + i] = g_io.gamepads.direct_records[i];
    }
    xinput_scan_devices();
}

void xinput_scan_devices() {
    if (!x_input_active()) return;
    XPad_Refresh();
    // Indexed by the subtype. Null places and numbers outside the table leave the description as
    // it was.
    static const char* const kSubTypes[] = {
        nullptr,
        "Xbox 360 Controller (XInput STANDARD GAMEPAD)",
        "Xbox 360 Controller (XInput WHEEL)",
        "Xbox 360 Controller (XInput ARCADE STICK)",
        "Xbox 360 Controller (XInput FLIGHT STICK)",
        "Xbox 360 Controller (XInput DANCE PAD)",
        "Xbox 360 Controller (XInput GUITAR)",
        nullptr,
        "Xbox 360 Controller (XInput DRUM KIT)",
    };
    for (int i = 0; i < kGamepadXInputSlots && i < g_io.gamepads.pad_count; ++i) {
        CGamepad* pad = g_io.gamepads.pads[i];
        if (pad == nullptr) continue;
        XPadState state;
        if (!XPad_GetState(i, &state)) {
            if (pad->Connected()) {
                pad->SetDescription("");
                pad->SetConnected(false);
            }
            continue;
        }
        // A pad already known needs no second event and keeps its description.
        if (pad->Connected()) continue;
        pad->SetConnected(true);
        const int subType = XPad_GetSubType(i);
        if (subType > 0 && subType < static_cast<int>(std::size(kSubTypes)) && kSubTypes[subType] != nullptr)
            pad->SetDescription(kSubTypes[subType]);
    }
}

// Enumerates first, which moves surviving entries to the new list, then disconnects and frees what
// is left in the old one. Pads of departed devices therefore return to the pool after the new
// devices have been served.
void directinput_rescan_devices() {
    if (direct_input_disabled() || !PadDevices_Started()) return;
    std::vector<DirectInputDevice*> fresh = enumerate_devices(true);
    for (DirectInputDevice* old : g_io.gamepads.devices) {
        if (old == nullptr) continue;
        disconnect_entry(old);
        free_entry(old);
    }
    g_io.gamepads.devices = std::move(fresh);
}

void gamepad_poll_all() {
    PadDevices_Update();
    if (!direct_input_disabled()) {
        float buttons[kDirectInputButtons];
        float axes[kDirectInputAxes];
        for (DirectInputDevice* entry : g_io.gamepads.devices) {
            // A failed read disconnects the pad but keeps the entry and its pad, so a later good
            // read brings it back in the same slot.
            if (!DPad_Read(entry->device, &entry->state)) {
                std::memset(&entry->state, 0, sizeof entry->state);
                if (entry->pad != nullptr) entry->pad->SetConnected(false);
                continue;
            }
            if (entry->pad == nullptr) continue;
            const DPadState& s = entry->state;
            for (int i = 0; i < kDirectInputButtons; ++i)
                buttons[i] = (i < entry->button_count && s.buttons[i] != 0) ? 1.0f : 0.0f;
            // Device axes are in thousandths: 500 becomes 0.5.
            for (int i = 0; i < kDPadAxes; ++i) axes[i] = static_cast<float>(s.axes[i]) / 1000.0f;
            for (int p = 0; p < kDPadPovs; ++p) {
                float sine = 0.0f;
                float cosine = 0.0f;
                // A low word of 0xFFFF means a centred hat, and both its axes stay 0. Otherwise
                // the angle is in hundredths of a degree: 9000 gives sine 1 and cosine close to 0.
                if ((s.pov[p] & 0xFFFF) != 0xFFFF) {
                    const double angle = s.pov[p] * 3.141592 / 18000.0;
                    sine = static_cast<float>(std::sin(angle));
                    cosine = static_cast<float>(std::cos(angle));
                }
                axes[kDPadAxes + 2 * p] = sine;
                axes[kDPadAxes + 2 * p + 1] = cosine;
            }
            // The values go in before the pad is marked connected, so they are already there when
            // the event is posted.
            entry->pad->Update(buttons, axes);
            entry->pad->SetConnected(true);
        }
    }
    if (!x_input_active()) return;
    for (int i = 0; i < kGamepadXInputSlots && i < g_io.gamepads.pad_count; ++i) {
        CGamepad* pad = g_io.gamepads.pads[i];
        // Only connected pads are read; a newly attached one is picked up by xinput_scan_devices.
        if (pad == nullptr || !pad->Connected()) continue;
        XPadState state;
        if (!XPad_GetState(i, &state)) {
            pad->SetDescription("");
            pad->SetConnected(false);
            continue;
        }
        float buttons[kXInputButtons];
        for (int b = 0; b < kXInputButtons; ++b) buttons[b] = (state.buttons >> b) & 1 ? 1.0f : 0.0f;
        // Places 10 and 11 hold the triggers instead of button bits. The factor is 1/256, so 128
        // becomes 0.5 and 255 stays just below 1.
        buttons[10] = state.left_trigger * 0.00390625f;
        buttons[11] = state.right_trigger * 0.00390625f;
        const float axes[kXInputAxes] = {state.thumb_lx / 32768.0f, state.thumb_ly / 32768.0f,
                                         state.thumb_rx / 32768.0f, state.thumb_ry / 32768.0f};
        pad->Update(buttons, axes);
        // Motors: no rumble on this platform.
    }
}

// Posts the event again for pads that are already connected, since SetConnected reports only
// changes.
void gamepad_announce_connected() {
    for (int i = 0; i < g_io.gamepads.pad_count; ++i) {
        if (g_io.gamepads.pads[i] != nullptr && g_io.gamepads.pads[i]->Connected())
            post_connection_change("gamepad discovered", i);
    }
}

// Frees the entries without disconnecting their pads, so no "gamepad lost" is posted.
void gamepad_shutdown() {
    for (DirectInputDevice* entry : g_io.gamepads.devices) free_entry(entry);
    g_io.gamepads.devices.clear();
    // Goes by the table's size, not pad_count, to reach pads hidden by a lowered count. The direct
    // slots are left out because the next loop deletes their records.
    for (int i = 0; i < kGamepadXInputSlots && i < static_cast<int>(g_io.gamepads.pads.size()); ++i)
        delete g_io.gamepads.pads[i];
    for (CGamepad*& record : g_io.gamepads.direct_records) {
        delete record;
        // Null lets gamepad_create_directinput_slots build the records again.
        record = nullptr;
    }
    g_io.gamepads.free_records.clear();
    g_io.gamepads.pads.clear();
    g_io.gamepads.pad_count = 0;
    PadDevices_Stop();
    g_io.gamepads.xinput_loaded = false;
}

// Switching it off stops the polling but does not disconnect pads; they keep their last values.
void gamepad_set_xinput_enabled_by_header(bool enabled) {
    g_io.gamepads.xinput_by_header = enabled;
}

// Null brings back the asynchronous request list.
void gamepad_set_event_poster(GamepadEventPoster poster) {
    g_io.gamepads.event_poster = poster;
}

void gamepad_set_error_reporter(GamepadErrorReporter reporter) {
    g_io.gamepads.error_reporter = reporter;
}

void gamepad_report_range_error(const char* text) {
    report_range_error(text);
}
