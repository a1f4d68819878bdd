#pragma once
// The frame's input events: keyboard (type 5), key press (9), key release (10) and mouse (6), raised
// from the step state after the alarm pass. Raising an event on instances belongs to the event
// dispatch, which the frame step installs through the hooks below.

#include <cstdint>
#include <vector>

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

void input_dispatch_set_hooks(const InputDispatchHooks& hooks);
const InputDispatchHooks& input_dispatch_hooks();
// In the layer room model the held-button events follow the press events.
void input_dispatch_set_layer_mode(bool layerMode);

void dispatch_keyboard_events();
void HandleMouse();
