#include "engine/object/instance_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/code/exec_fixture.h"

namespace {

using InstanceStoreTest = ExecTest;

std::vector<CInstance*> order(const InstanceList& list) {
    std::vector<CInstance*> out;
    for (CInstance* i : list) out.push_back(i);
    return out;
}

TEST_F(InstanceStoreTest, WalksKeepTheirCourseWhileTheListChanges) {
    CInstance* a = make(0, 1);
    CInstance* b = make(0, 2);
    CInstance* c = make(0, 3);
    // Taking the next link first: the visited instance may leave, or move behind the rest.
    std::vector<CInstance*> seen;
    for (CInstance* i : room_.active.taking_next()) {
        seen.push_back(i);
        room_.active.unlink(i);
        if (seen.size() == 1) {
            i->depth = 10;
            room_.active.insert_by_depth(i);
        }
    }
    EXPECT_EQ(seen, (std::vector<CInstance*>{a, b, c, a}));
    EXPECT_EQ(order(room_.active), std::vector<CInstance*>{});
    // Reading the link after the visit: an instance put in behind the visited one is reached.
    room_.active.insert_by_depth(b);
    seen.clear();
    CInstance* late = nullptr;
    for (CInstance* i : room_.active) {
        seen.push_back(i);
        if (late == nullptr) late = make(0, 5);
    }
    EXPECT_EQ(seen, (std::vector<CInstance*>{b, late}));
}

TEST_F(InstanceStoreTest, TheStampMovesWithEveryChangeOfOrderOnly) {
    InstanceList list;
    EXPECT_EQ(list.version(), 0u);
    CInstance* a = make(0);
    CInstance* b = make(0);
    room_.active.unlink(a);
    room_.active.unlink(b);
    uint64_t last = list.version();
    const auto changed = [&] {
        const bool moved = list.version() != last;
        last = list.version();
        return moved;
    };
    list.insert_by_depth(a);
    EXPECT_TRUE(changed());
    list.append(b);
    EXPECT_TRUE(changed());
    EXPECT_EQ(order(list), (std::vector<CInstance*>{a, b}));
    list.unlink(b);
    EXPECT_TRUE(changed());
    list.unlink(b);  // not on the list
    EXPECT_FALSE(changed());
    EXPECT_EQ(list.count(), 1);
    list.forget();
    EXPECT_EQ(list.version(), 0u);
    EXPECT_TRUE(list.empty());
}

TEST_F(InstanceStoreTest, QueuedDepthChangesReinsertEachInstanceOnce) {
    CInstance* a = make(0);
    CInstance* b = make(0);
    CInstance* c = make(0);
    a->depth = 5;
    InstanceStore::queue_depth_change(a);
    InstanceStore::queue_depth_change(a);
    c->depth = -5;
    InstanceStore::queue_depth_change(c);
    EXPECT_TRUE(InstanceStore::depth_changes_pending());
    InstanceStore::apply_depth_changes();
    EXPECT_FALSE(InstanceStore::depth_changes_pending());
    EXPECT_EQ(order(room_.active), (std::vector<CInstance*>{c, b, a}));
    EXPECT_EQ(room_.active.count(), 3);
}

TEST_F(InstanceStoreTest, ADeletedInstanceLeavesTheQueuesAndItsObjectsLists) {
    Object_Add(0, "obj_a", -1);
    Object_Add(1, "obj_b", 0);
    Object_LinkParents();
    auto* i = new CInstance(0, 0, 100500, 1, true);
    i->change_object(0);
    InstanceStore::queue_activation(i);
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(0)), std::vector<CInstance*>{i});
    delete i;
    EXPECT_TRUE(InstanceStore::object_changes().empty());
    EXPECT_TRUE(InstanceStore::activations().empty());
    EXPECT_FALSE(InstanceStore::depth_changes_pending());
    EXPECT_TRUE(InstanceStore::of_object_tree(Object_Get(0)).empty());
    EXPECT_TRUE(InstanceStore::of_object(Object_Get(1)).empty());
}

TEST_F(InstanceStoreTest, AHandleOutlivingItsInstanceFindsNothingEvenInAReusedSlot) {
    auto* first = new CInstance(0, 0, 100600, -1, false);
    const InstanceHandle held = InstanceStore::handle_of(first);
    EXPECT_EQ(InstanceStore::resolve(held), first);
    delete first;
    EXPECT_EQ(InstanceStore::resolve(held), nullptr);
    CInstance second(0, 0, 100601, -1, false);
    EXPECT_EQ(InstanceStore::handle_of(&second).slot, held.slot);
    EXPECT_EQ(InstanceStore::resolve(held), nullptr);
    EXPECT_EQ(InstanceStore::resolve(InstanceStore::handle_of(&second)), &second);
    EXPECT_EQ(InstanceStore::resolve(InstanceStore::handle_of(nullptr)), nullptr);
}

}  // namespace
