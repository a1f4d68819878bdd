// Every built-in function, group by group, in the table's order.
#include "engine/runner/builtin_registration.h"

#include "engine/background/background_builtins.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/font/font_builtins.h"
#include "engine/font/text_state_builtins.h"
#include "engine/function/function_action.h"
#include "engine/function/function_draw_resource.h"
#include "engine/function/function_game_group.h"
#include "engine/function/function_interaction.h"
#include "engine/function/function_maths.h"
#include "engine/function/function_misc.h"
#include "engine/function/function_object.h"
#include "engine/function/function_platform.h"
#include "engine/function/function_resource_texture.h"
#include "engine/function/missing_services.h"
#include "engine/graphics/buffer_graphics.h"
#include "engine/graphics/d3d_builtins.h"
#include "engine/graphics/display_builtins.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/graphics/primitives_3d.h"
#include "engine/graphics/shader_builtins.h"
#include "engine/graphics/surface_builtins.h"
#include "engine/graphics/texture_builtins.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/graphics/vertex_format.h"
#include "engine/interpreter/calls.h"
#include "engine/io/archive_builtins.h"
#include "engine/io/clock.h"
#include "engine/io/file_builtins.h"
#include "engine/io/file_system_builtins.h"
#include "engine/io/gamepad_builtins.h"
#include "engine/io/gesture_builtins.h"
#include "engine/io/highscore_table.h"
#include "engine/io/ini_builtins.h"
#include "engine/io/mouse_builtins.h"
#include "engine/motion/motion_builtins.h"
#include "engine/networking/http_builtins.h"
#include "engine/networking/network_builtins.h"
#include "engine/particle/particle_builtins.h"
#include "engine/path/path_builtins.h"
#include "engine/physics/physics_builtins.h"
#include "engine/physics/physics_particles_builtins.h"
#include "engine/room/camera_builtins.h"
#include "engine/room/instance_create.h"
#include "engine/room/layer_builtins.h"
#include "engine/room/room_resource_builtins.h"
#include "engine/room/tile_builtins.h"
#include "engine/runner/runner_state.h"
#include "engine/script_object/ds_secure_builtins.h"
#include "engine/script_object/json_builtins.h"
#include "engine/skeleton_builtins/skeleton_builtins.h"
#include "engine/sound/sound_builtins.h"
#include "engine/sound/sound_resource_builtins.h"
#include "engine/sprite/sprite_builtins.h"
#include "engine/steam/steam_binding.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/geometry_builtins.h"
#include "engine/timeline/timeline_builtins.h"

namespace {

// Families that own their names. A name already in the table would be a row no call reaches (a
// name finds its first entry), so it is said and left out.
int32_t add_own_builtin(const char* name, TRoutine routine, int32_t argumentCount, uint8_t flag) {
    // The lookup comes before the add, so the earlier row keeps its routine, argument count and
    // flag, and the message names the family clash. For two direct families the order of the calls
    // in InitPVLFunctions therefore decides which routine a name runs.
    if (Function_IndexOf(name) >= 0) {
        DebugConsole.Output("The built-in %s is listed by two families; the first row stands\n", name);
        // Nothing was added, so this is the unchanged size of the table and not the number of the
        // row that stands; a caller that needs that number has to look the name up.
        return Function_Count();
    }
    return Function_Add(name, routine, argumentCount, flag);
}

// Families that hand their entries over one by one. A name an earlier family listed with a
// placeholder routine takes the later family's routine in its place.
int32_t add_builtin(const char* name, TRoutine routine, int32_t argumentCount, uint8_t flag) {
    // Function_Find fills this in on a hit; the row number found is also the result, so a name
    // that is taken over keeps the number it was first given.
    int32_t number = -1;
    if (Function_Find(name, &number)) {
        // Only the routine is handed on. The argument count and flag passed to this call are
        // dropped for a name already listed, so the two listings have to agree on them: a name
        // first added with 2 arguments and listed again with 3 gets the new routine through a call
        // that still passes 2 on.
        Function_Replace(name, routine);
        return number;
    }
    return Function_Add(name, routine, argumentCount, flag);
}

}  // namespace

// The order of the groups matters twice. It fixes the number of each new entry, and function_id in
// code_chunks.cpp patches those numbers into the bytecode as function ids. It also settles which
// family wins a shared name: the earlier one under `direct`, the later one under `merging`. The
// table has to be filled before Code_Finish runs, since a built-in that is not found there makes
// the whole bytecode refused.
void InitPVLFunctions() {
    // Once per function table: a second call finds the table already filled and only logs.
    const bool registered =
        g_runner.startup.first_builtin >= 0 && Function_Entry(g_runner.startup.first_builtin) != nullptr &&
        Function_Entry(g_runner.startup.first_builtin)->routine == g_runner.startup.first_builtin_routine;
    // Taken before any family runs: if the table holds 40 entries now, the first built-in added
    // below gets number 40, and that is the row remembered at the end.
    const int32_t first = Function_Count();
    const bool layerMode = GameHeader().layer_mode;
    // The label is logged on every call, the registration runs only on an unfilled table. The
    // parameter is a plain function pointer, so a lambda passed here cannot capture locals;
    // whatever a group needs has to be reachable without a capture.
    const auto group = [registered](const char* label, void (*registration)()) {
        VerboseConsole.Output("%s", label);
        if (!registered && registration != nullptr) registration();
    };
    // The families that own their names add through add_own_builtin; the others through
    // add_builtin, which lets a later family take over a name an earlier one listed.
    // References to the record's fields: the capture-less lambdas below name them directly.
    BuiltinContext& direct = g_runner.startup.direct;
    // Both contexts carry the same layer flag and differ only in the add routine, so choosing one
    // of them for a family is choosing what happens to a name that is already listed.
    BuiltinContext& merging = g_runner.startup.merging;
    direct = {add_own_builtin, layerMode};
    merging = {add_builtin, layerMode};
    // The camera and view group comes first in the table, ahead of the labelled groups.
    if (!registered) register_camera_functions(direct);
    // This passes an existing function straight to the group. Like the registrations it is skipped
    // when the table is already filled.
    group("HighScore..", highscore_load);
    group("Game..", [] {
        register_game_functions(direct);
        register_geometry_functions(direct);
        register_motion_functions(direct);
        register_position_command_functions(direct);
    });
    group("Math..", [] { register_math_functions(direct); });
    // All but one of these families refuse a name that is already listed. The display family goes
    // through `merging`, so it can replace a routine listed by the camera, game, maths or earlier
    // graphics families.
    group("Graphic..", [] {
        register_draw_resource_functions(direct);
        register_draw_state_functions(direct);
        register_text_state_functions(direct);
        register_draw_shape_functions(direct);
        register_path_draw_functions(direct);
        register_draw_primitive_functions(direct);
        register_surface_functions(direct);
        register_display_functions(merging);
        register_resource_texture_functions(direct);
        register_texture_functions(direct);
        register_tile_functions(direct);
        register_skeleton_functions(direct);
    });
    group("Action..", [] { register_action_functions(direct); });
    group("File..", [] {
        register_file_functions(direct);
        register_file_system_functions(direct);
        register_ini_functions(direct);
        register_http_functions(direct);
        register_json_functions(direct);
        register_archive_functions(direct);
    });
    // Sprites, backgrounds and fonts may take over names from the groups above, which is why they
    // have to stay behind them; the other resource families only add names of their own.
    group("Resource..", [] {
        register_sprite_functions(merging);
        register_object_functions(direct);
        register_background_functions(merging);
        register_font_functions(merging);
        register_path_functions(direct);
        register_timeline_functions(direct);
        register_sound_resource_functions(direct);
        register_room_resource_functions(direct);
    });
    group("Interaction..", [] {
        register_interaction_functions(merging);
        register_gesture_functions(merging);
    });
    // Written out instead of passed to group(), because the second registration depends on the
    // local layerMode, which a capture-less lambda cannot read.
    VerboseConsole.Output("3D..");
    if (!registered) register_3d_functions(direct);
    // The 3D primitives are left out of the table when the game header has layer mode set, so a
    // name that only this family lists is then unknown to the lookup.
    if (!registered && !layerMode) register_3d_primitive_functions(direct);
    group("Particle..", [] { register_particle_functions(direct); });
    group("Misc..", [] {
        register_misc_functions(direct);
        register_misc_helper_functions(merging);
    });
    group("DS..", [] {
        register_ds_functions(direct);
        register_ds_secure_functions(direct);
        register_ds_queue_and_grid_functions(direct);
    });
    group("Sound..", [] { register_sound_functions(merging); });
    group("Physics..", [] {
        register_physics_functions(merging);
        register_physics_particle_functions(merging);
    });
    group("Gamepad..", [] { register_gamepad_functions(direct); });
    group("Buffers..", [] {
        register_buffer_functions(direct);
        register_buffer_graphics_functions(direct);
        register_vertex_buffer_functions(direct);
    });
    group("Networking..", [] { register_network_functions(merging); });
    group("Shaders..", [] {
        register_shader_functions(merging);
        register_vertex_format_functions(direct);
        // Runs between the vertex format and the Steam registrations, and only on a call that
        // fills the table, because the group skips its whole lambda otherwise.
        Steam_Init(0);
        register_steam_functions(merging);
        register_push_functions(merging);
    });
    // The last group: its two merging families can take over a name from any group before them,
    // while the layer family at the end adds only names nobody has listed yet.
    group("Quoxa..", [] {
        register_platform_functions(merging);
        register_win8_functions(merging);
        register_layer_functions(direct);
    });
    VerboseConsole.Output("Fini\n");
    // Remembers the first row and its routine so that the next call can recognise this table. The
    // routine is read after all groups have run, so a takeover of that row by a merging family is
    // already included. When nothing was added there is no row `first` to read, and the old record
    // stays.
    if (!registered && Function_Count() > first) {
        g_runner.startup.first_builtin = first;
        g_runner.startup.first_builtin_routine = Function_Entry(first)->routine;
    }
}
