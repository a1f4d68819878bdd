#include "engine/motion/collision_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "engine/base/hot_counters.h"
#include "engine/data/data_counters.h"
#include "engine/data/game_options.h"
#include "engine/motion/motion_pass.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/object_counters.h"
#include "engine/object/room_in_play.h"
#include "engine/object/rtree.h"
#include "engine/object/spatial_index.h"
#include "engine/room/instance_create.h"
#include "engine/room/run_command.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/io/save_area_fixture.h"
#include "tests/engine/run/room_flow_fixture.h"
#include "tests/engine/sprite/vector_test_data.h"

namespace {

std::vector<std::pair<int32_t, int32_t>>& hits() {
    static std::vector<std::pair<int32_t, int32_t>> h;
    return h;
}

void RecordHit(CInstance* self, CInstance* other) {
    hits().push_back({self->id, other->id});
    LogEvent(self, other);
}

// Where self stood when its collision event ran.
std::vector<float>& seen_x() {
    static std::vector<float> v;
    return v;
}

void RecordX(CInstance* self, CInstance* other) {
    seen_x().push_back(self->x());
    RecordHit(self, other);
}

void SpawnB(CInstance* self, CInstance* other) {
    RecordHit(self, other);
    create_instance(1, self->x(), self->y());
}

void RecordHitAndDie(CInstance* self, CInstance* other) {
    RecordHit(self, other);
    destroy_instance(self);
}

void RecordHitAndBecomeC(CInstance* self, CInstance* other) {
    RecordHit(self, other);
    change_instance_object(self, 2, false);
}

void RecordHitAndDestroyOther(CInstance* self, CInstance* other) {
    RecordHit(self, other);
    destroy_instance(other);
}

class CollisionPassTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        hits().clear();
        seen_x().clear();
        data_set_spatial_collisions(false);
        GameOptions_Get().old_bounding_boxes = false;
        // An opaque 8 x 8 square with its origin at the top left.
        SpriteResource s;
        s.name = "spr_square";
        s.width = s.height = 8;
        s.bboxRight = s.bboxBottom = 7;
        s.bboxMode = 1;
        Image frame;
        frame.width = frame.height = 8;
        frame.rgba.assign(8 * 8 * 4, 255);
        s.frames.push_back(frame);
        project_.sprites.push_back(s);
    }
    void TearDown() override {
        RoomFlowTest::TearDown();
        spatial_index_reset();
        data_set_spatial_collisions(false);
        Sprite_Reset();
        hits().clear();
    }
    ObjectResource& square(const std::string& name, bool solid = false) {
        ObjectResource& o = object(name);
        o.sprite = 0;
        o.solid = solid;
        return o;
    }
    CInstance* find(int32_t id) { return InstanceStore::find(id); }
    std::set<std::pair<int32_t, int32_t>> unordered_hits() const {
        std::set<std::pair<int32_t, int32_t>> out;
        for (auto [a, b] : hits()) out.insert({std::min(a, b), std::max(a, b)});
        return out;
    }
};

TEST_F(CollisionPassTest, BothSidesPerformTheirEventsInPairOrder) {
    square("obj_a");
    square("obj_b");
    on(0, EV_COLLISION, 1, RecordHit);
    on(1, EV_COLLISION, 0, RecordHit);
    const size_t r = 0;
    room("rm");
    place(r, 0, 0, 0);
    place(r, 1, 4, 4);
    place(r, 1, 40, 40);
    Load();
    const int32_t a = active()[0]->object_index == 0 ? active()[0]->id : active()[1]->id;
    HandleCollision();
    ASSERT_EQ(event_log().size(), 2u);
    EXPECT_EQ(event_log()[0], "4.1@obj_a:" + std::to_string(a));
    EXPECT_EQ(event_log()[1].substr(0, 10), "4.0@obj_b:");
    EXPECT_EQ(hits()[0].second, hits()[1].first);
}

// The pairs of an object without instances are passed over together, and the next object's still
// meet.
TEST_F(CollisionPassTest, PairsOfAnObjectWithoutInstancesAreSkippedAndTheNextObjectsStillMeet) {
    square("obj_none");
    square("obj_a");
    square("obj_b");
    square("obj_c");
    on(0, EV_COLLISION, 1, RecordHit);
    on(0, EV_COLLISION, 2, RecordHit);
    on(1, EV_COLLISION, 2, RecordHit);
    on(2, EV_COLLISION, 3, RecordHit);
    room("rm");
    place(0, 1, 0, 0);
    place(0, 2, 4, 4);
    place(0, 3, 6, 6);
    Load();
    HandleCollision();
    EXPECT_EQ(unordered_hits(), (std::set<std::pair<int32_t, int32_t>>{{active()[0]->id, active()[1]->id},
                                                                       {active()[1]->id, active()[2]->id}}));
    EXPECT_EQ(hits().size(), 2u);
}

TEST_F(CollisionPassTest, SolidInstancesGoBackBeforeTheirEvents) {
    square("obj_a");
    square("obj_wall", true);
    on(0, EV_COLLISION, 1, RecordX);
    room("rm");
    place(0, 0, 0, 0);
    place(0, 1, 4, 0);
    Load();
    CInstance* mover = active()[0]->object_index == 0 ? active()[0] : active()[1];
    mover->xprevious() = -20;
    mover->hspeed() = 0;
    HandleCollision();
    ASSERT_EQ(seen_x().size(), 1u);
    EXPECT_EQ(seen_x()[0], -20);
    EXPECT_EQ(mover->x(), -20);
    // Moving on by its speed into the wall again puts it back once more.
    mover->set_position(2, 0);
    mover->xprevious() = 0;
    mover->set_hspeed(6);
    HandleCollision();
    EXPECT_EQ(seen_x().size(), 2u);
    EXPECT_EQ(mover->x(), 0);
}

TEST_F(CollisionPassTest, OneSidedEventsAndNewInstancesInThePass) {
    square("obj_a");
    square("obj_b");
    on(0, EV_COLLISION, 1, SpawnB);
    room("rm");
    place(0, 0, 0, 0);
    place(0, 1, 2, 2);
    Load();
    HandleCollision();
    // Only obj_a has the event, once for the pair; the instance it made is not tested in the pass.
    EXPECT_EQ(hits().size(), 1u);
    EXPECT_EQ(active().size(), 3u);
    HandleCollision();
    EXPECT_EQ(hits().size(), 3u);
}

// An instance whose object changed in its first collision event takes its new object's events
// with the next one, and the others take theirs for its new object, within the same pass.
TEST_F(CollisionPassTest, AnInstanceChangedInItsEventMeetsTheNextAsItsNewObject) {
    square("obj_a");
    square("obj_b");
    square("obj_c");
    on(0, EV_COLLISION, 1, RecordHitAndBecomeC);
    on(1, EV_COLLISION, 0, RecordHit);
    on(2, EV_COLLISION, 1, RecordHit);
    room("rm");
    place(0, 0, 0, 0);
    place(0, 1, 2, 2);
    place(0, 1, 4, 4);
    Load();
    int32_t a = -1;
    for (CInstance* instance : active())
        if (instance->object_index == 0) a = instance->id;
    HandleCollision();
    ASSERT_EQ(event_log().size(), 2u);
    EXPECT_EQ(event_log()[0], "4.1@obj_a:" + std::to_string(a));
    EXPECT_EQ(event_log()[1], "4.1@obj_c:" + std::to_string(a));
}

// An instance touching two others and destroyed by its first collision event is not hit again in
// the same pass (one hit, one score).
class DestroyedInThePass : public CollisionPassTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyedInThePass, TakesNoFurtherCollisionEvent) {
    data_set_spatial_collisions(GetParam());
    square("obj_target");
    square("obj_hitter");
    on(0, EV_COLLISION, 1, RecordHitAndDie);
    on(1, EV_COLLISION, 0, RecordHit);
    room("rm");
    place(0, 0, 0, 0);
    place(0, 1, 2, 2);
    place(0, 1, 4, 4);
    Load();
    int32_t target = -1;
    for (CInstance* instance : active())
        if (instance->object_index == 0) target = instance->id;
    HandleCollision();
    int target_events = 0, hitter_events = 0;
    for (auto [self, other] : hits()) (self == target ? target_events : hitter_events) += 1;
    EXPECT_EQ(target_events, 1);
    EXPECT_GE(hitter_events, 1);
}

// Destroyed by the first event of its own pair: its own event of that pair does not run.
TEST_P(DestroyedInThePass, TakesNoEventOfItsOwnPairEither) {
    data_set_spatial_collisions(GetParam());
    square("obj_shot");
    square("obj_enemy");
    on(0, EV_COLLISION, 1, RecordHitAndDestroyOther);
    on(1, EV_COLLISION, 0, RecordHit);
    room("rm");
    place(0, 0, 0, 0);
    place(0, 1, 2, 2);
    Load();
    HandleCollision();
    ASSERT_EQ(hits().size(), 1u);
    EXPECT_EQ(find(hits()[0].first)->object_index, 0);
}

INSTANTIATE_TEST_SUITE_P(PairListAndSpatialIndex, DestroyedInThePass, ::testing::Bool());

// A vector sprite whose description gives no box is packed with the box of its data's bounds, as
// the same bytes added at run time get: instances using either collide alike.
TEST_F(CollisionPassTest, APackedVectorSpriteHasItsDatasBoxAndCollidesAsAnAddedOne) {
    const std::vector<uint8_t> data = TestVectorData();  // 40 x 20
    SpriteResource vector;
    vector.name = "spr_vector";
    vector.vectorData = data;
    project_.sprites.push_back(vector);
    object("obj_vector").sprite = 1;
    square("obj_square");
    on(0, EV_COLLISION, 1, RecordHit);
    room("rm");
    place(0, 0, 0, 0);
    place(0, 1, 30, 10);  // inside the data's bounds only
    Load();
    ScratchSaveArea area("vector_box");
    ScratchSaveArea::write_file(area.save + "/added.vqs", std::string(data.begin(), data.end()));
    const int32_t added = sprite_add_direct("added.vqs", 1, false, true, false, false, 0, 0);
    ASSERT_GE(added, 0);
    const auto box = [](int32_t index) {
        const CSprite* s = Sprite_Get(index);
        return std::vector<int32_t>{s->bbox_left, s->bbox_top, s->bbox_right, s->bbox_bottom};
    };
    EXPECT_EQ(box(1), (std::vector<int32_t>{0, 0, 40, 20}));
    EXPECT_EQ(box(added), box(1));

    CInstance* shape = active()[0]->object_index == 0 ? active()[0] : active()[1];
    for (const int32_t sprite : {1, added}) {
        hits().clear();
        shape->set_sprite_index(sprite);
        HandleCollision();
        EXPECT_EQ(hits().size(), 1u) << "sprite " << sprite;
    }
}

TEST_F(CollisionPassTest, TheSpatialIndexFindsTheSamePairsAsThePairList) {
    square("obj_bullet");
    square("obj_enemy");
    square("obj_player");
    on(0, EV_COLLISION, 1, RecordHit);
    on(1, EV_COLLISION, 2, RecordHit);
    on(2, EV_COLLISION, 0, RecordHit);
    room("rm");
    std::mt19937 random(1234);
    std::uniform_int_distribution<int32_t> coordinate(0, 200), kind(0, 2);
    for (int n = 0; n < 300; ++n) place(0, kind(random), coordinate(random), coordinate(random));
    Load();
    HandleCollision();
    const auto by_list = unordered_hits();
    const size_t list_events = hits().size();
    ASSERT_GT(by_list.size(), 20u);

    hits().clear();
    data_set_spatial_collisions(true);
    rtree_rebuild();
    for (CInstance* i : active()) rtree_mark_moved(i);
    HandleCollision();
    EXPECT_EQ(unordered_hits(), by_list);
    EXPECT_EQ(hits().size(), list_events);
    // Nothing moved since: the pairs found are only those the pass marked moved again.
    hits().clear();
    HandleCollision();
    EXPECT_LE(unordered_hits().size(), by_list.size());
    for (const auto& pair : unordered_hits()) EXPECT_TRUE(by_list.count(pair));
}

TEST_F(CollisionPassTest, TwoMovedOverlappingInstancesMakeOnePairInTheSpatialMode) {
    project_.options.flags |= uint64_t(1) << 26;
    square("obj_a");
    square("obj_b");
    on(0, EV_COLLISION, 1, RecordHit);
    on(1, EV_COLLISION, 0, RecordHit);
    room("rm");
    place(0, 0, 0, 0);
    place(0, 1, 3, 3);
    Load();
    ASSERT_TRUE(spatial_collisions_enabled());
    ASSERT_NE(rtree_get(), nullptr);
    EXPECT_EQ(rtree_get()->count_entries(), 2);
    HandleCollision();
    EXPECT_EQ(hits().size(), 2u);
    EXPECT_NE(hits()[0].first, hits()[1].first);
}

TEST_F(CollisionPassTest, AnInstanceMovedOntoAnotherIsFoundThroughTheIndex) {
    project_.options.flags |= uint64_t(1) << 26;
    square("obj_a");
    square("obj_b");
    on(0, EV_COLLISION, 1, RecordHit);
    room("rm");
    place(0, 0, 0, 0);
    place(0, 1, 50, 50);
    Load();
    const auto saved_hook = g_hot.object.bbox_changed();
    object_set_bbox_changed_hook(instance_bbox_changed);
    HandleCollision();
    EXPECT_TRUE(hits().empty());
    CInstance* b = active()[1];
    b->set_position(3, 3);
    HandleCollision();
    EXPECT_EQ(hits().size(), 1u);
    // Moved away again: the entry follows the box.
    b->set_position(80, 80);
    hits().clear();
    HandleCollision();
    HandleCollision();
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(rtree_get()->count_entries(), 2);
    // Moved back by its speed: the motion pass tells the index as every other move does.
    b->set_hspeed(-77);
    b->set_vspeed(-77);
    motion_pass(false);
    EXPECT_EQ(b->x(), 3);
    HandleCollision();
    EXPECT_EQ(hits().size(), 1u);
    object_set_bbox_changed_hook(saved_hook);
}

TEST_F(CollisionPassTest, TheFrameStepRunsTheMotionPassWithEndOfPathAndTheCollisionPass) {
    PathResource p;
    p.name = "pth_line";
    p.points = {{0, 0, 100}, {10, 0, 100}};
    project_.paths.push_back(p);
    square("obj_a");
    square("obj_b");
    on(0, EV_OTHER, EV_END_OF_PATH);
    on(0, EV_COLLISION, 1);
    room("rm");
    place(0, 0, 0, 0);
    place(0, 1, 30, 0);
    Load();
    const FrameStepHooks saved = frame_step_hooks();
    const auto saved_hook = g_hot.object.bbox_changed();
    motion_install_frame_hooks();
    CInstance* a = active()[0];
    a->path_start(0, 20, 1, 0, false, 0);
    a->set_hspeed(0);
    DoAStep();
    // The path's end was passed: End of Path, and the instance stands on the last point.
    ASSERT_EQ(event_log().size(), 1u);
    EXPECT_EQ(event_log()[0], "7.8@obj_a:" + std::to_string(a->id));
    EXPECT_EQ(a->x(), 10);
    EXPECT_EQ(a->path_index(), -1);
    // Moving on by its speed it meets obj_b in the collision pass of the same step.
    a->set_hspeed(15);
    DoAStep();
    ASSERT_EQ(event_log().size(), 2u);
    EXPECT_EQ(event_log()[1], "4.1@obj_a:" + std::to_string(a->id));
    frame_step_hooks() = saved;
    object_set_bbox_changed_hook(saved_hook);
}

TEST_F(CollisionPassTest, IndexQueriesAgreeWithListQueriesAndMassDeletionRebuildsTheTree) {
    project_.options.flags |= uint64_t(1) << 26;
    square("obj_a");
    square("obj_b");
    room("rm");
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> coordinate(0, 300), kind(0, 1);
    for (int n = 0; n < 400; ++n) place(0, kind(random), coordinate(random), coordinate(random));
    Load();
    ASSERT_EQ(rtree_get()->count_entries(), 400);
    for (int q = 0; q < 100; ++q) {
        const float x = float(coordinate(random)), y = float(coordinate(random));
        for (int32_t target : {TARGET_ALL, 1}) {
            data_set_spatial_collisions(true);
            CInstance* by_index =
                find_instance_in_rectangle(nullptr, x, y, x + 6, y + 9, target, false, false);
            CInstance* on_line = find_instance_on_line(nullptr, x, y, x + 20, y + 5, target, false, false);
            data_set_spatial_collisions(false);
            CInstance* by_list =
                find_instance_in_rectangle(nullptr, x, y, x + 6, y + 9, target, false, false);
            CInstance* on_list_line =
                find_instance_on_line(nullptr, x, y, x + 20, y + 5, target, false, false);
            EXPECT_EQ(by_index != nullptr, by_list != nullptr) << x << "," << y;
            EXPECT_EQ(on_line != nullptr, on_list_line != nullptr) << x << "," << y;
            if (by_index != nullptr && by_index != by_list) {
                EXPECT_TRUE(by_index->collision_rectangle(x, y, x + 6, y + 9, false));
            }
        }
    }
    data_set_spatial_collisions(true);
    // 251 deletions since the last purge: the tree is rebuilt from the survivors.
    int n = 0;
    for (CInstance* i : active())
        if (n++ < 251) destroy_instance(i);
    ASSERT_EQ(instance_deletion_count(), 251);
    purge_deleted_instances(Run_Room);
    EXPECT_EQ(instance_deletion_count(), 0);
    ASSERT_NE(rtree_get(), nullptr);
    EXPECT_EQ(rtree_get()->count_entries(), 149);
    n = 0;
    for (CInstance* i : active())
        if (n++ < 100) destroy_instance(i);
    purge_deleted_instances(Run_Room);
    EXPECT_EQ(rtree_get()->count_entries(), 49);
}

TEST_F(CollisionPassTest, TheMotionPassAppliesFrictionGravityAndSpeed) {
    square("obj_a");
    room("rm");
    place(0, 0, 10, 10);
    Load();
    CInstance* i = active()[0];
    i->set_gravity(1);
    i->set_hspeed(2);
    motion_pass(false);
    EXPECT_EQ(i->x(), 12);
    EXPECT_EQ(i->y(), 11);
    EXPECT_EQ(i->vspeed(), 1);
}

// Boxes still to be computed are told apart from the player's without computing them; the pairs
// found must be those of the rounded boxes, ties to even included, with the bullets as the pair's
// first object and as its second.
class PairsOfBoxesStillToBeComputed : public CollisionPassTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PairsOfBoxesStillToBeComputed, AreThoseOfTheRoundedBoxes) {
    const bool many_first = GetParam();
    square("obj_bullet");
    square("obj_player");
    const int32_t bullet = 0, player = 1;
    on(many_first ? bullet : player, EV_COLLISION, many_first ? player : bullet, RecordHit);
    room("rm");
    place(0, player, 100, 100);
    const std::vector<float> offsets = {-1.5f, -0.51f, -0.5f, -0.49f, 0.0f, 0.49f, 0.5f, 0.51f, 1.5f};
    std::vector<std::pair<float, float>> spots;
    // Each side of the player's box [100, 107]: the bullet's near edge at 92, 93, 107, 108 plus
    // the offset, the other coordinate inside.
    for (const float base : {92.0f, 93.0f, 107.0f, 108.0f})
        for (const float d : offsets) {
            spots.push_back({base + d, 100.0f});
            spots.push_back({100.0f, base + d});
        }
    // Far out, within the range where a miss is told without the box and past it.
    for (const float far : {1.0e9f, -1.0e9f, 3.0e9f, -3.0e9f}) {
        spots.push_back({far, 100.0f});
        spots.push_back({100.0f, far});
    }
    // A bullet at scale 2 and one turned half round, which the unscaled, unturned box would
    // keep off the player: their boxes are [92, 107] x [100, 107] and [100, 107] x [96, 103].
    spots.push_back({92.5f, 100.0f});
    spots.push_back({108.5f, 104.0f});
    // After them, among misses, one with a 32 x 32 mask that the square's box would keep off the
    // player: its box is [70, 101] x [100, 131].
    spots.push_back({1.0e6f, 100.0f});
    spots.push_back({70.0f, 100.0f});
    spots.push_back({-1.0e6f, 100.0f});
    // Among misses again, one on the player that was destroyed before the pass: it meets no one.
    spots.push_back({2.0e6f, 100.0f});
    spots.push_back({100.0f, 100.0f});
    spots.push_back({-2.0e6f, 100.0f});
    SpriteResource big = project_.sprites[0];
    big.name = "spr_big";
    big.width = big.height = 32;
    big.bboxRight = big.bboxBottom = 31;
    big.frames[0].width = big.frames[0].height = 32;
    big.frames[0].rgba.assign(32 * 32 * 4, 255);
    project_.sprites.push_back(big);
    for (size_t n = 0; n < spots.size(); ++n) place(0, bullet);
    Load();
    CInstance* the_player = nullptr;
    std::vector<CInstance*> bullets;
    for (CInstance* i : active()) (i->object_index == player ? the_player : bullets.emplace_back()) = i;
    ASSERT_NE(the_player, nullptr);
    ASSERT_EQ(bullets.size(), spots.size());
    std::set<int32_t> expected;
    const size_t scaled = spots.size() - 8, turned = spots.size() - 7, big_mask = spots.size() - 5,
                 destroyed = spots.size() - 2;
    for (size_t n = 0; n < spots.size(); ++n) {
        CInstance* b = bullets[n];
        b->set_position(spots[n].first, spots[n].second);
        if (n == scaled) b->set_image_xscale(2.0f);
        if (n == turned) b->set_image_angle(180.0f);
        if (n == big_mask) b->set_mask_index(1);
        if (n == destroyed) destroy_instance(b);
        ASSERT_TRUE(b->bbox_dirty());
        // The rounded box, ties to even: [round(x), round(x) + 7] against [100, 107].
        const float left = std::nearbyint(spots[n].first), top = std::nearbyint(spots[n].second);
        if (n == scaled || n == turned || n == big_mask ||
            (n != destroyed && left <= 107 && left + 7 >= 100 && top <= 107 && top + 7 >= 100))
            expected.insert(b->id);
    }
    HandleCollision();
    std::set<int32_t> hit;
    for (auto [self, other] : hits()) hit.insert(many_first ? self : other);
    EXPECT_EQ(hit, expected);
    EXPECT_GT(expected.size(), 10u);
    EXPECT_LT(expected.size(), spots.size() - 10);
}
INSTANTIATE_TEST_SUITE_P(BulletsFirstOrSecond, PairsOfBoxesStillToBeComputed, ::testing::Bool());

}  // namespace
