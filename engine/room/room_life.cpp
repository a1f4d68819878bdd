/*
 * Moves play from room to room: start_game picks the first room, start_room builds or revives a
 * room and raises its start events, end_room takes it down, and switch_room does the last two in
 * turn. They share g_room.life, whose rooms_in_play has a slot per room index, and Run_Room, the
 * room being played. Persistent instances cross over as copies in the carried list, which end_room
 * fills and merge_carried_instances empties. Instances marked for deletion stay in the lists until
 * purge_deleted_instances runs, so it follows the event passes.
 */
#include "engine/room/room_life.h"
#include "engine/graphics/draw_state_builtins.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/base/memory_manager.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/debugger_hooks.h"
#include "engine/code/play_trace.h"
#include "engine/data/game_header.h"
#include "engine/data/game_options.h"
#include "engine/event/event_dispatch.h"
#include "engine/event/game_run.h"
#include "engine/event/game_values.h"
#include "engine/event/step_hooks.h"
#include "engine/extension/extension_package.h"
#include "engine/font/graphics_text.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/window_control.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/play_answers.h"
#include "engine/io/play_hooks.h"
#include "engine/io/virtual_keys.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/object/spatial_index.h"
#include "engine/particle/particle_effects.h"
#include "engine/particle/particle_system.h"
#include "engine/physics/physics_instance.h"
#include "engine/physics/physics_world.h"
#include "engine/room/camera.h"
#include "engine/room/layer_instances.h"
#include "engine/room/room.h"
#include "engine/room/room_draw.h"
#include "engine/room/room_state.h"
#include "engine/room/room_table.h"
#include "engine/sound/audio_voice.h"

void destroy_room(CRoom* room) {
    if (room == nullptr) return;
    CRoom* saved = Run_Room;
    // Run_Room points at the dying room while its instances are deleted, so code reached from
    // there that asks for the current room gets this one.
    Run_Room = room;
    room->delete_instances();
    // Destroying the current room leaves Run_Room null, not dangling. Destroying another room
    // leaves it as it was.
    Run_Room = saved == room ? nullptr : saved;
    delete room;
}

namespace {

// A carried copy overwrites the instance that has the same id in this room, or is added as a new
// instance if there is none. If the room itself places instance 100002 and 100002 is also carried
// in, the result is one instance with the carried state, not two.
void merge_carried_instances(CRoom* room) {
    for (CInstance*& copy : g_room.life.carried) {
        CInstance* found = nullptr;
        for (CInstance* i : room->active)
            if (i->id == copy->id) {
                found = i;
                break;
            }
        if (found != nullptr) {
            found->assign(*copy, true);
        } else {
            found = new CInstance(copy->x(), copy->y(), copy->id, copy->object_index, false);
            found->assign(*copy, true);
            room->active.insert_by_depth(found);
            InstanceStore::map_id(found->id, found);
            // A layer id from the room that was left has no meaning here, so it is cleared before
            // the instance is placed on a layer of this room.
            found->set_layer_id(-1);
            layer_place_instance(room, found);
        }
        // Tells run_creation_order that the instance was already created in an earlier room, so
        // its creation steps do not run a second time.
        found->carried_over = true;
        // The body stayed with the room the instance left; one is built in this room's world.
        physics_instance_release(found);
        physics_instance_build_body(found, room->physics_world.get());
        delete copy;
        copy = nullptr;
    }
    // Swapping with an empty vector also gives back the storage, which clear() would keep.
    std::vector<CInstance*>().swap(g_room.life.carried);
}

// Runs the creation steps in the order of the room's records, not in depth order: pre-create
// event, pre-create code, create event, creation code. The list holds ids, so an instance that is
// gone by its turn is simply not found.
void run_creation_order(CRoom* room) {
    for (int32_t id : room->creation_order) {
        CInstance* instance = InstanceStore::find(id);
        if (instance == nullptr) continue;
        if (instance->carried_over) {
            instance->carried_over = false;
            continue;
        }
        // The code of an instance earlier in the list may have marked this one for deletion; it
        // then gets no creation events.
        if (instance->marked()) continue;
        perform_event_gated(instance, instance, instance->object_index, EV_PRECREATE, 0);
        if (instance->precreate_code() != nullptr)
            code_execute_report(instance->precreate_code(), instance, instance, nullptr, 0);
        perform_event_gated(instance, instance, instance->object_index, EV_CREATE, 0);
        if (instance->creation_code() != nullptr)
            code_execute_report(instance->creation_code(), instance, instance, nullptr, 0);
        instance->created = true;
    }
    std::vector<int32_t>().swap(room->creation_order);
}

}  // namespace

void Room_SetCurrent(CRoom* room) {
    Run_Room = room;
}

int32_t room_current_index() {
    return g_room.life.room_index;
}

CRoom* Room_InPlay(int32_t index) {
    return index >= 0 && size_t(index) < g_room.life.rooms_in_play.size()
               ? g_room.life.rooms_in_play[size_t(index)]
               : nullptr;
}

void Room_ReplaceAllInPlay(const std::function<CRoom*(int32_t)>& make, int32_t count, int32_t current) {
    // The current room's instances leave their objects' lists and the id map as they are deleted.
    for (CRoom* room : g_room.life.rooms_in_play) destroy_room(room);
    // The id map is emptied before make runs, because the new rooms' instances are mapped by then;
    // clearing it later would lose them.
    InstanceStore::clear_ids();
    free_carried_instances();
    InstanceStore::clear_queues();
    // Assigning null to the slots drops the pointers to the destroyed rooms before make is first
    // called.
    g_room.life.rooms_in_play.assign(size_t(count), nullptr);
    for (int32_t k = 0; k < count; ++k) g_room.life.rooms_in_play[size_t(k)] = make(k);
    g_room.life.room_index = current;
    // An index outside the new table gives null, and then no room is current.
    Room_SetCurrent(Room_InPlay(current));
    if (draw_events_enabled() && Run_Room != nullptr) room_fit_window();
}

int32_t carried_instance_count() {
    return int32_t(g_room.life.carried.size());
}

void start_game() {
    object_lists_build();
    game_values_start_game();
    frame_step_counters().frame_counter = 0;
    // The game's own start-up (its file access among it) is set up before the first room.
    if (!Extension_RunInitFunctions()) return;
    window_set_cursor_direct(GameOptions_Get().show_cursor ? 0 : -1);
    texture_set_interpolation_direct(display_interpolation());
    // Rooms can still be in play from an earlier start; they go before the table is sized again.
    for (CRoom* room : g_room.life.rooms_in_play) destroy_room(room);
    // One empty slot per room. start_room fills a slot when its room is entered and widens the
    // table for an index past the end.
    g_room.life.rooms_in_play.assign(size_t(Room_Count()), nullptr);
    free_carried_instances();
    const int32_t first = Room_OrderFirst();
    if (first < 0) {
        DebugConsole.Output("No room to start the game in\n");
        return;
    }
    pending_room_set(first);
    start_room(first, true);
    // start_room clears the pending number before it runs any events, so a number found here was
    // set by the first room's own code. One switch is made; a request from the second room stays
    // pending.
    if (pending_room() >= 0) switch_room(pending_room());
    MemReportTotal();
}

void start_room(int32_t index, bool first_room) {
    // Cleared ahead of all events, so that a room change they ask for is still pending when this
    // function returns.
    pending_room_set(ROOM_NONE);
    if (first_room) IO_ClearState();
    if (index < 0) return;
    effect_clear_direct();
    if (size_t(index) >= g_room.life.rooms_in_play.size())
        g_room.life.rooms_in_play.resize(size_t(index) + 1, nullptr);
    g_room.life.room_index = index;
    play_trace_room_started(index);
    CRoom* room = g_room.life.rooms_in_play[size_t(index)];
    // A room already in its slot is a persistent one being entered again. It keeps its instances
    // and state, and neither their creation steps nor the room's creation code run again.
    const bool kept = room != nullptr;
    if (kept) {
        // Undoes what end_room did on leaving: the instances go back into their objects' lists and
        // the id map.
        for (CInstance* i : room->active) {
            if (i->object != nullptr) InstanceStore::join_object(i->object, i);
            InstanceStore::map_id(i->id, i);
        }
        Room_SetCurrent(room);
    } else {
        room = new CRoom;
        g_room.life.rooms_in_play[size_t(index)] = room;
        Room_SetCurrent(room);
        // Without a resource for the index the new room stays empty.
        if (const CRoom* resource = Room_Get(index)) room->assign(*resource, true);
    }
    if (GameHeader().layer_mode) camera_script_instance_create();
    room_layers_start(room);
    Particle_SystemsAttachToLayers();
    // Drawing is off in tests without a device.
    if (draw_events_enabled()) room_fit_window();
    // Must come before run_creation_order, which relies on the carried_over flags set here.
    merge_carried_instances(room);
    if (!kept) run_creation_order(room);
    purge_deleted_instances(room);
    if (first_room) {
        perform_event_all(EV_OTHER, EV_GAME_START);
        purge_deleted_instances(room);
    }
    if (!kept && room->creation_code != nullptr) {
        // Room creation code belongs to no instance, so a temporary one at 0,0 serves as both
        // instances passed to it. It is not put in the room's lists and is freed when this block
        // ends.
        const auto scratch = std::make_unique<CInstance>(0, 0, 0, 0, false);
        code_execute_report(room->creation_code.get(), scratch.get(), scratch.get(), nullptr, 0);
        // A headless run ends here, unless a play harness run with a step limit goes on to its
        // limit: the main loop stops before another step and the game ends and shuts down in order.
        if (CommandLine_Options().headless && !play_steps_limited()) {
            // Headless consoles print nothing: said once on standard error.
            std::fputs(
                "A headless run without -steps (or a play script that ends) stops after start-up: "
                "nothing was played\n",
                stderr);
            pending_room_set(ROOM_GAME_END);
            game_running_set(0);
            return;
        }
    }
    perform_event_all(EV_OTHER, EV_ROOM_START);
    purge_deleted_instances(room);
}

// Raises the room end event, and for game_end the clean-up and game end events too, then sets
// persistent instances aside and keeps or destroys the room. Without a current room it does
// nothing.
void end_room(bool game_end) {
    CRoom* room = Run_Room;
    if (room == nullptr) return;
    room_layers_end(room);
    if (GameHeader().layer_mode) camera_script_instance_destroy();
    purge_deleted_instances(room);
    // The pending room is put back after the events, so a room change requested by them is
    // dropped: with 3 pending and a room end event asking for 5, 3 remains.
    const int32_t saved = pending_room();
    pending_room_set(ROOM_NONE);
    perform_event_all(EV_OTHER, EV_ROOM_END);
    purge_deleted_instances(room);
    if (game_end) {
        room->cleanup_persistent();
        perform_event_all(EV_OTHER, EV_GAME_END);
        purge_deleted_instances(room);
    }
    pending_room_set(saved);
    Particle_SystemsRoomEnd();
    IO_VirtualKeysClear();
    free_carried_instances();
    g_room.life.carried.reserve(10);
    for (CInstance* i : room->active) {
        if (!i->persistent || !i->is_live()) continue;
        // The copy is taken before the original is marked, so it does not inherit the deletion
        // mark.
        auto* copy = new CInstance(i->x(), i->y(), i->id, i->object_index, false);
        copy->assign(*i, false);
        g_room.life.carried.push_back(copy);
        i->set_marked(true);
        // The count must rise with the mark: at a count of zero purge_deleted_instances returns at
        // once and the original would stay in the room.
        ++instance_deletion_count();
    }
    purge_deleted_instances(room);
    if (room->persistent) {
        // A persistent room stays in its slot with its instances, but they leave the objects'
        // lists and the id map so that lookups made in the next room do not find them.
        for (CInstance* i : room->active) {
            if (i->marked() || i->deactivated() || i->persistent) continue;
            if (i->object != nullptr) InstanceStore::leave_object(i->object, i);
            InstanceStore::unmap_id(i->id);
        }
    } else {
        // The slot is emptied if it holds this room, or it would point to freed memory and
        // start_room would take it for a kept room.
        if (g_room.life.room_index >= 0 &&
            size_t(g_room.life.room_index) < g_room.life.rooms_in_play.size() &&
            g_room.life.rooms_in_play[size_t(g_room.life.room_index)] == room)
            g_room.life.rooms_in_play[size_t(g_room.life.room_index)] = nullptr;
        destroy_room(room);
        Run_Room = nullptr;
    }
    InstanceStore::clear_activations();
}

void switch_room(int32_t index) {
    // Written before the switch, while room_index still names the room being left.
    debug_add_event_tag(2, "Room switch from %s to %s", Room_GetName(g_room.life.room_index),
                        Room_GetName(index));
    end_room(false);
    start_room(index, false);
}

void end_game() {
    // Comes first, since the end events need the current room and its instances.
    end_room(true);
    for (CRoom*& room : g_room.life.rooms_in_play) {
        // A kept room's instances left the id map when it was left; the current one is gone.
        destroy_room(room);
        room = nullptr;
    }
    g_room.life.rooms_in_play.clear();
    Run_Room = nullptr;
    g_room.life.room_index = -1;
    free_carried_instances();
    InstanceStore::clear_queues();
    if (!Extension_RunFinalFunctions()) return;
    // What the game changed in the window and the drawing state does not outlive it (a restart
    // begins as the first start did).
    window_set_cursor_direct(0);
    audio_stop_all_direct(true);
    text_reset_state();
    RenderStateCache::reset();
    render_state_defaults_apply();
}

// Removes marked instances from the active list and deletes them. Pointers to marked instances are
// invalid after this call.
void purge_deleted_instances(CRoom* room) {
    // Every marking counts a deletion: with none since the last purge there is nothing to remove.
    if (room == nullptr || instance_deletion_count() == 0) return;
    const MemBatch batch;
    // After mass deletion one rebuild replaces the single removals from the spatial index.
    const bool mass = instance_deletion_count() > 250;
    const bool rebuild = spatial_collisions_enabled() && mass;
    if (rebuild) rtree_drop();
    // So do one pass over each object's instance lists.
    if (mass) {
        // The flag has to be set on the marked instances before the pass below, which drops the
        // flagged ones from the objects' lists.
        for (CInstance* i : room->active)
            if (i->marked()) i->off_object_lists = true;
        for (int32_t o = 0; o < Object_Count(); ++o)
            if (CObject* object = Object_Get(o)) InstanceStore::drop_off_list_instances(object);
    }
    // The body deletes the instance it stands on, so the loop has to fetch the next one
    // beforehand.
    for (CInstance* i : room->active.taking_next()) {
        if (i->marked()) {
            room->remove_instance(i);
        }
    }
    // Rebuilt after the removals, so the deleted instances are not entered again.
    if (rebuild) rtree_rebuild();
    instance_deletion_count() = 0;
}

void free_carried_instances() {
    for (CInstance* copy : g_room.life.carried) delete copy;
    std::vector<CInstance*>().swap(g_room.life.carried);
}
