/*
 * Checks the built-ins that edit stored room records, as opposed to the room in play. Calls go in
 * by room index, and the results are read back either through getters or straight from the record
 * that Room_Get() returns. A missing room index is mostly answered by doing nothing or by -1,
 * while a missing background or assignment source also logs an error. Rooms made during a test are
 * appended after the two that Build() loads.
 */
#include "engine/room/room_resource_builtins.h"

#include <gtest/gtest.h>

#include "tests/engine/function/resource_fixture.h"

namespace {

using FunctionRoomResourceTexts = std::vector<std::string>;

class RoomResourceBuiltinsTest : public ResourceGameTest {
protected:
    // Leaves exactly one background, index 0, and rooms 0 and 1, so background 4 and rooms 5, 7
    // and 9 in the tests are misses and the first added room gets index 2.
    void Build() {
        object("obj_a");
        BackgroundResource background;
        background.name = "bg_a";
        project_.backgrounds.push_back(background);
        room("rm_a");
        room("rm_b");
        LoadGame(false);
    }
};

TEST_F(RoomResourceBuiltinsTest, NamesExistenceAndSimpleSetters) {
    Build();
    EXPECT_EQ(real(F_room_exists, {1}), 1);
    EXPECT_EQ(real(F_room_exists, {2}), 0);
    EXPECT_EQ(text(F_room_get_name, {1}), "rm_b");
    EXPECT_EQ(text(F_room_get_name, {-1}), "<undefined>");
    call(F_room_set_width, {0, 240});
    call(F_room_set_height, {0, 320});
    call(F_room_set_caption, {0, "Stage"});
    // The flag is a real read as a truth value: 0.7 must come out true, where cutting it to a
    // whole number would give 0.
    call(F_room_set_persistent, {0, 0.7});
    call(F_room_set_code, {0, "x = 1"});
    // The last argument is the show flag. The colour is stored even though showing it is turned
    // off.
    call(F_room_set_background_colour, {0, 0x123456, 0});
    call(F_room_set_view_enabled, {0, 1});
    call(F_room_set_width, {7, 1});  // missing room: nothing
    const CRoom* r = Room_Get(0);
    EXPECT_EQ(r->width, 240);
    EXPECT_EQ(r->height, 320);
    EXPECT_EQ(r->caption, "Stage");
    EXPECT_TRUE(r->persistent);
    EXPECT_EQ(r->code_text, "x = 1");
    EXPECT_EQ(r->colour, 0x123456u);
    EXPECT_FALSE(r->show_colour);
    // View enabling lives in bit 0 of the flags word, so it is masked out instead of comparing the
    // whole word.
    EXPECT_EQ(r->flags & 1u, 1u);
    call(F_room_set_caption, {0, 5});  // not a string: no text
    EXPECT_EQ(r->caption, "");
    call(F_room_set_view_enabled, {0, 0});
    EXPECT_EQ(r->flags & 1u, 0u);
}

TEST_F(RoomResourceBuiltinsTest, ViewAndBackgroundSlotsOutsideZeroToSevenAreIgnored) {
    Build();
    // Argument order: room, slot, visible, view area (x, y, w, h), port (x, y, w, h), two borders,
    // two speeds, followed object. The fractions in x and y tell float fields from whole-number
    // ones.
    auto view = [](int room, int slot, double x) {
        return std::vector<ScriptValue>{room, slot, 1, x, 20.25, 240, 320, 1, 2, 480, 640, 32, 33, 4, 5, 0};
    };
    // Slots 8 and -1 and room 9 are dropped silently; the loop below shows that none of them
    // spilled over into a valid slot of room 0.
    call(F_room_set_view, view(0, 8, 1));
    call(F_room_set_view, view(0, -1, 2));
    call(F_room_set_view, view(9, 0, 3));
    for (const RoomViewRecord& v : Room_Get(0)->views) EXPECT_FALSE(v.visible);
    call(F_room_set_view, view(0, 7, 10.5));
    const RoomViewRecord& v = Room_Get(0)->views.at(7);
    EXPECT_TRUE(v.visible);
    // The view area keeps its fractions; the port and the rest are whole numbers.
    EXPECT_EQ((std::vector<float>{v.x_view, v.y_view, v.w_view, v.h_view}),
              (std::vector<float>{10.5f, 20.25f, 240, 320}));
    EXPECT_EQ((std::vector<int32_t>{v.x_port, v.y_port, v.w_port, v.h_port, v.h_border, v.v_border, v.h_speed,
                                    v.v_speed, v.object}),
              (std::vector<int32_t>{1, 2, 480, 640, 32, 33, 4, 5, 0}));
    call(F_room_set_background, {0, 8, 1, 1, 0, 5, 6, 1, 1, 1, 2, 0.5});
    // Order after room and slot: visible, foreground, background, x, y, horizontal tiling,
    // vertical tiling, two speeds, alpha. The tiling flags differ from one another so that a swap
    // would be noticed.
    call(F_room_set_background, {0, 2, 1, 1, 0, 5.5, 6, 0, 1, 0.5, -0.25, 0.5});
    const RoomBackgroundRecord& b = Room_Get(0)->backgrounds.at(2);
    EXPECT_TRUE(b.visible && b.foreground && !b.tile_h && b.tile_v);
    EXPECT_EQ(b.background, 0);
    EXPECT_EQ((std::vector<float>{b.x, b.y, b.h_speed, b.v_speed}),
              (std::vector<float>{5.5f, 6, 0.5f, -0.25f}));
    EXPECT_EQ(b.alpha, 0.5f);
    // The call has no scale arguments, so the record must end up with a neutral scale of 1.
    EXPECT_EQ(b.x_scale, 1.0f);
    EXPECT_EQ(b.y_scale, 1.0f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(RoomResourceBuiltinsTest, TilesCheckTheBackgroundFirstAndBuildTheAlphaWord) {
    Build();
    EXPECT_EQ(real(F_room_tile_add, {0, 4, 0, 0, 16, 16, 10, 20, 100}), -1);
    EXPECT_EQ(errors(), FunctionRoomResourceTexts{"Background does not exist."});
    // Here the background exists and the room doesn't, which gives -1 as well.
    EXPECT_EQ(real(F_room_tile_add, {9, 0, 0, 0, 16, 16, 10, 20, 100}), -1);
    const double id = real(F_room_tile_add, {0, 0, 1, 2, 16, 8, 10, 20, 100});
    EXPECT_GT(id, 0);
    const RoomTileRecord& t = Room_Get(0)->tiles.back();
    EXPECT_EQ(t.id, int32_t(id));
    EXPECT_EQ((std::vector<int32_t>{t.background, t.left, t.top, t.width, t.height, t.x, t.y, t.depth}),
              (std::vector<int32_t>{0, 1, 2, 16, 8, 10, 20, 100}));
    // The plain form takes no alpha and stores opaque white.
    EXPECT_EQ(t.colour, 0xFFFFFFFFu);
    struct Case {
        double alpha;
        uint32_t word;
    };
    // Alpha is clamped to 0..1, scaled to 255 and cut to a whole number for the top byte, above
    // white in the lower 24 bits: 0.5 gives 127.5, so 0x7F; 2 gives 0xFF; -1 gives 0x00.
    for (const Case& c : {Case{0.5, 0x7FFFFFFF}, Case{2, 0xFFFFFFFF}, Case{-1, 0x00FFFFFF}}) {
        // Tile ids keep rising across rooms: these tiles go to room 1 but must exceed the id
        // handed out for room 0.
        EXPECT_GT(real(F_room_tile_add_ext, {1, 0, 0, 0, 4, 4, 0, 0, 0, 2, 3, c.alpha}), id);
        EXPECT_EQ(Room_Get(1)->tiles.back().colour, c.word) << c.alpha;
        EXPECT_EQ(Room_Get(1)->tiles.back().x_scale, 2.0f);
        EXPECT_EQ(Room_Get(1)->tiles.back().y_scale, 3.0f);
    }
    call(F_room_tile_clear, {1});
    EXPECT_TRUE(Room_Get(1)->tiles.empty());
    EXPECT_EQ(Room_Get(0)->tiles.size(), 1u);
}

TEST_F(RoomResourceBuiltinsTest, AddDuplicateAssignAndInstanceRecords) {
    Build();
    call(F_room_set_width, {0, 123});
    EXPECT_EQ(real(F_room_add, {}), 2);
    EXPECT_EQ(text(F_room_get_name, {2}), "__newroom2");
    // A failed duplicate uses up no index, so the next successful one gets 3, right after the
    // added room 2.
    EXPECT_EQ(real(F_room_duplicate, {5}), -1);
    EXPECT_EQ(real(F_room_duplicate, {0}), 3);
    EXPECT_EQ(text(F_room_get_name, {3}), "__newroom3");
    EXPECT_EQ(Room_Get(3)->width, 123);
    // Assigning copies the contents of room 0 over room 1, but the target keeps its own name.
    call(F_room_assign, {1, 0});
    EXPECT_EQ(Room_Get(1)->width, 123);
    EXPECT_EQ(text(F_room_get_name, {1}), "rm_b");
    EXPECT_TRUE(errors().empty());
    call(F_room_assign, {1, 40});
    EXPECT_EQ(errors(), FunctionRoomResourceTexts{"Error assigning a room."});
    // Taken before the add, so the later size check proves both that one record was appended and
    // that the clear call removed nothing.
    const size_t placed = Room_Get(0)->instances.size();
    const double id = real(F_room_instance_add, {0, 12.5, 7, 0});
    // Ids of placed instances start at 100000, and an added record must follow that numbering.
    EXPECT_GE(id, 100000);
    EXPECT_EQ(real(F_room_instance_add, {9, 0, 0, 0}), -1);
    call(F_room_instance_clear, {0});  // does nothing
    ASSERT_EQ(Room_Get(0)->instances.size(), placed + 1);
    EXPECT_EQ(Room_Get(0)->instances.back().id, int32_t(id));
    EXPECT_EQ(Room_Get(0)->instances.back().object, 0);
}

TEST_F(RoomResourceBuiltinsTest, LayerModelViewportAndCameraForms) {
    Build();
    // Arguments are room, slot, visible, x, y, width, height; the getter returns the last five as
    // an array in the same order.
    call(F_room_set_viewport, {0, 3, 1, 10, 20, 30, 40});
    ScriptValue got = call(F_room_get_viewport, {0, 3});
    ASSERT_EQ(got.kind_of(), VALUE_ARRAY);
    std::vector<double> values;
    for (int i = 0; i < 5; ++i) values.push_back(array_element_peek(&got, i)->real);
    EXPECT_EQ(values, (std::vector<double>{1, 10, 20, 30, 40}));
    // A missing room still yields an array of five zeros, so a script can index the result without
    // checking it first.
    ScriptValue missing = call(F_room_get_viewport, {8, 0});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(array_element_peek(&missing, i)->real, 0);
    // A slot without a camera reads -1, the same answer as for the missing room below.
    EXPECT_EQ(real(F_room_get_camera, {0, 3}), -1);
    call(F_room_set_camera, {0, 3, 6});
    EXPECT_EQ(real(F_room_get_camera, {0, 3}), 6);
    EXPECT_EQ(real(F_room_get_camera, {5, 3}), -1);
}

}  // namespace
