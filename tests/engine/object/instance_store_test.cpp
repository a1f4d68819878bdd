#include "engine/object/instance_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/instance_targets.h"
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
            i->set_depth(10);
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

// A visit's change to the list, made at one visit (by its number, from 0).
struct ListChange {
    const char* name;
    size_t at;
    // 0 nothing, 1 the visited instance leaves, 2 it moves behind the rest, 3 a new instance comes
    // last, 4 a whole walk of the list inside the visit, 5 a new instance comes last and then a
    // whole walk inside the visit
    int kind;
};

TEST_F(InstanceStoreTest, AWalkFromTheArrayGoesAsTheLinksWouldThroughEveryChange) {
    const ListChange changes[] = {
        {"nothing", 0, 0},
        {"the first leaves", 0, 1},
        {"the last leaves", 3, 1},
        {"the first moves behind", 0, 2},
        {"one comes last", 1, 3},
        {"a walk inside a visit", 1, 4},
        {"a walk inside a visit after one comes last", 1, 5},
    };
    CInstance* const a = make(0, 1);
    CInstance* const b = make(0, 2);
    CInstance* const c = make(0, 3);
    CInstance* const d = make(0, 4);
    const auto restore = [&] {
        room_.active.forget();
        for (CInstance* i : {a, b, c, d}) {
            i->set_depth(i == a ? 1 : i == b ? 2 : i == c ? 3 : 4);
            room_.active.insert_by_depth(i);
        }
    };
    const auto walk_all = [&] {
        std::vector<CInstance*> seen;
        room_.active.for_each_taking_next([&](CInstance* i) { seen.push_back(i); });
        return seen;
    };
    // How each walk goes: by the links, from an array filled by the walk itself, from an array
    // filled by a walk before it, the same with visits that say when they changed the list, and
    // with such a visit that keeps what it met in itself (it walks the array as a copy).
    enum Walk { kLinks, kFilling, kFilled, kFilledTold, kFilledKept };
    for (const ListChange& change : changes) {
        std::vector<CInstance*> by_walk[5];
        for (const Walk walk : {kLinks, kFilling, kFilled, kFilledTold, kFilledKept}) {
            SCOPED_TRACE(std::string(change.name) + ", walk " + std::to_string(int(walk)));
            restore();
            if (walk >= kFilled) {
                ASSERT_EQ(walk_all(), (std::vector<CInstance*>{a, b, c, d}));
            }
            std::vector<CInstance*>& seen = by_walk[walk];
            std::vector<CInstance*> inside;
            CInstance* made = nullptr;
            const auto visit = [&](CInstance* i) {
                const size_t number = seen.size();
                seen.push_back(i);
                if (number != change.at) return;
                if (change.kind == 1) room_.active.unlink(i);
                if (change.kind == 2) {
                    room_.active.unlink(i);
                    i->set_depth(10);
                    room_.active.insert_by_depth(i);
                }
                if (change.kind == 3) made = make(0, 20);
                if (change.kind == 4) inside = walk_all();
                if (change.kind == 5) {
                    made = make(0, 20);
                    inside = walk_all();
                }
            };
            if (walk == kLinks) {
                for (CInstance* i : room_.active.taking_next()) visit(i);
            } else if (walk == kFilledTold) {
                room_.active.for_each_taking_next([&](CInstance* i) {
                    visit(i);
                    return seen.size() - 1 == change.at && change.kind >= 1 && change.kind != 4;
                });
            } else if (walk == kFilledKept) {
                struct Keeping {
                    bool operator()(CInstance* i) {
                        met.push_back(i);
                        (*act)(i);
                        return met.size() - 1 == change->at && change->kind >= 1 && change->kind != 4;
                    }
                    std::vector<CInstance*> met;
                    const decltype(visit)* act;
                    const ListChange* change;
                } keeping{{}, &visit, &change};
                room_.active.for_each_taking_next(keeping);
                EXPECT_EQ(keeping.met, seen);
            } else {
                room_.active.for_each_taking_next(visit);
            }
            if (change.kind == 4) {
                EXPECT_EQ(inside, (std::vector<CInstance*>{a, b, c, d}));
            }
            if (change.kind == 5) {
                EXPECT_EQ(inside, (std::vector<CInstance*>{a, b, c, d, made}));
            }
            // The instance a visit made is another one in each walk: compared as null.
            std::replace(seen.begin(), seen.end(), made, static_cast<CInstance*>(nullptr));
            // Whatever the walk left in the array, the next walk meets the list as it now is.
            EXPECT_EQ(walk_all(), order(room_.active));
            EXPECT_EQ(walk_all(), order(room_.active));
        }
        EXPECT_EQ(by_walk[kFilling], by_walk[kLinks]) << change.name;
        EXPECT_EQ(by_walk[kFilled], by_walk[kLinks]) << change.name;
        EXPECT_EQ(by_walk[kFilledTold], by_walk[kLinks]) << change.name;
        EXPECT_EQ(by_walk[kFilledKept], by_walk[kLinks]) << change.name;
        EXPECT_EQ(by_walk[kLinks].size(), change.kind == 2 || change.kind == 3 || change.kind == 5 ? 5u : 4u)
            << change.name;
    }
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
    a->set_depth(5);
    InstanceStore::queue_depth_change(a);
    InstanceStore::queue_depth_change(a);
    c->set_depth(-5);
    InstanceStore::queue_depth_change(c);
    EXPECT_TRUE(InstanceStore::depth_changes_pending());
    InstanceStore::apply_depth_changes();
    EXPECT_FALSE(InstanceStore::depth_changes_pending());
    EXPECT_EQ(order(room_.active), (std::vector<CInstance*>{c, b, a}));
    EXPECT_EQ(room_.active.count(), 3);
    // Applied or cleared, an instance is queued again by its next change.
    b->set_depth(10);
    InstanceStore::queue_depth_change(b);
    InstanceStore::clear_queues();
    EXPECT_FALSE(InstanceStore::depth_changes_pending());
    InstanceStore::queue_depth_change(b);
    InstanceStore::apply_depth_changes();
    a->set_depth(20);
    InstanceStore::queue_depth_change(a);
    InstanceStore::apply_depth_changes();
    EXPECT_EQ(order(room_.active), (std::vector<CInstance*>{c, b, a}));
}

// Object changes applied together, few or many (a screen of bullets), leave every object's lists in
// the order the changes made one by one give: the others in their order, then the changed ones in
// the order they first changed, an instance changed twice on its last object once.
TEST_F(InstanceStoreTest, ObjectChangesKeepTheListsOrderFewOrMany) {
    Object_Add(0, "obj_base", -1);
    Object_Add(1, "obj_bullet", 0);
    Object_Add(2, "obj_spark", -1);
    Object_Add(3, "obj_coin", 0);
    Object_LinkParents();
    CObject* const base = Object_Get(0);
    CObject* const bullet = Object_Get(1);
    CObject* const spark = Object_Get(2);
    CObject* const coin = Object_Get(3);
    for (const int count : {12, 900}) {
        SCOPED_TRACE(count);
        std::vector<CInstance*> made;
        for (int n = 0; n < count; ++n) made.push_back(make(n % 3 == 0 ? 0 : 1, float(n % 7)));
        std::vector<CInstance*> kept_base, kept_bullet, kept_tree, changed;
        for (int n = count - 1; n >= 0; --n) {
            CInstance* i = made[size_t(n)];
            if (n % 3 != 0 && n % 2 == 0) {
                i->change_object(2);
                changed.push_back(i);
            }
        }
        // One changed twice: from a bullet to a spark, then to a coin.
        CInstance* const twice = changed[1];
        twice->change_object(3);
        for (CInstance* i : made) {
            if (std::find(changed.begin(), changed.end(), i) != changed.end()) continue;
            (i->object == base ? kept_base : kept_bullet).push_back(i);
            kept_tree.push_back(i);
        }
        ASSERT_EQ(InstanceStore::object_changes().size(), changed.size());
        ASSERT_GT(changed.size(), count > 100 ? 250u : 1u);
        InstanceStore::apply_object_changes();
        InstanceStore::apply_depth_changes();
        std::vector<CInstance*> sparks = changed;
        sparks.erase(std::find(sparks.begin(), sparks.end(), twice));
        EXPECT_EQ(InstanceStore::of_object(bullet).instances(), kept_bullet);
        EXPECT_EQ(InstanceStore::of_object(spark).instances(), sparks);
        EXPECT_EQ(InstanceStore::of_object(coin).instances(), std::vector<CInstance*>{twice});
        EXPECT_EQ(InstanceStore::of_object(base).instances(), kept_base);
        std::vector<CInstance*> tree = kept_tree;
        tree.push_back(twice);
        EXPECT_EQ(InstanceStore::of_object_tree(base).instances(), tree);
        EXPECT_EQ(room_.active.count(), count);
        for (CInstance* i : made) EXPECT_EQ(i->old_object(), nullptr);
        for (CInstance* i : made) room_.active.unlink(i);
        instances_.clear();
        EXPECT_TRUE(InstanceStore::of_object_tree(base).empty());
        EXPECT_TRUE(InstanceStore::of_object(spark).empty());
    }
}

// An object's tree list is its own list until an instance of a descendant joins it, and reads as
// one kept apart from the start would: through joins, deletions, a change of parent each way and
// a batch leaving.
TEST_F(InstanceStoreTest, TreeListsFollowJoinsDeletionsAndChangesOfParent) {
    Object_Add(0, "obj_base", -1);
    Object_Add(1, "obj_leaf", 0);
    Object_Add(2, "obj_loner", -1);
    Object_LinkParents();
    CObject* const base = Object_Get(0);
    CObject* const leaf = Object_Get(1);
    CObject* const loner = Object_Get(2);
    using List = std::vector<CInstance*>;
    const auto expect = [&](const char* step, const List& base_own, const List& base_tree,
                            const List& leaf_own, const List& loner_own) {
        EXPECT_EQ(InstanceStore::of_object(base).instances(), base_own) << step;
        EXPECT_EQ(InstanceStore::of_object_tree(base).instances(), base_tree) << step;
        EXPECT_EQ(InstanceStore::of_object(leaf).instances(), leaf_own) << step;
        EXPECT_EQ(InstanceStore::of_object_tree(leaf).instances(), leaf_own) << step;
        EXPECT_EQ(InstanceStore::of_object(loner).instances(), loner_own) << step;
        EXPECT_EQ(InstanceStore::of_object_tree(loner).instances(), loner_own) << step;
    };
    const auto destroy = [&](CInstance* i) {
        room_.active.unlink(i);
        std::erase_if(instances_, [i](const std::unique_ptr<CInstance>& held) { return held.get() == i; });
    };
    CInstance* const b1 = make(0);
    CInstance* const n1 = make(2);
    CInstance* const n2 = make(2);
    CInstance* const b2 = make(0);
    expect("before a descendant's instance", {b1, b2}, {b1, b2}, {}, {n1, n2});
    CInstance* const l1 = make(1);
    CInstance* const b3 = make(0);
    CInstance* const l2 = make(1);
    expect("joined", {b1, b2, b3}, {b1, b2, l1, b3, l2}, {l1, l2}, {n1, n2});
    destroy(l1);
    destroy(b2);
    destroy(n1);
    expect("deleted", {b1, b3}, {b1, b3, l2}, {l2}, {n2});
    // The loner comes under the base, as object_set_parent moves it, and a new one joins both.
    InstanceStore::leave_ancestors(loner);
    loner->set_parent_index(0);
    InstanceStore::join_ancestors(loner);
    CInstance* const n3 = make(2);
    expect("under the base", {b1, b3}, {b1, b3, l2, n2, n3}, {l2}, {n2, n3});
    destroy(n2);
    InstanceStore::leave_ancestors(loner);
    loner->parent_index = -1;
    loner->parent = nullptr;
    expect("apart again", {b1, b3}, {b1, b3, l2}, {l2}, {n3});
    // A batch leaving: the base's and the loner's own instances taken off at once.
    for (CInstance* i : {b1, b3, n3}) i->off_object_lists = true;
    for (CObject* o : {base, leaf, loner}) InstanceStore::drop_off_list_instances(o);
    expect("a batch gone", {}, {l2}, {l2}, {});
    for (CInstance* i : {b1, b3, n3}) destroy(i);
    expect("all but one gone", {}, {l2}, {l2}, {});
}

TEST_F(InstanceStoreTest, ADeletedInstanceLeavesTheQueuesAndItsObjectsLists) {
    Object_Add(0, "obj_a", -1);
    Object_Add(1, "obj_b", 0);
    Object_LinkParents();
    auto* i = new CInstance(0, 0, 100500, 1, true);
    i->change_object(0);
    InstanceStore::queue_activation(i);
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(0)).instances(), std::vector<CInstance*>{i});
    delete i;
    EXPECT_TRUE(InstanceStore::object_changes().empty());
    EXPECT_TRUE(InstanceStore::activations().empty());
    EXPECT_FALSE(InstanceStore::depth_changes_pending());
    EXPECT_TRUE(InstanceStore::of_object_tree(Object_Get(0)).empty());
    EXPECT_TRUE(InstanceStore::of_object(Object_Get(1)).empty());
}

// The lists keep an instance by its slot: once the slot is given to an instance of another object,
// the lists, the walks of the active list and the walk of a target find the new one where it
// belongs and the old one nowhere.
TEST_F(InstanceStoreTest, ASlotGivenAgainHoldsItsNewInstanceOnlyWhereItBelongs) {
    Object_Add(0, "obj_base", -1);
    Object_Add(1, "obj_leaf", 0);
    Object_Add(2, "obj_other", -1);
    Object_LinkParents();
    using List = std::vector<CInstance*>;
    const auto walked = [&] {
        List seen;
        room_.active.for_each_taking_next([&](CInstance* i) { seen.push_back(i); });
        return seen;
    };
    const auto targeted = [](int32_t target) {
        List seen;
        TargetIterator it;
        for (with_iterator_init(&it, target, nullptr, nullptr, false); with_iterator_current(&it) != nullptr;
             with_iterator_next(&it))
            seen.push_back(with_iterator_current(&it));
        return seen;
    };
    CInstance* const a = make(1, 1);
    CInstance* const b = make(1, 2);
    CInstance* const c = make(0, 3);
    // Two walks: the first fills the array of the list's order, the second reads it.
    for (int walk = 0; walk < 2; ++walk) ASSERT_EQ(walked(), (List{a, b, c})) << walk;
    const uintptr_t b_slot = reinterpret_cast<uintptr_t>(b);
    room_.active.unlink(b);
    std::erase_if(instances_, [b](const std::unique_ptr<CInstance>& held) { return held.get() == b; });
    CInstance* const d = make(2, 0);
    // The pool gives the slot freed last first.
    ASSERT_EQ(reinterpret_cast<uintptr_t>(d), b_slot);
    EXPECT_EQ(InstanceStore::of_object(Object_Get(1)).instances(), List{a});
    EXPECT_EQ(InstanceStore::of_object_tree(Object_Get(0)).instances(), (List{a, c}));
    EXPECT_EQ(InstanceStore::of_object(Object_Get(2)).instances(), List{d});
    for (int walk = 0; walk < 2; ++walk) EXPECT_EQ(walked(), (List{d, a, c})) << walk;
    EXPECT_EQ(targeted(0), (List{a, c}));
    EXPECT_EQ(targeted(2), List{d});
    EXPECT_EQ(targeted(TARGET_ALL), (List{d, a, c}));
}

TEST_F(InstanceStoreTest, AHandleOutlivingItsInstanceFindsNothingEvenInAReusedSlot) {
    auto* first = new CInstance(0, 0, 100600, -1, false);
    const InstanceHandle held = InstanceStore::handle_of(first);
    EXPECT_EQ(InstanceStore::resolve(held), first);
    delete first;
    EXPECT_EQ(InstanceStore::resolve(held), nullptr);
    const auto second_made = std::make_unique<CInstance>(0, 0, 100601, -1, false);
    CInstance& second = *second_made;
    EXPECT_EQ(InstanceStore::handle_of(&second).slot, held.slot);
    EXPECT_EQ(InstanceStore::resolve(held), nullptr);
    EXPECT_EQ(InstanceStore::resolve(InstanceStore::handle_of(&second)), &second);
    EXPECT_EQ(InstanceStore::resolve(InstanceStore::handle_of(nullptr)), nullptr);
    // Left, as its destruction leaves ahead of the release hooks, it gives a handle to nothing.
    InstanceStore::leave(&second);
    EXPECT_EQ(InstanceStore::handle_of(&second).slot, 0u);
    EXPECT_EQ(InstanceStore::resolve(InstanceStore::handle_of(&second)), nullptr);
    InstanceStore::enter(&second);
}

}  // namespace
