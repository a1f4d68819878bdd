#pragma once
// Fingers on the pointer devices. A finger that goes down takes device 0 when no other finger has
// it and no mouse button is held, and then acts as the left mouse button there; otherwise it takes
// the lowest free device of 1..9, whose message-time record the latch moves into the step state.
// A finger finding no free device is ignored until it lifts. Lifting a finger frees its device.
// Each finger's device also has the touch record of that index. Main thread only.

#include <cstdint>

#include "platform/input/input_events.h"

// A finger event with its normalised coordinates taken to the game window's pixels.
void touch_handle_finger(FingerPhase phase, int64_t touch, int64_t finger, float x, float y);
// A finger of a touch device going down, moving and lifting at a window point.
void touch_finger_down(int64_t touch, int64_t finger, int32_t x, int32_t y);
void touch_finger_move(int64_t touch, int64_t finger, int32_t x, int32_t y);
void touch_finger_up(int64_t touch, int64_t finger, int32_t x, int32_t y);
// True while a finger has device 0; the mouse's own events then leave that device alone.
bool touch_holds_device_zero();
// Moves devices 1..9 into the step state (from latch_input_state).
void touch_latch_devices();
// Every finger is let go without a release: devices 1..9 are cleared in both records (their
// positions stay) and the fingers' touch records are lifted.
void touch_clear();
// No fingers and devices 1..9 all zero, as at the start of a run.
void touch_reset();
