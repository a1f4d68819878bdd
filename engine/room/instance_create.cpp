#include "engine/room/instance_create.h"

#include <cstdio>

#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/code/script_value.h"
#include "engine/function/function_table.h"
#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/run/event_dispatch.h"
#include "engine/variable/variable_access.h"

CInstance* create_instance(int32_t object, float x, float y) {
    if (!Object_IsValid(object)) {
        char message[96];
        std::snprintf(message, sizeof message, "Creating instance for non-existing object: %d", object);
        ShowRuntimeError(message, false);
        return nullptr;
    }
    if (Run_Room == nullptr) return nullptr;
    CInstance* instance = Run_Room->create_instance(x, y, object);
    perform_event_gated(instance, instance, object, EV_PRECREATE, 0);
    perform_event_gated(instance, instance, object, EV_CREATE, 0);
    instance->created = true;
    return instance;
}

void destroy_instance(CInstance* instance) {
    if (instance == nullptr || instance->destroyed) return;
    instance->destroyed = true;
    perform_event_on_instance(instance, instance, EV_DESTROY, 0);
    perform_event_on_instance(instance, instance, EV_CLEANUP, 0);
    instance->marked = true;
    ++g_deletionCount;
}

void F_InstanceCreate(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    CInstance* instance =
        create_instance(arg_int32(args, 2), float(arg_real(args, 0)), float(arg_real(args, 1)));
    result = instance != nullptr ? double(instance->id) : -1.0;
}

void F_InstanceDestroy(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    result = 0.0;
    const int32_t target = argc > 0 ? arg_int32(args, 0) : TARGET_SELF;
    const bool perform_events = argc > 1 ? arg_real(args, 1) > 0.5 : true;
    TargetIterator it;
    with_iterator_init(&it, target, self, other, false);
    for (CInstance* current; (current = with_iterator_current(&it)) != nullptr; with_iterator_next(&it)) {
        if (!current->is_live()) continue;
        if (perform_events) {
            destroy_instance(current);
        } else {
            perform_event_on_instance(current, current, EV_CLEANUP, 0);
            current->marked = true;
            ++g_deletionCount;
        }
    }
}

void InstanceCreate_Register() {
    Function_Add("instance_create", F_InstanceCreate, 3, 1);
    Function_Add("instance_destroy", F_InstanceDestroy, -1, 1);
}
