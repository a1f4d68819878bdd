// The skeleton built-ins on an instance whose sprite is the test skeleton.
#include <gtest/gtest.h>

#include "engine/object/instance_geometry.h"
#include "engine/skeleton/skeleton_sprite_wiring.h"
#include "engine/skeleton_builtins/skeleton_builtins.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/code/error_capture.h"
#include "tests/engine/code/exec_fixture.h"
#include "tests/engine/skeleton/skeleton_test_support.h"
#include "tests/engine/sprite/sprite_test_support.h"

namespace {

// Runs the built-ins on an instance at 100, 50 that wears the hero skeleton. SetUp builds the
// sprite, puts it in the sprite table and gives its index to the instance; the tests then call the
// routines through Call, Real and Text, with reported errors collected in a list.
class SkeletonSpriteBuiltins : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        skeleton_sprite_hooks_install();
        skeleton_hooks_install();
        Sprite_Reset();
        // make(0) creates instances of object 0, so the object is added first.
        Object_Add(0, "obj", -1);
        auto sprite = std::make_unique<CSprite>();
        sprite->skeleton = HeroForSprite();
        ASSERT_TRUE(sprite->skeleton->is_loaded());
        sprite->kind = kSpriteKindSkeleton;
        sprite->frame_count = kSkeletonFrameCount;
        // The table takes over the sprite here, so from now on it is reached by its index.
        hero_ = Sprite_Append(std::move(sprite));
        self_ = make(0);
        self_->set_sprite_index(hero_);
        self_->set_position(100, 50);
        // Drops whatever was captured earlier, so that a test counts its own errors.
        captured_errors().clear();
        // The lambda captures nothing and reaches the list through a function. The handler it
        // replaces is kept for TearDown to put back.
        previous_ =
            error_set_report_handler([](const char* text, bool) { captured_errors().push_back(text); });
    }
    // Sprites, lists and maps sit in tables shared by the tests. They are emptied here so that
    // indices and contents do not leak into the next test.
    void TearDown() override {
        error_set_report_handler(previous_);
        ExecTest::TearDown();
        Sprite_Reset();
        ds_tables_reset();
    }
    // The instance is passed as both instance arguments. The argument list is taken by value
    // because the routine wants a pointer to its elements, and a braced list in a test has to live
    // somewhere during the call.
    ScriptValue Call(TRoutine routine, std::vector<ScriptValue> args) {
        ScriptValue result;
        routine(result, self_, self_, int(args.size()), args.data());
        return result;
    }
    double Real(TRoutine routine, std::vector<ScriptValue> args) {
        return Call(routine, std::move(args)).real;
    }
    // A result of another kind becomes a marker text, so it can't pass for an empty string. A
    // string with a null pointer does read as empty.
    std::string Text(TRoutine routine, std::vector<ScriptValue> args) {
        const ScriptValue r = Call(routine, std::move(args));
        const char* t = value_get_text(&r);
        return r.kind_of() == VALUE_STRING ? (t != nullptr ? t : "") : "<not a string>";
    }
    int32_t hero_ = -1;
    CInstance* self_ = nullptr;
    ErrorReportHandler previous_ = nullptr;
};

TEST_F(SkeletonSpriteBuiltins, TheInstanceCountsTheFramesOfItsAnimation) {
    ASSERT_NE(self_->get_skeleton(), nullptr);
    // The instance starts on "swing", which lasts 1 second and counts 30 frames. "blink" lasts 2
    // seconds, hence the 60 below.
    EXPECT_EQ(self_->get_image_number(), 30);
    // A value other than 0 shows whether a later call resets the index: setting track 1 keeps the
    // 5, while setting the main animation puts it back to 0.
    self_->image_index() = 5;
    EXPECT_EQ(Real(F_skeleton_animation_set_ext, {"blink", 1}), 1);
    EXPECT_EQ(self_->image_index(), 5);  // track 1 leaves the image index
    EXPECT_EQ(Text(F_skeleton_animation_get_ext, {1}), "blink");
    EXPECT_EQ(Real(F_skeleton_animation_set, {"blink"}), 1);
    EXPECT_EQ(self_->image_index(), 0);
    EXPECT_EQ(self_->get_image_number(), 60);
    EXPECT_EQ(Text(F_skeleton_animation_get, {}), "blink");
    EXPECT_EQ(Real(F_skeleton_animation_get_duration, {"swing"}), 1);
    EXPECT_EQ(Real(F_skeleton_animation_get_frames, {"swing"}), 30);
    // Frames wrap around the animation's length: 75 in the 60 frames of "blink" reads back as 15.
    // The 0 is this call's normal answer, not a failure.
    EXPECT_EQ(Real(F_skeleton_animation_set_frame, {0, 75}), 0);
    EXPECT_EQ(Real(F_skeleton_animation_get_frame, {0}), 15);
    EXPECT_EQ(Real(F_skeleton_animation_mix, {"swing", "blink", 0.25}), 1);
    // Track 1 still plays "blink" from above. After the clear its name reads as an empty string.
    EXPECT_EQ(Real(F_skeleton_animation_clear, {1}), 0);
    EXPECT_EQ(Text(F_skeleton_animation_get_ext, {1}), "");
}

TEST_F(SkeletonSpriteBuiltins, SkinsAttachmentsAndSpritesAsAttachments) {
    EXPECT_EQ(Text(F_skeleton_skin_get, {}), "default");
    EXPECT_EQ(Real(F_skeleton_skin_set, {"alt"}), 1);
    EXPECT_EQ(Text(F_skeleton_skin_get, {}), "alt");
    EXPECT_EQ(Text(F_skeleton_attachment_get, {"hand"}), "green");
    EXPECT_EQ(Real(F_skeleton_attachment_set, {"hand", 9999}), 1);  // no such sprite: cleared
    EXPECT_EQ(Text(F_skeleton_attachment_get, {"hand"}), "");
    // A sprite index makes an attachment named after the sprite from its first frame.
    const int32_t ring_index = Sprite_Append(SpriteOf({"####", "####"}));
    EXPECT_EQ(Real(F_skeleton_attachment_set, {"hand", ring_index}), 1);
    EXPECT_EQ(Text(F_skeleton_attachment_get, {"hand"}), Sprite_GetName(ring_index));
    EXPECT_EQ(Real(F_skeleton_attachment_create, {"made", ring_index, 0, 0, 0, 1, 1, 0}), 1);
    // Frame -1 is refused with -1; the call above differs from it in the frame alone.
    EXPECT_EQ(Real(F_skeleton_attachment_create, {"made", ring_index, -1, 0, 0, 1, 1, 0}), -1);
    // A created attachment is found by its name and can be put on a slot other than "hand".
    EXPECT_EQ(Real(F_skeleton_attachment_set, {"body", "made"}), 1);
    EXPECT_EQ(Text(F_skeleton_attachment_get, {"body"}), "made");
    EXPECT_EQ(Real(F_skeleton_collision_draw_set, {1}), 1);
    EXPECT_TRUE(self_->get_skeleton()->draw_collision);
}

TEST_F(SkeletonSpriteBuiltins, BonesBoundsAndBox) {
    const int32_t map = call_ds_map_create();
    EXPECT_EQ(Real(F_skeleton_bone_data_get, {"arm", map}), 1);
    // A missing bone or map gives 0. The answer -1 is the one for an instance without a skeleton.
    EXPECT_EQ(Real(F_skeleton_bone_data_get, {"leg", map}), 0);
    EXPECT_EQ(Real(F_skeleton_bone_state_get, {"arm", map + 7}), 0);
    // Nothing posed yet: no box.
    ScriptValue minmax = Call(F_skeleton_get_minmax, {});
    EXPECT_EQ(minmax.array->rows[0].items[2].real, 0);
    // The row holds left, top, right and bottom. With the root at 100, 50 the box reaches 10 to
    // the left and 10 down, hence 90 and 60.
    self_->get_skeleton()->apply_pose(0, 100, 50, 1, 1, 0, nullptr);
    minmax = Call(F_skeleton_get_minmax, {});
    ASSERT_EQ(minmax.array->rows[0].length, 4);
    EXPECT_EQ(minmax.array->rows[0].items[0].real, 90);
    EXPECT_EQ(minmax.array->rows[0].items[3].real, 60);
    EXPECT_EQ(Real(F_skeleton_get_num_bounds, {}), 2);
    ScriptValue bounds = Call(F_skeleton_get_bounds, {1});
    ASSERT_EQ(bounds.kind_of(), uint32_t(VALUE_ARRAY));
    // The row is a vertex count, a name, then x, y pairs: 2 + 4 × 2 = 10 items. The last one, at
    // index 9, is the fourth vertex's y.
    ASSERT_EQ(bounds.array->rows[0].length, 10);
    EXPECT_EQ(bounds.array->rows[0].items[0].real, 4);
    EXPECT_STREQ(value_get_text(&bounds.array->rows[0].items[1]), "handbox");
    EXPECT_EQ(bounds.array->rows[0].items[2].real, 122);
    EXPECT_EQ(bounds.array->rows[0].items[9].real, 46);
    ScriptValue none = Call(F_skeleton_get_bounds, {5});
    // An index past the two bounds still gives an array, cut to the count 0 and a name, so a
    // caller should test the count before it reads vertices.
    ASSERT_EQ(none.array->rows[0].length, 2);
    EXPECT_EQ(none.array->rows[0].items[0].real, 0);
}

TEST_F(SkeletonSpriteBuiltins, ListsOfAnimationsSkinsAndSlots) {
    const int32_t list = call_ds_list_create();
    // The list built-ins return -1 even when they succeed. They also append without clearing: two
    // animations and then two skins make four entries in the same list.
    EXPECT_EQ(Real(F_skeleton_animation_list, {hero_, list}), -1);
    EXPECT_EQ(Real(F_skeleton_skin_list, {hero_, list}), -1);
    CDS_List* l = ds_list_get(list);
    ASSERT_EQ(l->size(), 4);
    const char* names[] = {"swing", "blink", "default", "alt"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(value_get_text(l->at(i)), names[i]);
    const int32_t slots = call_ds_list_create();
    Real(F_skeleton_slot_data, {hero_, slots});
    CDS_List* s = ds_list_get(slots);
    ASSERT_EQ(s->size(), 5);
    // Each slot is an entry holding the index of a map, stored as a real. Entry 2 is the slot
    // "hand".
    CDS_Map* hand = ds_map_lookup(int32_t(s->at(2)->real));
    ASSERT_NE(hand, nullptr);
    const ScriptValue bone("bone"), attachment("attachment");
    EXPECT_STREQ(value_get_text(&hand->find(&bone)->value), "arm");
    EXPECT_STREQ(value_get_text(&hand->find(&attachment)->value), "green");
    // A list that does not exist is reported.
    EXPECT_TRUE(captured_errors().empty());
    // The return value is the same -1 as on success, so the captured error is what tells the two
    // apart.
    EXPECT_EQ(Real(F_skeleton_animation_list, {hero_, 77}), -1);
    ASSERT_EQ(captured_errors().size(), 1u);
    EXPECT_NE(captured_errors()[0].find("Data structure with index does not exist."), std::string::npos);
}

TEST_F(SkeletonSpriteBuiltins, DrawInstanceFindsTheInstanceState) {
    std::string text;
    DebugConsole.CaptureInto(&text);
    // A second instance of the object, with no sprite set, exists but has no skeleton state. That
    // is a different message from the one for an instance that can't be found.
    CInstance* plain = make(0);
    Real(F_draw_skeleton_instance, {plain->id, "swing", "default", 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1});
    // The console writes into a local string, so the capture has to end before that string goes
    // away.
    DebugConsole.CaptureInto(nullptr);
    EXPECT_EQ(text, "skeleton_draw_instance: specified instance " + std::to_string(plain->id) +
                        " does not have skeleton data\n");
}

}  // namespace

namespace {

TEST_F(SkeletonSpriteBuiltins, TheSkeletonGivesTheBoxAndDecidesCollisions) {
    // Until something poses it the skeleton has no box and the sprite's is used.
    self_->get_skeleton()->apply_pose(0, 100, 50, 1, 1, 0, nullptr);
    // The pose went straight to the skeleton and not through the instance, so the box is marked
    // stale by hand before the refresh.
    self_->mark_bbox_dirty();
    instance_refresh_bbox(self_);
    // The body reaches 10 around the root at 100, 50, and the hand's box runs from 122 to 138.
    // Together they span 90 to 138 across and 40 to 60 down.
    EXPECT_EQ(self_->bbox_left, 90);
    EXPECT_EQ(self_->bbox_top, 40);
    EXPECT_EQ(self_->bbox_right, 138);
    EXPECT_EQ(self_->bbox_bottom, 60);
    EXPECT_TRUE(self_->precise);
    EXPECT_TRUE(self_->collision_point(130, 50, true));
    EXPECT_FALSE(self_->collision_point(115, 50, true));  // in the box, outside the polygons
    // Without the precise flag the box alone decides, so the gap between body and hand counts as a
    // hit.
    EXPECT_TRUE(self_->collision_point(115, 50, false));
    EXPECT_TRUE(self_->collision_rectangle(125, 48, 127, 52, true));
    // The line crosses the whole box at x 115 but passes between the body, which ends at 110, and
    // the hand, which starts at 122.
    EXPECT_FALSE(self_->collision_line(115, 0, 115, 100, true));
    EXPECT_TRUE(self_->collision_ellipse(125, 45, 135, 55, true));

    CInstance* near = make(0);
    near->set_sprite_index(hero_);
    // Moved 20 to the right, this one's body covers 110 to 130 and meets the first one's hand at
    // 122 to 138. The far one is 100 lower, so even the boxes are apart.
    near->set_position(120, 50);
    CInstance* far = make(0);
    far->set_sprite_index(hero_);
    far->set_position(100, 150);
    EXPECT_TRUE(Collision_Instance(self_, near, true));
    EXPECT_FALSE(Collision_Instance(self_, far, true));
    // Against a plain sprite: its mask under the polygons decides.
    CInstance* block = make(0);
    block->set_sprite_index(Sprite_Append(SpriteOf({"####", "####", "####", "####"})));
    // The block is four pixels wide. At 128 it lies on the hand; at 114 it is inside the
    // skeleton's box but wholly in the gap, so the precise test finds nothing.
    block->set_position(128, 48);
    EXPECT_TRUE(Collision_Instance(block, self_, true));
    block->set_position(114, 48);
    EXPECT_FALSE(Collision_Instance(block, self_, true));
}

}  // namespace
