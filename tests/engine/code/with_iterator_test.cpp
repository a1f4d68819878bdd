#include "engine/interpreter/with_iterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/interpreter/compiled_code.h"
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

    // What the gathering must give, by its definition: the object's tree list, then the
    // object's instances on the object-change and activation lists, as an ordered set in which an
    // instance added again moves to the end, visited from the end back.
    static std::vector<CInstance*> defined_order(int32_t object_index) {
        std::vector<CInstance*> set;
        const auto add = [&set](CInstance* i) {
            if (!i->is_live()) return;
            set.erase(std::remove(set.begin(), set.end(), i), set.end());
            set.push_back(i);
        };
        for (CInstance* i : InstanceStore::of_object_tree(Object_Get(object_index))) add(i);
        for (const auto* pending : {&InstanceStore::object_changes(), &InstanceStore::activations()})
            for (CInstance* i : *pending)
                if (i->object_index == object_index) add(i);
        std::reverse(set.begin(), set.end());
        return set;
    }

    CInstance* self_ = nullptr;
    CInstance* other_ = nullptr;
};

// Instances named by their ids past 100000, for readable failures.
std::string names(const std::vector<CInstance*>& instances) {
    std::string text;
    for (const CInstance* i : instances) text += std::to_string(i->id - 100000) + " ";
    return text;
}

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

TEST_F(WithIteratorTest, RepeatsOnThePendingListsTakeTheirLastPlace) {
    // Each case makes instances 2.. (0 and 1 are self and other) of the parent (0), child (1) and
    // other (2) objects, then queues some of them; every object's visit is checked against the
    // ordered set's definition.
    struct Step {
        enum { kMake, kChange, kActivate, kDestroy } what;
        int32_t arg;  // the object made or changed to; the instance queued or destroyed
        int32_t instance = 0;
    };
    const struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"children between parents",
         {{Step::kMake, 0}, {Step::kMake, 1}, {Step::kMake, 0}, {Step::kMake, 1}}},
        {"activations repeated and interleaved",
         {{Step::kMake, 0},
          {Step::kMake, 0},
          {Step::kMake, 0},
          {Step::kMake, 0},
          {Step::kActivate, 3},
          {Step::kActivate, 2},
          {Step::kActivate, 3},
          {Step::kActivate, 4}}},
        {"on both pending lists, several times",
         {{Step::kMake, 0},
          {Step::kMake, 0},
          {Step::kMake, 0},
          {Step::kActivate, 2},
          {Step::kChange, 0, 3},
          {Step::kChange, 0, 2},
          {Step::kActivate, 4},
          {Step::kChange, 0, 4}}},
        {"changed to another object while on its old lists",
         {{Step::kMake, 1},
          {Step::kMake, 0},
          {Step::kMake, 1},
          {Step::kChange, 0, 2},
          {Step::kChange, 2, 4}}},
        {"destroyed while queued",
         {{Step::kMake, 0},
          {Step::kMake, 0},
          {Step::kMake, 0},
          {Step::kActivate, 3},
          {Step::kDestroy, 3},
          {Step::kActivate, 2},
          {Step::kDestroy, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CInstance*> made = {self_, other_};
        for (const Step& step : c.steps) {
            switch (step.what) {
                case Step::kMake:
                    made.push_back(make(step.arg));
                    break;
                case Step::kChange:
                    made[size_t(step.instance)]->change_object(step.arg);
                    break;
                case Step::kActivate:
                    InstanceStore::queue_activation(made[size_t(step.arg)]);
                    break;
                case Step::kDestroy:
                    made[size_t(step.arg)]->set_marked(true);
                    break;
            }
        }
        for (int32_t object = 0; object < 3; ++object) {
            const std::vector<CInstance*> want = defined_order(object);
            const std::vector<CInstance*> got = visit(object);
            EXPECT_EQ(got, want) << "object " << object << ": " << names(got) << "not " << names(want);
        }
        // Twice in a row: the marks of one gathering leave the next one whole.
        EXPECT_EQ(visit(0), defined_order(0));
        InstanceStore::clear_queues();
        for (size_t i = 2; i < made.size(); ++i) made[i]->set_marked(true);
    }
}

TEST_F(WithIteratorTest, NestedBlocksEachGatherTheirOwnInstances) {
    // More instances than the small blocks hold, and an inner object with more again, so the inner
    // lists are made, kept and grown while the outer one is in use.
    std::vector<CInstance*> parents, others;
    for (int k = 0; k < 40; ++k) parents.push_back(make(k % 3 == 0 ? 1 : 0));
    for (int k = 0; k < 90; ++k) others.push_back(make(2));
    const std::vector<CInstance*> outer_order = defined_order(0), other_order = defined_order(2);
    ASSERT_EQ(outer_order.size(), parents.size());
    std::vector<CInstance*> outer_seen;
    code::Frame frame("nested", self_, other_, __LINE__);
    WITH(0) {
        outer_seen.push_back(self);
        std::vector<CInstance*> inner_same, inner_other;
        WITH(0) {
            EXPECT_EQ(other.get(), outer_seen.back());
            inner_same.push_back(self);
        }
        WITH(2) inner_other.push_back(self);
        // With the parent's other: the instance the outer block runs for became the inner self.
        WITH(TARGET_OTHER) {
            EXPECT_EQ(self.get(), self_);
        }
        EXPECT_EQ(inner_same, outer_order);
        EXPECT_EQ(inner_other, other_order);
        EXPECT_EQ(frame.self, outer_seen.back());
        EXPECT_EQ(frame.other, self_);
    }
    EXPECT_EQ(outer_seen, outer_order);
    EXPECT_EQ(frame.self, self_);
    EXPECT_EQ(frame.other, other_);
}

TEST_F(WithIteratorTest, ABlockKeepsTheInstancesItGatheredWhileItsBodyChangesThem) {
    CInstance* a = make(0);
    CInstance* b = make(0);
    CInstance* c = make(0);
    std::vector<CInstance*> seen, gathered_inside;
    CInstance* made_inside = nullptr;
    code::Frame frame("changes", self_, other_, __LINE__);
    WITH(0) {
        seen.push_back(self);
        if (made_inside == nullptr) {
            // The first visit makes one, destroys one not yet visited and gathers again.
            made_inside = make(0);
            b->set_marked(true);
            WITH(0) gathered_inside.push_back(self);
        }
    }
    // Visited as gathered at the start; the block inside saw the world as it then was.
    EXPECT_EQ(seen, (std::vector<CInstance*>{c, b, a}));
    EXPECT_EQ(gathered_inside, (std::vector<CInstance*>{made_inside, c, a}));
    EXPECT_EQ(visit(0), (std::vector<CInstance*>{made_inside, c, a}));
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
