/*
 * Checks how a room keeps its instances in depth order, how instances are listed under their
 * object and its ancestors, and how background state is built from a source room. The list tests
 * compare whole pointer sequences, so a wrong order fails just as a missing instance does.
 * Instances reach the object lists when they are created and leave them when their object changes
 * or their room deletes them. The background test works on a shared table, which it resets before
 * and after use.
 */
#include "engine/room/room.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/background/background_table.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

// Walks the list forwards and then backwards through prev, so a broken back link or a stale count
// fails here even when the forward order is right.
std::vector<CInstance*> list_order(const InstanceList& list) {
    std::vector<CInstance*> out;
    for (CInstance* i : list) out.push_back(i);
    std::vector<CInstance*> back;
    for (CInstance* i = list.last(); i != nullptr; i = InstanceList::prev(i)) back.insert(back.begin(), i);
    EXPECT_EQ(out, back);
    EXPECT_EQ(int32_t(out.size()), list.count());
    return out;
}

using RoomListTest = ExecTest;

TEST_F(RoomListTest, DepthOrderKeepsInsertionOrderAmongEquals) {
    CInstance* a = make(0, 5);
    CInstance* b = make(0, -5);
    CInstance* c = make(0, 5);
    CInstance* d = make(0, 100);
    CInstance* e = make(0, -50);
    // Lower depths come first: b (-5) goes ahead of a (5), c (5) lands behind its equal a, d (100)
    // ends up last and e (-50) first.
    EXPECT_EQ(list_order(room_.active), (std::vector<CInstance*>{e, b, a, c, d}));
    // The three removals cover a node in the middle, the head and the tail.
    room_.active.unlink(a);
    room_.active.unlink(e);
    room_.active.unlink(d);
    EXPECT_EQ(list_order(room_.active), (std::vector<CInstance*>{b, c}));
    room_.active.unlink(a);  // not on the list: nothing changes
    EXPECT_EQ(list_order(room_.active), (std::vector<CInstance*>{b, c}));
}

TEST_F(RoomListTest, ObjectListsFollowTheParentChain) {
    Object_Add(0, "obj_base", -1);
    Object_Add(1, "obj_mid", 0);
    Object_Add(2, "obj_leaf", 1);
    Object_LinkParents();
    CInstance* leaf = make(2);
    CInstance* mid = make(1);
    // The tree list holds instances of descendants in creation order, while of_object holds direct
    // instances only and so is empty for obj_base.
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(0)).instances(), (std::vector<CInstance*>{leaf, mid}));
    EXPECT_EQ(InstanceStore::of_object(Object_Get(0)).size(), 0u);
    EXPECT_EQ(InstanceStore::of_object(Object_Get(2)).instances(), (std::vector<CInstance*>{leaf}));
    // Changing the object appends leaf to the end of its new list, so it now follows mid although
    // it was created first.
    leaf->set_object_index(0, true);
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(0)).instances(), (std::vector<CInstance*>{mid, leaf}));
    EXPECT_TRUE(InstanceStore::of_object_tree(Object_Get(2)).empty());
    EXPECT_TRUE(InstanceStore::of_object_tree(Object_Get(1)).instances() == std::vector<CInstance*>{mid});
    EXPECT_STREQ(Object_GetName(7), "<undefined>");
}

// Every instance of the room leaves every list it is on (its object's, its ancestors', the old
// object's of a queued change) at once; instances of another room stay.
TEST_F(RoomListTest, DeletingARoomsInstancesTakesThemOffEveryObjectList) {
    Object_Add(0, "obj_base", -1);
    Object_Add(1, "obj_leaf", 0);
    Object_Add(2, "obj_other", -1);
    Object_LinkParents();
    CInstance* kept = make(1);
    CRoom gone;
    // 1 + n % 2 alternates between objects 1 and 2, giving three instances of each.
    for (int32_t n = 0; n < 6; ++n)
        gone.active.insert_by_depth(new CInstance(0, 0, 200000 + n, 1 + n % 2, true));
    CInstance* changing = new CInstance(0, 0, 200010, 1, true);
    gone.active.insert_by_depth(changing);
    changing->change_object(2);  // queued: still on obj_leaf's lists
    CInstance* resting = new CInstance(0, 0, 200011, 1, false);
    resting->set_deactivated(true);
    gone.deactivated.append(resting);
    // Both the active and the deactivated list must be emptied; none of the pointers held by this
    // room is used after this call.
    gone.delete_instances();
    EXPECT_TRUE(gone.active.empty());
    EXPECT_TRUE(gone.deactivated.empty());
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(0)).instances(), (std::vector<CInstance*>{kept}));
    EXPECT_EQ(InstanceStore::of_object(Object_Get(1)).instances(), (std::vector<CInstance*>{kept}));
    EXPECT_TRUE(InstanceStore::of_object_tree(Object_Get(2)).empty());
    // A queue entry left behind would still point at the deleted instance.
    EXPECT_TRUE(InstanceStore::object_changes().empty());
    EXPECT_EQ(InstanceStore::find(kept->id), kept);
}

TEST(RoomBuildTest, StretchedBackgroundsCoverTheRoom) {
    Background_Reset();
    const int32_t image = Background_CreateEmpty();
    Background_Get(image)->create_colour(64, 32, 0xFF, false);
    CRoom source;
    source.width = 640;
    source.height = 480;
    source.backgrounds.resize(3);
    source.backgrounds[0] = {true, false, image, 0, 0, false, false, 0, 0, true};
    source.backgrounds[1] = {true, false, image, 0, 0, false, false, 0, 0, false};
    source.backgrounds[2] = {true, false, image + 7, 0, 0, false, false, 0, 0, true};  // no such background
    CRoom room;
    room.assign(source, false);
    ASSERT_EQ(room.background_state.size(), 8u);
    // Stretching gives 640 / 64 = 10 and 480 / 32 = 15. The layer without the flag and the one
    // whose image doesn't exist both stay at scale 1.
    const struct { float xscale, yscale; } expected[] = {{10, 15}, {1, 1}, {1, 1}};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(room.background_state[k].xscale, expected[k].xscale) << k;
        EXPECT_EQ(room.background_state[k].yscale, expected[k].yscale) << k;
    }
    Background_Reset();
}

}  // namespace
