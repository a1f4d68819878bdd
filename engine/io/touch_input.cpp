/*
 * Each finger is tied to a pointer device from its down event until it lifts, and the fingers
 * table in g_io.touch holds that tie. Events come in normalised, are turned into pixels, and are
 * then routed by looking up the touch and finger pair. Device 0 is driven through the mouse
 * handlers, while higher devices collect their state in g_io.touch.devices and in the message-time
 * pointer records. touch_latch_devices later copies the collected state into the step state and
 * uses up the press and release edges.
 */
#include "engine/io/touch_input.h"

#include "engine/io/input_state.h"
#include "engine/io/io_state.h"
#include "engine/io/pending_input.h"
#include "platform/window/game_window.h"

namespace {

// The top bit is the one IO_VirtualKeysStep tests to tell a pressing pointer; lifting a finger
// writes 0 instead.
constexpr uint32_t kPressedRecord = 0x80000003u;

// Both ids must match, and used is tested as well because a cleared entry still holds zero ids
// that a real finger could equal.
int device_of(int64_t touch, int64_t finger) {
    for (int d = 0; d < kMouseDeviceCount; ++d)
        if (g_io.touch.fingers[d].used && g_io.touch.fingers[d].touch == touch &&
            g_io.touch.fingers[d].finger == finger)
            return d;
    return -1;
}

bool mouse_button_held() {
    for (uint8_t down : g_io.input.pending.mouse_down)
        if (down != 0) return true;
    return false;
}

// Device 0 is refused while a mouse button is held, since the finger would share that button's
// state and its lift would release it.
int free_device() {
    if (!g_io.touch.fingers[0].used && !mouse_button_held()) return 0;
    for (int d = 1; d < kMouseDeviceCount; ++d)
        if (!g_io.touch.fingers[d].used) return d;
    return -1;
}

// A normalised coordinate as a window pixel; anything outside 0..1 (or not a number) is held to the
// window's edge.
int32_t Pixel(float normalised, int size) {
    // The negated test is also true for a NaN, which would otherwise reach the integer cast.
    if (size <= 0 || !(normalised > 0.0f)) return 0;
    // With a size of 800, 0.5 gives 400, while 1.0 gives 800 and is brought back to 799 by the
    // next line.
    const int32_t p = normalised >= 1.0f ? size : static_cast<int32_t>(normalised * static_cast<float>(size));
    return p < size ? p : size - 1;
}

void set_record(int device, uint32_t state, int32_t x, int32_t y) {
    PointerRecord& record = g_io.input.message_pointers[device];
    record.state = state;
    record.x = x;
    record.y = y;
    record.word4 = 0;
}

// On device 0 the move comes before the press, so the pointer is already at the finger when the
// button goes down.
void Down(int device, int64_t touch, int64_t finger, int32_t x, int32_t y) {
    g_io.touch.fingers[device] = {true, touch, finger};
    if (device == 0) {
        on_mouse_move(x, y);
        on_mouse_button_down(1, x, y);
        return;
    }
    TouchDevice& p = g_io.touch.devices[device];
    p.last = 1;
    // Only a change from up to down counts as a press.
    if (p.down == 0) p.pressed = 1;
    p.down = 1;
    p.x = x;
    p.y = y;
    set_record(device, kPressedRecord, x, y);
}

void Move(int device, int32_t x, int32_t y) {
    if (device == 0) {
        on_mouse_move(x, y);
        return;
    }
    g_io.touch.devices[device].x = x;
    g_io.touch.devices[device].y = y;
    g_io.input.message_pointers[device].x = x;
    g_io.input.message_pointers[device].y = y;
}

void Up(int device, int32_t x, int32_t y) {
    g_io.touch.fingers[device] = {};
    if (device == 0) {
        on_mouse_move(x, y);
        on_mouse_button_up(1, x, y);
        return;
    }
    // As with the mouse, a press and release between two latches reports only the release.
    TouchDevice& p = g_io.touch.devices[device];
    p.down = 0;
    p.pressed = 0;
    p.released = 1;
    p.x = x;
    p.y = y;
    set_record(device, 0, x, y);
}

}  // namespace

void touch_handle_finger(FingerPhase phase, int64_t touch, int64_t finger, float x, float y) {
    int width = 0, height = 0;
    // The size is read for each event, so a resized window takes effect with the next one.
    window_read_client_size(width, height);
    const int32_t px = Pixel(x, width), py = Pixel(y, height);
    if (phase == FingerPhase::Down)
        touch_finger_down(touch, finger, px, py);
    else if (phase == FingerPhase::Move)
        touch_finger_move(touch, finger, px, py);
    else
        touch_finger_up(touch, finger, px, py);
}

void touch_finger_down(int64_t touch, int64_t finger, int32_t x, int32_t y) {
    // A repeated down of a finger already placed only moves it.
    if (const int device = device_of(touch, finger); device >= 0) {
        Move(device, x, y);
    } else if (const int free = free_device(); free >= 0) {
        Down(free, touch, finger, x, y);
    }
}

void touch_finger_move(int64_t touch, int64_t finger, int32_t x, int32_t y) {
    // Fingers without a device, such as those that found none free, drop out here.
    if (const int device = device_of(touch, finger); device >= 0) Move(device, x, y);
}

void touch_finger_up(int64_t touch, int64_t finger, int32_t x, int32_t y) {
    if (const int device = device_of(touch, finger); device >= 0) Up(device, x, y);
}

bool touch_holds_device_zero() {
    return g_io.touch.fingers[0].used;
}

// The loop starts at 1 because device 0 reaches the step state by way of the mouse handlers. Index
// d * kMouseButtonCount is the first button of device d. The down state is overwritten, but edges
// are ORed in so that one already waiting in the step state survives, and they are then cleared
// here so that each is passed on once.
void touch_latch_devices() {
    InputState& s = g_io.input.state;
    for (int d = 1; d < kMouseDeviceCount; ++d) {
        TouchDevice& p = g_io.touch.devices[d];
        const int slot = d * kMouseButtonCount;
        s.raw_x[d] = p.x;
        s.raw_y[d] = p.y;
        s.current_button[d] = p.down;
        s.last_button[d] = p.last;
        s.button_down[slot] = p.down;
        s.button_pressed[slot] |= p.pressed;
        s.button_released[slot] |= p.released;
        p.pressed = p.released = 0;
    }
}

void touch_clear() {
    InputState& s = g_io.input.state;
    // Tested before the loop frees the entry; without a finger on device 0 the record belongs to
    // the mouse and is left alone.
    if (g_io.touch.fingers[0].used) g_io.input.message_pointers[0].state = 0;
    for (int d = 0; d < kMouseDeviceCount; ++d) {
        g_io.touch.fingers[d] = {};
        if (d == 0) continue;
        // The position is carried over the reset, so the device stays where it was last touched.
        const int32_t x = g_io.touch.devices[d].x, y = g_io.touch.devices[d].y;
        g_io.touch.devices[d] = {};
        g_io.touch.devices[d].x = x;
        g_io.touch.devices[d].y = y;
        const int slot = d * kMouseButtonCount;
        s.current_button[d] = s.last_button[d] = 0;
        s.button_down[slot] = s.button_pressed[slot] = s.button_released[slot] = 0;
        g_io.input.message_pointers[d].state = 0;
    }
}

void touch_reset() {
    for (int d = 0; d < kMouseDeviceCount; ++d) {
        g_io.touch.fingers[d] = {};
        g_io.touch.devices[d] = {};
    }
}
