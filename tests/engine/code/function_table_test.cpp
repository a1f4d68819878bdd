/*
 * Adds, finds, replaces and frees named routines in the engine's function table. Function_Add
 * returns the count after adding, while a find gives an entry number from 0, so the first entry is
 * 1 to one and 0 to the other. The table is shared by the whole process, so the fixture empties it
 * before and after a test.
 */
#include "engine/code/function_table.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/interpreter/calls.h"

namespace {

// Empty routines, told apart only by address when an entry is checked.
void RoutineA(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}
void RoutineB(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}

int32_t Found(const char* name) {
    // Starting at -2 keeps a find that succeeds without setting the number apart from -1, not
    // found.
    int32_t number = -2;
    return Function_Find(name, &number) ? number : -1;
}

class FunctionTable : public ::testing::Test {
protected:
    void SetUp() override { Function_Free(); }
    void TearDown() override { Function_Free(); }
};

TEST_F(FunctionTable, ADuplicateNameIsKeptButTheFirstEntryIsFoundAndReplaced) {
    EXPECT_EQ(Function_Add("table_first", RoutineA, 1, 0), 1);
    EXPECT_EQ(Function_Add("table_second", RoutineA, 2, 1), 2);
    EXPECT_EQ(Function_Add("table_first", RoutineA, 3, 0), 3);
    EXPECT_EQ(Found("table_first"), 0);
    EXPECT_EQ(Found("table_second"), 1);
    // Only entry 0 changes; the duplicate at entry 2 keeps its routine and its 3 arguments.
    Function_Replace("table_first", RoutineB);
    EXPECT_EQ(Function_Entry(0)->routine, RoutineB);
    EXPECT_EQ(Function_Entry(2)->routine, RoutineA);
    EXPECT_EQ(Function_Entry(2)->argument_count, 3);
    Function_Replace("table_unknown", RoutineB);
    EXPECT_EQ(Function_Entry(1)->routine, RoutineA);
    EXPECT_EQ(Found("table_unknown"), -1);
    EXPECT_EQ(Found(""), -1);
}

TEST_F(FunctionTable, EveryNameIsFoundAtItsEntryAfterTheTableGrows) {
    constexpr int kCount = 2600;
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(Function_Add(("table_grown_" + std::to_string(i)).c_str(), RoutineA, i, 0), i + 1);
    // Each name once more: still found at its first entry.
    for (int i = 0; i < kCount; i += 7)
        Function_Add(("table_grown_" + std::to_string(i)).c_str(), RoutineB, 0, 0);
    // Mismatches are counted, so a broken lookup gives one failure instead of thousands.
    int wrong = 0;
    for (int i = 0; i < kCount; ++i) wrong += Found(("table_grown_" + std::to_string(i)).c_str()) != i;
    EXPECT_EQ(wrong, 0);
}

TEST_F(FunctionTable, ALongNameIsFoundByItsKeptPartOnly) {
    const std::string kept(63, 'k');
    const std::string longer = kept + "_tail";
    // Takes entry 0, so the long name's number 1 cannot be mistaken for a default of 0.
    Function_Add("table_before", RoutineA, 0, 0);
    Function_Add(longer.c_str(), RoutineA, 0, 0);
    EXPECT_EQ(std::string(Function_Entry(1)->name), kept);
    EXPECT_EQ(Found(kept.c_str()), 1);
    // The search text is not cut to 63 characters, so the full 68 do not match.
    EXPECT_EQ(Found(longer.c_str()), -1);
}

TEST_F(FunctionTable, AFreedTableFindsNothingAndStartsAgainAtZero) {
    Function_Add("table_old_a", RoutineA, 0, 0);
    Function_Add("table_old_b", RoutineA, 0, 0);
    Function_Free();
    EXPECT_EQ(Found("table_old_a"), -1);
    // This name was at entry 1 before the free, so a stale lookup would show here.
    EXPECT_EQ(Function_Add("table_old_b", RoutineA, 0, 0), 1);
    EXPECT_EQ(Found("table_old_b"), 0);
    EXPECT_EQ(Found("table_old_a"), -1);
}

}  // namespace
