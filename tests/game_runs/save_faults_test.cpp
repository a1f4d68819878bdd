// The save files of the real program under faults: damaged, cut short or very long files, a
// damaged copy beside the program, FIFOs in their place, and how a save reaches the disk. Every
// damaged file is kept for inspection; a valid save is never replaced by a damaged one.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/code/crc32.h"
#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace {

using game_runs::kConfigFile;
using game_runs::kHiscoreFile;
using game_runs::kUnlockFile;

constexpr const char* kFolder = "SkywardBarrage/";

// The file of that name after the run (save area or program folder), or nullptr.
const std::string* Find(const std::vector<std::pair<std::string, std::string>>& files,
                        const std::string& name) {
    for (const auto& [path, bytes] : files)
        if (path == name) return &bytes;
    return nullptr;
}

int LineCount(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}

// The first lines of a file, line ends kept.
std::string FirstLines(const std::string& text, int lines) {
    size_t end = 0;
    for (int i = 0; i < lines; ++i) end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

harness::RunResult Boot(harness::RunOptions options, const std::string& watches = "") {
    options.script = watches;
    options.steps = 3;
    options.ownProgramFolder = true;
    return harness::Run(options);
}

TEST(SaveFaults, ADamagedCopyBesideTheProgramNeverReplacesAValidSave) {
    const std::string damaged = "not a save file\r\n";
    harness::RunOptions options;
    options.saveFiles = {{kHiscoreFile, game_runs::ModestHiscores()}};
    // Written after the save area's file: the damaged copy is the newer one.
    options.programFiles = {{"score.qzr", damaged}};
    const harness::RunResult run = Boot(options, "2 watch global.hiscore[1,3]\n");
    EXPECT_NE(run.trace.find("watch 2 global.hiscore[1,3] 5000\n"), std::string::npos) << run.trace;
    ASSERT_NE(Find(run.savedFiles, kHiscoreFile), nullptr);
    EXPECT_EQ(*Find(run.savedFiles, kHiscoreFile), game_runs::ModestHiscores());
    ASSERT_NE(Find(run.savedFiles, std::string(kFolder) + "broke_score.qzr"), nullptr);
    EXPECT_EQ(*Find(run.savedFiles, std::string(kFolder) + "broke_score.qzr"), damaged);
    EXPECT_EQ(run.output.find("Error loading file"), std::string::npos) << run.output;
}

TEST(SaveFaults, EveryDamagedFileIsKeptUnderANameOfItsOwn) {
    const std::string older = "the first damaged file\r\n", newer = "the second damaged file\r\n";
    harness::RunOptions options;
    options.saveFiles = {{kHiscoreFile, newer}, {std::string(kFolder) + "broke_score.qzr", older}};
    const harness::RunResult first = Boot(options, "2 watch global.hiscore[1,3]\n");
    EXPECT_NE(first.output.find("Error loading file, likely corrupted. Resetting score.qzr"),
              std::string::npos)
        << first.output;
    EXPECT_NE(first.trace.find("watch 2 global.hiscore[1,3] 1e+06\n"), std::string::npos) << first.trace;
    EXPECT_EQ(*Find(first.savedFiles, std::string(kFolder) + "broke_score.qzr"), older);
    ASSERT_NE(Find(first.savedFiles, std::string(kFolder) + "broke_2_score.qzr"), nullptr);
    EXPECT_EQ(*Find(first.savedFiles, std::string(kFolder) + "broke_2_score.qzr"), newer);
    EXPECT_EQ(LineCount(*Find(first.savedFiles, kHiscoreFile)), 101);

    // A third one takes the next number.
    harness::RunOptions again;
    for (const auto& file : first.savedFiles)
        if (file.first != kHiscoreFile) again.saveFiles.push_back(file);
    again.saveFiles.emplace_back(kHiscoreFile, "the third\r\n");
    const harness::RunResult second = Boot(again);
    EXPECT_EQ(*Find(second.savedFiles, std::string(kFolder) + "broke_3_score.qzr"), "the third\r\n");
    EXPECT_EQ(*Find(second.savedFiles, std::string(kFolder) + "broke_2_score.qzr"), newer);
}

TEST(SaveFaults, AFileCutShortBeforeItsRowsAreCompleteIsDamaged) {
    const struct {
        const char* path;
        std::string bytes;
        const char* watch;  // the value the defaults give
        int lines;
    } cases[] = {
        {kUnlockFile, FirstLines(game_runs::EverythingUnlocked(), 10), "watch 2 global.axelunlocked 0\n", 29},
        {kHiscoreFile, FirstLines(game_runs::ModestHiscores(), 21), "watch 2 global.hiscore[1,3] 1e+06\n",
         101},
        {kHiscoreFile, FirstLines(game_runs::ModestHiscores(), 1), "watch 2 global.hiscore[1,3] 1e+06\n",
         101},
    };
    for (const auto& c : cases) {
        harness::RunOptions options;
        options.saveFiles = {{c.path, c.bytes}};
        const harness::RunResult run =
            Boot(options, "2 watch global.axelunlocked\n2 watch global.hiscore[1,3]\n");
        const std::string name = std::string(c.path).substr(std::string(kFolder).size());
        EXPECT_NE(run.output.find("likely corrupted. Resetting " + name), std::string::npos)
            << c.path << run.output;
        EXPECT_NE(run.trace.find(c.watch), std::string::npos) << c.path << run.trace;
        ASSERT_NE(Find(run.savedFiles, std::string(kFolder) + "broke_" + name), nullptr) << c.path;
        EXPECT_EQ(*Find(run.savedFiles, std::string(kFolder) + "broke_" + name), c.bytes);
        EXPECT_EQ(LineCount(*Find(run.savedFiles, c.path)), c.lines) << c.path;
    }
    // Complete files load, the last line's end missing or not.
    std::string unended = game_runs::ModestHiscores();
    unended.resize(unended.size() - 2);
    harness::RunOptions whole;
    whole.saveFiles = {{kUnlockFile, game_runs::EverythingUnlocked()}, {kHiscoreFile, unended}};
    const harness::RunResult run = Boot(whole, "2 watch global.axelunlocked\n2 watch global.hiscore[1,3]\n");
    EXPECT_EQ(run.output.find("Error loading file"), std::string::npos) << run.output;
    EXPECT_NE(run.trace.find("watch 2 global.axelunlocked 1\n"), std::string::npos) << run.trace;
    EXPECT_NE(run.trace.find("watch 2 global.hiscore[1,3] 5000\n"), std::string::npos) << run.trace;
}

TEST(SaveFaults, AVeryLongFirstLineIsDamagedAndStartUpGoesOn) {
    // Under the size a text may have, and over it.
    const std::string under(8u << 20, 'A'), over((20u << 20) + 1, 'B');
    harness::RunOptions options;
    options.saveFiles = {{kHiscoreFile, under + "\r\n"}, {kUnlockFile, over + "\r\n"}};
    const harness::RunResult run = Boot(options, "2 watch global.hiscore[1,3]\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.trace.find("room 0 rm_menu"), std::string::npos) << run.trace.substr(0, 2000);
    EXPECT_NE(run.trace.find("watch 2 global.hiscore[1,3] 1e+06\n"), std::string::npos);
    for (const char* name : {"score.qzr", "unlock.qzr"}) {
        EXPECT_NE(run.output.find(std::string("Resetting ") + name), std::string::npos) << name;
        const std::string* kept = Find(run.savedFiles, std::string(kFolder) + "broke_" + name);
        ASSERT_NE(kept, nullptr) << name;
        EXPECT_EQ(kept->size(), (std::string(name) == "score.qzr" ? under : over).size() + 2) << name;
    }
}

// The game writes three letters and short numbers: a field line far longer is damage, found
// before it is deciphered or drawn.
TEST(SaveFaults, AFieldLineFarLongerThanTheGameWritesIsDamaged) {
    const std::string key = "Vk7Rq2TzHs9WbLc4NpXe1MdYu6G";
    std::string file = game_runs::ModestHiscores();
    const size_t first = file.find("\r\n") + 2, second = file.find("\r\n", first);
    file.replace(first, second - first, game_runs::Encipher(std::string(100000, 'A'), key));
    harness::RunOptions options;
    options.saveFiles = {{kHiscoreFile, file}};
    const harness::RunResult run =
        Boot(options, "2 watch global.hiscore[1,3]\n2 watch global.hiscore[1,0]\n");
    EXPECT_NE(run.output.find("likely corrupted. Resetting score.qzr"), std::string::npos) << run.output;
    EXPECT_NE(run.trace.find("watch 2 global.hiscore[1,0] \"LMD\"\n"), std::string::npos)
        << run.trace.substr(0, 2000);
    ASSERT_NE(Find(run.savedFiles, std::string(kFolder) + "broke_score.qzr"), nullptr);
    EXPECT_EQ(*Find(run.savedFiles, std::string(kFolder) + "broke_score.qzr"), file);
    EXPECT_EQ(LineCount(*Find(run.savedFiles, kHiscoreFile)), 101);
}

// A damaged copy beside a program folder the game cannot write stays there: it is kept in the save
// folder once, not again at every start.
TEST(SaveFaults, ADamagedCopyThatStaysBesideTheProgramIsKeptOnce) {
    const std::string damaged = "not a save file\r\n";
    harness::RunOptions options;
    options.saveFiles = {{kHiscoreFile, game_runs::ModestHiscores()}};
    options.programFiles = {{"score.qzr", damaged}};
    options.readOnlyProgramFolder = true;
    const harness::RunResult first = Boot(options, "2 watch global.hiscore[1,3]\n");
    EXPECT_NE(first.trace.find("watch 2 global.hiscore[1,3] 5000\n"), std::string::npos) << first.trace;
    ASSERT_NE(Find(first.savedFiles, std::string(kFolder) + "broke_score.qzr"), nullptr);
    for (int start = 2; start <= 3; ++start) {
        options.saveFiles = first.savedFiles;
        const harness::RunResult again = Boot(options, "2 watch global.hiscore[1,3]\n");
        EXPECT_NE(again.trace.find("watch 2 global.hiscore[1,3] 5000\n"), std::string::npos) << again.trace;
        EXPECT_EQ(Find(again.savedFiles, std::string(kFolder) + "broke_2_score.qzr"), nullptr) << start;
        EXPECT_EQ(*Find(again.savedFiles, std::string(kFolder) + "broke_score.qzr"), damaged);
    }
}

TEST(SaveFaults, AFifoInPlaceOfASaveOrTheSettingsIsSkipped) {
    harness::RunOptions options;
    options.saveFifos = {kHiscoreFile, kConfigFile};
    const harness::RunResult run = Boot(options, "2 watch global.hiscore[1,3]\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.trace.find("watch 2 global.hiscore[1,3] 1e+06\n"), std::string::npos) << run.trace;
    // The save replaced the FIFO with a whole file.
    ASSERT_NE(Find(run.savedFiles, kHiscoreFile), nullptr);
    EXPECT_EQ(LineCount(*Find(run.savedFiles, kHiscoreFile)), 101);

    // FIFOs beside the program are not copied: the save folder's files load.
    harness::RunOptions beside;
    beside.saveFiles = {{kHiscoreFile, game_runs::ModestHiscores()}};
    beside.programFifos = {"score.qzr", "unlock.qzr", "config.ini"};
    const harness::RunResult run_beside = Boot(beside, "2 watch global.hiscore[1,3]\n");
    EXPECT_EQ(run_beside.exitCode, 0) << run_beside.output;
    EXPECT_NE(run_beside.trace.find("watch 2 global.hiscore[1,3] 5000\n"), std::string::npos)
        << run_beside.trace;
}

// Every save is flushed to the disk before it is renamed into place, and its folder after.
TEST(SaveFaults, ASaveIsFlushedBeforeItsRenameAndItsFolderAfter) {
    const char* strace = "/usr/bin/strace";
    if (access(strace, X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    const std::string log =
        (std::filesystem::temp_directory_path() / ("save_sync_" + std::to_string(getpid()))).string();
    harness::RunOptions options;
    options.wrapper = {strace, "-f", "-qq", "-o", log, "-e", "trace=openat,fsync,rename,renameat,renameat2"};
    const harness::RunResult run = Boot(options);
    std::ifstream in(log);
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    std::filesystem::remove(log);
    ASSERT_FALSE(calls.empty()) << run.output;
    // The first start writes score.qzr: its temporary file, then the folder.
    std::string part_fd, folder_fd;
    bool part_synced = false, renamed = false, folder_synced = false;
    for (const std::string& call : calls) {
        const std::string result = call.substr(call.rfind('=') + 2);
        if (call.find("openat(") != std::string::npos &&
            call.find("/SkywardBarrage/score.qzr.part") != std::string::npos)
            part_fd = result;
        else if (!part_fd.empty() && !renamed && call.find("fsync(" + part_fd + ")") != std::string::npos)
            part_synced = true;
        else if (call.find("rename") != std::string::npos &&
                 call.find("/SkywardBarrage/score.qzr.part") != std::string::npos)
            renamed = part_synced;
        else if (renamed && call.find("openat(") != std::string::npos &&
                 call.find("O_DIRECTORY") != std::string::npos &&
                 call.find("/SkywardBarrage\"") != std::string::npos)
            folder_fd = result;
        else if (!folder_fd.empty() && call.find("fsync(" + folder_fd + ")") != std::string::npos)
            folder_synced = true;
        if (folder_synced) break;
    }
    EXPECT_TRUE(part_synced) << part_fd;
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(folder_synced) << folder_fd;

    // Its copy beside the program likewise: flushed before its rename, and its folder after.
    std::string mirror_fd, program_fd;
    bool mirror_synced = false, mirror_renamed = false, program_synced = false;
    for (const std::string& call : calls) {
        const std::string result = call.substr(call.rfind('=') + 2);
        if (call.find("openat(") != std::string::npos &&
            call.find("/program/score.qzr.part") != std::string::npos)
            mirror_fd = result;
        else if (!mirror_fd.empty() && !mirror_renamed &&
                 call.find("fsync(" + mirror_fd + ")") != std::string::npos)
            mirror_synced = true;
        else if (call.find("rename") != std::string::npos &&
                 call.find("/program/score.qzr.part") != std::string::npos)
            mirror_renamed = mirror_synced;
        else if (mirror_renamed && call.find("openat(") != std::string::npos &&
                 call.find("O_DIRECTORY") != std::string::npos &&
                 call.find("/program\"") != std::string::npos)
            program_fd = result;
        else if (!program_fd.empty() && call.find("fsync(" + program_fd + ")") != std::string::npos)
            program_synced = true;
        if (program_synced) break;
    }
    EXPECT_TRUE(mirror_synced) << mirror_fd;
    EXPECT_TRUE(mirror_renamed);
    EXPECT_TRUE(program_synced) << program_fd;
}

// Start-up moves into folders only the flattened names the game's data lists: the program
// folder's other files stay as they are.
TEST(SaveFaults, StartUpLeavesFilesItDidNotShipInTheProgramFolder) {
    harness::RunOptions options;
    options.programFiles = {{"x@y.txt", "the user's"}, {"notes@2024.txt", "also the user's"}};
    const harness::RunResult run = Boot(options);
    EXPECT_NE(Find(run.programFiles, "x@y.txt"), nullptr);
    EXPECT_NE(Find(run.programFiles, "notes@2024.txt"), nullptr);
    EXPECT_EQ(Find(run.programFiles, "x/y.txt"), nullptr);
}

// The options opened from the title and left: the settings save then fails (a folder holds the
// file's name, as a full disk refuses the new file), and the player is told, as the hiscore,
// progress and shop saves tell a failure.
TEST(SaveFaults, ASettingsSaveThatFailsIsToldToThePlayer) {
    harness::RunOptions options;
    options.saveFiles = {{std::string(kFolder) + "config.ini/inside", ""}};
    options.ownProgramFolder = true;
    options.steps = 100;
    std::string& script = options.script;
    // SHOT skips the title's intro; OPTIONS; up to EXIT, the last item; SHOT leaves.
    game_runs::Taps({"z"}, 5, &script);
    game_runs::Taps({"vk_down", "z"}, 30, &script);
    game_runs::Taps({"vk_up"}, 60, &script);
    script += "70 watch obj_ctrl_config.selection\n";
    game_runs::Taps({"z"}, 80, &script);
    script += "90 watch obj_ctrl_menu.enabled\n";
    const harness::RunResult run = harness::Run(options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.trace.find("watch 70 obj_ctrl_config.selection 6\n"), std::string::npos) << run.trace;
    EXPECT_NE(run.trace.find("watch 90 obj_ctrl_menu.enabled 1\n"), std::string::npos) << run.trace;
    const std::string told = "Could not save the settings: config.ini could not be written\n";
    const size_t at = run.output.find(told);
    EXPECT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(told, at + 1), std::string::npos) << run.output;
}

// A progress file with these coins and nothing unlocked.
std::string ProgressWithCoins(int coins) {
    const std::string key = "Pf3JwZ8nKa5QrTy0BvEc2LhXs7D";
    std::string file =
        game_runs::Encipher("Skyward Barrage unlock progress written by the game v1.", key) + "\r\n";
    for (int value = 0; value < 28; ++value)
        file += game_runs::Encipher(value == 0 ? std::to_string(coins) : "0", key) + "\r\n";
    return file;
}

// The record the save folder keeps of the copy it last left beside the program: size and CRC-32.
std::string MirrorRecord(const std::string& bytes) {
    char text[48];
    std::snprintf(text, sizeof text, "%zu %08x", bytes.size(),
                  unsigned(crc32_bytes(bytes.data(), bytes.size())));
    return text;
}

// Two players share one writable program folder. This player's save folder holds 61 coins and the
// record of the copy it last left beside the program; since then the other player's game replaced
// that copy with its own 552 coins. The other account's copy is not this player's progress: the
// save folder's own file stays and loads. A copy this player's own game left there (from another
// machine, say) is merged in: the larger coins load, nothing is replaced or kept aside, and the
// player is told so once. A first start, with no save of its own, takes the copy only when this
// player's game wrote it.
TEST(SaveFaults, ACopyBesideTheProgramReplacesNoSaveOfAnotherPlayerAndNoneUnkept) {
    const std::string mine = ProgressWithCoins(61), theirs = ProgressWithCoins(552);
    const struct {
        bool another_account;
        bool first_start;
        const char* coins;
    } cases[] = {{true, false, "61"}, {false, false, "552"}, {true, true, "0"}, {false, true, "552"}};
    const std::string told = "Your unlock.qzr was merged with a copy beside the game";
    const std::string replaced = "was replaced by a newer copy";
    for (const auto& c : cases) {
        harness::RunOptions options;
        if (!c.first_start)
            options.saveFiles = {{kUnlockFile, mine},
                                 {std::string(kUnlockFile) + ".mirror", MirrorRecord(mine)}};
        options.programFiles = {{"unlock.qzr", theirs}};
        if (c.another_account) {
            if (::geteuid() != 0) {
                // Only root can give a file to another account; without it the case checks nothing.
                std::printf("Not root: the copy of another account is not checked\n");
                continue;
            }
            options.programFileOwners = {{"unlock.qzr", ::geteuid() + 4242}};
        }
        const harness::RunResult run = Boot(options, "2 watch global.coins\n");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.trace.find(std::string("watch 2 global.coins ") + c.coins + "\n"), std::string::npos)
            << c.another_account << run.trace;
        const std::string* saved = Find(run.savedFiles, kUnlockFile);
        ASSERT_NE(saved, nullptr);
        const std::string* kept = Find(run.savedFiles, std::string(kFolder) + "broke_unlock.qzr");
        const size_t shown = run.output.find(told);
        if (c.first_start) {
            if (!c.another_account)
                EXPECT_EQ(*saved, theirs);
            else
                EXPECT_NE(*saved, theirs);
            EXPECT_EQ(kept, nullptr);
            EXPECT_EQ(shown, std::string::npos) << run.output;
        } else if (c.another_account) {
            EXPECT_EQ(*saved, mine);
            EXPECT_EQ(kept, nullptr);
            EXPECT_EQ(shown, std::string::npos) << run.output;
        } else {
            EXPECT_EQ(*saved, theirs);  // the larger coins, and nothing else either holds
            EXPECT_EQ(kept, nullptr);
            EXPECT_NE(shown, std::string::npos) << run.output;
            EXPECT_EQ(run.output.find(told, shown + 1), std::string::npos) << run.output;
        }
        EXPECT_EQ(run.output.find(replaced), std::string::npos) << run.output;
    }
}

// A hiscore file of the modest tables whose first table's top row is this one, its mark given,
// every other row without a mark.
std::string HiscoresTopped(const std::string& initials, int score, const std::string& mark) {
    const std::string key = "Vk7Rq2TzHs9WbLc4NpXe1MdYu6G";
    std::string file = game_runs::ModestHiscores();
    const auto line_start = [&file](int line) {
        size_t at = 0;
        for (int k = 0; k < line; ++k) at = file.find("\r\n", at) + 2;
        return at;
    };
    const auto replace = [&](int line, const std::string& text) {
        const size_t at = line_start(line);
        file.replace(at, file.find("\r\n", at) - at, game_runs::Encipher(text, key));
    };
    replace(1, initials);                // table 1, initials, row 1
    replace(16, std::to_string(score));  // table 1, score, row 1
    for (int place = 0; place < 20; ++place)
        file += game_runs::Encipher(place == 0 ? mark : "", key) + "\r\n";
    return file;
}

// A copy beside the program that the save folder never wrote (another machine's) holds a hiscore
// row, coins and a ship the save folder's files lack, and they hold a row, medals and a ship the
// copy lacks: the start merges each copy in, with every row of both (the rows both hold once) and
// the larger count of each, and says it merged them, not that anything was replaced.
TEST(SaveFaults, ACopyTheSaveFolderNeverWroteIsMergedIn) {
    const std::string own_scores = HiscoresTopped("MIN", 9000, "00000000000000a1");
    const std::string other_scores = HiscoresTopped("YOU", 8000, "00000000000000b2");
    const std::string own_progress = game_runs::ProgressFile({30, 40, 1});
    const std::string other_progress = game_runs::ProgressFile({900, 5, 0, 1});
    harness::RunOptions options;
    options.saveFiles = {{kHiscoreFile, own_scores},
                         {std::string(kHiscoreFile) + ".mirror", MirrorRecord(own_scores)},
                         {kUnlockFile, own_progress},
                         {std::string(kUnlockFile) + ".mirror", MirrorRecord(own_progress)}};
    options.programFiles = {{"score.qzr", other_scores}, {"unlock.qzr", other_progress}};
    std::string watches;
    for (int row = 1; row <= 5; ++row)
        for (int column : {0, 3})
            watches += "2 watch global.hiscore[" + std::to_string(row) + "," + std::to_string(column) + "]\n";
    for (const char* value : {"coins", "medaltotal", "axelunlocked", "raijinunlocked"})
        watches += std::string("2 watch global.") + value + "\n";
    const harness::RunResult run = Boot(options, watches);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const char* expected[] = {"hiscore[1,0] \"MIN\"",
                              "hiscore[1,3] 9000",
                              "hiscore[2,0] \"YOU\"",
                              "hiscore[2,3] 8000",
                              "hiscore[3,0] \"BBB\"",
                              "hiscore[3,3] 4000",
                              "hiscore[4,0] \"CCC\"",
                              "hiscore[4,3] 3000",
                              "hiscore[5,0] \"DDD\"",
                              "hiscore[5,3] 2000",
                              "coins 900",
                              "medaltotal 40",
                              "axelunlocked 1",
                              "raijinunlocked 1"};
    for (const char* watch : expected)
        EXPECT_NE(run.trace.find(std::string("watch 2 global.") + watch + "\n"), std::string::npos)
            << watch << "\n"
            << run.trace;
    for (const char* name : {"score.qzr", "unlock.qzr"}) {
        const std::string told = std::string("Your ") + name + " was merged with a copy beside the game";
        const size_t shown = run.output.find(told);
        EXPECT_NE(shown, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(told, shown + 1), std::string::npos) << run.output;
        EXPECT_EQ(Find(run.savedFiles, std::string(kFolder) + "broke_" + name), nullptr) << name;
        // The merged file is the copy beside the program now.
        const std::string* saved = Find(run.savedFiles, std::string(kFolder) + name);
        ASSERT_NE(saved, nullptr) << name;
        ASSERT_NE(Find(run.programFiles, name), nullptr) << name;
        EXPECT_EQ(*Find(run.programFiles, name), *saved) << name;
    }
    EXPECT_EQ(run.output.find("was replaced by a newer copy"), std::string::npos) << run.output;
}

// The save folder named through a folder that does not exist ("missing/.."): the folder start-up
// makes and the one every save, copy, record and lock opens are one.
TEST(SaveFolderPath, ASaveFolderNamedAcrossAMissingFolderIsTheOneEverySaveOpens) {
    harness::RunOptions options;
    options.dataHome = "missing/../saves";
    const harness::RunResult run = Boot(options, "2 watch global.main_dir\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.trace.find("/saves/SkywardBarrage\"\n"), std::string::npos) << run.trace;
    EXPECT_EQ(run.trace.find("/missing/"), std::string::npos) << run.trace;
    for (const char* name : {"score.qzr", "unlock.qzr", "save.lock", "score.qzr.mirror", "unlock.qzr.mirror"})
        EXPECT_NE(Find(run.savedFiles, std::string(kFolder) + name), nullptr) << name;
    // The copies beside the program were made.
    ASSERT_NE(Find(run.programFiles, "score.qzr"), nullptr);
    EXPECT_EQ(*Find(run.programFiles, "score.qzr"), *Find(run.savedFiles, kHiscoreFile));
    ASSERT_NE(Find(run.programFiles, "unlock.qzr"), nullptr);
}

// A relative XDG_DATA_HOME is no folder of the user's: it is ignored, in one line, and the saves go
// to the home folder's.
TEST(SaveFolderPath, ARelativeDataHomeIsIgnoredInOneLine) {
    namespace fs = std::filesystem;
    std::string home = (fs::temp_directory_path() / "relative_home_XXXXXX").string();
    ASSERT_NE(::mkdtemp(home.data()), nullptr);
    harness::RunOptions options;
    options.environment = {"XDG_DATA_HOME=relative/saves", "HOME=" + home};
    const harness::RunResult run = Boot(options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string line = "XDG_DATA_HOME is not an absolute path (\"relative/saves\") and is ignored\n";
    const size_t said = run.output.find(line);
    EXPECT_NE(said, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(line, said + 1), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_regular_file(fs::path(home) / ".local/share/SkywardBarrage/score.qzr"));
    EXPECT_TRUE(run.savedFiles.empty());
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

}  // namespace
