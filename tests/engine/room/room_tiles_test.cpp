/*
 * Checks the tile table of a room: numbering, lookup by id, stable sorting, hit tests and
 * operations on whole layers. A layer is not stored anywhere; it is the set of tiles that share a
 * depth, and the layer calls select by that value. New ids come from a global counter, so each
 * test that adds tiles sets it first to get predictable ids.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/room/room.h"
#include "engine/room/room_table.h"

namespace {

CTile tile_at(float x, float y, float depth, int32_t width = 16, int32_t height = 16, float xscale = 1) {
    CTile t;
    t.x = x;
    t.y = y;
    t.depth = depth;
    t.width = width;
    t.height = height;
    t.xscale = xscale;
    return t;
}

std::vector<int32_t> ids(const CRoom& room) {
    std::vector<int32_t> out;
    for (const CTile& t : room.tile_table) out.push_back(t.id);
    return out;
}

TEST(RoomTiles, AddNumbersFromTheCounterAndFindRemembersTheLastFind) {
    Room_SetTileIdCounter(10000000);
    CRoom room;
    // add_tile returns the index in the table, while the id is the counter raised by one.
    EXPECT_EQ(room.add_tile(tile_at(0, 0, 1)), 0);
    EXPECT_EQ(room.add_tile(tile_at(0, 0, 2)), 1);
    EXPECT_EQ(room.tile_table.capacity(), 10u);
    EXPECT_EQ(ids(room), (std::vector<int32_t>{10000001, 10000002}));
    EXPECT_EQ(room.find_tile(10000001), 0);
    EXPECT_EQ(room.last_found_tile, 0);
    EXPECT_EQ(room.find_tile(5), -1);
    room.delete_tile(2);  // the count: nothing
    EXPECT_EQ(room.tile_table.size(), 2u);
    room.delete_tile(0);
    room.delete_tile(0);
    // Removing the last tile also releases the storage, so the next add starts again at a capacity
    // of 10.
    EXPECT_EQ(room.tile_table.capacity(), 0u);
    room.add_tile(tile_at(0, 0, 1));
    EXPECT_EQ(room.tile_table.capacity(), 10u);
}

TEST(RoomTiles, SortIsStableIntoDescendingDepth) {
    Room_SetTileIdCounter(0);
    CRoom room;
    for (float depth : {10.f, 20.f, 20.f, 5.f}) room.add_tile(tile_at(0, 0, depth));
    room.sort_tiles();
    EXPECT_EQ(ids(room), (std::vector<int32_t>{2, 3, 1, 4}));
}

TEST(RoomTiles, PointTestsTakeNegativeScalesAndTheNearestCentre) {
    Room_SetTileIdCounter(0);
    CRoom room;
    room.add_tile(tile_at(0, 0, 7, 16, 16, -1));
    // With xscale -1 the tile extends to the left of its x and covers -16 to 0, so -8 hits and 8
    // misses.
    EXPECT_EQ(room.find_tile_at(7, -8, 4), 0);
    EXPECT_EQ(room.find_tile_at(7, 8, 4), -1);
    room.add_tile(tile_at(100, 0, 7));
    EXPECT_EQ(room.find_tile_at(7, 116, 4), -1);  // the right edge is outside
    room.add_tile(tile_at(104, 0, 7));
    // The centres lie at x 108 and 112: 111 is 3 and 1 away, 110 is 2 away from both.
    EXPECT_EQ(room.find_tile_at(7, 111, 8), 2);  // nearer centre
    EXPECT_EQ(room.find_tile_at(7, 110, 8), 1);  // equal distance: the earlier
    EXPECT_EQ(room.find_tile_at(6, 110, 8), -1);
    // The point lies in both overlapping tiles and both go, unlike find_tile_at, which picks one.
    room.delete_tile_layer_at(7, 106, 2);
    EXPECT_EQ(ids(room), (std::vector<int32_t>{1}));
    room.shift_tile_layer(7, 1, 2);
    EXPECT_FLOAT_EQ(room.tile_table[0].x, 1);
    room.hide_tile_layer(7);
    EXPECT_FALSE(room.tile_table[0].visible);
    room.set_tile_layer_depth(7, 3);
    // The layer has to be addressed by its new depth 3; no tile is left at 7.
    room.delete_tile_layer(3);
    EXPECT_TRUE(room.tile_table.empty());
}

TEST(RoomOrder, NeighboursAndTheirFallBacks) {
    // The order comes from the header reader; exercised here through an empty order.
    EXPECT_EQ(Room_OrderPrevious(3), -1);
    EXPECT_EQ(Room_OrderNext(3), -1);
}

}  // namespace
