/*
 * Ties the frame step to input, motion, physics, networking, Steam, joystick, particles and
 * asynchronous requests by filling their hook tables with functions. During a step the input pump
 * calls back through those hooks, either to raise an event on every object with a handler or to
 * reach the instances under the pointer. The passes that test the pointer read its room position
 * from g_run_loop.step, so the position hook has to run before them if they are to see the current
 * place.
 */
#include "engine/run/frame_step.h"

#include <algorithm>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/event/event_dispatch.h"
#include "engine/graphics/window_views.h"
#include "engine/io/async_request.h"
#include "engine/io/input_dispatch.h"
#include "engine/io/joystick_legacy.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/motion/motion_pass.h"
#include "engine/networking/network_table.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/object/object_counters.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/particle/particle_system.h"
#include "engine/physics/physics_world.h"
#include "engine/room/room.h"
#include "engine/run/pass_walk.h"
#include "engine/run/run_loop_state.h"
#include "engine/steam/steam_binding.h"

// What the frame step reaches in the areas below it, and the event passes the input pump calls
// back: installed once at start.

namespace {

// Subtypes of EV_MOUSE raised on a change, not on a state: 10 when the pointer comes onto an
// instance, 11 when it goes off.
constexpr int32_t kMouseEnter = 10;
constexpr int32_t kMouseLeave = 11;

// The position is read once, so the whole pass uses one point even if a handler changes the stored
// one. The collision test sits beside the call, so an instance moved by an earlier handler is
// tested where it now stands.
void raise_under_pointer(int type, int subtype) {
    const float x = float(g_run_loop.step.mouse_room_x), y = float(g_run_loop.step.mouse_room_y);
    walk_pass(type, subtype, [&](CInstance* i) {
        if (i->collision_point(x, y, true)) perform_event_on_instance(i, i, type, subtype);
    });
}

void update_mouse_room_position() {
    mouse_room_position(0, &g_run_loop.step.mouse_room_x, &g_run_loop.step.mouse_room_y);
}

// Bits 0 and 1: over or not at the last check; bits 2 and 3: which of them changed.
void check_mouse_over(CInstance* i, float x, float y) {
    // Example: an instance not under the pointer holds 2. When the pointer arrives s is 1, 1 ^ 2
    // is 3, and the stored state is 1 | 12 = 13. At the next check nothing has changed, so the
    // state falls to 1.
    const uint32_t s = i->collision_point(x, y, true) ? 1u : 2u;
    i->set_mouse_state(s | ((s ^ (i->mouse_state() & 3u)) << 2));
}

// Refreshes the state of all instances concerned before the first handler runs, so a handler that
// moves things cannot alter who gets an enter or leave event this time.
void mouse_enter_leave() {
    object_begin_pass();
    const float x = float(g_run_loop.step.mouse_room_x), y = float(g_run_loop.step.mouse_room_y);
    // The binary search below needs this list in ascending order. Checking an instance twice would
    // compare its new state with itself and clear the change bits, 13 becoming 1, and its enter
    // event would be lost.
    const std::vector<int32_t>& entering = object_list_for(EV_MOUSE, kMouseEnter);
    for (int32_t subtype : {kMouseEnter, kMouseLeave}) {
        for (int32_t index : object_list_for(EV_MOUSE, subtype)) {
            // An object in both lists had its instances checked with the first list.
            if (subtype == kMouseLeave && std::binary_search(entering.begin(), entering.end(), index))
                continue;
            CObject* object = Object_Get(index);
            if (object == nullptr) continue;
            for (CInstance* i : InstanceStore::of_object(object))
                if (i->is_live()) check_mouse_over(i, x, y);
        }
    }
    // 5 is bit 0 with bit 2: over now, and not over at the check before. State 13 passes; state 1,
    // a pointer that stayed, does not.
    walk_pass(EV_MOUSE, kMouseEnter, [](CInstance* i) {
        if ((i->mouse_state() & 5u) == 5u) perform_event_on_instance(i, i, EV_MOUSE, kMouseEnter);
    });
    // 10 is bit 1 with bit 3, the same test for an instance the pointer has just left.
    walk_pass(EV_MOUSE, kMouseLeave, [](CInstance* i) {
        if ((i->mouse_state() & 10u) == 10u) perform_event_on_instance(i, i, EV_MOUSE, kMouseLeave);
    });
}

// Adds to ids without clearing it and skips an id already there, so one list can gather several
// events. Ids are handed out instead of pointers, and perform_on_instance looks each one up again.
void instances_under(int room_x, int room_y, int type, int subtype, std::vector<int32_t>* ids) {
    for (int32_t index : object_list_for(type, subtype)) {
        CObject* object = Object_Get(index);
        if (object == nullptr) continue;
        for (CInstance* i : InstanceStore::of_object(object)) {
            if (!i->is_live() || !i->collision_point(float(room_x), float(room_y), true)) continue;
            if (std::find(ids->begin(), ids->end(), i->id) == ids->end()) ids->push_back(i->id);
        }
    }
}

// Repeats the checks at the moment of delivery, since an earlier handler may have destroyed the
// instance or changed its object after the id was gathered.
void perform_on_instance(int32_t id, int type, int subtype) {
    CInstance* i = instance_find_by_id(id);
    if (i == nullptr || !i->is_live() || i->object == nullptr || !i->object->has_event(type, subtype)) return;
    perform_event_on_instance(i, i, type, subtype);
}

// A room with a physics world moves its instances through the world.
bool physics_pass(bool any_path) {
    // False tells the caller that no physics world moved the instances.
    if (Run_Room == nullptr || Run_Room->physics_world == nullptr) return false;
    Run_Room->physics_world->update(physics_frame_rate(), any_path);
    return true;
}

}  // namespace

// Writes just these fields of the shared table; joystick_events and particles stay as they were,
// so the services can be installed on their own.
void frame_step_install_services() {
    FrameStepHooks& step = frame_step_hooks();
    step.input_state = IO_Step;
    step.physics = physics_pass;
    step.networking = network_poll;
    step.steam = steam_tick;
    step.keyboard_events = dispatch_keyboard_events;
    step.mouse_events = HandleMouse;
    step.http = process_http_requests;
}

void frame_step_install_hooks() {
    motion_install_frame_hooks();
    async_set_event_runner(run_async_event_pass);
    InputDispatchHooks hooks;
    hooks.raise_all = [](int type, int subtype) { event_pass(type, subtype); };
    hooks.raise_under_pointer = raise_under_pointer;
    hooks.update_mouse_room_position = update_mouse_room_position;
    hooks.mouse_enter_leave = mouse_enter_leave;
    hooks.instances_under = instances_under;
    hooks.perform_on_instance = perform_on_instance;
    input_dispatch_set_hooks(hooks);
    JoystickEventHooks joystick;
    joystick.raise_all = [](int type, int subtype) { event_pass(type, subtype); };
    // Answered from the handler lists, without walking an instance.
    joystick.has_event_objects = [](int type, int subtype) {
        return !object_list_for(type, subtype).empty();
    };
    joystick_events_set_hooks(joystick);
    frame_step_install_services();
    FrameStepHooks& step = frame_step_hooks();
    step.joystick_events = dispatch_joystick_events;
    step.particles = ParticleSystem_UpdateAll;
}
