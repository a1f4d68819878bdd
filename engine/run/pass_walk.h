#pragma once
// The walk of an event pass: each object with the handler, then its live instances made before
// the pass, in list order while handlers change the lists.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/frame_fields.h"
#include "engine/object/instance.h"
#include "engine/object/instance_places.h"
#include "engine/object/instance_store.h"
#include "engine/object/object_counters.h"
#include "engine/object/object_table.h"

// For each object with the handler that has an instance, for_list(index, list) with the object's
// list of instances.
template <class ForList>
void for_each_object_list(int32_t type, int32_t subtype, ForList for_list) {
    for (int32_t index : object_list_for(type, subtype)) {
        CObject* object = Object_Get(index);
        if (object == nullptr) continue;
        // An object with no instance costs no look-up of its handler.
        const InstancePlaces& list = InstanceStore::of_object(object);
        if (!list.empty()) for_list(index, list);
    }
}

// For each object with the handler, for_object(index) gives what is delivered to each of its
// live instances made before the pass. A delivery may answer whether anything ran: one that
// answers false left the list as it was.
template <class ForObject>
void walk_objects_as(uint64_t pass, int32_t type, int32_t subtype, ForObject for_object) {
    for_each_object_list(type, subtype, [&](int32_t index, const InstancePlaces& list) {
        auto deliver = for_object(index);
        // The list may change under the handlers: walk by position, reading the list again after
        // each delivery that ran.
        const PoolPlaces pool;
        const uint32_t* at = list.places();
        size_t size = list.size();
        for (size_t n = 0; n < size; ++n) {
            const uint32_t place = at[n];
            if (!frame_fields::Row(pool.row(place)).due_in(pass)) continue;
            CInstance* instance = pool.instance(place);
            if constexpr (std::is_same_v<decltype(deliver(instance)), bool>) {
                if (!deliver(instance)) continue;
            } else {
                deliver(instance);
            }
            at = list.places();
            size = list.size();
            // An instance that left the list (changed object) moved the next one back.
            if (n < size && at[n] != place) --n;
        }
    });
}

template <class Deliver>
void walk_pass_as(uint64_t pass, int32_t type, int32_t subtype, Deliver deliver) {
    walk_objects_as(pass, type, subtype, [&](int32_t) { return deliver; });
}

// A pass of its own: takes the next pass number.
template <class Deliver>
void walk_pass(int32_t type, int32_t subtype, Deliver deliver) {
    walk_pass_as(object_begin_pass(), type, subtype, deliver);
}
