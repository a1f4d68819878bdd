/*
 * Turns CSV texts into ds grids and compares them cell by cell with expected rows. csv_load_text
 * returns a grid handle or -1, and grid_texts copies the grid behind a handle into nested vectors.
 * The file tests use load_csv_direct with the fixture's save and bundle directories. Grids stay in
 * the shared ds tables until ds_tables_reset, so the tests reset them between cases.
 */
#include "engine/io/csv_load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/io/save_area_fixture.h"

namespace {

// Rows are the outer vector, columns the inner. A cell that holds no string is shown as "<0>",
// which tells a cell the text never reached from one holding an empty string. A dead handle gives
// no rows.
std::vector<std::vector<std::string>> grid_texts(int32_t handle) {
    std::vector<std::vector<std::string>> rows;
    const CDS_Grid* grid = ds_grid_get(handle);
    if (grid == nullptr) return rows;
    for (int32_t y = 0; y < grid->height(); ++y) {
        rows.emplace_back();
        for (int32_t x = 0; x < grid->width(); ++x) {
            const char* t = value_get_text(grid->cell(x, y));
            rows.back().push_back(grid->cell(x, y)->kind == VALUE_STRING ? (t != nullptr ? t : "") : "<0>");
        }
    }
    return rows;
}

using Rows = std::vector<std::vector<std::string>>;

// The first line fixes the width: "1,2,3" under "a,b" loses its 3, and a blank line fills only its
// first cell, with an empty string. Inside quotes a comma is plain text and a doubled quote gives
// one.
TEST(CsvLoadTest, QuotingAndLineCases) {
    const struct {
        std::string text;
        Rows rows;
    } cases[] = {
        {"a,b\n1,2\n3,4\n", {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
        {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a,b\r\nc,\"d\"", {{"a", "b"}, {"c", "d"}}},
        {"\"x\",y\n", {{"x", "y"}}},
        {"\"a,b\",c\n", {{"a,b", "c"}}},
        {"\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
        {"a,b\n\nc,d\n", {{"a", "b"}, {"", "<0>"}, {"c", "d"}}},
        {"a,b\n1,2,3\n", {{"a", "b"}, {"1", "2"}}},
        {"a\"b\"c\"d\n", {{"ab\"cd"}}},
    };
    for (const auto& c : cases) {
        ds_tables_reset();
        // The loader takes a writable char pointer, which the const case cannot give, so each run
        // gets its own copy.
        std::string text = c.text;
        EXPECT_EQ(grid_texts(csv_load_text(text.data())), c.rows) << c.text;
    }
    // A text without any line break is one line.
    ds_tables_reset();
    std::string single = "a,b";
    EXPECT_EQ(grid_texts(csv_load_text(single.data())), (Rows{{"a", "b"}}));
    std::string empty;
    // An empty text makes no grid.
    EXPECT_EQ(csv_load_text(empty.data()), -1);
    ds_tables_reset();
}

// The grid's size comes from the commas of the first line and the number of lines. The refused
// text asks for about 121 million cells with 22 KB. The second, 51 x 101 = 5151 cells from 151
// bytes, is sparse too but loads, and so does the third with 100 x 1000 filled by its own text.
TEST(CsvLoadTest, AGridFarLargerThanItsTextIsRefusedWithAMessage) {
    const struct {
        const char* name;
        std::string text;
        bool loads;
    } cases[] = {
        // 22 KB naming an 11,001 x 11,001 grid.
        {"wide first line over empty lines", std::string(11000, ',') + "\n" + std::string(11000, '\n'),
         false},
        {"sparse but small", std::string(50, ',') + "\n" + std::string(100, '\n'), true},
        {"full grid",
         [] {
             std::string t;
             for (int r = 0; r < 1000; ++r) t += std::string(99, ',') + "x\n";
             return t;
         }(),
         true},
    };
    for (const auto& c : cases) {
        ds_tables_reset();
        std::string text = c.text, log;
        DebugConsole.CaptureInto(&log);
        const int32_t handle = csv_load_text(text.data());
        // Passing null ends the capture; log is local to the loop, so it must not stay registered.
        DebugConsole.CaptureInto(nullptr);
        EXPECT_EQ(handle >= 0, c.loads) << c.name;
        EXPECT_EQ(log.find("load_csv: a grid of") != std::string::npos, !c.loads) << c.name << log;
    }
    ds_tables_reset();
}

using CsvFileTest = SaveAreaTest;

TEST_F(CsvFileTest, TheSaveAreaComesBeforeTheBundle) {
    write_file(bin_ + "/t.csv", "bundle\n");
    EXPECT_EQ(grid_texts(load_csv_direct("t.csv")), Rows{{"bundle"}});
    // The bundle's file stays where it is; the same name in the save area now hides it.
    write_file(save_ + "/t.csv", "saved\n");
    EXPECT_EQ(grid_texts(load_csv_direct("t.csv")), Rows{{"saved"}});
    EXPECT_EQ(load_csv_direct("missing.csv"), -1);
    ds_tables_reset();
}

}  // namespace
