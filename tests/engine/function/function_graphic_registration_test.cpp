// The "Graphic.." group: its families in order, argument counts, British and American names for
// one routine, and no name registered twice by the whole start-up registration.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/code/builtin_registrar.h"
#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/font/text_state_builtins.h"
#include "engine/function/function_draw_resource.h"
#include "engine/function/function_resource_texture.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/graphics/surface_builtins.h"
#include "engine/graphics/texture_builtins.h"
#include "engine/path/path_builtins.h"
#include "engine/room/tile_builtins.h"
#include "engine/runner/builtin_registration.h"
#include "engine/skeleton_builtins/skeleton_builtins.h"

namespace {

// Searches in registration order, so the result doubles as a position for the order checks. It
// returns the first match, or -1 when the name is not registered.
int32_t GraphicIndexOf(const char* name) {
    for (int32_t i = 0; i < Function_Count(); ++i)
        if (std::strcmp(Function_Entry(i)->name, name) == 0) return i;
    return -1;
}

class GraphicRegistration : public ::testing::Test {
protected:
    // The function table and game header are shared by the whole process. Entries left by another
    // test would shift the positions, change the total and make names appear twice, so both are
    // cleared before and after each test.
    void SetUp() override {
        Function_Free();
        GameHeader_Clear();
    }
    void TearDown() override {
        Function_Free();
        GameHeader_Clear();
    }
};

TEST_F(GraphicRegistration, FamiliesInOrderWithTheirCounts) {
    // The order of these calls decides the order of the entries, and the checks below depend on
    // it. Moving a family changes the positions even when the total stays the same.
    register_draw_resource_functions({Function_Add});
    register_draw_state_functions({Function_Add});
    register_text_state_functions({Function_Add});
    register_draw_shape_functions({Function_Add});
    register_path_draw_functions({Function_Add});
    register_draw_primitive_functions({Function_Add});
    register_surface_functions({Function_Add});
    register_resource_texture_functions({Function_Add});
    register_texture_functions({Function_Add});
    register_tile_functions({Function_Add});
    register_skeleton_functions({Function_Add});
    // The exact total catches a function added to or dropped from any of the families, including
    // names not listed below.
    EXPECT_EQ(Function_Count(), 238);
    EXPECT_STREQ(Function_Entry(0)->name, "draw_self");
    EXPECT_STREQ(Function_Entry(Function_Count() - 1)->name, "skeleton_slot_data");
    // A sample of names across the families, in the order they must appear. Only their relative
    // order is checked, so other entries may lie between them.
    const char* const order[] = {"draw_self",          "string_height_ext",      "draw_set_colour",
                                 "draw_primitive_end", "surface_create",         "draw_getpixel",
                                 "sprite_get_texture", "texture_global_scale",   "tile_get_x",
                                 "tile_layer_find",    "skeleton_animation_set", "skeleton_slot_data"};
    // Starting at -1 lets draw_self pass at position 0, while a name that is not found also gives
    // -1 and fails the strict comparison.
    int32_t previous = -1;
    for (const char* name : order) {
        const int32_t index = GraphicIndexOf(name);
        EXPECT_GT(index, previous) << name;
        previous = index;
    }
    // Both spellings of a name must lead to the same routine: draw_text_ext_transformed_color and
    // its colour form share one function and take 13 arguments each.
    const struct {
        const char* name;
        int32_t argc;
        TRoutine routine;
    } cases[] = {
        {"draw_sprite_general", 16, F_draw_sprite_general},
        {"draw_text_ext_transformed_color", 13, F_draw_text_ext_transformed_colour},
        {"draw_text_ext_transformed_colour", 13, F_draw_text_ext_transformed_colour},
        {"make_color", 3, F_make_colour_rgb},
        {"make_colour_rgb", 3, F_make_colour_rgb},
        {"color_get_value", 1, F_colour_get_value},
        {"draw_set_color_write_enable", 4, F_draw_set_colour_write_enable},
        {"draw_healthbar", 11, F_draw_healthbar},
        {"draw_roundrect_color_ext", 9, F_draw_roundrect_colour_ext},
        {"draw_vertex_texture_color", 6, F_draw_vertex_texture_colour},
        {"surface_save_part", 6, F_surface_save_part},
        {"screen_save", 1, F_screen_save},
        {"draw_surface_general", 15, F_draw_surface_general},
        {"texture_set_interpolation_ext", 2, F_texture_set_interpolation_ext},
        {"tile_add", 8, F_tile_add},
        {"tile_get_ids", 0, F_tile_get_ids},
        {"draw_skeleton_instance", 11, F_draw_skeleton_instance},
        {"skeleton_attachment_create", 8, F_skeleton_attachment_create},
    };
    for (const auto& c : cases) {
        const RFunction* entry = Function_Entry(GraphicIndexOf(c.name));
        // A name that is not registered passes -1 as the index, so the entry is checked before its
        // fields are read. The ASSERT ends the test at that point.
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->argument_count, c.argc) << c.name;
        EXPECT_EQ(entry->routine, c.routine) << c.name;
    }
}

TEST_F(GraphicRegistration, StartUpRegistersEveryNameOnceAfterTheMathsGroup) {
    // This runs the complete start-up registration, which is why the table has to be empty
    // beforehand.
    InitPVLFunctions();
    std::map<std::string, int> seen;
    // The map is keyed by the text of the name, not by its pointer, so two entries spelled alike
    // are counted together even if their strings are stored apart.
    for (int32_t i = 0; i < Function_Count(); ++i) ++seen[Function_Entry(i)->name];
    for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
    // The graphic group has to sit between two neighbours: after angle_difference from the maths
    // group and before file_text_open_read from the file functions. Its first and last names stand
    // for the whole group.
    EXPECT_GT(GraphicIndexOf("draw_self"), GraphicIndexOf("angle_difference"));
    EXPECT_LT(GraphicIndexOf("skeleton_slot_data"), GraphicIndexOf("file_text_open_read"));
}

}  // namespace
