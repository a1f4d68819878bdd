#pragma once
// The frame's input events: keyboard (type 5), key press (9), key release (10) and mouse (6), raised
// from the step state after the alarm pass. Raising an event on instances belongs to the event
// dispatch, which the frame step installs through the hooks below.

#include <cstdint>
#include <vector>

#include "engine/io/io_hooks.h"

void input_dispatch_set_hooks(const InputDispatchHooks& hooks);
const InputDispatchHooks& input_dispatch_hooks();
// In the layer room model the held-button events follow the press events.
void input_dispatch_set_layer_mode(bool layerMode);

void dispatch_keyboard_events();
void HandleMouse();
