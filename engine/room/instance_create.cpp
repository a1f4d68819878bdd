#include "engine/room/instance_create.h"

#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/code/script_value.h"
#include "engine/code/with_iterator.h"
#include "engine/function/function_table.h"
#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/run/event_dispatch.h"
#include "engine/variable/variable_access.h"

CInstance* instance_create_direct(float x, float y, int32_t object) {
    if (Run_Room == nullptr || !Object_IsValid(object)) return nullptr;
    CInstance* instance = Run_Room->create_instance(x, y, object);
    perform_event_gated(instance, instance, object, EV_PRECREATE, 0);
    perform_event_gated(instance, instance, object, EV_CREATE, 0);
    instance->created = true;
    return instance;
}

void instance_destroy_direct(CInstance* instance) {
    if (instance == nullptr || instance->marked) return;
    if (!instance->destroyed) {
        instance->destroyed = true;
        perform_event_on_instance(instance, instance, EV_DESTROY, 0);
        perform_event_on_instance(instance, instance, EV_CLEANUP, 0);
    }
    instance->marked = true;
    ++g_deletionCount;
}

void F_InstanceCreate(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    result = -4.0;
    const int32_t object = arg_int32(args, 2);
    if (!Object_IsValid(object)) {
        ShowRuntimeError("Creating instance for non-existing object", true);
        return;
    }
    if (CInstance* instance =
            instance_create_direct(float(arg_real(args, 0)), float(arg_real(args, 1)), object))
        result = double(instance->id);
}

void F_InstanceDestroy(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    result = 0.0;
    if (argc == 0) {
        instance_destroy_direct(self);
        return;
    }
    WithIterator it;
    CInstance* current = self;
    CInstance* previous = other;
    if (with_begin(&it, &current, &previous, arg_int32(args, 0)) > 0) {
        do {
            instance_destroy_direct(current);
        } while (with_next(&it, &current));
    }
    with_end(&it, &current, &previous);
}

void InstanceCreate_Register() {
    Function_Add("instance_create", F_InstanceCreate, 3, 1);
    Function_Add("instance_destroy", F_InstanceDestroy, -1, 1);
}
