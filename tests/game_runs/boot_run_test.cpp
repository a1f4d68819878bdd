// The real program booting, run headless through the play harness: from the boot room to the
// title room with the persistent controllers at their depths.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

TEST(BootRun, TheGameBootsIntoTheTitleRoomWithItsControllers) {
    const std::string trace = harness::RunGame(
        "2 watch obj_ctrl_render.depth\n2 watch obj_debug.depth\n2 watch obj_ctrl_input.depth\n"
        "2 watch obj_ctrl_music.depth\n2 watch obj_ctrl_steam.depth\n2 watch obj_ctrl_render.persistent\n"
        "2 watch global.main_dir\n2 watch global.room_id\n",
        2);
    const std::vector<std::string> lines = Lines(trace);
    ASSERT_FALSE(lines.empty()) << trace;
    EXPECT_EQ(lines[0], "room 0 rm_init");
    // The boot object runs the boot in the first room; the controllers come in the boot's order.
    std::vector<std::string> created;
    for (const std::string& line : lines) {
        if (line.rfind("room ", 0) == 0 && line.find(" rm_menu") != std::string::npos) break;
        if (line.rfind("create 0 ", 0) == 0) created.push_back(line.substr(9, line.find(' ', 9) - 9));
    }
    EXPECT_EQ(created, (std::vector<std::string>{"obj_init", "obj_ctrl_render", "obj_debug", "obj_ctrl_input",
                                                 "obj_ctrl_music", "obj_ctrl_steam"}))
        << trace;
    bool title = false;
    for (const std::string& line : lines)
        if (line.rfind("room ", 0) == 0 && line.find(" rm_menu") != std::string::npos) title = true;
    EXPECT_TRUE(title) << trace;
    for (const char* expected : {"watch 2 obj_ctrl_render.depth 0", "watch 2 obj_debug.depth -9999",
                                 "watch 2 obj_ctrl_input.depth 0", "watch 2 obj_ctrl_music.depth -9999",
                                 "watch 2 obj_ctrl_steam.depth 0", "watch 2 obj_ctrl_render.persistent 1",
                                 "watch 2 global.room_id 253"})
        EXPECT_TRUE(Has(lines, expected)) << expected << "\n" << trace;
}

TEST(BootRun, APlayScriptGoesToARoomByNameAndEndsOnAnUnknownOne) {
    const std::vector<std::string> lines = Lines(harness::RunGame("3 room rm_shipselect\n", 5));
    EXPECT_TRUE(Has(lines, "room 3 rm_shipselect"));
    EXPECT_TRUE(Has(lines, "end 5"));
    const std::vector<std::string> unknown = Lines(harness::RunGame("3 room rm_nowhere\n", 50));
    ASSERT_FALSE(unknown.empty());
    EXPECT_EQ(unknown.back(), "end 3");
}

// An account with no entry in the account database, and neither XDG_DATA_HOME nor HOME: the game
// is told that nothing will be saved and boots to its title without an error report on the way.
TEST(BootRun, WithoutAFolderForSavedFilesTheBootReportsNoError) {
    constexpr uid_t kNoAccount = 4000123;
    if (getuid() != 0) GTEST_SKIP() << "running the program as an account without an entry needs root";
    ASSERT_EQ(getpwuid(kNoAccount), nullptr) << "the account " << kNoAccount << " has an entry";
    harness::RunOptions options;
    options.steps = 60;
    options.ownProgramFolder = true;
    // The run's folder (the working folder) opened to the account, which the program then runs as.
    const std::string id = std::to_string(kNoAccount);
    options.wrapper = {"/bin/sh", "-c",
                       "chmod -R a+rwX . && exec /usr/bin/setpriv --reuid=" + id + " --regid=" + id +
                           " --clear-groups /usr/bin/env -u HOME -u XDG_DATA_HOME \"$@\"",
                       "sh"};
    const harness::RunResult run = harness::Run(options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("nothing will be saved"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Trying to close text file"), std::string::npos) << run.output;
    EXPECT_NE(run.trace.find(" rm_menu"), std::string::npos) << run.trace;
}

}  // namespace

namespace {

bool EntersRoomTwice(const std::vector<std::string>& lines, const std::string& room) {
    int entries = 0;
    for (const std::string& line : lines)
        if (line.rfind("room ", 0) == 0 && line.size() > room.size() &&
            line.compare(line.size() - room.size() - 1, std::string::npos, " " + room) == 0)
            ++entries;
    return entries >= 2;
}

// F2 restarts the whole game from its boot room; Escape asks before quitting, and a headless run
// answers the question as cancelled, so play goes on.
TEST(BootRun, F2RestartsTheGameAndEscapeAsksBeforeQuitting) {
    const std::vector<std::string> restarted =
        Lines(harness::RunGame("20 press vk_f2\n22 release vk_f2\n", 60));
    EXPECT_TRUE(EntersRoomTwice(restarted, "rm_init"));
    EXPECT_TRUE(EntersRoomTwice(restarted, "rm_menu"));

    const std::vector<std::string> asked =
        Lines(harness::RunGame("20 press vk_escape\n22 release vk_escape\n40 watch global.room_id\n", 40));
    EXPECT_TRUE(Has(asked, "watch 40 global.room_id 253"));
}

// Each restart builds the boot's six sprite fonts again in their own places: the font table does
// not grow with the restarts.
TEST(BootRun, RestartsKeepTheSpriteFontsInTheirPlaces) {
    std::string script = "18 watch global.fnt_menu\n18 watch global.fnt_newscore\n";
    for (const int at : {20, 60, 100})
        script += std::to_string(at) + " press vk_f2\n" + std::to_string(at + 2) + " release vk_f2\n" +
                  std::to_string(at + 38) + " watch global.fnt_menu\n" + std::to_string(at + 38) +
                  " watch global.fnt_newscore\n";
    const std::vector<std::string> lines = Lines(harness::RunGame(script, 140));
    std::string menu, newscore;
    for (const std::string& line : lines) {
        if (line.rfind("watch 18 global.fnt_menu ", 0) == 0) menu = line.substr(line.rfind(' ') + 1);
        if (line.rfind("watch 18 global.fnt_newscore ", 0) == 0) newscore = line.substr(line.rfind(' ') + 1);
    }
    ASSERT_FALSE(menu.empty());
    for (const int at : {58, 98, 138}) {
        EXPECT_TRUE(Has(lines, "watch " + std::to_string(at) + " global.fnt_menu " + menu)) << at;
        EXPECT_TRUE(Has(lines, "watch " + std::to_string(at) + " global.fnt_newscore " + newscore)) << at;
    }
}

}  // namespace
