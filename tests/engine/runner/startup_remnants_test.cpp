/*
 * Tests small pieces of the program's start: moving flattened bundle files into folders, switching
 * the release mode, and placing and finding the splash picture. The unflatten tests work on real
 * files in a scratch folder, with the current folder set apart from the bundle so that a lookup in
 * the wrong place shows. The other tests change process-wide state, such as the grid tables, the
 * release mode and the headless option, and set it again before they end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/command_line.h"
#include "engine/code/consoles.h"
#include "engine/runner/release_mode.h"
#include "engine/runner/splash.h"
#include "engine/runner/unflatten.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/function/builtin_call.h"
#include "tests/engine/io/save_area_fixture.h"

namespace {

namespace fs = std::filesystem;

// The bundle folder and, beside it, the folder the user started the program from.
class UnflattenTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running at once apart, and the first
    // remove_all clears what an earlier run with the same id left.
    void SetUp() override {
        saved_ = fs::current_path();
        root_ = fs::temp_directory_path() / ("unflatten_" + std::to_string(getpid()));
        fs::remove_all(root_);
        bundle_ = root_ / "bundle";
        user_ = root_ / "user";
        fs::create_directories(bundle_);
        fs::create_directories(user_);
        fs::current_path(user_);
    }
    void TearDown() override {
        // Leave the scratch folder before deleting it, so the process is not left with a current
        // folder that no longer exists.
        fs::current_path(saved_);
        fs::remove_all(root_);
    }
    static void Write(const fs::path& name, const std::string& text) { std::ofstream(name) << text; }
    // A missing file reads as empty text, so a match with non-empty text also proves that the file
    // exists.
    static std::string Read(const fs::path& name) {
        std::ifstream in(name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path saved_, root_, bundle_, user_;
};

TEST_F(UnflattenTest, OnlyListedFlattenedNamesMoveIntoTheirFoldersInTheBundle) {
    Write(bundle_ / "music@tracks@one.ogg", "1");
    Write(bundle_ / "config@a.ini", "2");
    Write(bundle_ / "plain.txt", "3");
    Write(bundle_ / "locked@x.txt", "4");
    // Mode 0444 takes away the write permission; a file that cannot be written is expected to stay
    // where it is.
    chmod((bundle_ / "locked@x.txt").c_str(), 0444);
    Write(bundle_ / ".hidden@y.txt", "5");
    // A folder whose name fits a listed entry must not be moved like a file.
    fs::create_directory(bundle_ / "folder@z");
    // Files the game did not ship: the user's, beside the program and in the current folder.
    Write(bundle_ / "x@y.txt", "not the game's");
    // Its name matches the listed "me/example.com.txt", but it lies only in the current folder. It
    // would move if names were looked up there instead of in the bundle.
    Write(user_ / "me@example.com.txt", "mine");
    unflatten_bundle_folder(bundle_.c_str(),
                          {"music/tracks/one.ogg", "config\\a.ini", "plain.txt", "locked/x.txt",
                           ".hidden/y.txt", "folder/z", "me/example.com.txt", "absent/file"});
    EXPECT_EQ(Read(bundle_ / "music/tracks/one.ogg"), "1");
    EXPECT_FALSE(fs::exists(bundle_ / "music@tracks@one.ogg"));
    EXPECT_EQ(Read(bundle_ / "config/a.ini"), "2");
    EXPECT_EQ(Read(bundle_ / "plain.txt"), "3");
    EXPECT_TRUE(fs::exists(bundle_ / "locked@x.txt"));
    // A file that stays must not leave an empty target folder behind either.
    EXPECT_FALSE(fs::exists(bundle_ / "locked"));
    EXPECT_TRUE(fs::exists(bundle_ / ".hidden@y.txt"));
    EXPECT_TRUE(fs::is_directory(bundle_ / "folder@z"));
    EXPECT_EQ(Read(bundle_ / "x@y.txt"), "not the game's");
    EXPECT_FALSE(fs::exists(bundle_ / "x"));
    // The user's own folder is not the game's.
    EXPECT_EQ(Read(user_ / "me@example.com.txt"), "mine");
    EXPECT_FALSE(fs::exists(user_ / "me"));
    EXPECT_FALSE(fs::exists(bundle_ / "me"));
}

TEST_F(UnflattenTest, NamesThatWouldLeaveTheFolderOrReplaceAFileStay) {
    for (const char* name : {"@root.txt", "a@@b.txt", "a@..@c.txt", "keep@same.txt"})
        Write(bundle_ / name, "x");
    fs::create_directory(bundle_ / "keep");
    Write(bundle_ / "keep/same.txt", "old");
    Write(bundle_ / "keep@same.txt", "new");
    for (const char* name :
         {"@root.txt", "a@@b.txt", "a@..@c.txt", "keep@same.txt", "none.txt", "no@such.txt"})
        EXPECT_FALSE(UnflattenFileName(bundle_.c_str(), name)) << name;
    EXPECT_EQ(Read(bundle_ / "keep/same.txt"), "old");
    EXPECT_EQ(Read(bundle_ / "keep@same.txt"), "new");
    EXPECT_TRUE(fs::exists(bundle_ / "a@..@c.txt"));
    EXPECT_TRUE(fs::exists(bundle_ / "@root.txt"));
    EXPECT_FALSE(fs::exists(root_ / "c.txt"));
}

TEST(ReleaseModeTest, SwitchesTheGridBetweenGuardedAndFastAccess) {
    ds_tables_reset();
    const int32_t grid = ds_grid_store(new CDS_Grid(2, 2));
    // Column 5 lies outside the 2 by 2 grid. Both modes must return undefined for it; only the
    // validating mode also reports the index.
    const std::vector<ScriptValue> outside = {ScriptValue(double(grid)), ScriptValue(5.0), ScriptValue(0.0)};
    const struct {
        bool validate;
        bool reported;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SetReleaseMode(c.validate);
        EXPECT_EQ(ReleaseMode_Validating(), c.validate);
        std::string log;
        OutputConsole.CaptureInto(&log);
        const ScriptValue value = call_builtin(ds_grid_get, outside);
        // Ends the capture before the log string it writes into goes out of scope.
        OutputConsole.CaptureInto(nullptr);
        EXPECT_EQ(value.kind_of(), uint32_t(VALUE_UNDEFINED)) << c.validate;
        EXPECT_EQ(log.find("index out of bounds") != std::string::npos, c.reported) << c.validate << log;
    }
    // Leaves validation on for the tests that follow.
    SetReleaseMode(true);
    ds_tables_reset();
}

TEST(SplashTest, ThePictureKeepsItsAspectInsideTheWindow) {
    // The expected rectangles are left, top, right and bottom edges, not sizes. A 100 by 100
    // picture in a 200 by 100 window keeps scale 1 and leaves 200 - 100 = 100 to share, so it runs
    // from 50 to 150.
    const struct {
        float iw, ih, ww, wh;
        SplashRect r;
    } cases[] = {
        {100, 100, 200, 100, {50, 0, 150, 100}},  // wider window: side margins
        {100, 100, 100, 200, {0, 50, 100, 150}},  // taller window: top and bottom margins
        {240, 320, 480, 640, {0, 0, 480, 640}},   // same aspect
    };
    for (const auto& c : cases) {
        const SplashRect r = splash_rectangle(c.iw, c.ih, c.ww, c.wh);
        EXPECT_FLOAT_EQ(r.left, c.r.left);
        EXPECT_FLOAT_EQ(r.top, c.r.top);
        EXPECT_FLOAT_EQ(r.right, c.r.right);
        EXPECT_FLOAT_EQ(r.bottom, c.r.bottom);
    }
}

TEST(SplashTest, ASplashPictureBesideTheGameShowsUnlessHeadless) {
    ScratchSaveArea area("splash");
    EXPECT_FALSE(Splash_IsAvailable());
    ScratchSaveArea::write_file(area.bin + "/splash.png", "picture");
    EXPECT_TRUE(Splash_IsAvailable());
    // The picture file is still there, so only the option can turn the answer to false.
    CommandLine_Options().headless = true;
    EXPECT_FALSE(Splash_IsAvailable());
    Splash_Show();  // nothing to draw, no device needed
    CommandLine_Options().headless = false;
}

}  // namespace
