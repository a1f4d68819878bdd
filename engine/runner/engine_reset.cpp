#include "engine/runner/engine_reset.h"

#include "engine/background/background_reset.h"
#include "engine/base/base_reset.h"
#include "engine/buffer/buffer_reset.h"
#include "engine/code/code_reset.h"
#include "engine/data/data_reset.h"
#include "engine/debug/debug_reset.h"
#include "engine/event/event_reset.h"
#include "engine/extension/extension_reset.h"
#include "engine/font/font_reset.h"
#include "engine/function/function_reset.h"
#include "engine/graphics/graphics_reset.h"
#include "engine/harness/harness_reset.h"
#include "engine/interpreter/interpreter_reset.h"
#include "engine/io/io_reset.h"
#include "engine/motion/motion_reset.h"
#include "engine/networking/networking_reset.h"
#include "engine/object/object_reset.h"
#include "engine/particle/particle_reset.h"
#include "engine/path/path_reset.h"
#include "engine/physics/physics_reset.h"
#include "engine/room/room_reset.h"
#include "engine/run/run_reset.h"
#include "engine/runner/runner_reset.h"
#include "engine/runner/startup.h"
#include "engine/script/script_reset.h"
#include "engine/script_object/script_object_reset.h"
#include "engine/skeleton/skeleton_reset.h"
#include "engine/sound/sound_reset.h"
#include "engine/sprite/sprite_reset.h"
#include "engine/steam/steam_reset.h"
#include "engine/support/support_reset.h"
#include "engine/timeline/timeline_reset.h"
#include "engine/variable/variable_reset.h"

void engine_reset() {
    // Highest area first: an area releases what it holds through the areas below it (rooms free
    // their instances through the object store, sprites their textures through the graphics, the
    // graphics its objects through the device), so those must still be whole.
    runner_state_reset();
    function_state_reset();
    run_loop_state_reset();
    debug_state_reset();
    harness_state_reset();
    steam_state_reset();
    interpreter_state_reset();
    script_object_state_reset();
    variable_state_reset();
    room_state_reset();
    particle_state_reset();
    physics_state_reset();
    motion_state_reset();
    run_state_reset();
    event_state_reset();
    extension_state_reset();
    object_state_reset();
    script_state_reset();
    timeline_state_reset();
    path_state_reset();
    font_state_reset();
    background_state_reset();
    skeleton_state_reset();
    sprite_state_reset();
    sound_state_reset();
    graphics_state_reset();
    networking_state_reset();
    buffer_state_reset();
    io_state_reset();
    support_state_reset();
    code_state_reset();
    data_state_reset();
    base_state_reset();
    // The fresh records hold none of the hooks the areas reach one another through: wired again
    // as at start-up.
    Startup_Wiring();
}
