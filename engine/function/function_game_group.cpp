/*
 * Registers the instance, room and game built-ins by handing static name tables to the registrar.
 * The work is split over two functions because other families are registered between them, so the
 * caller's order of calls decides the final order of the group.
 */
#include "engine/function/function_game_group.h"

#include "engine/code/builtin_registrar.h"

#include "engine/code/function_table.h"
#include "engine/function/function_instance.h"
#include "engine/function/function_room_game.h"

// Adds two tables with one conditional entry between them. Moving a row, or merging the tables,
// changes the order in which the names are registered.
void register_game_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kInstances[] = {
        {"instance_find", F_instance_find, 2, 0},         {"instance_exists", F_instance_exists, 1, 0},
        {"instance_number", F_instance_number, 1, 0},     {"instance_nearest", F_instance_nearest, 3, 0},
        {"instance_furthest", F_instance_furthest, 3, 0},
    };
    // The number after the routine is its argument count, for example 4 for instance_create_depth,
    // which reads arguments 0 to 3. instance_destroy has -1 instead, and its routine looks at argc
    // itself and fills in defaults for a missing target or flag.
    static constexpr BuiltinEntry kCreation[] = {
        {"instance_create_depth", F_instance_create_depth, 4, 0},
        {"instance_create_layer", F_instance_create_layer, 4, 0},
        {"instance_copy", F_instance_copy, 1, 0},
        {"instance_change", F_instance_change, 2, 0},
        {"instance_destroy", F_instance_destroy, -1, 0},
        {"instance_sprite", F_instance_sprite, 1, 0},
        {"instance_id_get", F_instance_id_get, 1, 0},
        {"instance_deactivate_all", F_instance_deactivate_all, 1, 0},
        {"instance_deactivate_object", F_instance_deactivate_object, 1, 0},
        {"instance_deactivate_region", F_instance_deactivate_region, 6, 0},
        {"instance_activate_all", F_instance_activate_all, 0, 0},
        {"instance_activate_object", F_instance_activate_object, 1, 0},
        {"instance_activate_region", F_instance_activate_region, 5, 0},
        {"instance_deactivate_region_special", F_instance_deactivate_region_special, 8, 0},
        {"room_goto", F_room_goto, 1, 0},
        {"room_goto_previous", F_room_goto_previous, 0, 0},
        {"room_goto_next", F_room_goto_next, 0, 0},
        {"room_previous", F_room_previous, 1, 0},
        {"room_next", F_room_next, 1, 0},
        {"room_restart", F_room_restart, 0, 0},
        {"game_end", F_game_end, 0, 0},
        {"game_restart", F_game_restart, 0, 0},
        {"game_load", F_game_load, 1, 0},
        {"game_save", F_game_save, 1, 0},
        {"game_save_buffer", F_game_save_buffer, 1, 0},
        {"game_load_buffer", F_game_load_buffer, 1, 0},
        {"transition_define", F_transition_define, 2, 1},
        {"transition_exists", F_transition_exists, 1, 1},
        {"sleep", F_sleep, 1, 0},
    };
    add_builtins(builtins, kInstances);
    // This entry sits alone because it depends on the room model; it has to stay between the two
    // tables to keep its place in the order.
    if (!builtins.layer_mode) builtins.add("instance_create", F_instance_create, 3, 0);
    add_builtins(builtins, kCreation);
}

void register_position_command_functions(const BuiltinContext& builtins) {
    // The last field is left out in these rows and takes its default. The counts match the
    // routines: two coordinates, and for position_change also an object and a flag.
    static constexpr BuiltinEntry kEntries[] = {
        {"position_destroy", F_position_destroy, 2},
        {"position_change", F_position_change, 4},
    };
    add_builtins(builtins, kEntries);
}
