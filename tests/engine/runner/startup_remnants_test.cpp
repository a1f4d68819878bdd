#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/function/function_data_structures.h"
#include "engine/runner/command_line.h"
#include "engine/runner/release_mode.h"
#include "engine/runner/splash.h"
#include "engine/runner/unflatten.h"

namespace {

namespace fs = std::filesystem;

class UnflattenTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("unflatten_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(saved_);
        fs::remove_all(dir_);
    }
    static void Write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
    static std::string Read(const std::string& name) {
        std::ifstream in(name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path saved_, dir_;
};

TEST_F(UnflattenTest, FlattenedNamesMoveIntoTheirFolders) {
    Write("music@tracks@one.ogg", "1");
    Write("config@a.ini", "2");
    Write("plain.txt", "3");
    Write("locked@x.txt", "4");
    chmod("locked@x.txt", 0444);
    Write(".hidden@y.txt", "5");
    fs::create_directory("folder@z");
    UnflattenWorkingDirectory();
    EXPECT_EQ(Read("music/tracks/one.ogg"), "1");
    EXPECT_FALSE(fs::exists("music@tracks@one.ogg"));
    EXPECT_EQ(Read("config/a.ini"), "2");
    EXPECT_EQ(Read("plain.txt"), "3");
    EXPECT_TRUE(fs::exists("locked@x.txt"));
    EXPECT_FALSE(fs::exists("locked"));
    EXPECT_TRUE(fs::exists(".hidden@y.txt"));
    EXPECT_TRUE(fs::is_directory("folder@z"));
}

TEST_F(UnflattenTest, NamesThatWouldLeaveTheFolderOrReplaceAFileStay) {
    Write("@root.txt", "a");
    Write("a@@b.txt", "b");
    Write("a@..@c.txt", "c");
    fs::create_directory("keep");
    Write("keep/same.txt", "old");
    Write("keep@same.txt", "new");
    for (const char* name : {"@root.txt", "a@@b.txt", "a@..@c.txt", "keep@same.txt", "none.txt"})
        EXPECT_FALSE(UnflattenFileName(name)) << name;
    EXPECT_EQ(Read("keep/same.txt"), "old");
    EXPECT_EQ(Read("keep@same.txt"), "new");
    EXPECT_TRUE(fs::exists("a@..@c.txt"));
}

TEST(ReleaseModeTest, SwitchesTheGridBetweenGuardedAndFastAccess) {
    EXPECT_TRUE(ReleaseMode_Validating());
    SetReleaseMode(false);
    EXPECT_FALSE(ReleaseMode_Validating());
    EXPECT_FALSE(g_DsGridCheckMode);
    SetReleaseMode(true);
    EXPECT_TRUE(ReleaseMode_Validating());
    EXPECT_TRUE(g_DsGridCheckMode);
}

TEST(SplashTest, ThePictureKeepsItsAspectInsideTheWindow) {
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

TEST(SplashTest, AHeadlessRunHasNoSplash) {
    CommandLine_Options().headless = true;
    EXPECT_FALSE(Splash_IsAvailable());
    Splash_Show();  // nothing to draw, no device needed
    CommandLine_Options().headless = false;
}

}  // namespace
