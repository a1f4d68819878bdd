// Tile built-ins over a room in play with a packed background.
#include "engine/room/tile_builtins.h"

#include "engine/room/room.h"
#include "engine/runner/game_loader.h"
#include "tests/engine/function/builtin_call.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

namespace {

// Packs a project with a single background in memory, loads it, and makes the fixture's own empty
// room the one in play. The tile built-ins therefore act on room_, and background 0 is the one
// valid index.
class TileBuiltinsTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        GameProject p;
        p.header.projectName = "TileTest";
        BackgroundResource b;
        b.name = "bg_tiles";
        p.backgrounds = {b};
        // Ids and code indices are written into the project, so both steps must come before
        // packing.
        NumberPlacedIds(p);
        AssignCodeIndices(p);
        bytes_ = PackGame(p);
        // The first pass over the bytes runs before the chunks are dispatched.
        chunk_first_pass(bytes_.data(), bytes_.size());
        ASSERT_TRUE(chunk_dispatch(bytes_.data(), bytes_.size()));
        // Run_Room is global; the old pointer is kept so that TearDown can restore it.
        previous_ = Run_Room;
        Run_Room = &room_;
    }
    // Undoes SetUp in reverse: Run_Room stops pointing at room_ before that member is destroyed,
    // and the null dispatch comes while bytes_ still exists.
    void TearDown() override {
        Run_Room = previous_;
        chunk_dispatch(nullptr, 0);
        ErrorCaptureTest::TearDown();
    }
    // Adds a tile of background 0 and answers its id.
    double Add(double x, double y, double depth) {
        // Arguments: background, left, top, width, height, x, y, depth. Each tile is therefore 16
        // wide and 8 high, which the hit tests below rely on.
        return call_real(F_tile_add, {0, 1, 2, 16, 8, x, y, depth});
    }
    // Anything but an array gives an empty list, so an undefined result can't pass for a list of
    // ids.
    std::vector<double> Ids(const ScriptValue& v) {
        std::vector<double> out;
        if (v.kind_of() != VALUE_ARRAY) return out;
        for (int32_t i = 0; i < v.array->rows[0].length; ++i) out.push_back(v.array->rows[0].items[i].real);
        return out;
    }
    CRoom room_;
    CRoom* previous_ = nullptr;
    // Kept as a member so that the packed data stays in memory for as long as the game loaded from
    // it is in use.
    std::vector<uint8_t> bytes_;
};

TEST_F(TileBuiltinsTest, AddedTilesReadBackAndChange) {
    const double id = Add(10, 20, 100);
    ASSERT_GE(id, 0);
    EXPECT_EQ(call_real(F_tile_exists, {id}), 1);
    // Position, region and depth echo the arguments of Add(). The rest are defaults the call never
    // mentioned: visible, scale 1, white blend, alpha 1.
    const struct {
        TRoutine getter;
        double expected;
    } fields[] = {{F_tile_get_x, 10},        {F_tile_get_y, 20},           {F_tile_get_left, 1},
                  {F_tile_get_top, 2},       {F_tile_get_width, 16},       {F_tile_get_height, 8},
                  {F_tile_get_depth, 100},   {F_tile_get_visible, 1},      {F_tile_get_xscale, 1},
                  {F_tile_get_yscale, 1},    {F_tile_get_blend, 0xFFFFFF}, {F_tile_get_alpha, 1},
                  {F_tile_get_background, 0}};
    for (const auto& f : fields) EXPECT_EQ(call_real(f.getter, {id}), f.expected) << f.expected;

    call_builtin(F_tile_set_position, {id, 5, 6});
    call_builtin(F_tile_set_visible, {id, 0});
    call_builtin(F_tile_set_background, {id, 77});  // not validated
    // Left, top, width, height take four different values, so reading 3 for left and 6 for height
    // shows that the order is right.
    call_builtin(F_tile_set_region, {id, 3, 4, 5, 6});
    call_builtin(F_tile_set_depth, {id, -5});
    call_builtin(F_tile_set_scale, {id, 2, 3});
    call_builtin(F_tile_set_blend, {id, 0x00FF00});
    call_builtin(F_tile_set_alpha, {id, 0.5});
    const struct {
        TRoutine getter;
        double expected;
    } changed[] = {{F_tile_get_x, 5},           {F_tile_get_y, 6},      {F_tile_get_visible, 0},
                   {F_tile_get_background, 77}, {F_tile_get_left, 3},   {F_tile_get_height, 6},
                   {F_tile_get_depth, -5},      {F_tile_get_yscale, 3}, {F_tile_get_blend, 0x00FF00},
                   {F_tile_get_alpha, 0.5}};
    for (const auto& f : changed) EXPECT_EQ(call_real(f.getter, {id}), f.expected) << f.expected;
    EXPECT_TRUE(errors().empty());

    // Four calls follow on the dead id after tile_exists has answered 0: the getter answers 0, and
    // the getter, the alpha setter and the second delete log one error apiece. Asking whether the
    // tile exists logs nothing, hence three.
    call_builtin(F_tile_delete, {id});
    EXPECT_EQ(call_real(F_tile_exists, {id}), 0);
    EXPECT_EQ(call_real(F_tile_get_x, {id}), 0);
    call_builtin(F_tile_set_alpha, {id, 1});
    call_builtin(F_tile_delete, {id});
    ASSERT_EQ(errors().size(), 3u);
    for (const std::string& e : errors()) EXPECT_NE(e.find("Tile does not exist."), std::string::npos);
}

TEST_F(TileBuiltinsTest, AddRefusesAMissingBackground) {
    // Index 3 has no background, so the call answers -1, logs the error and leaves the room
    // without a tile.
    EXPECT_EQ(call_real(F_tile_add, {3, 0, 0, 8, 8, 0, 0, 0}), -1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Background does not exist."), std::string::npos);
    EXPECT_EQ(call_real(F_tile_get_count, {}), 0);
}

TEST_F(TileBuiltinsTest, ListsAndIds) {
    EXPECT_EQ(call_builtin(F_tile_get_ids, {}).kind_of(), uint32_t(VALUE_UNDEFINED));  // no tiles
    EXPECT_EQ(call_builtin(F_tile_get_ids_at_depth, {0}).kind_of(), uint32_t(VALUE_UNDEFINED));
    const double a = Add(0, 0, 10), b = Add(16, 0, 20), c = Add(32, 0, 10);
    EXPECT_EQ(call_real(F_tile_get_count, {}), 3);
    EXPECT_EQ(Ids(call_builtin(F_tile_get_ids, {})), (std::vector<double>{a, b, c}));
    EXPECT_EQ(Ids(call_builtin(F_tile_get_ids_at_depth, {10})), (std::vector<double>{a, c}));
    // With tiles in the room but none at this depth, the answer is an array holding a single 0 and
    // not undefined as in the empty room above. A script that walks the result must expect that 0.
    EXPECT_EQ(Ids(call_builtin(F_tile_get_ids_at_depth, {99})), (std::vector<double>{0}));
    // Positions count from 0 in order of creation; -1 and 3 lie outside the three tiles and answer
    // -1 without an error.
    EXPECT_EQ(call_real(F_tile_get_id, {1}), b);
    EXPECT_EQ(call_real(F_tile_get_id, {-1}), -1);
    EXPECT_EQ(call_real(F_tile_get_id, {3}), -1);
    EXPECT_TRUE(errors().empty());
    // One argument too many is refused with an error before any list is built, although the room
    // has tiles.
    EXPECT_EQ(call_builtin(F_tile_get_ids, {1}).kind_of(), uint32_t(VALUE_UNDEFINED));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Incorrect argument count"), std::string::npos);
}

TEST_F(TileBuiltinsTest, LayersActOnOneDepth) {
    const double a = Add(0, 0, 10), b = Add(16, 0, 20), c = Add(32, 0, 10);
    // Tile c covers x 32 to 47 and y 0 to 7, so the point (33, 1) hits it. At depth 20 there is
    // just b, which ends before x = 32.
    EXPECT_EQ(call_real(F_tile_layer_find, {10, 33, 1}), c);
    EXPECT_EQ(call_real(F_tile_layer_find, {20, 33, 1}), -1);
    // Hiding goes by depth: a and c at 10 are affected, b at 20 isn't.
    call_builtin(F_tile_layer_hide, {10});
    EXPECT_EQ(call_real(F_tile_get_visible, {a}), 0);
    EXPECT_EQ(call_real(F_tile_get_visible, {b}), 1);
    call_builtin(F_tile_layer_show, {10});
    EXPECT_EQ(call_real(F_tile_get_visible, {c}), 1);
    // The shift is relative: c moves from x 32 to 37 and a from y 0 to 7, while b keeps x 16.
    call_builtin(F_tile_layer_shift, {10, 5, 7});
    EXPECT_EQ(call_real(F_tile_get_x, {c}), 37);
    EXPECT_EQ(call_real(F_tile_get_y, {a}), 7);
    EXPECT_EQ(call_real(F_tile_get_x, {b}), 16);
    // Moves the whole layer from depth 10 to 30, so the calls after this must address a and c by
    // 30.
    call_builtin(F_tile_layer_depth, {10, 30});
    EXPECT_EQ(call_real(F_tile_get_depth, {a}), 30);
    // After the shift a covers x 5 to 20 and y 7 to 14, so (6, 8) hits it. Tile c starts at x 37
    // and survives.
    call_builtin(F_tile_layer_delete_at, {30, 6, 8});
    EXPECT_EQ(call_real(F_tile_exists, {a}), 0);
    EXPECT_EQ(call_real(F_tile_exists, {c}), 1);
    // Removes what is left at depth 30, which is c; the one remaining tile is b at depth 20.
    call_builtin(F_tile_layer_delete, {30});
    EXPECT_EQ(call_real(F_tile_exists, {c}), 0);
    EXPECT_EQ(call_real(F_tile_get_count, {}), 1);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
