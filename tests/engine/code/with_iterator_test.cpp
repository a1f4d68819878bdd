#include "engine/interpreter/with_iterator.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/code/exec_fixture.h"

namespace {

class WithIteratorTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        Object_Add(0, "obj_parent", -1);
        Object_Add(1, "obj_child", 0);
        Object_Add(2, "obj_other", -1);
        Object_LinkParents();
        self_ = make(2);
        other_ = make(2);
    }

    // Instances visited by a with-block over the target, and the count with_begin gave.
    std::vector<CInstance*> visit(int32_t target, int32_t* count = nullptr) {
        std::vector<CInstance*> seen;
        CInstance* self = self_;
        CInstance* other = other_;
        WithIterator it;
        const int32_t n = with_begin(&it, &self, &other, target);
        if (count != nullptr) *count = n;
        if (n > 0) do {
                EXPECT_EQ(other, self_);
                seen.push_back(self);
            } while (with_next(&it, &self));
        with_end(&it, &self, &other);
        EXPECT_EQ(self, self_);
        EXPECT_EQ(other, other_);
        return seen;
    }

    CInstance* self_ = nullptr;
    CInstance* other_ = nullptr;
};

TEST_F(WithIteratorTest, ObjectVisitsLastGatheredFirstThenBackwards) {
    CInstance* a = make(0);
    CInstance* b = make(0);
    CInstance* c = make(0);
    int32_t count = 0;
    EXPECT_EQ(visit(0, &count), (std::vector<CInstance*>{c, b, a}));
    EXPECT_EQ(count, 3);
}

TEST_F(WithIteratorTest, ObjectIncludesDescendantsButNotDeadOrInactive) {
    CInstance* parent = make(0);
    CInstance* child = make(1);
    make(1)->set_marked(true);
    make(0)->set_deactivated(true);
    EXPECT_EQ(visit(0), (std::vector<CInstance*>{child, parent}));
    EXPECT_EQ(visit(1), (std::vector<CInstance*>{child}));
}

TEST_F(WithIteratorTest, InstanceOnObjectAndPendingListsIsVisitedOnce) {
    CInstance* a = make(0);
    CInstance* b = make(0);
    InstanceStore::queue_object_change(a);
    InstanceStore::queue_activation(a);
    // Gathering moves a repeated instance to the end: a is gathered last, so visited first.
    EXPECT_EQ(visit(0), (std::vector<CInstance*>{a, b}));
}

TEST_F(WithIteratorTest, SpecialTargets) {
    int32_t count = 0;
    EXPECT_TRUE(visit(0, &count).empty());
    EXPECT_EQ(count, 0);
    for (int32_t target : {TARGET_NOONE, TARGET_GLOBAL, TARGET_LOCAL}) {
        EXPECT_TRUE(visit(target, &count).empty());
        EXPECT_EQ(count, -1);
    }
    EXPECT_EQ(visit(TARGET_SELF), (std::vector<CInstance*>{self_}));
    EXPECT_TRUE(visit(-8, &count).empty());
    EXPECT_EQ(count, 0);
    CInstance* x = make(2);
    EXPECT_EQ(visit(x->id), (std::vector<CInstance*>{x}));
    EXPECT_TRUE(visit(999999).empty());
}

TEST_F(WithIteratorTest, OtherBecomesSelfAndSelfBecomesOther) {
    CInstance* self = self_;
    CInstance* other = other_;
    WithIterator it;
    ASSERT_EQ(with_begin(&it, &self, &other, TARGET_OTHER), 1);
    EXPECT_EQ(self, other_);
    EXPECT_EQ(other, self_);
    EXPECT_FALSE(with_next(&it, &self));
    with_end(&it, &self, &other);
    EXPECT_EQ(self, self_);
    EXPECT_EQ(other, other_);
}

TEST_F(WithIteratorTest, AllFollowsTheRoomListInDepthOrder) {
    CInstance* deep = make(0, 10);
    CInstance* shallow = make(0, -10);
    // Room order: shallow, self_, other_, deep (equal depths keep insertion order); the last is visited
    // first.
    EXPECT_EQ(visit(TARGET_ALL), (std::vector<CInstance*>{deep, other_, self_, shallow}));
}

}  // namespace
