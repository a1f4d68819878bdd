#pragma once
// Event dispatch: the handler of an event is found through the object's parent chain, performed
// with the current event recorded and a nesting limit, and filtered while a room change is
// pending. Also the per-event object lists that the event passes walk.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/code_object.h"
#include "engine/code/current_event.h"
#include "engine/code/game_descriptor.h"
#include "engine/event/game_run.h"
#include "engine/object/event_types.h"
#include "engine/object/instance.h"

class CInstance;
class CObject;
class CEvent;
struct CollisionPair;

constexpr int32_t kMaxEventDepth = 32;

CObject* object_find_by_index(int32_t index);
CInstance* instance_find_by_id(int32_t id);

// The handler for (type, subtype) on the object's chain (for a collision also through the other
// object's ancestors); found_in receives the index of the object holding it.
CEvent* find_event_for_perform(int32_t object_index, int32_t type, int32_t subtype, int32_t* found_in);
// Also answers the subtype the handler is kept under (a collision handler for an ancestor of the
// other object is kept under that ancestor's index).
CEvent* find_event_for_perform(int32_t object_index, int32_t type, int32_t subtype, int32_t* found_in,
                               int32_t* found_subtype);

// The handler of (type, subtype) for one object, found once and performed on many of its
// instances. It stands while the object lists and parents stay as they were (version).
struct ResolvedEvent {
    CEvent* event;
    int32_t object_index, holder, type, subtype, found_subtype;
    uint64_t version;
    // The handler's compiled event routine and code index when that is all its code runs and the
    // event is not the clean-up (whose gate reads the error flag), else null.
    EventRoutine routine = nullptr;
    int32_t code_index = 0;
    // The routine's entry for a run of instances, when it has one.
    EventRunRoutine run = nullptr;
};
ResolvedEvent resolve_event(int32_t object_index, int32_t type, int32_t subtype);
// Parents or handlers changed: resolved handlers are looked up again.
void event_handlers_changed();
// Counts one nesting level and the current event for the life of the scope; also when a fatal
// error unwinds through it.
class EventNestScope {
public:
    EventNestScope(int32_t object, int32_t type, int32_t subtype) : event_(type, subtype, object) {
        ++g_hot.event.depth_;
    }
    ~EventNestScope() { --g_hot.event.depth_; }
    EventNestScope(const EventNestScope&) = delete;
    EventNestScope& operator=(const EventNestScope&) = delete;

private:
    ScopedEvent event_;
};

// perform_resolved_on_instance past its common case.
void perform_resolved_in_full(const ResolvedEvent& resolved, CInstance* instance, CInstance* other);
inline void perform_resolved_in_full(const ResolvedEvent& resolved, CInstance* instance) {
    perform_resolved_in_full(resolved, instance, instance);
}

// The handlers are as they were when the handler was resolved, and no room change is pending.
inline bool resolved_still_stands_for_all(const ResolvedEvent& resolved) {
    return resolved.version == g_hot.event.handlers_version() && g_hot.event.pending_room() == ROOM_NONE;
}
// The resolved handler still stands for the instance: its object is the one it was resolved for,
// and it still stands for all.
inline bool resolved_still_stands(const ResolvedEvent& resolved, const CInstance* instance) {
    return instance->object_index == resolved.object_index && resolved_still_stands_for_all(resolved);
}

// The common case, short of the nesting limit: the resolved handler is a compiled routine that
// still stands for the instance.
inline bool resolved_runs_compiled(const ResolvedEvent& resolved, const CInstance* instance) {
    return instance != nullptr && resolved.routine != nullptr && resolved_still_stands(resolved, instance);
}

// perform_event_on_instance for an instance of the resolved object, without the look-up while the
// handler still stands. Its common case, a compiled routine let through with room to nest, runs
// here.
inline void perform_resolved_on_instance(const ResolvedEvent& resolved, CInstance* instance,
                                         CInstance* other) {
    if (resolved_runs_compiled(resolved, instance) && g_hot.event.depth() < kMaxEventDepth) {
        EventNestScope scope(resolved.holder, resolved.type, resolved.found_subtype);
        code_execute_event(resolved.routine, resolved.code_index, instance, other);
        return;
    }
    perform_resolved_in_full(resolved, instance, other);
}
inline void perform_resolved_on_instance(const ResolvedEvent& resolved, CInstance* instance) {
    perform_resolved_on_instance(resolved, instance, instance);
}

// The handlers of one event for the objects met in a pass whose instances come in any order: each
// object's handler is looked up once while it stays among the last few objects met. Lives on the
// stack, so nested passes keep their own.
class HandlerCache {
public:
    HandlerCache(int32_t type, int32_t subtype);
    // The resolved handler of the instance's object, current for the handlers as they are now.
    ResolvedEvent get(int32_t object_index) { return current(object_index); }
    // Whether the object (or an ancestor) has the handler; one look at its slot once found.
    bool has(int32_t object_index) {
        const ResolvedEvent& slot = slots_[slot_of(object_index)];
        if (slot.object_index == object_index && slot.version == g_hot.event.handlers_version())
            return slot.event != nullptr;
        return current(object_index).event != nullptr;
    }
    // perform_event_on_instance(instance, instance, type, subtype) through the cache; an object
    // already found without a handler costs one look at its slot. False when nothing ran.
    bool perform(CInstance* instance) {
        if (instance == nullptr || !has(instance->object_index)) return false;
        perform_resolved_on_instance(current(instance->object_index), instance);
        return true;
    }

private:
    static constexpr size_t kSlots = 16;
    static size_t slot_of(int32_t object_index) { return size_t(uint32_t(object_index)) % kSlots; }
    const ResolvedEvent& current(int32_t object_index);
    int32_t type_, subtype_;
    std::array<ResolvedEvent, kSlots> slots_;
};

void PerformEvent(CInstance* self, CInstance* other, int32_t object_index, int32_t type, int32_t subtype);
// The room-change filter, then PerformEvent.
void perform_event_gated(CInstance* self, CInstance* other, int32_t object_index, int32_t type,
                         int32_t subtype);
void perform_event_on_instance(CInstance* instance, CInstance* other, int32_t type, int32_t subtype);
// Every live active instance of the current room; nothing while a room change is pending.
void perform_event_all(int32_t type, int32_t subtype);

// The objects (ascending indices) whose chain has a handler for (type, subtype); empty for an
// event without a list.
const std::vector<int32_t>& object_list_for(int32_t type, int32_t subtype);
// Whether (type, subtype) has a list, so that an empty one means no object has the handler.
bool event_has_list(int32_t type, int32_t subtype);
void object_lists_build();
void object_lists_free();

const std::vector<CollisionPair>& collision_pairs();

// Nesting depth of performed events.
inline int32_t event_depth() {
    return g_hot.event.depth();
}
