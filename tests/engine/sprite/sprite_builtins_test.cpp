// The sprite built-ins: adding from a PNG in the save area, creating from a surface, deleting and
// what later calls see of an emptied slot.
#include "engine/sprite/sprite_builtins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/png_file.h"
#include "engine/graphics/surface.h"
#include "engine/io/async_request.h"
#include "engine/object/instance.h"
#include "engine/room/room.h"
#include "engine/room/sprite_room_wiring.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/function/save_area_fixture.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/networking/image_event_recorder.h"
#include "tests/engine/networking/test_http_server.h"
#include "tests/engine/sprite/vector_test_data.h"

namespace {

ScriptValue Real(double x) {
    ScriptValue v;
    value_set_real(&v, x);
    return v;
}

ScriptValue TextValue(const char* text) {
    ScriptValue v;
    text_set(&v, text);
    return v;
}

// Reads the real field without checking the value's kind, so it suits only calls expected to
// answer with a number.
double CallSpriteReal(const char* name, std::vector<ScriptValue> args) {
    return call_builtin(name, std::move(args)).real;
}

// The text is copied into the returned string before the local value that holds it goes away. A
// result that is not text becomes a marker, so a comparison fails readably instead of building a
// string from null.
std::string NameOf(int index) {
    ScriptValue name = call_builtin("sprite_get_name", {Real(index)});
    const char* text = value_get_text(&name);
    return text != nullptr ? text : "<not a string>";
}

// Gives each test an empty sprite table, the registered sprite functions and a save area. The
// tests count on the empty table: the first sprite added has index 0, the next 1.
class SpriteBuiltinsTest : public BuiltinSaveAreaTest {
protected:
    void SetUp() override {
        BuiltinSaveAreaTest::SetUp();
        // The skip returns from this SetUp only. GoogleTest leaves out the test body but still
        // runs TearDown, which therefore must cope with a half-done setup.
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        Sprite_Reset();
        sprite_room_hooks_install();
        collect_builtins(register_sprite_functions);
    }
    void TearDown() override {
        // The sprites go before the base fixture is torn down, the reverse of the setup order.
        Sprite_Reset();
        BuiltinSaveAreaTest::TearDown();
    }

    // A strip of `frames` frames of 4 x 4 pixels, frame i filled with red level 40 * (i + 1).
    static void WriteStrip(const char* name, int frames) {
        // Rows are written across the whole strip, so the frame of a pixel comes from its column:
        // x = 5 gives 5 / 4 = 1 and red 80. Up to 6 frames fit in a byte (240); a seventh would
        // wrap from 280 to 24.
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4 * frames; ++x)
                rgba.insert(rgba.end(), {uint8_t(40 * (x / 4 + 1)), 0, 0, 255});
        // A bare name ends up in the save area, where the web test reads it back. A failed ASSERT
        // here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(write_png_file(name, rgba.data(), 4 * frames, 4));
    }

    // Answers the new sprite's index, or -1 when nothing was added. The third and fourth arguments
    // stay 0 in every test that uses this helper.
    static double Add(const char* file, int frames, int xorigin = 0, int yorigin = 0) {
        return CallSpriteReal(
            "sprite_add", {TextValue(file), Real(frames), Real(0), Real(0), Real(xorigin), Real(yorigin)});
    }
};

TEST_F(SpriteBuiltinsTest, AddSplitsAPngOfTheSaveAreaIntoFrames) {
    WriteStrip("strip.png", 3);
    // Different x and y origins, so that swapping them would show in the offsets below.
    const double index = Add("strip.png", 3, 1, 2);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(CallSpriteReal("sprite_exists", {Real(0)}), 1);
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(0)}), 3);
    EXPECT_EQ(CallSpriteReal("sprite_get_width", {Real(0)}), 4);
    EXPECT_EQ(CallSpriteReal("sprite_get_height", {Real(0)}), 4);
    EXPECT_EQ(CallSpriteReal("sprite_get_xoffset", {Real(0)}), 1);
    EXPECT_EQ(CallSpriteReal("sprite_get_yoffset", {Real(0)}), 2);
    EXPECT_EQ(CallSpriteReal("sprite_get_precise", {Real(0)}), 0);
    // The name is made from the index the sprite received.
    EXPECT_EQ(Sprite_FindByName("__newsprite0"), 0);
    const CSprite* sprite = Sprite_Get(0);
    ASSERT_EQ(sprite->bitmap_count(), 3);
    // Pixel 5 of a frame 4 wide is row 1, column 1. Pixels read as alpha, red, green, blue from
    // the top byte down, and 0x78 is 120.
    EXPECT_EQ(sprite->bitmaps[2]->get_pixels().second[5], 0xFF780000u);  // frame 2: red 120
    EXPECT_GE(sprite->get_texture_handle(1), 0);
}

TEST_F(SpriteBuiltinsTest, AddOfAMissingOrUnreadableFileAppendsNothing) {
    EXPECT_EQ(Add("missing.png", 1), -1);
    // This file exists, so it gets past the lookup that stops missing.png and fails on its content
    // instead.
    WriteFile(save_ + "/junk.png", "not an image");
    EXPECT_EQ(Add("junk.png", 1), -1);
    // Neither failure may leave an empty slot behind, or later sprites would get shifted indices.
    EXPECT_EQ(Sprite_Count(), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SpriteBuiltinsTest, DeleteEmptiesTheSlotAndLaterAddsAppend) {
    WriteStrip("one.png", 1);
    ASSERT_EQ(Add("one.png", 1), 0);
    // Adding the same file twice gives two independent sprites, not a shared one.
    ASSERT_EQ(Add("one.png", 1), 1);
    EXPECT_EQ(CallSpriteReal("sprite_delete", {Real(0)}), 1);

    EXPECT_EQ(CallSpriteReal("sprite_exists", {Real(0)}), 0);
    EXPECT_EQ(CallSpriteReal("sprite_get_width", {Real(0)}), -1);
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(0)}), -1);
    // This text comes from the built-in itself; the fallback in NameOf reads differently.
    EXPECT_EQ(NameOf(0), "<undefined>");
    // Deleting takes the name out of the search too, while the neighbour keeps both its name and
    // its index.
    EXPECT_EQ(Sprite_FindByName("__newsprite0"), -1);
    EXPECT_EQ(Sprite_FindByName("__newsprite1"), 1);
    // An emptied slot and an index beyond the table get the same answer, -1.
    EXPECT_EQ(CallSpriteReal("sprite_delete", {Real(0)}), -1);
    EXPECT_EQ(CallSpriteReal("sprite_delete", {Real(7)}), -1);

    // The emptied slot is not handed out again: the next sprite goes to the end.
    EXPECT_EQ(Add("one.png", 1), 2);
    const double copy =
        CallSpriteReal("sprite_create_from_surface",
                       {Real(-1), Real(0), Real(0), Real(4), Real(4), Real(0), Real(0), Real(0), Real(0)});
    EXPECT_EQ(copy, 3);
    // The count is the table's length and includes the emptied slot 0: indices 0 to 3 make 4,
    // though only three sprites exist.
    EXPECT_EQ(Sprite_Count(), 4);
    EXPECT_EQ(NameOf(2), "__newsprite2");
}

TEST_F(SpriteBuiltinsTest, CreateFromSurfaceCopiesTheRectangleIntoOneFrame) {
    // The surface work below runs inside a frame, closed by End_Frame at the end of the test.
    ASSERT_TRUE(Start_Frame());
    const int surface = surface_create_direct(16, 8, -1);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(surface_target_push(0, surface));
    // Script colours keep red in the low byte, so 0xFF0000FF here is read back from the bitmap as
    // 0xFFFF0000.
    device_clear(0xFF0000FF, 1.0f, 0, 7);  // red (script colour)
    // The target is popped before the surface is read, so the copy does not read from the surface
    // still bound for drawing.
    surface_target_pop();

    // The rectangle starts at (2, 1) and is 8 x 6, so it ends at (10, 7), inside the 16 x 8
    // surface. Its size differs from the surface's, which lets the width and height checks tell a
    // part from the whole.
    const double index = CallSpriteReal(
        "sprite_create_from_surface",
        {Real(surface), Real(2), Real(1), Real(8), Real(6), Real(0), Real(0), Real(3), Real(4)});
    ASSERT_EQ(index, 0);
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(0)}), 1);
    EXPECT_EQ(CallSpriteReal("sprite_get_width", {Real(0)}), 8);
    EXPECT_EQ(CallSpriteReal("sprite_get_height", {Real(0)}), 6);
    EXPECT_EQ(CallSpriteReal("sprite_get_xoffset", {Real(0)}), 3);
    EXPECT_EQ(CallSpriteReal("sprite_get_yoffset", {Real(0)}), 4);
    // Sprites made from a surface come out precise, unlike those from sprite_add, which answer 0.
    EXPECT_EQ(CallSpriteReal("sprite_get_precise", {Real(0)}), 1);
    const CSprite* sprite = Sprite_Get(0);
    ASSERT_EQ(sprite->bitmap_count(), 1);
    EXPECT_EQ(sprite->bitmaps[0]->get_pixels().second[0], 0xFFFF0000u);
    EXPECT_FALSE(sprite->preload);

    // A surface that gives no pixels still yields a new, empty sprite.
    const double empty = CallSpriteReal(
        "sprite_create_from_surface",
        {Real(surface + 50), Real(0), Real(0), Real(4), Real(4), Real(0), Real(0), Real(0), Real(0)});
    // The answer is a usable index, not -1: the sprite exists but has 0 frames, so a caller cannot
    // detect the failed read from the index.
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(CallSpriteReal("sprite_exists", {Real(1)}), 1);
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(1)}), 0);
    surface_free_direct(surface, false);
    End_Frame(false);
}

// Follows sprite 1 through duplicate, replace, assign, delete and refill. Its frame count, going
// 2, 1, 2, shows which content it holds at each step.
TEST_F(SpriteBuiltinsTest, ReplaceOfAMissingSpriteAndDuplicateAndAssign) {
    WriteStrip("two.png", 2);
    // The table is still empty. Replace refuses instead of creating slot 0, which the Add below
    // then receives.
    EXPECT_EQ(CallSpriteReal("sprite_replace",
                             {Real(0), TextValue("two.png"), Real(2), Real(0), Real(0), Real(0), Real(0)}),
              -1);
    ASSERT_EQ(Add("two.png", 2), 0);
    EXPECT_EQ(CallSpriteReal("sprite_duplicate", {Real(0)}), 1);
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(1)}), 2);
    // A missing source appends nothing and, as the later check of the error list shows, raises no
    // script error.
    EXPECT_EQ(CallSpriteReal("sprite_duplicate", {Real(5)}), -1);
    WriteStrip("one.png", 1);
    // A successful replace from a local file answers 1, whichever slot it filled.
    EXPECT_EQ(CallSpriteReal("sprite_replace",
                             {Real(1), TextValue("one.png"), Real(1), Real(0), Real(0), Real(0), Real(0)}),
              1);
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(1)}), 1);
    EXPECT_EQ(CallSpriteReal("sprite_get_precise", {Real(1)}), 1);  // replace loads precise, add does not
    // The first argument is the destination: sprite 1 takes the two frames of sprite 0.
    call_builtin("sprite_assign", {Real(1), Real(0)});
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(1)}), 2);
    // Assigning copies the content but not the name, otherwise two sprites would answer to
    // "__newsprite0".
    EXPECT_STREQ(Sprite_GetName(1), "__newsprite1");
    EXPECT_TRUE(errors().empty());

    // The built-in refuses an emptied slot; the worker fills any slot inside the table.
    ASSERT_EQ(CallSpriteReal("sprite_delete", {Real(1)}), 1);
    call_builtin("sprite_assign", {Real(1), Real(0)});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Cannot assign to or from non-existing sprite"), std::string::npos);
    // The table has two slots, so index 2 is the first one outside it and is refused.
    EXPECT_FALSE(sprite_assign_direct(2, 0));
    EXPECT_TRUE(sprite_assign_direct(1, 0));
    // Filling the emptied slot makes it findable again under the name its index gives.
    EXPECT_EQ(Sprite_FindByName("__newsprite1"), 1);
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(1)}), 2);
}

TEST_F(SpriteBuiltinsTest, AddReadsAVectorFileAndRefusesABrokenOne) {
    const std::vector<uint8_t> data = TestVectorData();
    // The capitals in the extension check that a vector file is recognised whatever the case of
    // its name.
    WriteFile(save_ + "/shape.VQS", std::string(data.begin(), data.end()));
    // Dropping the last 20 bytes leaves a file that begins correctly but ends too early.
    WriteFile(save_ + "/cut.vqs", std::string(data.begin(), data.end() - 20));
    ASSERT_EQ(Add("shape.VQS", 1, 3, 4), 0);
    // Kind 1 marks a vector sprite.
    EXPECT_EQ(Sprite_Get(0)->kind, 1);
    // The three frames come from the file's own data; the frame count of 1 passed to Add has no
    // effect here.
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(0)}), 3);
    EXPECT_EQ(CallSpriteReal("sprite_get_width", {Real(0)}), 40);
    EXPECT_EQ(CallSpriteReal("sprite_get_xoffset", {Real(0)}), 3);
    EXPECT_EQ(CallSpriteReal("sprite_get_precise", {Real(0)}), 0);
    EXPECT_EQ(Add("cut.vqs", 1), -1);
    // The broken file leaves no slot behind, just as an unreadable PNG does not.
    EXPECT_EQ(Sprite_Count(), 1);
    EXPECT_TRUE(errors().empty());
}

// Sprite 0 is the vector sprite and sprite 1 the bitmap one. Functions taking two sprites are
// tried with the vector sprite on either side where the message tells the sides apart.
TEST_F(SpriteBuiltinsTest, EditingBuiltInsRefuseVectorSpritesWithTheirMessages) {
    const std::vector<uint8_t> data = TestVectorData();
    WriteFile(save_ + "/shape.vqs", std::string(data.begin(), data.end()));
    WriteStrip("one.png", 1);
    ASSERT_EQ(Add("shape.vqs", 1), 0);
    ASSERT_EQ(Add("one.png", 1), 1);
    // In these two-sprite calls the sprite to change comes first and the source second, so {1, 0}
    // puts the vector sprite in the source role.
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* message;
    } cases[] = {
        {"sprite_duplicate", {Real(0)}, "sprite_duplicate: not supported for vector sprites"},
        {"sprite_merge",
         {Real(1), Real(0)},
         "sprite_merge: not supported for vector sprites - source sprite"},
        {"sprite_merge",
         {Real(0), Real(1)},
         "sprite_merge: not supported for vector sprites - destination sprite"},
        {"sprite_assign",
         {Real(1), Real(0)},
         "sprite_assign: not supported for vector sprites - source sprite"},
        {"sprite_set_alpha_from_sprite",
         {Real(0), Real(1)},
         "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector "
         "sprite"},
        {"sprite_set_alpha_from_sprite",
         {Real(1), Real(0)},
         "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive transparency "
         "from"},
        {"sprite_save",
         {Real(0), Real(0), TextValue("out.png")},
         "sprite_save: not supported for vector sprites"},
        {"sprite_save_strip",
         {Real(0), TextValue("out.png")},
         "sprite_save_strip: not supported for vector sprites"},
        {"sprite_collision_mask",
         {Real(0), Real(0), Real(0), Real(0), Real(0), Real(1), Real(1), Real(0), Real(0)},
         "sprite_collision_mask: not supported for vector sprites"},
        {"sprite_add_from_surface",
         {Real(0), Real(0), Real(0), Real(0), Real(1), Real(1), Real(0), Real(0)},
         "sprite_add_from_surface: not supported with vector sprites"},
        {"sprite_set_precise",
         {Real(0), Real(1)},
         "sprite_set_precise: can't set precise collision on vector sprite with no collision masks "
         "generated"},
    };
    for (const auto& c : cases) {
        // Without clearing, the second case would already find two errors.
        captured_errors().clear();
        call_builtin(c.name, c.args);
        // Exactly one error: a refused call must stop there and not go on to fail again further
        // down.
        ASSERT_EQ(errors().size(), 1u) << c.name;
        EXPECT_NE(errors()[0].find(c.message), std::string::npos) << c.name << ": " << errors()[0];
    }
    // The cases ran one after another on the same two sprites, so a call that reported an error
    // but still edited frames would show in these counts.
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(0)}), 3);  // nothing changed
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(1)}), 1);
    // A vector sprite answers -1 here, while an index with no sprite answers 0 in the prefetch
    // test below.
    EXPECT_EQ(CallSpriteReal("sprite_prefetch", {Real(0)}), -1);
}

TEST_F(SpriteBuiltinsTest, MergeAndAlphaFromSpriteEditRunTimeFrames) {
    WriteStrip("two.png", 2);    // red 40, 80
    WriteStrip("three.png", 3);  // red 40, 80, 120
    ASSERT_EQ(Add("three.png", 3), 0);
    ASSERT_EQ(Add("two.png", 2), 1);
    // Sprite 0 is changed and sprite 1 supplies the transparency. The target has one frame more
    // than the source, so the source's frames have to be reused.
    call_builtin("sprite_set_alpha_from_sprite", {Real(0), Real(1)});
    const CSprite* target = Sprite_Get(0);
    // Frame i takes the alpha of source frame i mod 2: (red + green + blue) / 3.
    EXPECT_EQ(target->bitmaps[0]->get_pixels().second[0] >> 24, 13u);
    // Frame 1 uses source frame 1: (80 + 0 + 0) / 3 = 26, rounded down. Frame 2 wraps back to
    // source frame 0, giving 40 / 3 = 13.
    EXPECT_EQ(target->bitmaps[1]->get_pixels().second[0] >> 24, 26u);
    EXPECT_EQ(target->bitmaps[2]->get_pixels().second[0] >> 24, 13u);
    // Merging appends the source's frames after the target's own: 3 + 2 = 5, with the new ones at
    // indices 3 and 4. The pointer taken above is still used afterwards, since the sprite is
    // edited in place.
    call_builtin("sprite_merge", {Real(0), Real(1)});
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(0)}), 5);
    // 0x28 is red 40, and full alpha shows that the alpha step did not touch the source's frames.
    EXPECT_EQ(target->bitmaps[3]->get_pixels().second[0], 0xFF280000u);  // the source's frame 0
    EXPECT_EQ(target->bitmaps[4]->get_pixels().second[0], 0xFF500000u);
    // The source keeps its two frames, so they were not moved out of it.
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(1)}), 2);
    EXPECT_TRUE(errors().empty());

    // A sprite without frame bitmaps on either side refuses, naming each side that lacks them.
    const int32_t empty = Sprite_CreateEmpty();
    // A frame count without bitmaps makes a sprite that claims a frame but has nothing to edit,
    // which is the state the merge has to refuse.
    Sprite_Get(empty)->frame_count = 1;
    // The same sprite on both sides fails both checks. The destination is reported first, and the
    // source is still checked after that.
    call_builtin("sprite_merge", {Real(empty), Real(empty)});
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("sprite_merge() requires the destination sprite to have been duplicated"),
              std::string::npos);
    EXPECT_NE(errors()[1].find("sprite_merge() requires the source sprite to have been duplicated"),
              std::string::npos);
    // Here the destination is valid and only the source is missing; the check after it shows that
    // sprite 0 keeps its 5 frames.
    call_builtin("sprite_merge", {Real(0), Real(9)});
    EXPECT_NE(errors().back().find("Cannot merge to or from non-existing sprite"), std::string::npos);
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(0)}), 5);
}

TEST_F(SpriteBuiltinsTest, PrefetchMultiReportsBadEntriesAndGoesOn) {
    WriteStrip("one.png", 1);
    ASSERT_EQ(Add("one.png", 1), 0);
    std::string log;
    // These functions report to the debug console rather than as script errors, so the test
    // collects the console's text.
    DebugConsole.CaptureInto(&log);
    // One good index, one text and one index without a sprite. The message about entry 2 can only
    // appear if the loop went on after the bad entry 1.
    ScriptValue list;
    value_set_real(array_slot_for_write(&list, 0), 0);
    text_set(array_slot_for_write(&list, 1), "a");
    value_set_real(array_slot_for_write(&list, 2), 5);
    // Bad entries do not change the answer, which is 0; an argument that is not an array gives -1
    // further down.
    EXPECT_EQ(CallSpriteReal("sprite_prefetch_multi", {list}), 0);
    EXPECT_EQ(CallSpriteReal("sprite_prefetch", {Real(9)}), 0);
    EXPECT_EQ(CallSpriteReal("sprite_flush_multi", {Real(0)}), -1);
    // The capture ends before the checks, and must end before the local string goes out of scope,
    // because the console was given its address.
    DebugConsole.CaptureInto(nullptr);
    EXPECT_NE(log.find("sprite_prefetch_multi: array entry 1 has wrong type\n"), std::string::npos);
    EXPECT_NE(log.find("sprite_prefetch_multi: Sprite id 5 not found\n"), std::string::npos);
    EXPECT_NE(log.find("sprite_prefetch: Sprite id 9 not found\n"), std::string::npos);
    EXPECT_NE(log.find("sprite_flush_multi: parameter should be array of sprite indices\n"),
              std::string::npos);
}

// Uses three instances: one active and one deactivated showing sprite 0, and one active showing
// sprite 1 as the control that must stay unmarked.
TEST_F(SpriteBuiltinsTest, BoxChangesMarkEveryInstanceShowingTheSpriteInTheCurrentRoom) {
    WriteStrip("one.png", 1);
    ASSERT_EQ(Add("one.png", 1), 0);
    ASSERT_EQ(Add("one.png", 1), 1);
    CRoom room;
    // The room's lists are given plain pointers; these unique_ptrs own the instances.
    const auto active_made = std::make_unique<CInstance>(0, 0, 100001, 0, false);
    const auto deactivated_made = std::make_unique<CInstance>(0, 0, 100002, 0, false);
    const auto other_made = std::make_unique<CInstance>(0, 0, 100003, 0, false);
    CInstance &active = *active_made, &deactivated = *deactivated_made, &other = *other_made;
    active.sprite_index() = deactivated.sprite_index() = 0;
    other.sprite_index() = 1;
    room.active.insert_by_depth(&active);
    room.active.insert_by_depth(&other);
    room.deactivated.insert_by_depth(&deactivated);
    // The current room is a global. It must get its old value back, since the room put in its
    // place is a local of this test.
    CRoom* const previous = Run_Room;
    Run_Room = &room;
    // The calls build on one another. The getters after the loop read the state all four leave
    // behind, so a change to one row may need a change there.
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
    } changes[] = {{"sprite_set_offset", {Real(0), Real(2), Real(3)}},
                   {"sprite_set_bbox_mode", {Real(0), Real(2)}},
                   {"sprite_set_bbox", {Real(0), Real(1), Real(1), Real(2), Real(2)}},
                   {"sprite_set_precise", {Real(0), Real(1)}}};
    for (const auto& change : changes) {
        // Cleared before each call, so a mark left by the previous function cannot pass for this
        // one's.
        active.bbox_dirty() = deactivated.bbox_dirty() = other.bbox_dirty() = false;
        call_builtin(change.name, change.args);
        EXPECT_TRUE(active.bbox_dirty()) << change.name;
        // Deactivated instances are marked as well, so that they do not come back with a box
        // computed from the old sprite settings.
        EXPECT_TRUE(deactivated.bbox_dirty()) << change.name;
        EXPECT_FALSE(other.bbox_dirty()) << change.name;
    }
    // Confirms that the calls really changed the sprite and did not merely mark the instances.
    EXPECT_EQ(CallSpriteReal("sprite_get_xoffset", {Real(0)}), 2);
    EXPECT_EQ(CallSpriteReal("sprite_get_bbox_mode", {Real(0)}), 2);
    EXPECT_EQ(CallSpriteReal("sprite_get_bbox_right", {Real(0)}), 2);
    EXPECT_EQ(CallSpriteReal("sprite_get_precise", {Real(0)}), 1);
    Run_Room = previous;
    // Unlinked by hand because the instances are destroyed before the room, being declared after
    // it, and its lists would be left pointing at freed objects.
    room.active.unlink(&active);
    room.active.unlink(&other);
    room.deactivated.unlink(&deactivated);
}

// Makes the round trip from PNG to sprite, to a saved file and back to a sprite, and compares the
// pixels with the levels WriteStrip used.
TEST_F(SpriteBuiltinsTest, SavedFramesAndStripsLoadBackWithTheSamePixels) {
    WriteStrip("strip.png", 3);
    ASSERT_EQ(Add("strip.png", 3), 0);
    // Saves the middle frame: its red of 80 differs from both neighbours, so saving the wrong
    // frame would be noticed.
    call_builtin("sprite_save", {Real(0), Real(1), TextValue("frame1.png")});
    call_builtin("sprite_save_strip", {Real(0), TextValue("saved_strip.png")});
    ASSERT_EQ(Add("frame1.png", 1), 1);
    ASSERT_EQ(Add("saved_strip.png", 3), 2);
    EXPECT_EQ(CallSpriteReal("sprite_get_width", {Real(1)}), 4);
    EXPECT_EQ(Sprite_Get(1)->bitmaps[0]->get_pixels().second[0], 0xFF500000u);  // frame 1: red 80
    ASSERT_EQ(Sprite_Get(2)->bitmap_count(), 3);
    // Pixel 3 is the last column of a frame's first row, where a strip cut one pixel too far right
    // would already show the next frame's colour.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Sprite_Get(2)->bitmaps[size_t(i)]->get_pixels().second[3],
                  0xFF000000u | uint32_t(40 * (i + 1)) << 16)
            << i;
    EXPECT_TRUE(errors().empty());
}

// Adds a local web server and a recorder of the image events to the sprite fixture.
class SpriteFromTheWebTest : public SpriteBuiltinsTest {
protected:
    void SetUp() override {
        SpriteBuiltinsTest::SetUp();
        // Built here and not as a plain member, because members are constructed before SetUp runs
        // and the recorder is to start after the base fixture is ready. It is destroyed first for
        // the same reason.
        recorder_.emplace();
    }
    void TearDown() override {
        recorder_.reset();
        SpriteBuiltinsTest::TearDown();
    }
    std::optional<ImageEventRecorder> recorder_;
    HttpTestServer server_;
};

TEST_F(SpriteFromTheWebTest, TheSpriteIsThereAtOnceAndFilledWhenTheDataArrives) {
    WriteStrip("strip.png", 2);
    std::ifstream png(save_ + "/strip.png", std::ios::binary);
    // The PNG is read back as raw bytes for the server to send; binary mode keeps line-end
    // translation from altering them.
    const std::string bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
    server_.pages["/strip.png"] = {"200 OK", bytes};
    server_.pages["/junk.png"] = {"200 OK", "not an image"};
    server_.pages["/gone.png"] = {"200 OK", bytes};
    // Sprites 0, 1 and 2 come from these cases in order, and the code after the loop relies on
    // that: slot 0 is the filled sprite, slot 1 the one left empty by the 404.
    const struct {
        const char* path;
        const char* http_status;
        int frames;  // after the event
        bool decode_failure;
    } cases[] = {
        {"/strip.png", "200", 2, false},
        {"/missing.png", "404", 0, false},  // data came: status 0, but no image
        {"/junk.png", "200", 0, true},
    };
    for (const auto& c : cases) {
        recorder_->Clear();
        const std::string url = server_.Url(c.path);
        // For a web address the answer is a valid index before anything has been downloaded, so
        // success here says nothing about the file.
        const double index = Add(url.c_str(), 2, 1, 1);
        ASSERT_GE(index, 0) << c.path;
        EXPECT_EQ(CallSpriteReal("sprite_exists", {Real(index)}), 1) << c.path;
        // Until the data arrives the sprite exists with 0 frames, which is what a script drawing
        // it too early would meet.
        EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(index)}), 0) << c.path;
        ASSERT_TRUE(recorder_->Await(1)) << c.path;
        // The recorder keeps an event's fields as text, hence the strings for the id and the
        // status codes.
        const auto& event = recorder_->events[0];
        EXPECT_EQ(event.at("filename"), url) << c.path;
        EXPECT_EQ(event.at("id"), std::to_string(int(index))) << c.path;
        EXPECT_EQ(event.at("http_status"), c.http_status) << c.path;
        // Status 0 comes for all three cases, even when no image could be made. A script has to
        // look at the HTTP status or the frame count to notice.
        EXPECT_EQ(event.at("status"), "0") << c.path;
        EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(index)}), c.frames) << c.path;
        // Only data that came with 200 and failed to decode is written to the console; the 404
        // stays silent there.
        EXPECT_EQ(recorder_->console,
                  c.decode_failure ? "Failed to decode data in Sprite_Add " + url + "\n" : "")
            << c.path;
        EXPECT_STREQ(Sprite_GetName(int32_t(index)), ("__newsprite" + std::to_string(int(index))).c_str());
    }
    const CSprite* filled = Sprite_Get(0);
    ASSERT_EQ(filled->bitmap_count(), 2);
    EXPECT_EQ(filled->bitmaps[1]->get_pixels().second[5], 0xFF500000u);  // frame 1: red 80
    // The origin given in the call is kept with the request and applied when the image arrives.
    EXPECT_EQ(filled->xorigin, 1);

    // Replacing from the web answers false at once and fills the sprite later; the slot keeps its
    // name. A scheme in capitals is a web address too.
    recorder_->Clear();
    // Cuts the first four letters, the scheme's "http", and puts capitals in their place; the rest
    // of the address is unchanged.
    const std::string upper = "HTTP" + server_.Url("/strip.png").substr(4);
    // The 0 sets this apart from a finished local replace, which answers 1, and from a missing
    // sprite, which answers -1.
    EXPECT_EQ(CallSpriteReal("sprite_replace", {Real(1), TextValue(upper.c_str()), Real(1), Real(0), Real(0),
                                                Real(0), Real(0)}),
              0);
    ASSERT_TRUE(recorder_->Await(1));
    EXPECT_EQ(CallSpriteReal("sprite_get_number", {Real(1)}), 1);
    // The strip of two 4-pixel frames is loaded as a single frame this time, so the width is 8.
    EXPECT_EQ(CallSpriteReal("sprite_get_width", {Real(1)}), 8);
    EXPECT_EQ(Sprite_FindByName("__newsprite1"), 1);

    // A sprite deleted before its data came stays deleted; the event still comes.
    recorder_->Clear();
    const double gone = Add(server_.Url("/gone.png").c_str(), 1);
    // Deleted while the request is still under way. The late data must neither revive the slot nor
    // restore its name.
    ASSERT_EQ(CallSpriteReal("sprite_delete", {Real(gone)}), 1);
    ASSERT_TRUE(recorder_->Await(1));
    EXPECT_EQ(CallSpriteReal("sprite_exists", {Real(gone)}), 0);
    EXPECT_EQ(Sprite_FindByName(("__newsprite" + std::to_string(int(gone))).c_str()), -1);

    // Other schemes are file names, and no such file is found.
    EXPECT_EQ(Add("ftp://127.0.0.1/strip.png", 1), -1);
    // Each request has been waited for, so none may still be pending, and the ftp address must not
    // have started one.
    EXPECT_EQ(async_request_count(), 0);
    EXPECT_TRUE(errors().empty());
}

// Needs no fixture: it only inspects the registered entries and calls none of them, so it runs
// without a graphics device.
TEST(SpriteBuiltinsRegistration, NamesCountsAndFlagsOfTheFamily) {
    collect_builtins(register_sprite_functions);
    const struct {
        const char* name;
        int32_t argc;
        // In these samples the flag is 1 for the two functions that create a sprite and 0 for the
        // others.
        uint8_t flag;
    } cases[] = {{"sprite_exists", 1, 0},
                 {"sprite_add", 6, 1},
                 {"sprite_create_from_surface", 9, 1},
                 {"sprite_collision_mask", 9, 0},
                 {"sprite_set_cache_size", 2, 0},
                 {"sprite_get_tpe", 2, 0}};
    for (const auto& c : cases) {
        const RegisteredBuiltin* entry = find_builtin(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->argumentCount, c.argc) << c.name;
        EXPECT_EQ(entry->flag, c.flag) << c.name;
    }
    // Two names share one routine, so a change to it affects both.
    EXPECT_EQ(find_builtin("sprite_name")->routine, find_builtin("sprite_get_name")->routine);
    EXPECT_EQ(find_builtin("sprite_set_speed"), nullptr);  // legacy room model
    // This total has to change together with the list in register_sprite_functions; a name added
    // or dropped there fails here even if it is not among the samples above.
    EXPECT_EQ(registered_builtins().size(), 44u);
}

}  // namespace
