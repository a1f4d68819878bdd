/*
 * Checks that a timeline keeps its moments sorted by step in two parallel arrays, steps and
 * events, and that the table of timelines stays consistent when entries are deleted. An event
 * entry is a single integer that holds either a script number or a pointer to an owned CEvent. The
 * table is shared state, so its fixture resets it before each test and frees it afterwards.
 */
#include "engine/timeline/timeline.h"

#include <gtest/gtest.h>

#include "engine/object/object.h"
#include "engine/timeline/timeline_table.h"

namespace {

// Moments at steps 10, 0 and 5 running scripts 1, 2 and 3.
void AddThree(CTimeLine& t) {
    t.add_moment_script(10, 1);
    t.add_moment_script(0, 2);
    t.add_moment_script(5, 3);
}

TEST(TimeLineTest, ScriptMomentsKeepStepOrderAndOneMomentPerStep) {
    CTimeLine t;
    EXPECT_EQ(t.self, &t);
    AddThree(t);
    ASSERT_EQ(t.get_moment_count(), 3);
    EXPECT_EQ(t.step_at(0), 0);
    EXPECT_EQ(t.step_at(1), 5);
    EXPECT_EQ(t.step_at(2), 10);
    // Script 3 is stored as 2 * 3 + 1 = 7. Script entries are odd, while an aligned CEvent
    // pointer, stored unchanged, is even.
    EXPECT_EQ(t.event_at(1), 2u * 3 + 1);
    EXPECT_TRUE(CTimeLine::entry_is_script(t.event_at(1)));
    EXPECT_EQ(CTimeLine::entry_script(t.event_at(1)), 3);
    EXPECT_EQ(CTimeLine::entry_event(t.event_at(1)), nullptr);
    t.add_moment_script(5, 9);  // present: unchanged
    EXPECT_EQ(t.get_moment_count(), 3);
    EXPECT_EQ(CTimeLine::entry_script(t.event_at(1)), 3);
    t.set_moment_script(5, 9);
    EXPECT_EQ(CTimeLine::entry_script(t.event_at(1)), 9);
    t.set_moment_script(6, 4);  // no such moment
    EXPECT_EQ(t.get_moment_count(), 3);
    // Out of range reads as 0, which is also a valid step, so a caller has to compare the index
    // with the count.
    EXPECT_EQ(t.step_at(3), 0);
    EXPECT_EQ(t.step_at(-1), 0);
    EXPECT_EQ(t.event_at(3), 0u);
}

TEST(TimeLineTest, Searches) {
    CTimeLine empty;
    EXPECT_EQ(empty.find_moment_at_or_after(3), 0);
    EXPECT_EQ(empty.find_moment_at_or_before(3), -1);
    EXPECT_EQ(empty.find_moment(0), -1);

    CTimeLine t;
    AddThree(t);
    const struct {
        double position;
        int32_t after, before;
    } cases[] = {{7, 2, 1}, {10, 2, 2}, {11, 3, 2}, {0, 0, 0}, {-1, 0, -1}, {4.5, 1, 0}, {5, 1, 1}};
    // With steps 0, 5 and 10, position 7 lies between indices 1 and 2. Position 11 gives 3 for
    // "after", which is the count and no valid index; -1 gives -1 for "before".
    for (const auto& c : cases) {
        EXPECT_EQ(t.find_moment_at_or_after(c.position), c.after) << c.position;
        EXPECT_EQ(t.find_moment_at_or_before(c.position), c.before) << c.position;
    }
    EXPECT_EQ(t.find_moment(7), -1);
    EXPECT_EQ(t.find_moment(10), 2);
}

TEST(TimeLineTest, DeleteMomentAndClear) {
    CTimeLine t;
    AddThree(t);
    t.delete_moment(7);
    EXPECT_EQ(t.get_moment_count(), 3);
    t.delete_moment(5);
    ASSERT_EQ(t.get_moment_count(), 2);
    // Step and event leave together: index 1 now pairs step 10 with script 1.
    EXPECT_EQ(t.step_at(1), 10);
    EXPECT_EQ(CTimeLine::entry_script(t.event_at(0)), 2);
    EXPECT_EQ(CTimeLine::entry_script(t.event_at(1)), 1);
    t.delete_moment(11);
    EXPECT_EQ(t.get_moment_count(), 2);
    // Owned events go with their moments.
    t.steps.push_back(20);
    // Filling the arrays directly means keeping their lengths equal and the steps ascending. From
    // here the timeline owns the event.
    t.events.push_back(reinterpret_cast<uintptr_t>(new CEvent()));
    t.delete_moment(20);
    t.steps.push_back(30);
    t.events.push_back(reinterpret_cast<uintptr_t>(new CEvent()));
    t.clear();
    EXPECT_EQ(t.get_moment_count(), 0);
    EXPECT_TRUE(t.events.empty());
}

class TimeLineTableTest : public ::testing::Test {
protected:
    void SetUp() override { TimeLine_Reset(); }
    void TearDown() override { TimeLine_FreeAll(); }
};

TEST_F(TimeLineTableTest, AddNamesByIndexAndDeleteMovesLaterOnesDown) {
    EXPECT_EQ(timeline_add_direct(), 0);
    EXPECT_STREQ(TimeLine_GetName(0), "__newtimeline0");
    EXPECT_EQ(timeline_add_direct(), 1);
    EXPECT_EQ(timeline_add_direct(), 2);
    CTimeLine* second = TimeLine_Get(1);
    CTimeLine* third = TimeLine_Get(2);
    EXPECT_TRUE(timeline_delete_direct(0));
    EXPECT_EQ(TimeLine_Count(), 2);
    // The objects themselves are not recreated; only their indices drop by one.
    EXPECT_EQ(TimeLine_Get(0), second);
    EXPECT_EQ(TimeLine_Get(1), third);
    // A name is made from the index at the time of adding and stays with its timeline, so name and
    // index no longer agree after a deletion.
    EXPECT_STREQ(TimeLine_GetName(0), "__newtimeline1");
    EXPECT_FALSE(timeline_delete_direct(2));
    EXPECT_FALSE(timeline_delete_direct(-1));
    EXPECT_STREQ(TimeLine_GetName(2), "<undefined>");
    EXPECT_EQ(TimeLine_FindByName("__newtimeline2"), 1);
    // The lookup is case-sensitive.
    EXPECT_EQ(TimeLine_FindByName("__NEWTIMELINE2"), -1);
    EXPECT_FALSE(TimeLine_IsValid(2));
    EXPECT_TRUE(TimeLine_Prepare());
}

}  // namespace
