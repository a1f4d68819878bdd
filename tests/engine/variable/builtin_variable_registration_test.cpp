#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/event/game_values.h"
#include "engine/runner/startup.h"
#include "tests/engine/variable/builtin_variables_fixture.h"

namespace {

using Registration = BuiltinVariablesTest;

TEST_F(Registration, ThreeGroupsInTheirFixedOrder) {
    EXPECT_EQ(builtin_variable_count(), 209);
    EXPECT_EQ(builtin_global_first_id(), 85);
    const struct {
        const char* name;
        int32_t id;
    } kIds[] = {
        {"x", 0},
        {"alarm", 15},
        {"timeline_loop", 50},
        {"async_load", 51},
        {"event_data", 52},
        {"phy_rotation", 53},
        {"phy_col_normal_y", 80},
        {"display_aa", 81},
        {"layer", 84},
        {"argument_relative", 85},
        {"argument15", 102},
        {"room", 108},
        {"background_colour", 133},
        {"view_camera", 168},
        {"application_surface", 201},
        {"font_texture_page_size", 202},
        {"os_type", 203},
        {"browser_height", 208},
    };
    for (const auto& row : kIds) EXPECT_EQ(builtin_variable_find(row.name), row.id) << row.name;
}

TEST_F(Registration, ExactlyTheListedVariablesAreReadOnly) {
    const std::set<std::string> read_only = {"object_index",
                                             "id",
                                             "bbox_left",
                                             "bbox_right",
                                             "bbox_top",
                                             "bbox_bottom",
                                             "image_number",
                                             "sprite_width",
                                             "sprite_height",
                                             "sprite_xoffset",
                                             "sprite_yoffset",
                                             "path_index",
                                             "async_load",
                                             "event_data",
                                             "phy_mass",
                                             "phy_inertia",
                                             "phy_com_x",
                                             "phy_com_y",
                                             "phy_speed",
                                             "phy_dynamic",
                                             "phy_kinematic",
                                             "phy_sleeping",
                                             "phy_position_xprevious",
                                             "phy_position_yprevious",
                                             "phy_collision_points",
                                             "phy_collision_x",
                                             "phy_collision_y",
                                             "phy_col_normal_x",
                                             "phy_col_normal_y",
                                             "display_aa",
                                             "delta_time",
                                             "webgl_enabled",
                                             "argument_relative",
                                             "argument_count",
                                             "debug_mode",
                                             "pointer_invalid",
                                             "pointer_null",
                                             "undefined",
                                             "room_first",
                                             "room_last",
                                             "game_id",
                                             "game_guid",
                                             "game_display_name",
                                             "game_project_name",
                                             "game_save_id",
                                             "working_directory",
                                             "temp_directory",
                                             "program_directory",
                                             "instance_count",
                                             "instance_id",
                                             "background_width",
                                             "background_height",
                                             "view_current",
                                             "mouse_x",
                                             "mouse_y",
                                             "fps",
                                             "fps_real",
                                             "current_time",
                                             "current_year",
                                             "current_month",
                                             "current_day",
                                             "current_weekday",
                                             "current_hour",
                                             "current_minute",
                                             "current_second",
                                             "event_type",
                                             "event_number",
                                             "event_object",
                                             "event_action",
                                             "secure_mode",
                                             "application_surface",
                                             "os_type",
                                             "os_device",
                                             "os_version",
                                             "os_browser",
                                             "browser_width",
                                             "browser_height"};
    for (int32_t id = 0; id < builtin_variable_count(); ++id) {
        const RVariableRoutine* entry = builtin_variable_entry(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry->getter, nullptr) << entry->name;
        EXPECT_EQ(entry->settable, read_only.count(entry->name) == 0) << entry->name;
    }
}

TEST_F(Registration, AliasesShareTheirRoutines) {
    const RVariableRoutine* color = builtin_variable_entry(builtin_variable_find("background_color"));
    const RVariableRoutine* colour = builtin_variable_entry(builtin_variable_find("background_colour"));
    EXPECT_EQ(color->getter, colour->getter);
    EXPECT_EQ(color->setter, colour->setter);
    const RVariableRoutine* show = builtin_variable_entry(builtin_variable_find("background_showcolor"));
    const RVariableRoutine* showu = builtin_variable_entry(builtin_variable_find("background_showcolour"));
    EXPECT_EQ(show->getter, showu->getter);
}

TEST_F(Registration, InitialisingAgainStartsFromAnEmptyTable) {
    builtin_variables_init();
    EXPECT_EQ(builtin_variable_count(), 209);
    EXPECT_EQ(builtin_variable_find("x"), 0);
    builtin_variables_free();
    EXPECT_EQ(builtin_global_first_id(), 0);
    EXPECT_EQ(builtin_variable_find("x"), -1);
}

TEST_F(Registration, EarlyStartUpFillsTheTableAndResetsTheGameValues) {
    builtin_variables_free();
    game_values().score = 7;
    game_values().health = 3;
    ASSERT_TRUE(Startup_EarlyInit());
    EXPECT_EQ(builtin_variable_count(), 209);
    EXPECT_EQ(builtin_global_first_id(), 85);
    EXPECT_EQ(real(nullptr, "score"), 0);
    EXPECT_EQ(real(nullptr, "health"), 100);
    EXPECT_EQ(text(nullptr, "caption_health"), "Health: ");
    EXPECT_EQ(text(nullptr, "caption_lives"), "");
}

}  // namespace
