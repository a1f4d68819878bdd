/*
 * Creates instances on a layer found by id or by name, with both routes ending in create_on. The
 * object is tested before the layer is looked up, so when both are wrong the object is the one
 * reported. Nothing is built until both tests pass, so a failed call leaves no half-made instance
 * behind.
 */
#include "engine/room/instance_layer.h"

#include <string>

#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/room/layer_instances.h"
#include "engine/room/layer_model.h"
#include "engine/room/room.h"

namespace {

bool object_exists_or_report(int32_t object) {
    if (Object_IsValid(object)) return true;
    const std::string message = "Creating instance for non-existing object: " + std::to_string(object);
    ShowRuntimeError(message.c_str(), false);
    return false;
}

// A new instance at the layer's depth, attached to the layer, then Pre-Create and Create.
CInstance* create_on(CRoomLayer* layer, int32_t object, float x, float y) {
    CInstance* instance = Run_Room->create_instance_at_depth(x, y, float(layer->depth), object, false);
    // Attaching comes before the events, so Pre-Create and Create code already runs with the
    // instance on its layer.
    layer_attach_instance(Run_Room, layer, instance);
    perform_event_gated(instance, instance, object, EV_PRECREATE, 0);
    perform_event_gated(instance, instance, object, EV_CREATE, 0);
    instance->created = true;
    return instance;
}

}  // namespace

CInstance* create_instance_on_layer(int32_t object, float x, float y, int32_t layer_id) {
    if (!object_exists_or_report(object)) return nullptr;
    CRoomLayer* layer = room_find_layer_by_id(Run_Room, layer_id);
    if (layer == nullptr) {
        DebugConsole.Output("Specified layer does not exist\n");
        return nullptr;
    }
    return create_on(layer, object, x, y);
}

CInstance* create_instance_on_named_layer(int32_t object, float x, float y, const char* name) {
    if (!object_exists_or_report(object)) return nullptr;
    CRoomLayer* layer = room_find_layer_by_name(Run_Room, name);
    if (layer == nullptr) {
        // A null name is shown as an empty one, since adding a null pointer to a std::string is
        // undefined behaviour.
        const std::string message = std::string("instance_create_layer :: specified layer \"") +
                                    (name != nullptr ? name : "") + "\" does not exist";
        ShowRuntimeError(message.c_str(), false);
        return nullptr;
    }
    return create_on(layer, object, x, y);
}
