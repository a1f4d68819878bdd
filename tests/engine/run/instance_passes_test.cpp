// The per-instance passes of the frame step: the image advance with its animation-end event, the
// motion pass on still and moving instances, and the handler cache the passes find handlers with.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/event/step_hooks.h"
#include "engine/function/function_instance.h"
#include "engine/function/function_object.h"
#include "engine/motion/motion_pass.h"
#include "engine/object/instance_geometry.h"
#include "engine/skeleton/skeleton_sprite_wiring.h"
#include "engine/skeleton_builtins/skeleton_builtins.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"
#include "engine/variable/instance_float_fields.h"
#include "tests/engine/run/room_flow_fixture.h"
#include "tests/engine/skeleton/skeleton_test_support.h"

namespace {

using PassLog = std::vector<std::string>;

class InstancePassesTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        skeleton_sprite_hooks_install();
        skeleton_hooks_install();
    }
    // A four-frame sprite.
    int32_t FourFrames() { return sprite("spr_four", 4); }
};

// Every instance advances and wraps, also a still one left out of range; the animation-end
// handler comes from the parent.
TEST_F(InstancePassesTest, TheImageWrapsIntoTheFramesWithTheInheritedAnimationEnd) {
    struct Case {
        float speed, index, after;
        bool ends;
    };
    const Case cases[] = {
        {0, 2, 2, false}, {0, 5, 1, true},        {0, -1, 3, true},      {1, 3, 0, true},
        {-1, 0, 3, true}, {0.5f, 1, 1.5f, false}, {2, 2.5f, 0.5f, true}, {0, 3.5f, 3.5f, false},
    };
    const int32_t sprite = FourFrames();
    object("obj_base");
    object("obj_anim", 0).sprite = sprite;
    on(0, EV_OTHER, EV_ANIMATION_END);
    room("rm");
    for (size_t n = 0; n < std::size(cases); ++n) place(0, 1);
    Load();
    const std::vector<CInstance*> instances = active();
    ASSERT_EQ(instances.size(), std::size(cases));
    for (size_t n = 0; n < std::size(cases); ++n) {
        instances[n]->image_speed() = cases[n].speed;
        instances[n]->image_index() = cases[n].index;
    }
    event_log().clear();
    DoAStep();
    PassLog expected;
    for (size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FLOAT_EQ(instances[n]->image_index(), cases[n].after);
        if (cases[n].ends) expected.push_back("7.7@obj_base:" + std::to_string(instances[n]->id));
    }
    EXPECT_EQ(event_log(), expected);
}

// With no animation-end handler in the game the images wrap all the same, forward and back.
TEST_F(InstancePassesTest, ImagesWrapWhenNoObjectHasAnAnimationEnd) {
    const int32_t sprite = FourFrames();
    object("obj_anim").sprite = sprite;
    on(0, EV_OTHER, EV_END_OF_PATH);
    room("rm");
    place(0, 0);
    place(0, 0);
    Load();
    CInstance* forward = active()[0];
    CInstance* back = active()[1];
    forward->image_speed() = 1;
    forward->image_index() = 3;
    back->image_speed() = -1;
    back->image_index() = 0;
    event_log().clear();
    DoAStep();
    EXPECT_FLOAT_EQ(forward->image_index(), 0);
    EXPECT_FLOAT_EQ(back->image_index(), 3);
    EXPECT_TRUE(event_log().empty());
}

// An object's animation-end handler runs for its own instances only: with none of them in the room
// the images wrap and nothing runs; an instance changed into the object takes the handler from the
// next wrap on, its lists still to follow the change or not.
TEST_F(InstancePassesTest, AnAnimationEndRunsOnceAnInstanceOfItsObjectIsThere) {
    const int32_t sprite = FourFrames();
    object("obj_plain").sprite = sprite;
    object("obj_ender").sprite = sprite;
    on(1, EV_OTHER, EV_ANIMATION_END);
    room("rm");
    place(0, 0);
    place(0, 0);
    Load();
    const std::vector<CInstance*> instances = active();
    const auto about_to_wrap = [&instances] {
        for (CInstance* i : instances) {
            i->image_speed() = 1;
            i->image_index() = 3;
        }
    };
    about_to_wrap();
    event_log().clear();
    DoAStep();
    for (CInstance* i : instances) EXPECT_FLOAT_EQ(i->image_index(), 0);
    EXPECT_TRUE(event_log().empty());
    instances[1]->change_object(1);
    about_to_wrap();
    DoAStep();
    EXPECT_EQ(event_log(), (PassLog{"7.7@obj_ender:" + std::to_string(instances[1]->id)}));
    about_to_wrap();
    event_log().clear();
    DoAStep();
    EXPECT_EQ(event_log(), (PassLog{"7.7@obj_ender:" + std::to_string(instances[1]->id)}));
}

// A skeleton's frames are counted from its animation, a plain sprite's from the sprite, however the
// two kinds follow each other in the walk; a sprite index that names no sprite counts none, even
// the lowest one.
TEST_F(InstancePassesTest, TheImageAdvanceCountsASkeletonsFramesFromItsAnimation) {
    const int32_t four = FourFrames();
    object("obj_anim");
    room("rm");
    for (int n = 0; n < 5; ++n) place(0, 0);
    Load();
    auto skeleton = std::make_unique<CSprite>();
    skeleton->skeleton = HeroForSprite();
    skeleton->kind = kSpriteKindSkeleton;
    skeleton->frame_count = kSkeletonFrameCount;
    const int32_t hero = Sprite_Append(std::move(skeleton));
    const std::vector<CInstance*> instances = active();
    ASSERT_EQ(instances.size(), 5u);
    const struct {
        int32_t sprite;
        float index, after;
    } cases[] = {{hero, 59.5f, 0.5f},
                 {hero, 10, 11},
                 {four, 3.5f, 0.5f},
                 {hero, 59.5f, 0.5f},
                 {INT32_MIN, 4.5f, 5.5f}};
    for (size_t n = 0; n < std::size(cases); ++n) {
        instances[n]->set_sprite_index(cases[n].sprite);
        instances[n]->image_speed() = 1;
        instances[n]->image_index() = cases[n].index;
    }
    ASSERT_EQ(instances[0]->get_image_number(), 60);  // 1 s at the room speed of 60
    DoAStep();
    for (size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FLOAT_EQ(instances[n]->image_index(), cases[n].after);
    }
}

void DeleteTheSprite(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    sprite_delete_direct(self->sprite_index());
}

// A frame count read for one instance is read again for the next once an animation-end handler has
// run: the handler deleted the sprite, so the rest count no frames and end their animation too.
TEST_F(InstancePassesTest, AnAnimationEndThatDeletesTheSpriteIsSeenByTheNextInstances) {
    const int32_t sprite = FourFrames();
    object("obj_anim").sprite = sprite;
    on(0, EV_OTHER, EV_ANIMATION_END, &DeleteTheSprite);
    room("rm");
    for (int n = 0; n < 3; ++n) place(0, 0);
    Load();
    const std::vector<CInstance*> instances = active();
    ASSERT_EQ(instances.size(), 3u);
    for (CInstance* i : instances) {
        i->image_speed() = 1;
        i->image_index() = 3.5f;
    }
    event_log().clear();
    DoAStep();
    EXPECT_FLOAT_EQ(instances[0]->image_index(), 0.5f);
    EXPECT_FLOAT_EQ(instances[1]->image_index(), 4.5f);
    EXPECT_FLOAT_EQ(instances[2]->image_index(), 4.5f);
    EXPECT_EQ(event_log().size(), 3u);
}

// Friction and gravity act only where set; a still instance (both speeds +0 or -0) keeps its place
// and its clean box, while either speed alone moves it and a place that is not a number is
// written again and marks the box.
TEST_F(InstancePassesTest, TheMotionPassMovesOnlyWhatSpeedFrictionOrGravityMove) {
    struct Case {
        float x, hspeed, vspeed, speed, friction, gravity;
        float x_after, y_after;
        bool box_dirty;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {10, 0, 0, 0, 0, 0, 10, 20, false},         {10, 2, 0, 2, 0, 0, 12, 20, true},
        {10, 0, 0, 0, 0, 1, 10, 21, true},          {10, 3, 0, 3, 1, 0, 12, 20, true},
        {10, 0, 0, 0, 1, 0, 10, 20, false},         {nan, 0, 0, 0, 0, 0, nan, 20, true},
        {10, -0.0f, -0.0f, 0, 0, 0, 10, 20, false}, {10, 0, -3, 3, 0, 0, 10, 17, true},
        {10, 0, nan, 0, 0, 0, 10, nan, true},
    };
    object("obj_a");
    room("rm");
    for (size_t n = 0; n < std::size(cases); ++n) place(0, 0, 10, 20);
    Load();
    const std::vector<CInstance*> instances = active();
    ASSERT_EQ(instances.size(), std::size(cases));
    for (size_t n = 0; n < std::size(cases); ++n) {
        CInstance* i = instances[n];
        i->x() = cases[n].x;
        i->hspeed() = cases[n].hspeed;
        i->vspeed() = cases[n].vspeed;
        i->keep_speed(cases[n].speed);
        i->keep_direction(cases[n].vspeed < 0 ? 90 : 0);
        i->set_friction(cases[n].friction);
        i->set_gravity(cases[n].gravity);
        instance_refresh_bbox(i);
    }
    motion_pass(false);
    for (size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(n);
        const CInstance* i = instances[n];
        if (std::isnan(cases[n].x_after))
            EXPECT_TRUE(std::isnan(i->x()));
        else
            EXPECT_FLOAT_EQ(i->x(), cases[n].x_after);
        if (std::isnan(cases[n].y_after))
            EXPECT_TRUE(std::isnan(i->y()));
        else
            EXPECT_FLOAT_EQ(i->y(), cases[n].y_after);
        EXPECT_EQ(i->bbox_dirty(), cases[n].box_dirty);
    }
}

// A motion pass that found every instance still leaves the next ones nothing to do until motion is
// given: whatever gives it since (a setter, a field written as compiled code writes it, gravity,
// an instance on the list again with its speed) moves the instance in the next step; friction
// alone moves nothing.
TEST_F(InstancePassesTest, MotionGivenAfterAStillPassMovesInTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(CInstance* still, CInstance* asleep)> give;
        bool asleep_moves;
        float dx, dy;
    };
    const auto activate_the_second = [](CInstance*, CInstance* asleep) {
        ScriptValue result, object(double(asleep->object_index));
        F_instance_activate_object(result, nullptr, nullptr, 1, &object);
    };
    const Case cases[] = {
        {"hspeed through its setter", [](CInstance* i, CInstance*) { i->set_hspeed(2); }, false, 2, 0},
        {"speed and direction",
         [](CInstance* i, CInstance*) {
             i->set_direction(270);
             i->set_speed(3);
         },
         false, 0, 3},
        {"gravity written as compiled code writes it",
         [](CInstance* i, CInstance*) {
             i->set_gravity_direction(270);
             instance_float_field(instance_field_named("gravity")).set(*i, 1);
         },
         false, 0, 1},
        {"friction alone", [](CInstance* i, CInstance*) { i->set_friction(1); }, false, 0, 0},
        {"an instance activated again", activate_the_second, true, 2, 0},
    };
    object("obj_still");
    object("obj_asleep");
    room("rm");
    place(0, 0, 10, 20);
    place(0, 1, 10, 20);
    Load();
    motion_install_frame_hooks();
    CInstance* still = InstanceStore::find(100000);
    CInstance* asleep = InstanceStore::find(100001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (CInstance* i : {still, asleep}) {
            i->x() = 10;
            i->y() = 20;
            i->keep_speed(0);
            i->hspeed() = i->vspeed() = 0;
            i->set_friction(0);
            i->set_gravity(0);
        }
        // The second instance sleeps with its speed.
        asleep->set_hspeed(2);
        ScriptValue result, object(1.0);
        F_instance_deactivate_object(result, nullptr, nullptr, 1, &object);
        DoAStep();
        DoAStep();  // every active instance still: nothing to move from here on
        DoAStep();
        ASSERT_FLOAT_EQ(still->x(), 10);
        ASSERT_FLOAT_EQ(asleep->x(), 10);
        c.give(still, asleep);
        DoAStep();
        CInstance* moved = c.asleep_moves ? asleep : still;
        EXPECT_FLOAT_EQ(moved->x(), 10 + c.dx);
        EXPECT_FLOAT_EQ(moved->y(), 20 + c.dy);
        F_instance_activate_object(result, nullptr, nullptr, 1, &object);
        DoAStep();
    }
}

// The physics world hears whether any instance follows a path: an index of 0 or more, whatever
// the others are, with an animation-end handler in the game or none.
bool g_heardPath = false;
bool HearPath(bool any_path) {
    g_heardPath = any_path;
    return true;  // the world ran: no motion or collision pass after it
}

class PathsHeardByThePhysicsWorld : public InstancePassesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PathsHeardByThePhysicsWorld, AreAnyIndexOfZeroOrMore) {
    struct Case {
        int32_t paths[3];
        bool any;
    };
    const Case cases[] = {
        {{-1, -1, -1}, false}, {{-1, 0, -1}, true},   {{1, 2, -1}, true},
        {{3, -1, -5}, true},   {{-7, -1, -2}, false},
    };
    object("obj_a");
    if (GetParam()) on(0, EV_OTHER, EV_ANIMATION_END);
    room("rm");
    for (int n = 0; n < 3; ++n) place(0, 0);
    Load();
    const std::vector<CInstance*> instances = active();
    ASSERT_EQ(instances.size(), 3u);
    frame_step_hooks().physics = HearPath;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.paths[0] << " " << c.paths[1] << " " << c.paths[2]);
        for (size_t n = 0; n < 3; ++n) instances[n]->set_path_index(c.paths[n]);
        g_heardPath = !c.any;
        DoAStep();
        EXPECT_EQ(g_heardPath, c.any);
    }
}
INSTANTIATE_TEST_SUITE_P(WithAndWithoutAnimationEnd, PathsHeardByThePhysicsWorld, ::testing::Bool());

// A path position written between steps, its previous one, or both at once as a copy or a load
// writes them, is the previous one after the next step, in a game whose instances had none apart
// before.
enum class PathWrite { Position, Previous, Both };
class PathPlaceWritten : public InstancePassesTest, public ::testing::WithParamInterface<PathWrite> {};

TEST_P(PathPlaceWritten, IsThePreviousOneAfterTheNextStep) {
    object("obj_a");
    room("rm");
    place(0, 0);
    Load();
    CInstance* i = active().at(0);
    DoAStep();
    EXPECT_EQ(i->path_positionprevious(), 0);
    float expected = 0.25f;
    switch (GetParam()) {
        case PathWrite::Position:
            i->set_path_position(0.25f);
            break;
        case PathWrite::Previous:
            i->set_path_positionprevious(0.5f);
            expected = 0;
            break;
        case PathWrite::Both:
            i->set_path_place({0.25f, 0.75f});
            break;
    }
    DoAStep();
    EXPECT_EQ(i->path_position(), expected);
    EXPECT_EQ(i->path_positionprevious(), expected);
}
INSTANTIATE_TEST_SUITE_P(EachWrite, PathPlaceWritten,
                         ::testing::Values(PathWrite::Position, PathWrite::Previous, PathWrite::Both));

// Objects sharing a slot keep their own handlers; a parent cut off is seen at the next look-up.
TEST_F(InstancePassesTest, TheHandlerCacheKeepsEachObjectsOwnHandlerAndFollowsChanges) {
    for (int n = 0; n < 18; ++n) object("obj_" + std::to_string(n), n == 2 ? 1 : -100);
    on(1, EV_STEP, 0);
    on(17, EV_STEP, 0);
    room("rm");
    Load();
    HandlerCache cache(EV_STEP, 0);
    EXPECT_EQ(cache.get(1).holder, 1);
    EXPECT_EQ(cache.get(17).holder, 17);
    EXPECT_EQ(cache.get(1).holder, 1);
    EXPECT_NE(cache.get(1).event, cache.get(17).event);
    EXPECT_EQ(cache.get(0).event, nullptr);
    EXPECT_EQ(cache.get(2).holder, 1);
    ASSERT_NE(cache.get(2).event, nullptr);
    ScriptValue arguments[2] = {ScriptValue(2.0), ScriptValue(-1.0)}, none;
    F_object_set_parent(none, nullptr, nullptr, 2, arguments);
    EXPECT_EQ(cache.get(2).event, nullptr);
}

}  // namespace
