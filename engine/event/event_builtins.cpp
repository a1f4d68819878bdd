/*
 * Lets game code perform events on the calling instance and reach its alarms. Arguments are read
 * by position and events go through the gated dispatcher, so the room-change filter and the
 * nesting limit hold for them too.
 */
#include "engine/event/event_builtins.h"

#include "engine/base/hot_counters.h"
#include "engine/code/argument_getters.h"
#include "engine/code/current_event.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"

BUILTIN_ROUTINE(event_inherited) {
    // The parent of the object whose handler runs, not of self's object.
    const int32_t running = g_hot.code.current_event().object;
    if (!Object_IsValid(running)) return;
    const CObject* object = object_find_by_index(running);
    if (object == nullptr || !Object_IsValid(object->parent_index)) return;
    // The recorded object is the holder of the running handler, so repeated calls climb: with C
    // under B under A, B's handler running for an instance of C leads to A.
    perform_event_gated(self, other, object->parent_index, g_hot.code.current_event().type,
                        g_hot.code.current_event().number);
}

BUILTIN_ROUTINE(event_perform) {
    const int32_t type = arg_int32(args, 0);
    const int32_t subtype = arg_int32(args, 1);
    if (self != nullptr) perform_event_on_instance(self, other, type, subtype);
}

BUILTIN_ROUTINE(event_user) {
    const int32_t number = arg_int32(args, 0);
    if (self != nullptr) perform_event_on_instance(self, other, EV_OTHER, EV_USER0 + number);
}

// The object only selects the chain to search; the handler still runs on the calling instance.
BUILTIN_ROUTINE(event_perform_object) {
    const int32_t object = arg_int32(args, 0);
    const int32_t type = arg_int32(args, 1);
    const int32_t subtype = arg_int32(args, 2);
    if (self != nullptr) perform_event_gated(self, other, object, type, subtype);
}

BUILTIN_ROUTINE(alarm_set) {
    const int32_t index = arg_int32(args, 0);
    const int32_t value = arg_int32(args, 1);
    if (self != nullptr) self->set_alarm(index, value);
}

BUILTIN_ROUTINE(alarm_get) {
    const int32_t index = arg_int32(args, 0);
    // Without a calling instance the answer is -1.
    result_set_real(result, self != nullptr ? self->get_alarm(index) : -1);
}
