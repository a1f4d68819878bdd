#include "engine/room/instance_layer.h"

#include <string>

#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/object/object_table.h"

namespace {

bool object_exists_or_report(int32_t object) {
    if (Object_IsValid(object)) return true;
    const std::string message = "Creating instance for non-existing object: " + std::to_string(object);
    ShowRuntimeError(message.c_str(), false);
    return false;
}

}  // namespace

CInstance* create_instance_on_layer(int32_t object, float, float, int32_t) {
    if (!object_exists_or_report(object)) return nullptr;
    DebugConsole.Output("Specified layer does not exist\n");
    return nullptr;
}

CInstance* create_instance_on_named_layer(int32_t object, float, float, const char* name) {
    if (!object_exists_or_report(object)) return nullptr;
    const std::string message = std::string("instance_create_layer :: specified layer \"") +
                                (name != nullptr ? name : "") + "\" does not exist";
    ShowRuntimeError(message.c_str(), false);
    return nullptr;
}
