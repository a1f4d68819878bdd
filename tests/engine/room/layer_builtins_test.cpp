// The layer built-ins: tile data bits, tilemap cells and their range answers, layers and their
// elements through the built-ins, wrong counts named after the built-in, and the registration.

#include "engine/room/layer_builtins.h"
#include "engine/code/builtin_registrar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/room/layer_model.h"
#include "engine/room/room.h"
#include "engine/room/room_state.h"
#include "engine/runner/builtin_registration.h"
#include "tests/engine/code/error_capture.h"
#include "tests/engine/function/builtin_call.h"

namespace {

// Only the first row is copied, and each item is read as a number without checking its kind. A
// result that is not an array gives an empty vector, so comparing it with an expected row fails
// instead of reading an array that is not there.
std::vector<double> LayerBuiltinsRow(const ScriptValue& v) {
    std::vector<double> out;
    if (v.kind_of() != VALUE_ARRAY) return out;
    for (int32_t i = 0; i < v.array->rows[0].length; ++i) out.push_back(v.array->rows[0].items[i].real);
    return out;
}

TEST(LayerTileData, BitsAreSetAndReadAsStored) {
    // Replacing the index leaves the high bits alone: 0x30000005 holds index 5 under two flag
    // bits, and setting index 7 gives 0x30000007.
    const double data = call_real(F_tile_set_index, {double(0x30000005), 7.0});
    EXPECT_EQ(data, double(0x30000007));
    // The index takes the low 19 bits: emptying 0x1007FFFF leaves 0x10000000, and flag bits alone,
    // as in 0x70000000, still count as empty. A flag is switched on by a value above 0.5, so 0.5
    // leaves 5 as it was while 0.51 adds 0x20000000. With -1 all 32 bits are set; index 3 turns
    // them into 0xFFF80003, which is -524285 when read as signed.
    const struct {
        TRoutine routine;
        std::vector<ScriptValue> args;
        double expected;
    } rows[] = {
        {F_tile_get_flip, {data}, 1},
        {F_tile_get_mirror, {data}, 1},
        {F_tile_get_rotate, {data}, 0},
        {F_tile_get_empty, {data}, 0},
        {F_tile_get_index, {data}, 7},
        {F_tile_get_empty, {double(0x70000000)}, 1},
        {F_tile_set_empty, {double(0x1007FFFF)}, double(0x10000000)},
        {F_tile_set_flip, {5.0, 0.5}, 5},
        {F_tile_set_flip, {5.0, 0.51}, double(0x20000005)},
        {F_tile_set_rotate, {5.0, 1.0}, double(0x40000005)},
        {F_tile_set_mirror, {double(0x10000005), 0.0}, 5},
        {F_tile_set_index, {-1.0, 3.0}, double(int32_t(0xFFF80003))},  // read back as signed
    };
    for (const auto& r : rows) EXPECT_EQ(call_real(r.routine, r.args), r.expected);
}

// Puts an empty room of its own in play for each test and restores the global layer state
// afterwards, so ids, masks and the target room do not leak into other tests.
class LayerBuiltinsTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        // The copy has to be taken before the next two lines change the globals, or TearDown would
        // restore the test's values.
        saved_ = g_room.layers;
        g_room.layers.target_room = -1;
        g_room.layers.global_tile_mask = 0x7FFFFFFF;
        previous_ = Run_Room;
        // The global now points into this fixture, so TearDown must put the old pointer back
        // before room_ is destroyed.
        Run_Room = &room_;
    }
    void TearDown() override {
        Run_Room = previous_;
        g_room.layers = saved_;
        ErrorCaptureTest::TearDown();
    }
    // Creates a tilemap at the layer's origin with -1 for its tile set and returns the element id.
    // Sizes are in cells.
    double Map(double layer, double width, double height) {
        return call_real(F_layer_tilemap_create, {layer, 0.0, 0.0, -1.0, width, height});
    }
    CRoom room_;
    CRoom* previous_ = nullptr;
    LayerGlobals saved_;
};

TEST_F(LayerBuiltinsTest, TilemapCellsKeepTheirDataAndAnswerOutOfRange) {
    const double layer = call_real(F_layer_create, {10.0, "Tiles"});
    // Four columns and three rows, so valid cells run from (0, 0) to (3, 2).
    const double map = Map(layer, 4, 3);
    ASSERT_GE(map, 0);
    // The top bit is stored and read back although the global mask set in SetUp lacks it.
    EXPECT_EQ(call_builtin(F_tilemap_set, {map, double(0xFFFFFFFF), 1.0, 2.0}).real, 1);
    EXPECT_EQ(call_real(F_tilemap_get, {map, 1.0, 2.0}), 4294967295.0) << "unsigned, not -1";
    EXPECT_EQ(call_real(F_tilemap_get, {map, 0.0, 0.0}), 0);
    // One past the last column, one before the first and one past the last row. Reading answers -1
    // and writing answers 0; a stored 0xFFFFFFFF stays distinct from that -1 because it reads as
    // 4294967295.
    for (auto [x, y] : {std::pair{4.0, 0.0}, std::pair{-1.0, 0.0}, std::pair{0.0, 3.0}}) {
        EXPECT_EQ(call_real(F_tilemap_get, {map, x, y}), -1);
        EXPECT_EQ(call_builtin(F_tilemap_set, {map, 1.0, x, y}).real, 0);
    }
    // Checked at the far corner, a cell not written before, to show that clearing reaches the
    // whole map.
    call_builtin(F_tilemap_clear, {map, 9.0});
    EXPECT_EQ(call_real(F_tilemap_get, {map, 3.0, 2.0}), 9);
    call_builtin(F_tilemap_set_mask, {map, 255.0});
    EXPECT_EQ(call_real(F_tilemap_get_mask, {map}), 255);
    EXPECT_EQ(call_real(F_tilemap_get_width, {map}), 4);
    EXPECT_EQ(call_real(F_layer_tilemap_get_id, {"TILES"}), -1) << "a created map carries no name";
    EXPECT_EQ(call_real(F_layer_tilemap_exists, {layer, map}), 1);
    EXPECT_EQ(call_real(F_layer_get_element_type, {map}), kLayerTilemap);

    // A map without columns can still be created, but it has no cells: writing answers 0, and
    // reading answers -1 and reports an error.
    const double empty = Map(layer, 0, 5);
    EXPECT_EQ(call_builtin(F_tilemap_set, {empty, 1.0, 0.0, 0.0}).real, 0);
    EXPECT_EQ(call_real(F_tilemap_get, {empty, 0.0, 0.0}), -1);
    // Stops the test here if nothing was reported, since back() on an empty list is undefined.
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("tilemap_get() - tilemap element corrupted"), std::string::npos);
    const double sprite = call_real(F_layer_sprite_create, {layer, 0.0, 0.0, 0.0});
    EXPECT_EQ(call_real(F_tilemap_get, {sprite, 0.0, 0.0}), -1) << "another kind is not a tilemap";

    // Zeroed first so that the 255 read back can only come from the built-in.
    g_room.layers.global_tile_mask = 0;
    call_builtin(F_tilemap_set_global_mask, {double(0xFF)});
    EXPECT_EQ(call_real(F_tilemap_get_global_mask, {}), 255);
}

TEST_F(LayerBuiltinsTest, LayersAnswerAsTheTablesSay) {
    const double named = call_real(F_layer_create, {5.0, "Main"});
    const double unnamed = call_real(F_layer_create, {5.0});
    EXPECT_EQ(call_text(F_layer_get_name, {unnamed}), "");
    EXPECT_EQ(call_real(F_layer_get_id, {"main"}), named);
    // Layers sharing a depth are listed in the order they were created.
    EXPECT_EQ(LayerBuiltinsRow(call_builtin(F_layer_get_id_at_depth, {5.0})),
              (std::vector<double>{named, unnamed}));
    // A depth without layers gives an array holding a single -1, not an empty array.
    EXPECT_EQ(LayerBuiltinsRow(call_builtin(F_layer_get_id_at_depth, {6.0})), (std::vector<double>{-1}));
    room_create_dynamic_layer(&room_, 1);
    EXPECT_EQ(LayerBuiltinsRow(call_builtin(F_layer_get_all, {})).size(), 2u)
        << "dynamic layers are left out";
    EXPECT_EQ(call_real(F_layer_has_instance, {named, 100000.0}), -1);

    call_builtin(F_layer_x, {"main", 12.5});
    EXPECT_EQ(call_real(F_layer_get_x, {named}), 12.5);
    // Going from depth 5 to -3 also moves the layer within the room's list, ahead of those at
    // depths 1 and 5.
    call_builtin(F_layer_depth, {named, -3.0});
    EXPECT_EQ(call_real(F_layer_get_depth, {"Main"}), -3);
    EXPECT_EQ(room_.layers.first->id, int32_t(named));

    const double tile = call_real(F_layer_tile_create, {named, 0.0, 0.0, 2.0, 4.0, 8.0, 16.0, 32.0});
    // The region is the last four creation arguments; the 2.0 before them is not part of it.
    EXPECT_EQ(LayerBuiltinsRow(call_builtin(F_layer_tile_get_region, {tile})),
              (std::vector<double>{4, 8, 16, 32}));
    EXPECT_EQ(call_real(F_layer_tile_get_visible, {tile}), 1);
    call_builtin(F_layer_element_move, {tile, "Main"});  // by id only: no layer of that name as an id
    EXPECT_EQ(call_real(F_layer_get_element_layer, {tile}), named);
    call_builtin(F_layer_element_move, {tile, unnamed});
    EXPECT_EQ(call_real(F_layer_get_element_layer, {tile}), unnamed);

    const double sprite = call_real(F_layer_sprite_create, {named, 1.0, 2.0, 3.0});
    EXPECT_EQ(call_real(F_layer_tile_exists, {sprite}), 1) << "one argument: any kind";
    // With a layer given as well, the element's kind counts, so a sprite is not accepted as a
    // tile.
    EXPECT_EQ(call_real(F_layer_tile_exists, {named, sprite}), 0);
    EXPECT_EQ(call_real(F_layer_sprite_get_x, {sprite}), 1);
    call_builtin(F_layer_sprite_destroy, {tile});  // any kind is destroyed
    EXPECT_EQ(call_real(F_layer_tile_exists, {tile}), 0);

    const double bg = call_real(F_layer_background_create, {named, 4.0});
    EXPECT_EQ(call_real(F_layer_background_get_sprite, {bg}), 4);
    EXPECT_EQ(call_real(F_layer_background_get_id, {named}), -1) << "created backgrounds have no name";
    EXPECT_EQ(call_real(F_layer_background_get_visible, {bg + 100}), 1) << "the default of a missing element";
    call_builtin(F_layer_background_sprite, {bg, 7.0});
    EXPECT_EQ(call_real(F_layer_background_get_sprite, {bg}), 7);
    call_builtin(F_layer_background_change, {bg, 8.0});
    EXPECT_EQ(call_real(F_layer_background_get_sprite, {bg}), 8) << "the second name does the same";
    EXPECT_EQ(call_real(F_layer_instance_get_instance, {bg}), -4);
    // None of the calls above may report an error, not even those given a missing element or one
    // of another kind.
    EXPECT_TRUE(errors().empty());

    call_builtin(F_layer_destroy, {named});
    EXPECT_EQ(call_real(F_layer_exists, {named}), 0);
    // The sprite was still on the destroyed layer, so its id must no longer be found in the room.
    EXPECT_EQ(room_find_element(&room_, int32_t(sprite)), nullptr) << "a destroyed layer's elements go";
}

TEST_F(LayerBuiltinsTest, WrongCountsNameTheBuiltIn) {
    // The texts are matched as part of the message and differ in wording between built-ins; the
    // one for layer_tile_x even has quotes around the name.
    const struct {
        TRoutine routine;
        std::vector<ScriptValue> args;
        const char* text;
    } rows[] = {{F_layer_get_id, {}, "layer_get_id() - wrong number of arguments"},
                {F_layer_create, {}, "layer_create() - must have at least 1 argument"},
                {F_layer_depth, {1.0}, "layer_depth() - wrong number of parameters"},
                {F_layer_tile_x, {1.0}, "\"layer_tile_x\"() - wrong number of arguments"},
                {F_layer_tile_region, {1.0}, "layer_tile_region() - wrong number of arguments"},
                {F_layer_tile_exists, {}, "layer_tile_exists() - takes one or two parameters"},
                {F_tile_get_flip, {}, "tile_get_flip() - wrong number of arguments"},
                {F_tile_get_empty, {}, "tile_get_empty() - wrong number of arguments"},
                {F_layer_background_change, {1.0}, "layer_background_change() - wrong number of arguments"},
                {F_tile_set_flip, {1.0}, "tile_set_flip() - wrong number of arguments"},
                {F_tilemap_get, {1.0}, "tilemap_get() - wrong number of arguments"}};
    for (const auto& r : rows) {
        // Emptied for each row so that the count of one below belongs to this call alone.
        captured_errors().clear();
        call_builtin(r.routine, r.args);
        ASSERT_EQ(errors().size(), 1u) << r.text;
        EXPECT_NE(errors()[0].find(r.text), std::string::npos) << errors()[0];
    }
}

TEST(LayerRegistration, OneGroupOfUniqueNamesInOrder) {
    // Starts from an empty table, so that the positions checked below count from the first layer
    // function.
    Function_Free();
    GameHeader_Clear();
    register_layer_functions({Function_Add});
    // Asserted before the lookups because they reach up to entry 150, the last of 151.
    ASSERT_EQ(Function_Count(), 151);
    EXPECT_STREQ(Function_Entry(0)->name, "layer_get_id");
    EXPECT_STREQ(Function_Entry(150)->name, "layer_instance_get_instance");
    EXPECT_STREQ(Function_Entry(53)->name, "layer_background_change");
    EXPECT_STREQ(Function_Entry(52)->name, "layer_background_sprite");
    EXPECT_EQ(Function_Entry(3)->argument_count, -1);
    // Drops the single group so that the full registration below is counted by itself.
    Function_Free();
    InitPVLFunctions();
    std::map<std::string, int> seen;
    for (int32_t i = 0; i < Function_Count(); ++i) ++seen[Function_Entry(i)->name];
    // A count of 1 rules out both faults: a name registered twice gives 2, and a missing one gives
    // 0 because the map adds it on lookup.
    for (const char* name : {"layer_get_id", "draw_tile", "tile_get_index", "instance_activate_layer"})
        EXPECT_EQ(seen[name], 1) << name;
    Function_Free();
}

}  // namespace
