/*
 * Exercises the path builtins through the same calls a script would make, then checks their
 * registration in the function table. Paths live in one global table, which the fixture resets
 * before and after each test, so the first path added has index 0. Most tests start from the
 * straight line that Line() builds and compare exact numbers, since its length, positions and
 * speeds are easy to work out by hand. Failures are read from the captured error list, which a
 * test clears before checking a new group of calls.
 */
#include "engine/code/builtin_registrar.h"
#include "engine/path/path_builtins.h"

#include "engine/code/function_table.h"
#include "engine/interpreter/calls.h"
#include "engine/path/path_table.h"
#include "tests/engine/function/builtin_call.h"

namespace {

class PathBuiltinsTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        Path_Reset();
    }
    void TearDown() override {
        Path_Reset();
        ErrorCaptureTest::TearDown();
    }
    // A straight open path (0,0) -> (100,0) at speeds 100 and 50.
    double Line() {
        const double path = call_real(F_path_add, {});
        // A closed path also counts the way back to its start, which would make the length 200
        // instead of 100.
        call_builtin(F_path_set_closed, {path, 0.0});
        call_builtin(F_path_add_point, {path, 0.0, 0.0, 100.0});
        call_builtin(F_path_add_point, {path, 100.0, 0.0, 50.0});
        return path;
    }
};

TEST_F(PathBuiltinsTest, QueriesAnswerTheNeutralValueForAMissingPath) {
    const struct {
        TRoutine routine;
        double neutral;
    } cases[] = {{F_path_exists, 0},           {F_path_get_length, -1},  {F_path_get_time, -1},
                 {F_path_get_kind, -1},        {F_path_get_closed, 0},   {F_path_get_precision, -1},
                 {F_path_get_number, -1},      {F_path_get_point_x, -1}, {F_path_get_point_y, -1},
                 {F_path_get_point_speed, -1}, {F_path_get_x, -1},       {F_path_get_y, -1},
                 {F_path_get_speed, -1}};
    // The table is empty, so index 3 is missing. The same two arguments go to every routine,
    // including those that need just the path.
    for (const auto& c : cases) EXPECT_EQ(call_real(c.routine, {3.0, 0.5}), c.neutral);
    EXPECT_EQ(call_text(F_path_get_name, {3.0}), "<undefined>");
    EXPECT_TRUE(errors().empty());
}

TEST_F(PathBuiltinsTest, QueriesOfAnExistingPath) {
    const double path = Line();
    EXPECT_EQ(path, 0);
    EXPECT_EQ(call_real(F_path_exists, {path}), 1);
    EXPECT_EQ(call_text(F_path_get_name, {path}), "__newpath0");
    EXPECT_EQ(call_real(F_path_get_length, {path}), 100);
    // 100 pixels at a mean speed of 75: 133.33.. as a single-precision product.
    EXPECT_EQ(call_real(F_path_get_time, {path, 3.0}), double(float(double(100 / 0.75f) * 3.0)));
    EXPECT_EQ(call_real(F_path_get_kind, {path}), 0);
    EXPECT_EQ(call_real(F_path_get_closed, {path}), 0);
    EXPECT_EQ(call_real(F_path_get_precision, {path}), 4);
    EXPECT_EQ(call_real(F_path_get_number, {path}), 2);
    EXPECT_EQ(call_real(F_path_get_point_x, {path, 1.0}), 100);
    // A point index past the end gives 0, unlike the -1 for a missing path.
    EXPECT_EQ(call_real(F_path_get_point_x, {path, 2.0}), 0);
    EXPECT_EQ(call_real(F_path_get_point_speed, {path, 1.0}), 50);
    EXPECT_EQ(call_real(F_path_get_x, {path, 0.25}), 25);
    // Speed is interpolated between the points: halfway from 100 to 50 is 75.
    EXPECT_EQ(call_real(F_path_get_speed, {path, 0.5}), 75);
    EXPECT_EQ(call_real(F_path_get_y, {path, 0.5}), 0);
}

TEST_F(PathBuiltinsTest, ResultsAreSinglePrecisionWidened) {
    const double path = call_real(F_path_add, {});
    call_builtin(F_path_set_closed, {path, 0.0});
    call_builtin(F_path_add_point, {path, 0.0, 0.0, 100.0});
    call_builtin(F_path_add_point, {path, 0.1, 0.0, 100.0});
    // 0.1f widened to double isn't equal to 0.1, so the expected value must take the same route
    // through float.
    EXPECT_EQ(call_real(F_path_get_length, {path}), double(0.1f));
    EXPECT_EQ(call_real(F_path_get_point_x, {path, 1.0}), double(0.1f));
}

TEST_F(PathBuiltinsTest, SettersAndPointEdits) {
    const double path = Line();
    // An unknown kind is ignored and the old one stays, whereas a precision that is too high is
    // cut to 8 below.
    call_builtin(F_path_set_kind, {path, 3.0});
    EXPECT_EQ(call_real(F_path_get_kind, {path}), 0);
    call_builtin(F_path_set_kind, {path, 1.0});
    EXPECT_EQ(call_real(F_path_get_kind, {path}), 1);
    call_builtin(F_path_set_precision, {path, 20.0});
    EXPECT_EQ(call_real(F_path_get_precision, {path}), 8);
    // Back to straight segments, so the closed length is exactly 100 out and 100 back.
    call_builtin(F_path_set_kind, {path, 0.0});
    call_builtin(F_path_set_closed, {path, 1.0});
    EXPECT_EQ(call_real(F_path_get_length, {path}), 200);
    call_builtin(F_path_set_closed, {path, 0.0});

    // Inserts before index 1, giving (0,0), (50,50), (100,0). The next call moves the first point
    // to (0,50), and deleting index 1 leaves (0,50), (100,0).
    call_builtin(F_path_insert_point, {path, 1.0, 50.0, 50.0, 100.0});
    call_builtin(F_path_change_point, {path, 0.0, 0.0, 50.0, 100.0});
    EXPECT_EQ(call_real(F_path_get_number, {path}), 3);
    EXPECT_EQ(call_real(F_path_get_point_y, {path, 0.0}), 50);
    call_builtin(F_path_delete_point, {path, 1.0});
    EXPECT_EQ(call_real(F_path_get_number, {path}), 2);
    // The points become (10,0) and (110,-50); reversing then puts (110,-50) first.
    call_builtin(F_path_shift, {path, 10.0, -50.0});
    EXPECT_EQ(call_real(F_path_get_point_x, {path, 1.0}), 110);
    EXPECT_EQ(call_real(F_path_get_point_y, {path, 0.0}), 0);
    call_builtin(F_path_reverse, {path});
    EXPECT_EQ(call_real(F_path_get_point_x, {path, 0.0}), 110);
    // Mirroring works around the centre of the path, x = 60, so 110 becomes 10.
    call_builtin(F_path_mirror, {path});
    EXPECT_EQ(call_real(F_path_get_point_x, {path, 0.0}), 10);
    // Scaling uses the same centre: 10 lies 50 to its left, doubled to 100, which gives -40.
    call_builtin(F_path_rescale, {path, 2.0, 1.0});
    EXPECT_EQ(call_real(F_path_get_point_x, {path, 0.0}), -40);
    call_builtin(F_path_flip, {path});
    // Half a turn around x = 60 takes -40 to 160. The flip before it changes y alone, and the
    // tolerance absorbs rounding in the rotation.
    call_builtin(F_path_rotate, {path, 180.0});
    EXPECT_NEAR(call_real(F_path_get_point_x, {path, 0.0}), 160, 1e-4);
    call_builtin(F_path_clear_points, {path});
    EXPECT_EQ(call_real(F_path_get_number, {path}), 0);
    // Edits of a missing path do nothing and report nothing.
    call_builtin(F_path_add_point, {9.0, 1.0, 1.0, 1.0});
    call_builtin(F_path_rotate, {9.0, 1.0});
    EXPECT_EQ(call_real(F_path_exists, {9.0}), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(PathBuiltinsTest, DuplicateAssignAppendAndDelete) {
    const double path = Line();
    // 0 is also the index of the line made above, so the error text is what identifies this
    // failure.
    EXPECT_EQ(call_real(F_path_duplicate, {7.0}), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Trying to duplicate non-existing path."});
    const double copy = call_real(F_path_duplicate, {path});
    EXPECT_EQ(copy, 1);
    EXPECT_EQ(call_real(F_path_get_length, {copy}), 100);

    captured_errors().clear();
    // A missing source and a missing target have separate messages, and neither call changes the
    // existing path.
    call_builtin(F_path_append, {path, 5.0});
    call_builtin(F_path_append, {5.0, path});
    EXPECT_EQ(errors(), (std::vector<std::string>{"Appending a non-existing path.",
                                                  "Appending to non-existing path."}));
    EXPECT_EQ(call_real(F_path_get_number, {path}), 2);
    call_builtin(F_path_append, {path, copy});
    EXPECT_EQ(call_real(F_path_get_number, {path}), 4);

    captured_errors().clear();
    // The first argument is the target: copy had 2 points and takes over the 4 that path has after
    // the append.
    call_builtin(F_path_assign, {copy, path});
    EXPECT_EQ(call_real(F_path_get_number, {copy}), 4);
    call_builtin(F_path_assign, {copy, 9.0});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Error assigning a path.");

    captured_errors().clear();
    EXPECT_EQ(call_real(F_path_delete, {copy}), 1);
    EXPECT_EQ(call_real(F_path_exists, {copy}), 0);
    EXPECT_EQ(call_real(F_path_delete, {copy}), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{"Trying to delete non-existing path."});
}

TEST_F(PathBuiltinsTest, RegistrationNamesAndArgumentCounts) {
    // Emptying the table first means that the lookups below can find nothing but what this
    // registration adds.
    Function_Free();
    register_path_functions({Function_Add});
    const struct {
        const char* name;
        int32_t argc;
        TRoutine routine;
    } cases[] = {{"path_name", 1, F_path_get_name},
                 {"path_get_name", 1, F_path_get_name},
                 {"path_get_time", 2, F_path_get_time},
                 {"path_insert_point", 5, F_path_insert_point},
                 {"path_add", 0, F_path_add},
                 {"path_rescale", 3, F_path_rescale},
                 {"path_get_point_speed", 2, F_path_get_point_speed}};
    for (const auto& c : cases) {
        int32_t number = -1;
        // Stops the test on an unknown name, before number is used to fetch an entry. The first
        // two names are aliases that share one routine.
        ASSERT_TRUE(Function_Find(c.name, &number)) << c.name;
        EXPECT_EQ(Function_Entry(number)->argument_count, c.argc) << c.name;
        EXPECT_EQ(Function_Entry(number)->routine, c.routine) << c.name;
    }
    Function_Free();
}

}  // namespace
