// Skeleton states: posing by frame, tracks, skins, attachments, bone maps, bounds and collisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/code/consoles.h"
#include "engine/skeleton/skeleton_state.h"
#include "engine/sprite/sprite.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/skeleton/skeleton_test_support.h"

namespace {

// Each test starts with a freshly loaded hero and one state over it. The state is declared after
// the sprite it is built from, so it is destroyed first.
class SkeletonStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        sprite_ = LoadHero();
        ASSERT_TRUE(sprite_->is_loaded()) << sprite_->error();
        // The frame numbers in these tests rest on this rate: the one second of "swing" makes 30
        // frames and the two seconds of "blink" make 60.
        ASSERT_EQ(skeleton_fps(), 30.0);  // no room: 30 frames a second
        state_ = std::make_unique<CSkeletonInstance>(*sprite_);
    }
    // The maps that some tests create live in tables outside the fixture, so they are reset here
    // to keep them from reaching the next test.
    void TearDown() override { ds_tables_reset(); }
    float Time() { return state_->state()->track(0)->time; }
    // Gives the attachment the slot shows in the current pose, or null when it shows none. The
    // name must be a slot of the hero data, because the index found is used unchecked.
    const SkeletonAttachment* SlotShows(const char* slot) {
        return state_->pose()->slots[size_t(sprite_->data()->find_slot(slot))].attachment;
    }
    std::unique_ptr<CSkeletonSprite> sprite_;
    std::unique_ptr<CSkeletonInstance> state_;
};

// The pose receives only a frame number, and the track time has to follow from the step between
// the last frame and this one. The checks therefore look at the time after each step, not only at
// the final pose.
TEST_F(SkeletonStateTest, PosingByFrameMovesTheTrackByWholeFramesAndSeesTheWrap) {
    EXPECT_EQ(state_->animation_get(0), "swing");
    EXPECT_EQ(state_->get_track_frame_count(0), 30);
    state_->apply_pose(28, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(Time(), 28.0f / 30, 1e-5);
    state_->apply_pose(29, 0, 0, 1, 1, 0, nullptr);
    EXPECT_NEAR(Time(), 29.0f / 30, 1e-5);
    // Going from 29 to 0 in a 30-frame animation counts as one frame forward, so the time becomes
    // 29/30 + 1/30 = 1.0 and does not fall back to 0.
    state_->apply_pose(0, 0, 0, 1, 1, 0, nullptr);  // forward over the wrap
    EXPECT_NEAR(Time(), 1.0f, 1e-5);
    state_->apply_pose(20, 0, 0, 1, 1, 0, nullptr);
    // The time is read back here because the earlier wrap left it at 1.0 for frame 0; the next
    // check needs only the difference.
    const float at20 = Time();
    // A drop of 10 frames is short enough to count as a step backwards, unlike the drop from 29 to
    // 0, so 10/30 s is taken off the time.
    state_->apply_pose(10, 0, 0, 1, 1, 0, nullptr);  // back by a third of a second
    EXPECT_NEAR(Time(), at20 - 1.0f / 3, 1e-5);
}

// Setting a frame writes the track time directly, so the next pose must be applied even when its
// frame number equals the last one posed.
TEST_F(SkeletonStateTest, SettingTheFrameWrapsItAndForcesTheNextPose) {
    state_->apply_pose(0, 50, 50, 1, 1, 0, nullptr);
    EXPECT_FLOAT_EQ(state_->pose()->bones[1].rotation, 0);
    // 45 wraps to 45 - 30 = 15, and 15 frames at 30 a second are 0.5 s.
    state_->animation_set_frame(0, 45);  // 45 of 30 frames: half a second
    EXPECT_FLOAT_EQ(Time(), 0.5f);
    EXPECT_FLOAT_EQ(state_->animation_get_frame(0), 15);
    // The frame passed is 0 as before, but the pose comes from the time set above: at 0.5 s
    // "swing" has turned the arm to 90 degrees. If the call were skipped as a repeat, the arm
    // would still be at 0.
    state_->apply_pose(0, 50, 50, 1, 1, 0, nullptr);  // same frame, still applied
    EXPECT_FLOAT_EQ(state_->pose()->bones[1].rotation, 90);
    // Invalid and empty tracks answer 0 and change nothing.
    EXPECT_EQ(state_->get_track_frame_count(3), 0);
    EXPECT_EQ(state_->animation_get_frame(-1), 0);
    // A cleared track answers like one that was not used: an empty name and no frames.
    state_->animation_clear(0);
    EXPECT_EQ(state_->animation_get(0), "");
    EXPECT_EQ(state_->get_track_frame_count(0), 0);
}

TEST_F(SkeletonStateTest, AnimationsByNameAndTheirLengths) {
    state_->animation_set("blink");
    EXPECT_EQ(state_->animation_get(0), "blink");
    state_->animation_set("missing");  // a name the data lacks does nothing
    EXPECT_EQ(state_->animation_get(0), "blink");
    state_->animation_set(nullptr);  // none on track 0: the first animation
    EXPECT_EQ(state_->animation_get(0), "swing");
    // Track 2 can be filled while track 1 stays empty, so code that walks the tracks has to expect
    // gaps.
    state_->animation_set_ext("blink", 2);
    EXPECT_EQ(state_->animation_get(2), "blink");
    EXPECT_EQ(state_->animation_get(1), "");
    EXPECT_FLOAT_EQ(state_->animation_get_duration("blink"), 2);
    EXPECT_EQ(state_->animation_get_frames("blink"), 60);
    std::string log;
    // The console writes into this local string until it is given null, so the capture has to end
    // before the string goes out of scope.
    DebugConsole.CaptureInto(&log);
    EXPECT_EQ(state_->animation_get_frames("nope"), 0);
    DebugConsole.CaptureInto(nullptr);
    EXPECT_EQ(log, "WARNING: Could not find animation \"nope\"\n");
}

TEST_F(SkeletonStateTest, SkinsAndAttachments) {
    // The pointer is kept so that the later checks can tell whether the very same attachment came
    // back, not just one of the same name.
    const SkeletonAttachment* green = SlotShows("hand");
    ASSERT_NE(green, nullptr);
    state_->attachment_set("hand", nullptr, false);
    EXPECT_EQ(SlotShows("hand"), nullptr);
    EXPECT_EQ(state_->attachment_get("hand"), "");
    state_->attachment_set("hand", "green", false);
    EXPECT_EQ(SlotShows("hand"), green);
    state_->attachment_set("hand", "red", false);  // no skin holds "red" for the hand: kept
    EXPECT_EQ(SlotShows("hand"), green);
    // An unknown slot is ignored when set and gives an empty name when read.
    state_->attachment_set("nope", nullptr, false);
    EXPECT_EQ(state_->attachment_get("nope"), "");

    // The body is hidden first so that finding "red" on it after the skin change shows that the
    // slots really were reset.
    state_->attachment_set("body", nullptr, false);
    state_->skin_set("alt");  // the slots return to the setup pose
    EXPECT_EQ(state_->skin_get(), "alt");
    EXPECT_EQ(state_->attachment_get("body"), "red");
    const SkeletonAttachment* alt = SlotShows("hand");
    ASSERT_NE(alt, nullptr);
    EXPECT_NE(alt, green);
    EXPECT_EQ(alt->path, "blue");
    // An unknown skin leaves the current one in place, while null goes back to "default".
    state_->skin_set("missing");
    EXPECT_EQ(state_->skin_get(), "alt");
    state_->skin_set(nullptr);
    EXPECT_EQ(state_->skin_get(), "default");
    // The question is asked for a slot and a name together: "red" exists, but for the body and not
    // for the hand.
    EXPECT_TRUE(state_->has_attachment("hand", "green"));
    EXPECT_FALSE(state_->has_attachment("hand", "red"));
}

TEST_F(SkeletonStateTest, BoneMapsAddOnlyMissingKeysAndSetOnlyPresentOnes) {
    // Returns a pointer into the map's own node, or null for a missing key. The map id must exist,
    // because the looked-up map is used without a check.
    const auto get = [](int32_t map, const char* key) -> const ScriptValue* {
        const ScriptValue k(key);
        DsMapNode* n = ds_map_lookup(map)->find(&k);
        return n != nullptr ? &n->value : nullptr;
    };
    const int32_t map = call_ds_map_create();
    // The 99 is a marker: it survives the call below only if reading a bone leaves existing keys
    // as they are.
    call_ds_map_add_real(map, "x", 99);
    ASSERT_TRUE(state_->bone_data_get("root", map));
    EXPECT_EQ(get(map, "x")->real, 99);
    ASSERT_NE(get(map, "xscale"), nullptr);
    EXPECT_EQ(get(map, "xscale")->real, 1);
    EXPECT_EQ(get(map, "parent"), nullptr);  // the root has no parent
    EXPECT_FALSE(state_->bone_data_get("nope", map));
    // No map with the next id has been created yet, so this asks for a map that does not exist.
    EXPECT_FALSE(state_->bone_data_get("root", map + 1));

    const int32_t arm = call_ds_map_create();
    ASSERT_TRUE(state_->bone_state_get("arm", arm));
    EXPECT_STREQ(value_get_text(get(arm, "parent")), "root");
    EXPECT_FLOAT_EQ(float(get(arm, "worldX")->real), 0);
    const int32_t set = call_ds_map_create();
    call_ds_map_add_real(set, "angle", 45);
    // The key is present but its value is text, so the bone's x must stay at 0 while the numeric
    // angle beside it is still taken over.
    call_ds_map_add_string(set, "x", "not a number");
    ASSERT_TRUE(state_->bone_state_set("arm", set));
    EXPECT_FLOAT_EQ(state_->pose()->bones[1].rotation, 45);
    EXPECT_FLOAT_EQ(state_->pose()->bones[1].x, 0);
}

TEST_F(SkeletonStateTest, BoxAndBoundsExistOnceSomethingPosedTheSkeleton) {
    SpriteBox box{};
    // Nothing has posed the state yet, so there is no box to give. The point test further down
    // poses it as part of its work, and the same call then succeeds.
    EXPECT_FALSE(state_->compute_bbox(&box, 0, 100, 50, 1, 1, 0));
    float l, t, r, b;
    EXPECT_FALSE(state_->get_minmax(&l, &t, &r, &b));
    EXPECT_TRUE(state_->collide_point(0, 100, 50, 1, 1, 0, 100, 50));
    ASSERT_TRUE(state_->compute_bbox(&box, 0, 100, 50, 1, 1, 0));
    // With the skeleton at (100, 50) the body's box covers 90 to 110 by 40 to 60 and the hand's
    // 122 to 138 by 46 to 54. The box around both is 90, 40, 138, 60.
    EXPECT_EQ(box.left, 90);
    EXPECT_EQ(box.top, 40);
    EXPECT_EQ(box.right, 138);
    EXPECT_EQ(box.bottom, 60);
    ASSERT_TRUE(state_->get_minmax(&l, &t, &r, &b));
    EXPECT_FLOAT_EQ(r, 138);
    ASSERT_EQ(state_->get_num_bounds(), 2);
    std::string name;
    int32_t count = 0;
    std::vector<float> points;
    ASSERT_TRUE(state_->get_bounds(1, &name, &count, &points));
    EXPECT_EQ(name, "handbox");
    ASSERT_EQ(count, 4);
    // The first corner is (22, -4) in the skeleton: 100 + 22 = 122, and 50 - (-4) = 54.
    EXPECT_FLOAT_EQ(points[0], 122);
    EXPECT_FLOAT_EQ(points[1], 54);  // y up in the skeleton, down in the room
    EXPECT_FALSE(state_->get_bounds(2, &name, &count, &points));
    EXPECT_FALSE(state_->get_bounds(-1, &name, &count, &points));
}

// Hits are decided per bounding box and not by the box around them all, so the gap from x 110 to
// 122 between body and hand must stay free.
TEST_F(SkeletonStateTest, PointLineAndRectangleTests) {
    struct Point {
        int32_t frame;
        float px, py;
        bool hit;
    } points[] = {
        {0, 100, 50, true},   {0, 130, 50, true},  {0, 115, 50, false},
        {15, 130, 50, false}, {15, 100, 20, true},  // the arm points up at frame 15
    };
    for (const Point& p : points)
        EXPECT_EQ(state_->collide_point(p.frame, 100, 50, 1, 1, 0, p.px, p.py), p.hit) << p.px << "," << p.py;
    EXPECT_TRUE(state_->collide_line(0, 100, 50, 1, 1, 0, 0, 50, 200, 50));
    // The line at x 116 runs down the gap between the two boxes.
    EXPECT_FALSE(state_->collide_line(0, 100, 50, 1, 1, 0, 116, 0, 116, 100));
    struct Rect {
        float x1, y1, x2, y2;
        bool hit;
    } rects[] = {
        {112, 30, 150, 70, true},   // only the diagonal crosses the hand's box
        {121, 45, 300, 55, true},   // the hand's box lies wholly inside
        {95, 45, 105, 55, true},    // wholly inside the body's box
        {140, 0, 200, 100, false},  // beside everything
    };
    for (const Rect& r : rects)
        EXPECT_EQ(state_->collide_rectangle(0, 100, 50, 1, 1, 0, r.x1, r.y1, r.x2, r.y2), r.hit) << r.x1;
}

TEST_F(SkeletonStateTest, EllipseAndSkeletonTests) {
    // A zero-width ellipse box tests its one column.
    EXPECT_TRUE(state_->collide_circle(0, 100, 50, 1, 1, 0, SpriteBox{130, 0, 130, 100}));
    EXPECT_FALSE(state_->collide_circle(0, 100, 50, 1, 1, 0, SpriteBox{116, 0, 116, 100}));
    // This ellipse lies wholly within the body's box, so no outline crosses and the hit has to
    // come from containment.
    EXPECT_TRUE(state_->collide_circle(0, 100, 50, 1, 1, 0, SpriteBox{95, 45, 105, 55}));
    EXPECT_FALSE(state_->collide_circle(0, 100, 50, 1, 1, 0, SpriteBox{140, 0, 160, 20}));
    // A second state over the same sprite has its own pose, so the two can stand at different
    // places in one test.
    CSkeletonInstance other(*sprite_);
    EXPECT_TRUE(state_->collide_skeleton(0, 100, 50, 1, 1, 0, other, 0, 120, 50, 1, 1, 0));  // edges cross
    // At a quarter of the size the other body covers 97.5 to 102.5 and its hand 105.5 to 109.5
    // across. Both lie within the first body's 90 to 110, so no edges cross.
    EXPECT_TRUE(state_->collide_skeleton(0, 100, 50, 1, 1, 0, other, 0, 100, 50, 0.25f, 0.25f, 0));  // inside
    EXPECT_FALSE(state_->collide_skeleton(0, 100, 50, 1, 1, 0, other, 0, 100, 150, 1, 1, 0));
}

TEST_F(SkeletonStateTest, SpriteTestReadsTheMaskUnderTheSkeleton) {
    // A 4 x 4 sprite solid only in its left half.
    std::vector<uint32_t> pixels(16, 0);
    // Columns 0 and 1 of each row become opaque, and columns 2 and 3 stay fully transparent.
    for (int y = 0; y < 4; ++y) pixels[size_t(y * 4)] = pixels[size_t(y * 4 + 1)] = 0xFF808080u;
    CSprite sprite;
    sprite.load_from_pixels(pixels.data(), 4, 4, 1, true, true, false, 0, 0, 1);
    EXPECT_TRUE(
        state_->collide_sprite(0, 100, 50, 1, 1, 0, &sprite, SpriteBox{98, 48, 101, 51}, 0, 98, 48, 1, 1, 0));
    // Only its empty right half overlaps the hand's box.
    EXPECT_FALSE(state_->collide_sprite(0, 100, 50, 1, 1, 0, &sprite, SpriteBox{118, 48, 123, 51}, 0, 120, 48,
                                        1, 1, 0));
    // At x 122 the solid columns are 122 and 123, on the hand's box. With the sprite at 120 they
    // were 120 and 121, still in the gap, and only transparent pixels reached the box.
    EXPECT_TRUE(state_->collide_sprite(0, 100, 50, 1, 1, 0, &sprite, SpriteBox{118, 48, 125, 51}, 0, 122, 48,
                                       1, 1, 0));
}

TEST_F(SkeletonStateTest, CopiesKeepSkinAttachmentsAndPose) {
    state_->skin_set("alt");
    state_->attachment_set("body", nullptr, false);
    state_->apply_pose(15, 100, 50, 1, 1, 0, nullptr);
    state_->draw_collision = true;
    // The skin, a hidden slot, a posed frame and a flag were all changed from their defaults
    // beforehand, so a copy that began afresh would fail the checks.
    auto copy = CSkeletonInstance::copy_pose(*state_);
    EXPECT_EQ(copy->skin_get(), "alt");
    ASSERT_NE(copy->pose()->slots[2].attachment, nullptr);
    EXPECT_EQ(copy->pose()->slots[2].attachment->path, "blue");  // the hand as the "alt" skin shows it
    EXPECT_EQ(copy->current_frame, 15);
    EXPECT_TRUE(copy->draw_collision);
    EXPECT_FLOAT_EQ(copy->pose()->x, 100);
    // Frame 15 is 0.5 s into "swing", where the arm has just reached 90 degrees.
    EXPECT_NEAR(copy->pose()->bones[1].rotation, 90, 1e-3);
}

TEST(SkeletonAnimation, SteppedKeysHoldAndLinearKeysBlend) {
    auto sprite = LoadHero();
    ASSERT_TRUE(sprite->is_loaded());
    SkeletonPose pose(*sprite->data());
    const SkeletonAnimation& blink = sprite->data()->animations[1];
    animation_apply(blink, pose, -1, 0.75f, true, 1, nullptr);
    // A reference into the pose, so it shows the slot as it is after each later call.
    const SkeletonSlot& body = pose.slots[1];
    EXPECT_FLOAT_EQ(body.g, 1);  // the stepped white holds until the red key
    EXPECT_EQ(body.attachment, nullptr);
    // The root rises 20 over 2 s: 20 * 0.75 / 2 = 7.5, and 15 at 1.5 s.
    EXPECT_FLOAT_EQ(pose.bones[0].y, 7.5f);
    animation_apply(blink, pose, 0.75f, 1.5f, true, 1, nullptr);
    EXPECT_FLOAT_EQ(body.g, 0);
    EXPECT_FLOAT_EQ(pose.bones[0].y, 15);
    // The looped time of 0.25 s lies before the key that hides the body at 0.5 s, so the
    // attachment must be back.
    animation_apply(blink, pose, 1.5f, 2.25f, true, 1, nullptr);  // looped: 0.25 s
    EXPECT_NE(body.attachment, nullptr);
}

TEST(SkeletonAnimation, BezierKeysFollowTheirCurveAndWeightedBoundsTheirBones) {
    auto sprite = LoadFixtureSkeleton("flag.json");
    ASSERT_TRUE(sprite->is_loaded()) << sprite->error();
    SkeletonPose pose(*sprite->data());
    SkeletonBounds bounds;
    const SkeletonAnimation& lift = sprite->data()->animations[0];
    for (float time : {0.0f, 0.05f, 0.2f, 0.35f, 0.45f, 0.5f, 0.75f}) {
        animation_apply(lift, pose, -1, time, false, 1, nullptr);
        const float f = std::min(time / 0.5f, 1.0f);
        // With both control points at (1, 0) the curve is x = 1 - (1 - t)^3 and y = t^3, so t = 1
        // - cbrt(1 - f). At 0.45 s f is 0.9, t about 0.536 and the progress about 0.154, which
        // lifts the tip by about 6.2.
        const float progress = std::pow(1 - std::cbrt(1 - f), 3.0f);
        EXPECT_NEAR(pose.bones[1].y, 40 * progress, 1e-3) << time;
        // The bounds are built from world positions, so the transform has to be updated first or
        // they would show the previous step.
        pose.update_world_transform();
        bounds.update(pose);
        ASSERT_EQ(bounds.count(), 1);
        // The triangle's third corner rides on the tip: (40, 0) up to (40, -40) in the room.
        EXPECT_NEAR(bounds.min_y, -40 * progress, 1e-3) << time;
        // At x 35 the triangle's slanted edge is at y -35 * progress, so (35, -10) is inside once
        // the progress passes 10/35, about 0.29. The tested times give at most 0.154 before the
        // end and then 1, so 0.3 separates them.
        EXPECT_EQ(bounds.contains_point(35, -10) != nullptr, progress > 0.3f) << time;
    }
}

TEST(SkeletonAnimation, EventsFireOncePerPassIncludingOverTheLoop) {
    auto sprite = LoadHero();
    ASSERT_TRUE(sprite->is_loaded());
    SkeletonPose pose(*sprite->data());
    const SkeletonAnimation& swing = sprite->data()->animations[0];
    struct Case {
        float last, time;
        size_t fired;
    } cases[] = {{-0.01f, 0.2f, 0}, {0.2f, 0.25f, 1}, {0.25f, 0.3f, 0},
                 {0.9f, 1.3f, 1},   {0.3f, 2.3f, 2},  {0.5f, 0.1f, 0}};
    for (const Case& c : cases) {
        std::vector<const TimelineKey*> events;
        animation_apply(swing, pose, c.last, c.time, true, 1, &events);
        EXPECT_EQ(events.size(), c.fired) << c.last << " to " << c.time;
        for (const TimelineKey* k : events) EXPECT_EQ(k->int_value, 7);
    }
}

TEST(SkeletonAnimation, EventsWithoutACurrentInstanceMakeNoMap) {
    auto sprite = LoadHero();
    ASSERT_TRUE(sprite->is_loaded());
    ASSERT_EQ(g_skeleton.current_instance, nullptr);
    CSkeletonInstance state(*sprite);
    // The count is compared before and after, as the map table is shared and may already hold
    // slots.
    const int32_t before = ds_slot_count(ds_type_map);
    state.apply_pose(10, 0, 0, 1, 1, 0, nullptr);  // passes the event at 0.25 s
    EXPECT_EQ(ds_slot_count(ds_type_map), before);
}

TEST(SkeletonAnimation, MixesAreStoredOnlyBetweenExistingAnimations) {
    auto sprite = LoadHero();
    ASSERT_TRUE(sprite->is_loaded());
    AnimationStateData mixes(*sprite->data());
    mixes.set_mix_by_name("swing", "blink", 0.5f);
    // A name the data lacks is dropped without an entry, which is why only one mix is counted
    // below.
    mixes.set_mix_by_name("swing", "nope", 0.5f);
    ASSERT_EQ(mixes.mixes().size(), 1u);
    EXPECT_FLOAT_EQ(mixes.get_mix(&sprite->data()->animations[0], &sprite->data()->animations[1]), 0.5f);
    // While the mix lasts the arm keeps most of the pose it faded from.
    SkeletonPose pose(*sprite->data());
    AnimationState state(mixes);
    state.set_animation(0, &sprite->data()->animations[0], true);
    state.update(0.5f);
    state.apply(pose);
    EXPECT_FLOAT_EQ(pose.bones[1].rotation, 90);
    // The change from "swing" to "blink" finds the 0.5 s mix stored above, so the old animation is
    // kept as the track's previous one.
    state.set_animation(0, &sprite->data()->animations[1], true);
    state.update(0.1f);
    state.apply(pose);
    EXPECT_FLOAT_EQ(pose.bones[1].rotation, 90);  // "blink" does not key the arm
    EXPECT_NE(state.track(0)->previous, nullptr);
    // 0.1 + 0.5 = 0.6 s is past the mix of 0.5 s, and the update alone lets go of the previous
    // animation, without another apply.
    state.update(0.5f);
    EXPECT_EQ(state.track(0)->previous, nullptr);
}

}  // namespace
