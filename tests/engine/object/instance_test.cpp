#include "engine/object/instance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/data/data_counters.h"
#include "engine/data/game_options.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/object_counters.h"
#include "engine/object/object_state.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/code/exec_fixture.h"
#include "tests/engine/skeleton/skeleton_test_support.h"

namespace {

int g_dirtyCalls = 0;
void CountDirty(CInstance*) {
    ++g_dirtyCalls;
}

// The passes counted from 0 again and run until the counter stands at `count`.
void RunPassesTo(uint64_t count) {
    object_restart_passes();
    while (g_hot.object.pass_counter() < count) object_begin_pass();
}

class InstanceTest : public ExecTest {};

TEST_F(InstanceTest, ANewInstanceTakesItsObjectsSettingsAndCreationValues) {
    CObject* o = Object_Add(3, "obj_a", -1);
    o->depth = 7;
    o->persistent = true;
    o->solid = true;
    o->mask = 2;
    RunPassesTo(41);
    const auto i_made = std::make_unique<CInstance>(4, 5, 100123, 3, true);
    CInstance& i = *i_made;
    EXPECT_EQ(i.creation_pass(), 41u);
    EXPECT_FLOAT_EQ(i.depth(), 7);
    EXPECT_TRUE(i.persistent);
    EXPECT_TRUE(i.solid);
    EXPECT_EQ(i.mask_index(), 2);
    EXPECT_FLOAT_EQ(i.xstart(), 4);
    EXPECT_FLOAT_EQ(i.yprevious(), 5);
    EXPECT_FLOAT_EQ(i.gravity_direction(), 270);
    EXPECT_FLOAT_EQ(i.timeline_speed(), 1);
    EXPECT_EQ(i.mouse_state(), 2u);
    EXPECT_EQ(i.get_alarm(0), -1);
    EXPECT_EQ(InstanceStore::of_object(o).size(), 1u);
    const auto none_made = std::make_unique<CInstance>(0, 0, 100124, -1, true);
    CInstance& none = *none_made;
    EXPECT_EQ(none.object_index, 0);
    EXPECT_EQ(none.object, nullptr);
}

// The passes' fields fill whole cache lines only when the instance starts on one.
TEST_F(InstanceTest, MadeInstancesStartOnACacheLine) {
    std::vector<std::unique_ptr<CInstance>> made;
    for (int32_t n = 0; n < 8; ++n) {
        made.emplace_back(new CInstance(0, 0, 100200 + n, -1, false));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(made.back().get()) % 64, 0u) << n;
    }
}

TEST_F(InstanceTest, SettersMarkTheBoxOnlyOnChangeAndClampWhatTheyMust) {
    const auto i_made = std::make_unique<CInstance>(0, 0, 100000, -1, false);
    CInstance& i = *i_made;
    object_set_bbox_changed_hook(&CountDirty);
    // The box listener hears the changes only in the spatial-index collision mode; the dirty bit
    // is set either way.
    for (const bool spatial : {true, false}) {
        SCOPED_TRACE(spatial ? "spatial index" : "pair list");
        data_set_spatial_collisions(spatial);
        i.set_position(0, 0);
        i.set_image_xscale(1);
        Compute_BoundingBox(&i, false);
        g_dirtyCalls = 0;
        i.set_image_xscale(1);
        i.set_position(0, 0);
        EXPECT_EQ(g_dirtyCalls, 0);
        EXPECT_FALSE(i.bbox_dirty());
        i.set_image_xscale(2);
        i.set_position(0, NAN);
        i.set_position(0, NAN);  // NaN never equals: a change each time
        EXPECT_EQ(g_dirtyCalls, spatial ? 3 : 0);
        EXPECT_TRUE(i.bbox_dirty());
        // One coordinate alone: unchanged, it leaves the box clean beside a NaN other; a NaN
        // written is a change each time.
        Compute_BoundingBox(&i, false);
        g_dirtyCalls = 0;
        i.set_x(0);
        EXPECT_FALSE(i.bbox_dirty());
        i.set_y(NAN);
        i.set_y(NAN);
        EXPECT_TRUE(i.bbox_dirty());
        Compute_BoundingBox(&i, false);
        i.set_x(5);
        EXPECT_TRUE(i.bbox_dirty());
        EXPECT_EQ(i.x(), 5);
        EXPECT_EQ(g_dirtyCalls, spatial ? 3 : 0);
    }
    i.set_alarm(12, 5);
    EXPECT_EQ(i.get_alarm(12), -1);
    i.set_alarm(11, 5);
    EXPECT_EQ(i.get_alarm(11), 5);
    i.set_path_position(1.5f);
    EXPECT_FLOAT_EQ(i.path_position(), 1);
    i.set_path_positionprevious(-0.2f);
    EXPECT_FLOAT_EQ(i.path_positionprevious(), 0);
}

// The collision pass trusts plain_box() to tell a box made from the mask's numbers alone (an
// image at scale 1, unturned, without a skeleton state) from any other: every write of a scale,
// the angle or the skeleton state keeps it, through a setter, a restore, a first use or a copy.
TEST_F(InstanceTest, PlainBoxFollowsEveryWriteOfTheScalesTheAngleAndTheSkeleton) {
    const auto i_made = std::make_unique<CInstance>(0, 0, 100000, -1, false);
    CInstance& i = *i_made;
    EXPECT_TRUE(i.plain_box());
    auto hero = std::make_unique<CSprite>();
    hero->skeleton = HeroForSprite();
    hero->kind = kSpriteKindSkeleton;
    hero->frame_count = kSkeletonFrameCount;
    static int32_t skeleton_sprite, plain_sprite;
    skeleton_sprite = Sprite_Append(std::move(hero));
    plain_sprite = Sprite_Append(std::make_unique<CSprite>());
    struct Case {
        const char* what;
        void (*write)(CInstance&);
        bool plain;
    };
    const Case cases[] = {
        {"x scale 2", [](CInstance& c) { c.set_image_xscale(2); }, false},
        {"x scale back to 1", [](CInstance& c) { c.set_image_xscale(1); }, true},
        {"y scale -1", [](CInstance& c) { c.set_image_yscale(-1); }, false},
        {"y scale NaN", [](CInstance& c) { c.set_image_yscale(NAN); }, false},
        {"y scale back to 1", [](CInstance& c) { c.set_image_yscale(1); }, true},
        {"angle 180", [](CInstance& c) { c.set_image_angle(180); }, false},
        {"angle -0", [](CInstance& c) { c.set_image_angle(-0.0f); }, true},
        {"angle 360", [](CInstance& c) { c.set_image_angle(360); }, false},
        {"restored as saved", [](CInstance& c) { c.restore_image_transform(1, 1, 0); }, true},
        {"a skeleton sprite, whose frame count makes its state",
         [](CInstance& c) { c.set_sprite_index(skeleton_sprite); }, false},
        {"a sprite that does not exist keeps the state", [](CInstance& c) { c.set_sprite_index(9999); },
         false},
        {"a sprite that exists drops it", [](CInstance& c) { c.set_sprite_index(plain_sprite); }, true},
        {"restored scaled", [](CInstance& c) { c.restore_image_transform(1, 0.5f, 0); }, false},
    };
    for (const Case& c : cases) {
        c.write(i);
        EXPECT_EQ(i.plain_box(), c.plain) << c.what;
    }
    // A copy takes the source's transform and skeleton state, and its answer.
    const auto copy_made = std::make_unique<CInstance>(0, 0, 100001, -1, false);
    CInstance& copy = *copy_made;
    copy.assign(i, false);
    EXPECT_FLOAT_EQ(copy.image_yscale(), 0.5f);
    EXPECT_FALSE(copy.plain_box());
    i.restore_image_transform(1, 1, -0.0f);
    copy.assign(i, false);
    EXPECT_TRUE(copy.plain_box());
    i.set_sprite_index(skeleton_sprite);
    i.get_skeleton();
    copy.assign(i, false);
    EXPECT_NE(copy.skeleton(), nullptr);
    EXPECT_FALSE(copy.plain_box());
}

// The motion pass moves an instance by its speeds alone while plain_motion answers true: no
// friction, no gravity (+0 or -0) and no path, through every write of the three.
TEST_F(InstanceTest, PlainMotionFollowsEveryWriteOfFrictionGravityAndThePath) {
    const auto i_made = std::make_unique<CInstance>(0, 0, 100000, -1, false);
    CInstance& i = *i_made;
    EXPECT_TRUE(i.plain_motion());
    struct Case {
        const char* what;
        void (*write)(CInstance&);
        bool plain;
    };
    const Case cases[] = {
        {"friction 0.5", [](CInstance& c) { c.set_friction(0.5f); }, false},
        {"friction -0", [](CInstance& c) { c.set_friction(-0.0f); }, true},
        {"gravity NaN", [](CInstance& c) { c.set_gravity(NAN); }, false},
        {"gravity -1", [](CInstance& c) { c.set_gravity(-1); }, false},
        {"gravity 0", [](CInstance& c) { c.set_gravity(0); }, true},
        {"path 0", [](CInstance& c) { c.set_path_index(0); }, false},
        {"path ended", [](CInstance& c) { c.set_path_index(-1); }, true},
        {"a path that is not there", [](CInstance& c) { c.path_start(7, 1, 1, 0, true, 0); }, true},
        {"friction and a path",
         [](CInstance& c) {
             c.set_friction(1);
             c.set_path_index(2);
         },
         false},
    };
    for (const Case& c : cases) {
        object_take_may_move();
        c.write(i);
        EXPECT_EQ(i.plain_motion(), c.plain) << c.what;
        EXPECT_TRUE(g_hot.object.may_move()) << c.what;
    }
    // A copy takes the source's friction, gravity and path and its answer.
    const auto copy_made = std::make_unique<CInstance>(0, 0, 100001, -1, false);
    CInstance& copy = *copy_made;
    copy.assign(i, false);
    EXPECT_EQ(copy.path_index(), 2);
    EXPECT_FALSE(copy.plain_motion());
    i.set_friction(0);
    i.set_path_index(-1);
    copy.assign(i, false);
    EXPECT_TRUE(copy.plain_motion());
}

// The fields few instances use live in a record made on the first write that is not the default
// (bit for bit: -0 is not +0); until then every one reads as its default. A copy carries them, and
// a copy of an instance without the record makes none.
TEST_F(InstanceTest, TheColdRecordIsMadeByTheFirstWriteOtherThanTheDefault) {
    struct Case {
        const char* what;
        void (*write)(CInstance&);
        float (*read)(const CInstance&);
        float value;
        bool made;
        bool copied = true;  // a copy carries it
    };
    const Case cases[] = {
        {"path speed 0", [](CInstance& c) { c.set_path_speed(0); },
         [](const CInstance& c) { return c.path_speed(); }, 0, false},
        {"path speed -0", [](CInstance& c) { c.set_path_speed(-0.0f); },
         [](const CInstance& c) { return c.path_speed(); }, -0.0f, true},
        {"path scale 1", [](CInstance& c) { c.set_path_scale(1); },
         [](const CInstance& c) { return c.path_scale(); }, 1, false},
        {"gravity direction 90", [](CInstance& c) { c.set_gravity_direction(90); },
         [](const CInstance& c) { return c.gravity_direction(); }, 90, true},
        {"friction NaN", [](CInstance& c) { c.set_friction(NAN); },
         [](const CInstance& c) { return c.friction(); }, NAN, true},
        {"time line -1", [](CInstance& c) { c.set_timeline_index(-1); },
         [](const CInstance& c) { return float(c.timeline_index()); }, -1, false},
        {"time line 3 looping",
         [](CInstance& c) {
             c.set_timeline_index(3);
             c.set_timeline_loop(true);
         },
         [](const CInstance& c) { return float(c.timeline_index()) + float(c.timeline_loop()); }, 4, true},
        {"mouse over", [](CInstance& c) { c.set_mouse_state(1); },
         [](const CInstance& c) { return float(c.mouse_state()); }, 1, true, false},
        {"no creation code", [](CInstance& c) { c.set_creation_code(nullptr); },
         [](const CInstance& c) { return float(c.creation_code() != nullptr); }, 0, false},
        {"no prototype", [](CInstance& c) { c.set_prototype(nullptr); },
         [](const CInstance& c) { return float(c.prototype() != nullptr); }, 0, false, false},
        {"a prototype", [](CInstance& c) { c.set_prototype(&c); },
         [](const CInstance& c) { return float(c.prototype() == &c); }, 1, true, false},
    };
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (const Case& c : cases) {
        const auto i_made = std::make_unique<CInstance>(0, 0, 100000, -1, false);
        CInstance& i = *i_made;
        i.set_position(3, 4);
        i.set_speed(2);
        i.set_image_angle(30);
        EXPECT_EQ(i.path_scale(), 1) << c.what;
        EXPECT_EQ(i.timeline_index(), -1) << c.what;
        EXPECT_EQ(i.old_object(), nullptr) << c.what;
        EXPECT_FALSE(i.has_cold_record()) << c.what;
        c.write(i);
        EXPECT_EQ(i.has_cold_record(), c.made) << c.what;
        EXPECT_EQ(bits(c.read(i)), bits(c.value)) << c.what;
        const auto copy_made = std::make_unique<CInstance>(0, 0, 100001, -1, false);
        CInstance& copy = *copy_made;
        copy.assign(i, false);
        EXPECT_EQ(copy.has_cold_record(), c.made && c.copied) << c.what;
        if (c.copied) {
            EXPECT_EQ(bits(c.read(copy)), bits(c.value)) << c.what;
        }
    }
}

// The passes take an instance's events while due_in answers true: live (neither marked nor
// deactivated) and made before the pass, through every write of the two flags.
TEST_F(InstanceTest, AnInstanceIsDueInThePassesAfterItsMakingWhileItIsLive) {
    RunPassesTo(7);
    const auto i_made = std::make_unique<CInstance>(0, 0, 100000, -1, false);
    CInstance& i = *i_made;
    EXPECT_FALSE(i.due_in(6));
    EXPECT_TRUE(i.due_in(7));
    struct Case {
        const char* what;
        void (*write)(CInstance&);
        bool due;
    };
    const Case cases[] = {
        {"marked", [](CInstance& c) { c.set_marked(true); }, false},
        {"marked and deactivated", [](CInstance& c) { c.set_deactivated(true); }, false},
        {"deactivated", [](CInstance& c) { c.set_marked(false); }, false},
        {"live again", [](CInstance& c) { c.set_deactivated(false); }, true},
    };
    for (const Case& c : cases) {
        c.write(i);
        EXPECT_EQ(i.due_in(8), c.due) << c.what;
        EXPECT_EQ(i.due_in(8), i.is_live()) << c.what;
    }
    // A copy takes the source's flags and keeps its own making.
    RunPassesTo(9);
    const auto copy_made = std::make_unique<CInstance>(0, 0, 100001, -1, false);
    CInstance& copy = *copy_made;
    i.set_marked(true);
    copy.assign(i, false);
    EXPECT_FALSE(copy.due_in(20));
    i.set_marked(false);
    copy.assign(i, false);
    EXPECT_FALSE(copy.due_in(8));
    EXPECT_TRUE(copy.due_in(9));
}

TEST_F(InstanceTest, AQueuedObjectChangeMovesListsWhenApplied) {
    Object_Add(0, "obj_a", -1);
    CObject* b = Object_Add(1, "obj_b", -1);
    b->depth = -3;
    Object_LinkParents();
    CInstance* i = make(0);
    CInstance* j = make(0, -1);
    i->change_object(1);
    EXPECT_EQ(i->object_index, 1);
    EXPECT_EQ(InstanceStore::of_object(Object_Get(0)).size(), 2u);  // not yet moved
    EXPECT_EQ(InstanceStore::object_changes().size(), 1u);
    InstanceStore::object_changes().front()->apply_object_change();
    InstanceStore::clear_queues();
    EXPECT_EQ(InstanceStore::of_object(Object_Get(0)).size(), 1u);
    EXPECT_EQ(InstanceStore::of_object(b).size(), 1u);
    EXPECT_EQ(room_.active.first(), i);  // depth -3 now before j at -1
    EXPECT_EQ(InstanceList::next(i), j);
    EXPECT_EQ(i->old_object(), nullptr);
}

}  // namespace

namespace {

TEST_F(InstanceTest, InstancesRegisterInTheGlobalObjectTableWhichGrowsByHalf) {
    const int32_t before = object_table_count();
    const int32_t capacity = object_table_capacity();  // 128 unless an earlier test grew it
    std::vector<std::unique_ptr<CInstance>> many;
    while (object_table_count() < capacity) many.push_back(std::make_unique<CInstance>(0, 0, 0, -1, false));
    EXPECT_EQ(object_table_capacity(), capacity);
    many.push_back(std::make_unique<CInstance>(0, 0, 0, -1, false));
    EXPECT_EQ(object_table_capacity(), capacity * 3 / 2);
    const int32_t freed = many.front()->table_index;
    EXPECT_EQ(object_table_get(freed), many.front().get());
    many.erase(many.begin());
    EXPECT_EQ(object_table_get(freed), nullptr);
    many.push_back(std::make_unique<CInstance>(0, 0, 0, -1, false));
    EXPECT_EQ(many.back()->table_index, freed);  // the search starts at the freed slot
    many.clear();
    EXPECT_EQ(object_table_count(), before);
}

}  // namespace
