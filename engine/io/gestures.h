#pragma once
// Touch gestures from the pointer devices: tap, double tap, drag and flick from one finger, pinch
// and rotate from two, raised as gesture events (type 13) with their details in `event_data`.
// Recognition runs in the mouse pass of the layer room model; the settings always keep their values.

#include <cstdint>

#include "engine/io/gesture_records.h"

GestureSettings& gesture_settings();

// The frame's recognition and dispatch (from the mouse pass, before the mouse events).
void gesture_process_frame();
// Drops every tracker, recogniser and pending event, and the settings back to their defaults.
void gesture_reset();

// Event codes (instance subtype; the global subtype is 64 + code).
enum GestureCode : int32_t {
    kGestureTap = 0,
    kGestureDoubleTap = 1,
    kGestureDragStart = 2,
    kGestureDragging = 3,
    kGestureDragEnd = 4,
    kGestureFlick = 5,
    kGesturePinchStart = 6,
    kGesturePinchIn = 7,
    kGesturePinchOut = 8,
    kGesturePinchEnd = 9,
    kGestureRotateStart = 10,
    kGestureRotating = 11,
    kGestureRotateEnd = 12,
};
constexpr int32_t kGestureEventType = 13;
