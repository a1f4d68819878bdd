/*
 * Checks which instances a target walk visits, and in what order, for object targets, single ids
 * and the negative special values. The fixture adds a base object 0, its child 1 and an unrelated
 * 2, and walk() gathers the visits into a vector, so each comparison covers membership and order
 * at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/event/event_dispatch.h"
#include "tests/engine/code/exec_fixture.h"

namespace {

class TargetIteratorTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        Object_Add(0, "obj_base", -1);
        Object_Add(1, "obj_child", 0);
        Object_Add(2, "obj_other", -1);
        Object_LinkParents();
    }

    std::vector<CInstance*> walk(int32_t target, CInstance* self, bool include_deactivated = false) {
        std::vector<CInstance*> out;
        TargetIterator it;
        with_iterator_init(&it, target, self, nullptr, include_deactivated);
        // Reading the current instance does not advance the iterator, so the loop needs both
        // calls; a null current ends it, and a target with no match gives an empty vector.
        for (CInstance* i; (i = with_iterator_current(&it)) != nullptr; with_iterator_next(&it))
            out.push_back(i);
        return out;
    }
};

TEST_F(TargetIteratorTest, AnObjectTargetVisitsDescendantsChangedAndDeactivatedInstances) {
    CInstance* base = make(0);
    CInstance* child = make(1);
    CInstance* other = make(2);
    EXPECT_EQ(walk(0, base), (std::vector<CInstance*>{base, child}));
    EXPECT_EQ(walk(1, base), (std::vector<CInstance*>{child}));
    // Changed into the base object during this step: found through the pending list.
    other->change_object(0);
    EXPECT_EQ(walk(0, base), (std::vector<CInstance*>{base, child, other}));
    // Drops the pending change and puts the index back by hand, so that the walks below no longer
    // reach this instance through object 0.
    InstanceStore::clear_queues();
    other->object_index = 2;
    // A deactivated child, reached only when asked.
    CInstance* sleeper = make(1);
    // Deactivation is built by hand here: the room list, the object's own list and the flag all
    // have to change together.
    room_.active.unlink(sleeper);
    room_.deactivated.append(sleeper);
    InstanceStore::leave_object(Object_Get(1), sleeper);
    sleeper->set_deactivated(true);
    EXPECT_EQ(walk(0, base), (std::vector<CInstance*>{base, child}));
    EXPECT_EQ(walk(0, base, true), (std::vector<CInstance*>{base, child, sleeper}));
    room_.deactivated.forget();
}

TEST_F(TargetIteratorTest, SingleAndAllTargets) {
    CInstance* a = make(0, 5);
    CInstance* b = make(2, -5);
    EXPECT_EQ(walk(-1, a), (std::vector<CInstance*>{a}));
    // The instance made with -5 comes before the one made with 5, although it was made second.
    EXPECT_EQ(walk(-3, a), (std::vector<CInstance*>{b, a}));
    EXPECT_EQ(walk(b->id, a), (std::vector<CInstance*>{b}));
    EXPECT_TRUE(walk(100999, a).empty());
    EXPECT_TRUE(walk(-4, a).empty());
    EXPECT_TRUE(walk(77, a).empty());
}

}  // namespace
