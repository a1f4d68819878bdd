// The registration of the object, room resource and game-speed built-ins: names, argument counts,
// flags and the entries that depend on the room model.

#include <gtest/gtest.h>

#include <string>

#include "engine/code/builtin_registrar.h"
#include "engine/code/constants.h"
#include "engine/code/function_table.h"
#include "engine/function/function_misc.h"
#include "engine/function/function_object.h"
#include "engine/interpreter/calls.h"
#include "engine/room/room_resource_builtins.h"

namespace {

// Registration wires the asset look-ups; tests leave them unwired.
void unwire_asset_lookups() {
    // Goes by the enum's count, so a kind added later is unwired too.
    for (int32_t kind = 0; kind < ASSET_LOOKUP_KIND_COUNT; ++kind)
        asset_lookup_set(AssetLookupKind(kind), nullptr);
}

// Gives the table entry for a name, or null when the look-up fails, so a test can check for
// absence with a plain comparison.
const RFunction* registered_entry(const char* name) {
    int32_t index = -1;
    return Function_Find(name, &index) ? Function_Entry(index) : nullptr;
}

TEST(ResourceRegistration, LegacyModelHasTheDepthPairAndRoomSetView) {
    // The function table is global: entries left by an earlier test would still be found and would
    // shift the indices.
    Function_Free();
    // The object functions go in first, and the check below that entry 0 is object_exists depends
    // on this order.
    register_object_functions({Function_Add, false});
    register_room_resource_functions({Function_Add, false});
    struct Case {
        const char* name;
        int32_t count;
        uint8_t flag;
    };
    for (const Case& c :
         {Case{"object_get_depth", 1, 0}, Case{"object_set_depth", 2, 1}, Case{"object_name", 1, 0},
          Case{"script_execute", -1, 0}, Case{"asset_get_index", 1, 1}, Case{"object_add", 0, 1},
          Case{"room_set_view", 16, 1}, Case{"room_set_background_color", 3, 1},
          Case{"room_tile_add_ext", 12, 1}, Case{"room_name", 1, 0}}) {
        const RFunction* e = registered_entry(c.name);
        // Stops the test here when a name is missing, because the next lines read through the
        // pointer.
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->argument_count, c.count) << c.name;
        EXPECT_EQ(e->flag, c.flag) << c.name;
    }
    // Two names for one action must share a routine, so that scripts get the same result from
    // either spelling.
    EXPECT_EQ(registered_entry("object_name")->routine, registered_entry("object_get_name")->routine);
    EXPECT_EQ(registered_entry("room_set_background_color")->routine,
              registered_entry("room_set_background_colour")->routine);
    EXPECT_EQ(registered_entry("room_get_viewport"), nullptr);
    EXPECT_STREQ(Function_Entry(0)->name, "object_exists");
    Function_Free();
    unwire_asset_lookups();
}

TEST(ResourceRegistration, LayerModelSwapsTheDepthPairAndTheViewForViewportAndCamera) {
    Function_Free();
    // The flag is now true in both calls. The names checked for absence come from both groups, the
    // depth pair from the objects and room_set_view from the rooms.
    register_object_functions({Function_Add, true});
    register_room_resource_functions({Function_Add, true});
    for (const char* absent : {"object_get_depth", "object_set_depth", "room_set_view"})
        EXPECT_EQ(registered_entry(absent), nullptr) << absent;
    for (const char* present :
         {"room_set_viewport", "room_get_viewport", "room_get_camera", "room_set_camera"})
        EXPECT_NE(registered_entry(present), nullptr) << present;
    Function_Free();
    unwire_asset_lookups();
}

TEST(ResourceRegistration, GameGetSpeedTakesItsOneArgument) {
    Function_Free();
    // Only the add function is given; whatever else the context holds keeps its default.
    register_misc_functions({Function_Add});
    ASSERT_NE(registered_entry("game_get_speed"), nullptr);
    EXPECT_EQ(registered_entry("game_get_speed")->argument_count, 1);
    EXPECT_EQ(registered_entry("game_set_speed")->argument_count, 2);
    Function_Free();
}

}  // namespace
