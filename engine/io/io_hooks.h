#pragma once
// What the input and file side is given by the areas above it and keeps in its record: the drawing
// side's table, the event dispatch's hooks and the callbacks of the asynchronous records and pads.

#include <cstdint>
#include <vector>

// What the input, dialog and window side asks of the drawing side (display_hooks.h).
struct DisplayHooks {
    // The display device record.
    void* (*device)() = nullptr;
    // Shows the window and leaves full screen before a dialog opens.
    void (*leave_fullscreen_for_dialog)() = nullptr;
    // Asks for full screen or a window; the main loop applies it.
    void (*set_fullscreen)(bool full) = nullptr;
    // The inverse of the GUI transform kept by the draw pass: window pixels to GUI coordinates
    // (4x4, translation in elements 12 to 14).
    const float* (*gui_inverse)() = nullptr;
    // Builds the GUI transform of the window as it is now, and its inverse.
    void (*build_gui_transform)(float* matrix, float* inverse, float* scale_x, float* scale_y,
                                float* offset_x, float* offset_y) = nullptr;
    // A window point in room coordinates, through the view under it.
    void (*window_to_room)(int window_x, int window_y, int* room_x, int* room_y) = nullptr;
    // A window point in room coordinates through one view slot.
    void (*window_to_room_in_view)(int view, int window_x, int window_y, int* room_x, int* room_y) = nullptr;
    // The view slot under a window point, or -1.
    int (*view_at_window_point)(int window_x, int window_y) = nullptr;
};

// How the frame's input events reach instances (input_dispatch.h).
struct InputDispatchHooks {
    // Raises (type, subtype) on every eligible instance of the event's object list.
    void (*raise_all)(int type, int subtype) = nullptr;
    // The same for the instances under the pointer at the current mouse room position.
    void (*raise_under_pointer)(int type, int subtype) = nullptr;
    // The previous mouse room position becomes the current one, which is read anew.
    void (*update_mouse_room_position)() = nullptr;
    // The enter and leave check with its events (6, 10) and (6, 11).
    void (*mouse_enter_leave)() = nullptr;
    // Adds to the list the ids of the eligible instances at a room point whose objects are in the
    // event's object list, each once.
    void (*instances_under)(int room_x, int room_y, int type, int subtype,
                            std::vector<int32_t>* ids) = nullptr;
    // Performs the event on the instance with that id when it still exists, is eligible and has it.
    void (*perform_on_instance)(int32_t id, int type, int subtype) = nullptr;
};

// How the joystick events reach instances (joystick_legacy.h): installed by the frame step.
struct JoystickEventHooks {
    // Raises (type, subtype) on every eligible instance.
    void (*raise_all)(int type, int subtype) = nullptr;
    // True when some object has the event (type, subtype).
    bool (*has_event_objects)(int type, int subtype) = nullptr;
};

// Runs the asynchronous Other event of a subtype (60 to 75) on every instance that has it, while
// `async_load` names the result map. Installed by the event dispatcher.
using AsyncEventRunner = void (*)(int32_t subtype);

// Connection changes (event type "gamepad discovered"/"gamepad lost", slot or -1) go onto the
// asynchronous request list as system events, and range errors to the error report without ending
// the game; a poster or reporter set through gamepad.h takes their place.
using GamepadEventPoster = void (*)(const char* eventType, int padIndex);
using GamepadErrorReporter = void (*)(const char* text);
