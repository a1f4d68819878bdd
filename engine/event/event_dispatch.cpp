/*
 * Finds the handler of an event along an object's parent chain and runs it with the current event
 * recorded and the nesting counted. Answers are remembered per object, in ResolvedEvent and in
 * HandlerCache; each carries the handlers version, so event_handlers_changed must run after a
 * change of handlers or parents. The gated entry points first check for a pending room change or
 * an error, which PerformEvent itself does not. object_lists_build fills the object lists and
 * collision pairs, and until it has run perform_event_all finds nothing to do for a listed event.
 */
#include "engine/event/event_dispatch.h"

#include <algorithm>
#include <array>

#include "engine/base/hot_counters.h"
#include "engine/code/code_object.h"
#include "engine/code/current_event.h"
#include "engine/code/error_channel.h"
#include "engine/data/game_options.h"
#include "engine/event/event_state.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/instance_store.h"
#include "engine/object/object.h"
#include "engine/object/object_counters.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"

namespace {

constexpr int kListSubtypes = DispatchState::kListSubtypes;
const std::vector<int32_t> kNoList;

// The last subtype (inclusive) kept per type, -1 for types without lists. The key events keep
// every key code, up to 255 (sided modifiers and punctuation lie above 128); the draw events keep
// every drawing pass, up to the post-draw.
constexpr std::array<int32_t, kObjectEventTypes> kKeptRange = {0,  0,   12,  16, -1, 255, 128, 128,
                                                               77, 255, 255, -1, -1, 128, 0};

// Walks from the object to its ancestors, so the nearest handler wins. The step limit ends the
// walk even if the parents form a loop. found_in is written only on a hit.
CEvent* find_on_chain(CObject* o, int32_t type, int32_t subtype, int32_t* found_in) {
    int32_t steps = 0;
    for (; o != nullptr && steps <= Object_Count(); o = o->parent, ++steps)
        if (CEvent* event = o->get_event(type, subtype)) {
            if (found_in != nullptr) *found_in = o->index;
            return event;
        }
    return nullptr;
}

// The search itself: the object's chain, then for a collision the chain again for each ancestor of
// the other object.
CEvent* search_event(CObject* self_object, int32_t type, int32_t subtype, int32_t* found_in,
                     int32_t* found_subtype) {
    // The exact other object is tried on the whole own chain first, so a parent's handler for it
    // beats the object's own handler for an ancestor of the other.
    if (CEvent* event = find_on_chain(self_object, type, subtype, found_in)) return event;
    if (type != EV_COLLISION) return nullptr;
    const CObject* other = Object_Get(subtype);
    int32_t steps = 0;
    for (const CObject* p = other != nullptr ? other->parent : nullptr;
         p != nullptr && steps <= Object_Count(); p = p->parent, ++steps)
        if (CEvent* event = find_on_chain(self_object, EV_COLLISION, p->index, found_in)) {
            if (found_subtype != nullptr) *found_subtype = p->index;
            return event;
        }
    return nullptr;
}

// Different events can share a slot: (2, 7) and (3, 0) both hash to 21. The caller therefore
// compares type and subtype before it trusts the entry, and a newer search overwrites the older
// one.
FoundHandler& found_handler_slot(CObject& object, int32_t type, int32_t subtype) {
    const uint32_t hash = uint32_t(type) * 7u + uint32_t(subtype);
    return object.found_handlers[hash % object.found_handlers.size()];
}

}  // namespace

CObject* object_find_by_index(int32_t index) {
    return Object_Get(index);
}

CInstance* instance_find_by_id(int32_t id) {
    return id < 0 ? nullptr : InstanceStore::find(id);
}

CEvent* find_event_for_perform(int32_t object_index, int32_t type, int32_t subtype, int32_t* found_in) {
    return find_event_for_perform(object_index, type, subtype, found_in, nullptr);
}

CEvent* find_event_for_perform(int32_t object_index, int32_t type, int32_t subtype, int32_t* found_in,
                               int32_t* found_subtype) {
    // Set before any early return, so the caller gets the asked subtype back even when no object
    // or handler is found. found_in, in contrast, keeps the caller's value on a miss.
    if (found_subtype != nullptr) *found_subtype = subtype;
    CObject* self_object = Object_Get(object_index);
    if (self_object == nullptr) return nullptr;
    // A bad event raises on every search, so only good ones are kept.
    if (type < 0 || type >= kObjectEventTypes || subtype < 0)
        return search_event(self_object, type, subtype, found_in, found_subtype);
    FoundHandler& found = found_handler_slot(*self_object, type, subtype);
    if (found.version != g_hot.event.handlers_version() || found.type != type || found.subtype != subtype) {
        // Locals take the answer because the caller's pointers may be null, while the slot has to
        // hold the holder and subtype for later callers who do ask. A miss is stored too, as a
        // null event, which spares the search next time.
        int32_t in = -1, number = subtype;
        CEvent* event = search_event(self_object, type, subtype, &in, &number);
        found = FoundHandler{event, type, subtype, in, number, g_hot.event.handlers_version()};
    }
    if (found.event != nullptr) {
        if (found_in != nullptr) *found_in = found.found_in;
        if (found_subtype != nullptr) *found_subtype = found.found_subtype;
    }
    return found.event;
}

namespace {

void perform_found(CEvent* event, CInstance* self, CInstance* other, int32_t holder, int32_t type,
                   int32_t number) {
    if (event == nullptr) return;
    // The limit counts the event about to start: at depth 31 it still runs as the 32nd level, at
    // depth 32 it raises the error. This matches the inline test depth() < kMaxEventDepth in
    // perform_resolved_on_instance.
    if (g_hot.event.depth() + 1 > kMaxEventDepth) {
        runtime_error(
            "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
        return;
    }
    EventNestScope scope(holder, type, number);
    event->execute(self, other);
}

// Whether the room-change and error filters let the event through.
bool event_passes_gate(const CInstance* self, int32_t type) {
    // The clean-up event ignores a pending room change and is held back only by an error that has
    // occurred.
    if (type == EV_CLEANUP) return !g_hot.code.error_occurred();
    if (pending_room() != ROOM_NONE) {
        const bool room_persistent = room_in_play() != nullptr && room_in_play()->persistent;
        // While a room change is pending, the instance or the room has to be persistent, and even
        // then only the event types listed below pass. A null self depends on the room alone.
        if (!(self != nullptr && self->persistent) && !room_persistent) return false;
        if (type != EV_CREATE && type != EV_DESTROY && type != EV_ALARM && type != EV_OTHER &&
            type != EV_PRECREATE)
            return false;
    }
    return true;
}

}  // namespace

void PerformEvent(CInstance* self, CInstance* other, int32_t object_index, int32_t type, int32_t subtype) {
    // The search replaces these with the object that holds the handler and the subtype it is kept
    // under, and those are what the current event records. event_inherited relies on this to go on
    // from the holder.
    int32_t holder = object_index, number = subtype;
    CEvent* event = find_event_for_perform(object_index, type, subtype, &holder, &number);
    perform_found(event, self, other, holder, type, number);
}

void perform_event_gated(CInstance* self, CInstance* other, int32_t object_index, int32_t type,
                         int32_t subtype) {
    if (event_passes_gate(self, type)) PerformEvent(self, other, object_index, type, subtype);
}

void event_handlers_changed() {
    // One increment outdates every remembered answer at once, since each is compared with this
    // number before use.
    ++g_hot.event.handlers_version_;
    object_note_run_change();
}

ResolvedEvent resolve_event(int32_t object_index, int32_t type, int32_t subtype) {
    ResolvedEvent r{
        nullptr, object_index, object_index, type, subtype, subtype, g_hot.event.handlers_version()};
    r.event = find_event_for_perform(object_index, type, subtype, &r.holder, &r.found_subtype);
    // The routine stays null for the clean-up event, which sends it through
    // perform_resolved_in_full and so through the gate. The inline path has no gate call; it needs
    // none because it requires that no room change is pending.
    if (r.event != nullptr && type != EV_CLEANUP &&
        (r.routine = code_event_routine(r.event->code)) != nullptr) {
        r.code_index = r.event->code->index;
        r.run = r.event->code->compiled->run;
    }
    return r;
}

void perform_resolved_in_full(const ResolvedEvent& resolved, CInstance* instance, CInstance* other) {
    if (instance == nullptr) return;
    if (instance->object_index != resolved.object_index ||
        resolved.version != g_hot.event.handlers_version()) {
        // The new search starts from the subtype first asked for, not from found_subtype, which
        // may be an ancestor's index that belonged to the old answer.
        perform_event_on_instance(instance, other, resolved.type, resolved.subtype);
        return;
    }
    // No handler while the resolved one stands: nothing runs, whatever the gate says.
    if (resolved.event == nullptr) return;
    if (event_passes_gate(instance, resolved.type))
        perform_found(resolved.event, instance, other, resolved.holder, resolved.type,
                      resolved.found_subtype);
}

HandlerCache::HandlerCache(int32_t type, int32_t subtype) : type_(type), subtype_(subtype) {
    // No slot is current: the stored version lies behind every version there is.
    slots_.fill(ResolvedEvent{nullptr, -1, -1, type, subtype, subtype, ~uint64_t(0)});
}

// Objects whose indices differ by a multiple of 16 share a slot, such as 3 and 19, and push each
// other out. The object index is therefore compared as well as the version.
const ResolvedEvent& HandlerCache::current(int32_t object_index) {
    ResolvedEvent& slot = slots_[slot_of(object_index)];
    if (slot.object_index != object_index || slot.version != g_hot.event.handlers_version())
        slot = resolve_event(object_index, type_, subtype_);
    return slot;
}

void perform_event_on_instance(CInstance* instance, CInstance* other, int32_t type, int32_t subtype) {
    if (instance == nullptr) return;
    perform_event_gated(instance, other, instance->object_index, type, subtype);
}

void perform_event_all(int32_t type, int32_t subtype) {
    if (pending_room() != ROOM_NONE || room_in_play() == nullptr) return;
    // An event kept in the per-event lists that no object has walks no instance.
    if (event_has_list(type, subtype) && object_list_for(type, subtype).empty()) return;
    // Each object's handler is looked up once while its instances come, not per instance.
    HandlerCache handlers(type, subtype);
    for (CInstance* i : room_in_play()->active.taking_next()) {
        // The gate is asked for each instance because a handler run earlier in this pass may have
        // requested a room change.
        if (i->is_live() && handlers.has(i->object_index) && event_passes_gate(i, type)) handlers.perform(i);
    }
}

bool event_has_list(int32_t type, int32_t subtype) {
    // A kept range of -1 fails for every subtype from 0 up, so those types have no list.
    return type >= 0 && type < kObjectEventTypes && subtype >= 0 && subtype <= kKeptRange[size_t(type)];
}

const std::vector<int32_t>& object_list_for(int32_t type, int32_t subtype) {
    if (type < 0 || type >= kObjectEventTypes || subtype < 0 || subtype >= kListSubtypes) return kNoList;
    return g_event.dispatch.lists[size_t(type)][size_t(subtype)];
}

const std::vector<CollisionPair>& collision_pairs() {
    return g_event.dispatch.pairs;
}

void object_lists_build() {
    // Comes first so that the collision look-ups below search afresh instead of using answers from
    // before the change.
    event_handlers_changed();
    const int32_t count = Object_Count();
    for (int type = 0; type < kObjectEventTypes; ++type) {
        for (auto& list : g_event.dispatch.lists[size_t(type)]) list.clear();
        for (int32_t subtype = 0; subtype <= kKeptRange[size_t(type)]; ++subtype)
            for (int32_t i = 0; i < count; ++i)
                if (const CObject* o = Object_Get(i); o != nullptr && o->has_event(type, subtype))
                    g_event.dispatch.lists[size_t(type)][size_t(subtype)].push_back(i);
    }
    for (int32_t alarm = 0; alarm < kInstanceAlarms; ++alarm)
        for (const int32_t i : g_event.dispatch.lists[EV_ALARM][size_t(alarm)])
            InstanceStore::walk_alarms_of(Object_Get(i));
    g_event.dispatch.pairs.clear();
    bool all_physics = count > 0;
    for (int32_t i = 0; i < count; ++i)
        if (const CObject* o = Object_Get(i); o != nullptr && !o->physics.enabled) all_physics = false;
    // The pair list is built when spatial collisions are off, or when there are objects and all of
    // them use physics. The collision flags below are set in either case.
    const bool build_list = all_physics || !spatial_collisions_enabled();
    for (int32_t i = 0; i < count; ++i) {
        CObject* a = Object_Get(i);
        if (a == nullptr) continue;
        for (int32_t j = 0; j < count; ++j) {
            CObject* b = Object_Get(j);
            if (b == nullptr || find_event_for_perform(i, EV_COLLISION, j, nullptr) == nullptr) continue;
            // Both sides are marked, since the handler may exist on one of them only.
            a->flags |= OBJECT_COLLISIONS;
            b->flags |= OBJECT_COLLISIONS;
            if (!build_list) continue;
            // The pair is listed once, as first met: (j, i) came earlier when j < i and j has the event.
            const bool present = j < i && find_event_for_perform(j, EV_COLLISION, i, nullptr) != nullptr;
            if (!present) g_event.dispatch.pairs.push_back({i, j, a, b, 0});
        }
    }
    std::vector<CollisionPair>& pairs = g_event.dispatch.pairs;
    // Runs backwards so that each pair can copy the end from its successor. For a values 2, 2, 5
    // the ends become 2, 2, 3. This needs equal a values side by side, which the outer loop over i
    // gives.
    for (size_t n = pairs.size(); n-- > 0;)
        pairs[n].group_end =
            n + 1 < pairs.size() && pairs[n + 1].a == pairs[n].a ? pairs[n + 1].group_end : uint32_t(n + 1);
}

void object_lists_free() {
    // Swapping with an empty vector gives the storage back, where clear() would keep the capacity
    // for reuse as in object_lists_build.
    for (auto& type : g_event.dispatch.lists)
        for (auto& list : type) std::vector<int32_t>().swap(list);
    std::vector<CollisionPair>().swap(g_event.dispatch.pairs);
}
