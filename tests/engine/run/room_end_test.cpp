// The end of a room: its Room End events in the order of the active list, with instances made and
// destroyed by them; the id map through many instances made and removed, and through the end of a
// room of many; a pass of an event no object has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/function/function_instance.h"
#include "engine/function/function_object.h"
#include "engine/room/instance_create.h"
#include "engine/room/room_life.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {
namespace room_end_test {

using Log = std::vector<std::string>;

void MakeLate(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    // At the depth of most of the room's instances: it lands after them on the active list.
    create_instance(3, 0, 0);
}

void DestroyNext(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    destroy_instance(InstanceStore::find(self->id + 1));
}

void DestroySelf(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    destroy_instance(self);
}

// Room End runs on each live instance in active-list order (depth, then placing), whatever object
// it is of; a child takes its parent's handler, an object without one is passed over. An instance
// destroyed by an earlier one gets its Destroy and Clean Up and no Room End, one made by a handler
// its Create and its Room End when it lands after the walk's place.
TEST_F(RoomFlowTest, RoomEndRunsInListOrderAcrossObjectsWithInstancesMadeAndDestroyed) {
    object("obj_a");
    object("obj_child", 0);
    object("obj_quiet");
    object("obj_late");
    on(0, EV_OTHER, EV_ROOM_END);
    on(0, EV_DESTROY, 0);
    on(0, EV_CLEANUP, 0);
    on(3, EV_CREATE, 0);
    on(3, EV_OTHER, EV_ROOM_END);
    project_.objects[1].depth = -5;
    room("rm_a");
    room("rm_b");
    place(0, 0, 0, 0, nullptr);  // 100000
    place(0, 1);                 // 100001, first by depth
    place(0, 2);                 // 100002
    place(0, 0);                 // 100003, destroyed by 100002's handler
    place(0, 0);                 // 100004
    place(0, 1);                 // 100005
    on(2, EV_OTHER, EV_ROOM_END, &DestroyNext);
    on(1, EV_OTHER, EV_ROOM_END, &MakeLate);
    on(1, EV_DESTROY, 0);
    Load();
    event_log().clear();
    switch_room(1);
    EXPECT_EQ(event_log(),
              (Log{"7.5@obj_child:100001", "0.0@obj_late:100006", "7.5@obj_child:100005",
                   "0.0@obj_late:100007", "7.5@obj_a:100000", "7.5@obj_quiet:100002", "1.0@obj_a:100003",
                   "12.0@obj_a:100003", "7.5@obj_a:100004", "7.5@obj_late:100006", "7.5@obj_late:100007"}));
    EXPECT_EQ(room_current_index(), 1);
    for (int32_t id = 100000; id <= 100007; ++id) EXPECT_EQ(InstanceStore::find(id), nullptr) << id;
}

// A handler destroying its own instance: the walk goes on to the next one.
TEST_F(RoomFlowTest, AnInstanceDestroyingItselfAtRoomEndLetsTheNextOnesRunTheirs) {
    object("obj_a");
    on(0, EV_OTHER, EV_ROOM_END, &DestroySelf);
    on(0, EV_DESTROY, 0);
    room("rm_a");
    room("rm_b");
    for (int n = 0; n < 3; ++n) place(0, 0);
    Load();
    event_log().clear();
    switch_room(1);
    EXPECT_EQ(event_log(), (Log{"7.5@obj_a:100000", "1.0@obj_a:100000", "7.5@obj_a:100001",
                                "1.0@obj_a:100001", "7.5@obj_a:100002", "1.0@obj_a:100002"}));
}

// Ids made and removed by the thousand, in and out of the map's probe chains: each id finds its
// instance while it lives and nothing once it is gone, as the map grows past its first size and
// removes from the middle of chains; an id mapped again finds its new instance.
TEST_F(RoomFlowTest, TheIdMapFollowsManyInstancesMadeAndRemoved) {
    object("obj_a");
    room("rm");
    Load();
    std::vector<CInstance*> made;
    std::vector<int32_t> ids;
    for (int round = 0; round < 3; ++round) {
        for (int n = 0; n < 3000; ++n) {
            made.push_back(create_instance(0, 0, 0));
            ids.push_back(made.back()->id);
        }
        for (size_t n = 0; n < made.size(); ++n)
            if (made[n] != nullptr && (n % 3 == size_t(round) || n % 7 == 0)) {
                destroy_instance(made[n]);
                made[n] = nullptr;
            }
        purge_deleted_instances(Run_Room);
        for (size_t n = 0; n < made.size(); ++n)
            EXPECT_EQ(InstanceStore::find(ids[n]), made[n]) << "round " << round << ", id " << ids[n];
    }
    // Keys that share a home slot whatever the table's size, removed from the front and the middle
    // of their chain.
    CInstance* const a = made[1];
    CInstance* const b = made[2];
    const int32_t base = 1 << 24;
    for (int32_t k = 0; k < 6; ++k) InstanceStore::map_id(base + (k << 20), k % 2 == 0 ? a : b);
    InstanceStore::unmap_id(base);
    InstanceStore::unmap_id(base + (3 << 20));
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_EQ(InstanceStore::find(base + (k << 20)), k == 0 || k == 3 ? nullptr
                                                         : k % 2 == 0     ? a
                                                                          : b)
            << k;
    InstanceStore::map_id(base + (3 << 20), a);
    InstanceStore::map_id(base + (4 << 20), b);  // replaces
    EXPECT_EQ(InstanceStore::find(base + (3 << 20)), a);
    EXPECT_EQ(InstanceStore::find(base + (4 << 20)), b);
    for (int32_t k = 1; k < 6; ++k) InstanceStore::unmap_id(base + (k << 20));
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(InstanceStore::find(base + (k << 20)), nullptr) << k;
    EXPECT_EQ(InstanceStore::find(ids[1]), a);
}

// A room of thousands of instances, some deactivated, leaves the id map at once as it ends: none of
// its ids finds anything after, the persistent instances' ids find their carried instances in the
// next room, and ids made there are mapped as before. The next room ends the same way over the
// table the first left.
TEST_F(RoomFlowTest, ARoomOfManyInstancesEndingKeepsOnlyThePersistentIdsMapped) {
    object("obj_a");
    object("obj_keep").persistent = true;
    object("obj_asleep");
    room("rm_a");
    room("rm_b");
    Load();
    // Made in the current room, each id found (a deactivated instance's among them).
    const auto fill = [](std::vector<int32_t>& gone, std::vector<int32_t>& kept) {
        std::vector<CInstance*> made;
        for (int n = 0; n < 5000; ++n) {
            const int32_t object = n % 500 == 7 ? 1 : n % 10 == 3 ? 2 : 0;
            made.push_back(create_instance(object, 0, 0));
            (object == 1 ? kept : gone).push_back(made.back()->id);
        }
        ScriptValue result, asleep(2.0);
        F_instance_deactivate_object(result, nullptr, nullptr, 1, &asleep);
        InstanceStore::apply_activations();
        EXPECT_EQ(Run_Room->deactivated.count(), 500);
        for (CInstance* i : made) ASSERT_EQ(InstanceStore::find(i->id), i) << i->id;
    };
    std::vector<int32_t> gone, kept;
    fill(gone, kept);
    for (int32_t room : {1, 0}) {
        SCOPED_TRACE(room);
        switch_room(room);
        ASSERT_EQ(room_current_index(), room);
        for (int32_t id : gone) ASSERT_EQ(InstanceStore::find(id), nullptr) << id;
        for (int32_t id : kept) {
            const CInstance* found = InstanceStore::find(id);
            ASSERT_NE(found, nullptr) << id;
            EXPECT_EQ(found->object_index, 1);
        }
        EXPECT_EQ(Run_Room->active.count(), int32_t(kept.size()));
        fill(gone, kept);
    }
}

// The pass of an event no object has runs nothing; the objects that have it follow their parents
// as they change while the game runs: a child given a parent with the handler takes it, one cut
// off from it does not.
TEST_F(RoomFlowTest, ARoomEndPassFollowsTheObjectsThatHaveTheEvent) {
    object("obj_base");
    object("obj_child");
    object("obj_other");
    on(0, EV_OTHER, EV_ROOM_START);
    on(2, EV_OTHER, EV_ROOM_END);
    room("rm");
    place(0, 1);
    Load();
    event_log().clear();
    perform_event_all(EV_OTHER, EV_ROOM_START);
    perform_event_all(EV_OTHER, EV_ROOM_END);
    perform_event_all(EV_OTHER, EV_GAME_END);
    EXPECT_TRUE(event_log().empty());
    ScriptValue to_base[2] = {ScriptValue(1.0), ScriptValue(0.0)}, none;
    F_object_set_parent(none, nullptr, nullptr, 2, to_base);
    perform_event_all(EV_OTHER, EV_ROOM_START);
    EXPECT_EQ(event_log(), (Log{"7.4@obj_base:100000"}));
    ScriptValue cut[2] = {ScriptValue(1.0), ScriptValue(-1.0)};
    F_object_set_parent(none, nullptr, nullptr, 2, cut);
    perform_event_all(EV_OTHER, EV_ROOM_START);
    EXPECT_EQ(event_log(), (Log{"7.4@obj_base:100000"}));
}

}  // namespace room_end_test
}  // namespace
