// The "Game.." group: every member is registered once, by the instance, room and game registration,
// the geometry tests, the motion family and the position commands together.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/code/builtin_registrar.h"
#include "engine/code/function_table.h"
#include "engine/function/function_game_group.h"
#include "engine/interpreter/calls.h"
#include "engine/motion/motion_builtins.h"
#include "engine/support/geometry_builtins.h"

namespace {

// The complete expected contents of the function table after the four registrations in the test
// below. Because the test compares the table size with the length of this list, a name added to or
// removed from any of those registrations needs the same change here. The order of the names does
// not matter, since they are looked up by count, but a name must not be listed twice: the size
// comparison would then be off by one.
const char* const kGameGroup[] = {"move_random",
                                  "place_free",
                                  "place_empty",
                                  "place_meeting",
                                  "place_snapped",
                                  "move_snap",
                                  "move_towards_point",
                                  "move_contact",
                                  "move_contact_solid",
                                  "move_contact_all",
                                  "move_outside_solid",
                                  "move_outside_all",
                                  "move_bounce",
                                  "move_bounce_solid",
                                  "move_bounce_all",
                                  "move_wrap",
                                  "motion_set",
                                  "motion_add",
                                  "distance_to_point",
                                  "distance_to_object",
                                  "path_start",
                                  "path_end",
                                  "mp_linear_step",
                                  "mp_linear_path",
                                  "mp_linear_step_object",
                                  "mp_linear_path_object",
                                  "mp_potential_settings",
                                  "mp_potential_step",
                                  "mp_potential_path",
                                  "mp_potential_step_object",
                                  "mp_potential_path_object",
                                  "mp_grid_create",
                                  "mp_grid_destroy",
                                  "mp_grid_clear_all",
                                  "mp_grid_clear_cell",
                                  "mp_grid_clear_rectangle",
                                  "mp_grid_add_cell",
                                  "mp_grid_get_cell",
                                  "mp_grid_add_rectangle",
                                  "mp_grid_add_instances",
                                  "mp_grid_path",
                                  "mp_grid_draw",
                                  "mp_grid_to_ds_grid",
                                  "collision_point",
                                  "collision_rectangle",
                                  "collision_circle",
                                  "collision_ellipse",
                                  "collision_line",
                                  "instance_find",
                                  "instance_exists",
                                  "instance_number",
                                  "instance_position",
                                  "instance_nearest",
                                  "instance_furthest",
                                  "instance_place",
                                  "instance_create",
                                  "instance_create_depth",
                                  "instance_create_layer",
                                  "instance_copy",
                                  "instance_change",
                                  "instance_destroy",
                                  "instance_sprite",
                                  "position_empty",
                                  "position_meeting",
                                  "position_destroy",
                                  "position_change",
                                  "instance_id_get",
                                  "instance_deactivate_all",
                                  "instance_deactivate_object",
                                  "instance_deactivate_region",
                                  "instance_activate_all",
                                  "instance_activate_object",
                                  "instance_activate_region",
                                  "instance_deactivate_region_special",
                                  "room_goto",
                                  "room_goto_previous",
                                  "room_goto_next",
                                  "room_previous",
                                  "room_next",
                                  "room_restart",
                                  "game_end",
                                  "game_restart",
                                  "game_load",
                                  "game_save",
                                  "game_save_buffer",
                                  "game_load_buffer",
                                  "transition_define",
                                  "transition_exists",
                                  "sleep",
                                  "point_in_rectangle",
                                  "point_in_triangle",
                                  "point_in_circle",
                                  "rectangle_in_rectangle",
                                  "rectangle_in_triangle",
                                  "rectangle_in_circle"};

// Works in two passes over the one global function table. The first runs all four registrations
// and checks the table as a whole, then a few entries in detail. The second empties the table and
// runs the game registration alone with its second field set to true, to see which creation
// functions remain.
TEST(GameGroupRegistration, TheInstanceRoomAndGameMembersAreEachRegisteredOnce) {
    // Entries left by an earlier test would raise the count or show up as duplicates, so the table
    // has to start empty.
    Function_Free();
    // The four calls add to the same table with no clearing in between, because the check is on
    // their union: a name registered by two of them has to show up as a duplicate. The false here
    // makes this registration include "instance_create", which the list expects.
    register_game_functions({Function_Add, false});
    register_geometry_functions({Function_Add});
    register_motion_functions({Function_Add});
    register_position_command_functions({Function_Add});
    // A multiset keeps repeated names. With a plain set, a name registered twice would collapse
    // into one and pass unnoticed.
    std::multiset<std::string> names;
    // Entries are numbered from 0 without gaps, so counting up to Function_Count visits the whole
    // table.
    for (int32_t i = 0; i < Function_Count(); ++i) names.insert(Function_Entry(i)->name);
    // Catches names that are missing (count 0) or registered more than once (count 2 or higher),
    // and prints the name concerned.
    for (const char* name : kGameGroup) EXPECT_EQ(names.count(name), 1u) << name;
    // Catches the opposite case, a registered name that the list lacks. Every count above would
    // still be 1 then, and only the total would be too high by one.
    EXPECT_EQ(names.size(), std::size(kGameGroup));
    for (const char* flagged : {"point_in_circle", "rectangle_in_triangle"}) {
        int32_t at = -1;
        // Must be an ASSERT: if the lookup failed, the index would still be -1 and the next line
        // would read an entry that does not exist.
        ASSERT_TRUE(Function_Find(flagged, &at));
        EXPECT_EQ(Function_Entry(at)->flag, 1) << flagged;
    }
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("transition_define", &index));
    EXPECT_EQ(Function_Entry(index)->flag, 1);
    // The same index variable is reused, so each lookup has to succeed before the entry checks
    // after it mean anything.
    ASSERT_TRUE(Function_Find("instance_destroy", &index));
    EXPECT_EQ(Function_Entry(index)->argument_count, -1);
    EXPECT_EQ(Function_Entry(index)->flag, 0);
    // Without this, "instance_create" from the first pass would still be in the table and the
    // check that it is absent would fail.
    Function_Free();
    register_game_functions({Function_Add, true});
    // With true, "instance_create" is left out while "instance_create_layer" stays. Only the found
    // or not found answer counts here; the index is not read again.
    EXPECT_FALSE(Function_Find("instance_create", &index));
    EXPECT_TRUE(Function_Find("instance_create_layer", &index));
    // Leaves the global table empty, so later tests do not see these entries.
    Function_Free();
}

}  // namespace
