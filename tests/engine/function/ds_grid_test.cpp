/*
 * Runs the ds_grid built-ins with script values through the shared call helper, then checks either
 * the value they return or the cells of the CDS_Grid behind the handle. Each test makes its grids
 * first and passes the handle as the leading argument of the calls that follow. Two settings
 * outlast a single call and are put back by the test that changes them: the check mode, which
 * decides whether problems are reported, and the console capture.
 */
#include <gtest/gtest.h>

#include "engine/code/consoles.h"
#include "engine/support/ds_grid.h"
#include "tests/engine/function/ds_test_support.h"

namespace {

class DsGridTest : public DsTest {
protected:
    double make(int w, int h) { return call(ds_grid_create, {double(w), double(h)}).real; }
    // The lookup result is dereferenced unchecked, so h must name a live grid.
    CDS_Grid& grid(double h) { return *ds_grid_get(int32_t(h)); }
};

// Cells lie row after row at index y * width + x: cell (2, 1) of a grid 3 wide is 1 * 3 + 2 = 5.
// The report names grid 0 because the fixture empties the tables, which makes this the first
// handle.
TEST_F(DsGridTest, CellsAreRowsOfWidthAndGuardedAccessReportsBounds) {
    const double g = make(3, 2);
    call(ds_grid_set, {g, 2.0, 1.0, 7.0});
    EXPECT_EQ(grid(g).cells()[5].real, 7);
    std::string printed;
    OutputConsole.CaptureInto(&printed);
    EXPECT_EQ(call(ds_grid_get, {g, 3.0, 0.0}).kind, uint32_t(VALUE_UNDEFINED));
    // The console was given the address of a local string, so capture has to end before that
    // string goes out of scope.
    OutputConsole.CaptureInto(nullptr);
    EXPECT_EQ(printed, "Grid 0, index out of bounds writing [3,0] - size is [3,2]\n");
    ds_set_grid_check_mode(false);
    call(ds_grid_set, {g, 9.0, 9.0, 1.0});  // release mode: skipped, no report
    call(ds_grid_set, {g, 0.0, 0.0, 4.0});
    EXPECT_EQ(call(ds_grid_get, {g, 0.0, 0.0}).real, 4);
    // The mode belongs to no single grid; left off, it would silence reports that later tests
    // expect.
    ds_set_grid_check_mode(true);
}

TEST_F(DsGridTest, RegionsAndDisks) {
    const double g = make(4, 4);
    // The corners are unordered and partly outside: x from 5 to -2 and y from 5 to 1 become x 0..3
    // and y 1..3, so just row 0 keeps its zeros.
    call(ds_grid_set_region, {g, 5.0, 5.0, -2.0, 1.0, 1.0});
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(grid(g).cell(x, y)->real, y >= 1 ? 1 : 0) << x << y;
    const double d = make(4, 4);
    // A cell is in the disk when its integer position lies within the radius. (1, 1) is about 0.71
    // from the centre, (0, 1) about 1.58, so four cells get the value.
    call(ds_grid_set_disk, {d, 1.5, 1.5, 1.0, 1.0});
    EXPECT_EQ(call(ds_grid_get_sum, {d, 0.0, 0.0, 3.0, 3.0}).real, 4);
    for (const auto& [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}})
        EXPECT_EQ(grid(d).cell(x, y)->real, 1);
    EXPECT_EQ(call(ds_grid_get_disk_sum, {d, 1.5, 1.5, 1.0}).real, 4);
    EXPECT_EQ(call(ds_grid_value_disk_x, {d, 1.5, 1.5, 1.0, 1.0}).real, 1);
    EXPECT_EQ(call(ds_grid_value_disk_exists, {d, 0.0, 0.0, 0.5, 1.0}).real, 0);
}

TEST_F(DsGridTest, AddAndMultiplyFollowTheKinds) {
    const double g = make(1, 1);
    // With mixed kinds an add lets the operand replace the cell, so "a" plus 2 gives 2, while
    // multiplying a string cell by a number leaves the string. A null text marks a case whose
    // result is compared as a number.
    const struct {
        ScriptValue cell, operand;
        bool multiply;
        const char* text;
        double real;
    } cases[] = {
        {"a", "b", false, "ab", 0},    {"a", 2.0, false, nullptr, 2}, {3.0, "b", false, "b", 0},
        {3.0, 4.0, false, nullptr, 7}, {"a", 2.0, true, "a", 0},      {3.0, 4.0, true, nullptr, 12},
    };
    for (const auto& c : cases) {
        call(ds_grid_set, {g, 0.0, 0.0, c.cell});
        call(c.multiply ? ds_grid_multiply : ds_grid_add, {g, 0.0, 0.0, c.operand});
        const ScriptValue v = call(ds_grid_get, {g, 0.0, 0.0});
        if (c.text != nullptr)
            EXPECT_EQ(text_of(v), c.text);
        else
            EXPECT_EQ(v.real, c.real);
    }
}

TEST_F(DsGridTest, AggregatesAndExtremes) {
    const double g = make(3, 1);
    call(ds_grid_set, {g, 0.0, 0.0, 1.0});
    call(ds_grid_set, {g, 1.0, 0.0, "2"});
    call(ds_grid_set, {g, 2.0, 0.0, 3.0});
    // The string "2" counts by its numeric value: 1 + 2 + 3 = 6, and 6 / 3 = 2.
    EXPECT_EQ(call(ds_grid_get_sum, {g, 0.0, 0.0, 2.0, 0.0}).real, 6);
    EXPECT_EQ(call(ds_grid_get_mean, {g, 0.0, 0.0, 2.0, 0.0}).real, 2);
    const double m = make(3, 1);
    call(ds_grid_set, {m, 0.0, 0.0, 1.0});
    call(ds_grid_set, {m, 1.0, 0.0, 5.0});
    // This differs from 5 by less than the fixture's precision of 1e-8, so the maximum stays with
    // the earlier cell and comes back as exactly 5.0.
    call(ds_grid_set, {m, 2.0, 0.0, 5.0 + 1e-12});
    EXPECT_EQ(call(ds_grid_get_max, {m, 0.0, 0.0, 2.0, 0.0}).real, 5.0);
    EXPECT_EQ(call(ds_grid_value_x, {m, 0.0, 0.0, 2.0, 0.0, 5.0}).real, 1);
    EXPECT_EQ(call(ds_grid_value_y, {m, 0.0, 0.0, 2.0, 0.0, 8.0}).real, -1);
    call(ds_grid_set, {m, 2.0, 0.0, "a"});
    std::string printed;
    OutputConsole.CaptureInto(&printed);
    EXPECT_EQ(text_of(call(ds_grid_get_max, {m, 0.0, 0.0, 2.0, 0.0})), "a");
    OutputConsole.CaptureInto(nullptr);
    EXPECT_EQ(printed, "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n");
    ds_set_grid_check_mode(false);
    printed.clear();
    OutputConsole.CaptureInto(&printed);
    call(ds_grid_get_max, {m, 0.0, 0.0, 2.0, 0.0});
    OutputConsole.CaptureInto(nullptr);
    EXPECT_EQ(printed, "");
    ds_set_grid_check_mode(true);
}

TEST_F(DsGridTest, GridRegionCopiesWithinOneGridReadBeforeWriting) {
    const double g = make(3, 2);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) call(ds_grid_set, {g, double(x), double(y), double(10 * x + y)});
    // Source columns 0..1 land on columns 1..2 and overlap in column 1. Writing cell by cell from
    // the left would put 0 and 1 into column 2 as well, instead of 10 and 11.
    call(ds_grid_set_grid_region, {g, g, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0});
    const double expected[3][2] = {{0, 1}, {0, 1}, {10, 11}};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(grid(g).cell(x, y)->real, expected[x][y]);
    const double small = make(2, 2);
    // Source (1, 0) goes to (0, 1) and source (2, 0) to (1, 1), which adds 10. Source column 0 and
    // row 1 fall outside the 2 by 2 target and are dropped.
    call(ds_grid_add_grid_region, {small, g, 0.0, 0.0, 2.0, 1.0, -1.0, 1.0});
    EXPECT_EQ(grid(small).cell(0, 1)->real, 0);
    EXPECT_EQ(grid(small).cell(1, 1)->real, 10);
    EXPECT_EQ(grid(small).cell(0, 0)->real, 0);
}

TEST_F(DsGridTest, SortMovesWholeRowsAndResizeKeepsPlaces) {
    const double g = make(2, 3);
    const double keys[] = {3, 1, 2};
    for (int y = 0; y < 3; ++y) {
        call(ds_grid_set, {g, 0.0, double(y), keys[y]});
        call(ds_grid_set, {g, 1.0, double(y), keys[y] * 10});
    }
    call(ds_grid_sort, {g, 0.0, 1.0});
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(grid(g).cell(0, y)->real, y + 1);
        EXPECT_EQ(grid(g).cell(1, y)->real, (y + 1) * 10);
    }
    // Columns -1 and 2 lie just outside 0..1; the calls only have to return.
    call(ds_grid_sort, {g, -1.0, 1.0});
    call(ds_grid_sort, {g, 2.0, 1.0});
    const double r = make(2, 2);
    call(ds_grid_set, {r, 1.0, 0.0, 5.0});
    call(ds_grid_set, {r, 1.0, 1.0, 6.0});
    // Cells keep their x and y, not their flat index: (1, 0) survives, row 1 is cut off and the
    // new column starts at 0.
    call(ds_grid_resize, {r, 3.0, 1.0});
    EXPECT_EQ(grid(r).width(), 3);
    EXPECT_EQ(grid(r).cell(1, 0)->real, 5);
    EXPECT_EQ(grid(r).cell(2, 0)->real, 0);
    call(ds_grid_copy, {r, r});
    EXPECT_EQ(grid(r).cell(1, 0)->real, 5);
    call(ds_grid_resize, {r, 0.0, 1.0});
    // Stops the test here on an empty list, where back() would be undefined.
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), "Error: Can not resize a grid with a dimension of <=0\n");
    EXPECT_EQ(grid(make(-3, 2)).width(), 0);
}

}  // namespace
