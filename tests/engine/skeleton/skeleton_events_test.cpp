// Posing an instance's skeleton raises its other events 58 (before the world transform) and 59
// (a keyed animation event, described by the map that event_data names).
#include <gtest/gtest.h>

#include "engine/code/current_event.h"
#include "engine/skeleton/skeleton_sprite_wiring.h"
#include "engine/skeleton_builtins/skeleton_builtins.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/run/room_flow_fixture.h"
#include "tests/engine/skeleton/skeleton_test_support.h"

namespace {

struct SeenSkeletonEvent {
    int32_t map;
    std::string name, text;
    double track, integer;
    float arm_world_y;
};
std::vector<SeenSkeletonEvent>& seen_events() {
    static std::vector<SeenSkeletonEvent> events;
    return events;
}

std::string TextOf(CDS_Map* map, const char* key) {
    const ScriptValue k(key);
    DsMapNode* n = map->find(&k);
    return n != nullptr && value_get_text(&n->value) != nullptr ? value_get_text(&n->value) : "";
}
double RealOf(CDS_Map* map, const char* key) {
    const ScriptValue k(key);
    DsMapNode* n = map->find(&k);
    return n != nullptr ? n->value.real : -1;
}

void OnAnimationEvent(CInstance* self, CInstance*) {
    CDS_Map* map = ds_map_lookup(event_data_map());
    ASSERT_NE(map, nullptr);
    seen_events().push_back({event_data_map(), TextOf(map, "name"), TextOf(map, "string"),
                             RealOf(map, "track"), RealOf(map, "integer"),
                             self->get_skeleton()->pose()->bones[1].world_y});
}

// The pose event may move bones before the world transform.
void OnPose(CInstance* self, CInstance*) {
    LogEvent(self, nullptr);
    self->get_skeleton()->pose()->bones[0].y = 5;  // the root 5 up, in skeleton space
}

class SkeletonEventsTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        skeleton_sprite_hooks_install();
        skeleton_hooks_install();
    }
    // One instance of obj_hero in a loaded room, showing the hero skeleton, with these handlers of
    // its other events 58 and 59 (none for a null one).
    CInstance* HeroInRoom(EventRoutine on_pose, EventRoutine on_animation) {
        object("obj_hero");
        on(0, EV_OTHER, 58, on_pose);
        if (on_animation != nullptr) on(0, EV_OTHER, 59, on_animation);
        room("rm");
        place(0, 0, 100, 50);
        Load();
        auto sprite = std::make_unique<CSprite>();
        sprite->skeleton = HeroForSprite();
        EXPECT_TRUE(sprite->skeleton->is_loaded());
        sprite->kind = kSpriteKindSkeleton;
        sprite->frame_count = kSkeletonFrameCount;
        const int32_t hero = Sprite_Append(std::move(sprite));
        CInstance* self = active().at(0);
        self->set_sprite_index(hero);
        return self;
    }
};

TEST_F(SkeletonEventsTest, PoseAndAnimationEventsReachTheInstance) {
    seen_events().clear();
    CInstance* self = HeroInRoom(&OnPose, &OnAnimationEvent);
    EXPECT_EQ(self->get_image_number(), 60);  // 1 s at the room speed of 60

    // As drawing the instance's frame poses it (a third of a second: past the event at 0.25 s).
    const auto pose = [self](int32_t frame) {
        const CurrentSkeletonScope scope(self);
        self->get_skeleton()->apply_pose(frame, self->x(), self->y(), 1, 1, 0, self);
    };
    pose(20);
    ASSERT_EQ(event_log().size(), 1u);
    EXPECT_EQ(event_log()[0], "7.58@obj_hero:" + std::to_string(self->id));
    ASSERT_EQ(seen_events().size(), 1u);
    EXPECT_EQ(seen_events()[0].name, "step");
    EXPECT_EQ(seen_events()[0].text, "left");
    EXPECT_EQ(seen_events()[0].track, 0);
    EXPECT_EQ(seen_events()[0].integer, 7);
    EXPECT_EQ(event_data_map(), -1);
    EXPECT_EQ(ds_map_lookup(seen_events()[0].map), nullptr);  // freed after the event
    // The handler's move of the root shows in the world transform.
    EXPECT_FLOAT_EQ(self->get_skeleton()->pose()->bones[0].world_y, 45);

    pose(20);  // the same frame: posed again for the instance, no new animation event
    EXPECT_EQ(event_log().size(), 2u);
    EXPECT_EQ(seen_events().size(), 1u);
    Sprite_Reset();
}

// A pose handler that gives the instance a plain sprite frees the state being posed.
void OnPoseTakePlainSprite(CInstance* self, CInstance*) {
    LogEvent(self, nullptr);
    self->set_sprite_index(Sprite_Append(std::make_unique<CSprite>()));
}

TEST_F(SkeletonEventsTest, PosingStopsWhenThePoseEventDropsTheState) {
    CInstance* self = HeroInRoom(&OnPoseTakePlainSprite, nullptr);
    {
        const CurrentSkeletonScope scope(self);
        self->get_skeleton()->apply_pose(20, self->x(), self->y(), 1, 1, 0, self);
    }
    ASSERT_EQ(event_log().size(), 1u);
    EXPECT_EQ(event_log()[0], "7.58@obj_hero:" + std::to_string(self->id));
    EXPECT_EQ(self->get_skeleton(), nullptr);  // the plain sprite has no skeleton
    Sprite_Reset();
}

}  // namespace
