/*
 * Passes the built-in constant list to the constant table, leaving out one name for the layer room
 * model, and returns how many it passed on.
 */
#include "engine/code/platform_constants.h"

#include <cstring>

#include "engine/code/builtin_constant_list.h"
#include "engine/code/constants.h"

int32_t constants_register_platform(bool layer_room_model) {
    int32_t added = 0;
    for (const EngineConstant& constant : kEnginePlatformConstants) {
        // The layer room model has no os_psp.
        if (layer_room_model && std::strcmp(constant.name, "os_psp") == 0) continue;
        constant_add_real(constant.name, constant.value);
        ++added;
    }
    return added;
}
