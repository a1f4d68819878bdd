// The whole game replayed through the real program as a player plays it, from boot to the title
// again: a first run in the standard mode that loses its lives in stage 1, takes a continue, loses
// them again and refuses the next; then a run in the expert mode through every stage in order with
// its bosses and dialogues, the ending with its credits, the initials entry and back to the title.
// A second replay plays the standard mode from boot through stages 1 to 6 into the standard ending
// and back to the title. Each play script is kept in tests/fixtures/whole_game/ with the trace of
// what matters in it; both are written again by this test with WHOLE_GAME_WRITE=1 (README.md there
// says how).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace {

const std::string kReplayFolder = std::string(TEST_FIXTURES_DIR) + "/whole_game/";

// What every run of the replay starts from: a small window (so that a drawn run stays quick) and
// a hiscore file of small scores, which the finished run enters.
harness::RunOptions Options(const std::string& script, long long steps, bool drawn) {
    harness::RunOptions options;
    options.drawn = drawn;
    options.ownProgramFolder = true;
    options.steps = steps;
    options.script = script;
    options.timeLimit = harness::kLongPlayLimit;
    options.saveFiles = {{game_runs::kConfigFile, game_runs::kSmallWindow},
                         {game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
    return options;
}

struct Line {
    std::string what, name;
    long long step = -1;
};

Line Parse(const std::string& text) {
    Line line;
    std::istringstream words(text);
    words >> line.what >> line.step >> line.name;
    return line;
}

std::vector<std::string> WholeGameReplayLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// ---- The steering: the script is found by playing, one answer to each moment of the game at a
// time. Each answer changes the game only after the step of its moment, so a run of the script so
// far repeats everything up to that moment and shows the next one.

struct Command {
    long long step;
    std::string text;
};

class Steering {
public:
    std::string Script() const {
        std::vector<Command> sorted = commands_;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Command& a, const Command& b) { return a.step < b.step; });
        std::string script;
        for (const Command& command : sorted)
            script += std::to_string(command.step) + " " + command.text + "\n";
        return script;
    }
    void Add(long long step, const std::string& text) { commands_.push_back({step, text}); }
    void Tap(long long step, const std::string& key) {
        Add(step, "press " + key);
        Add(step + 3, "release " + key);
    }
    // Taps `apart` steps apart, the first `apart` steps after the given step.
    void Taps(long long step, const std::vector<std::string>& keys, long long apart = 10) {
        for (const std::string& key : keys) Tap(step += apart, key);
    }
    void Watch(long long step, std::initializer_list<const char*> globals) {
        for (const char* name : globals) Add(step, std::string("watch global.") + name);
    }

private:
    std::vector<Command> commands_;
};

// The ship's lives are raised to this at the start of each stage of a run to the end, so that a
// ship that stands still lasts to the end.
constexpr int kLives = 99;
// The ending's four pages take 600 steps each before the credits; the credits are read for a
// minute before SHOT.
constexpr long long kCreditsAt = 4 * 600, kCreditsRead = 3600;
// How far a run looks for the next moment, near and then far; when none comes, the game goes no
// further and the script ends this many steps after the last moment.
constexpr long long kNear = 2000, kFar = 40000, kTail = 600;

// What a run from the title plays.
enum class RunKind {
    // The standard mode with the shot held until the lives are gone, a continue, the lives gone
    // again, no second continue.
    kLoseInStageOne,
    // The expert mode through every stage into the ending, the lives raised at each stage's start.
    kExpertToTheEnd,
    // The standard mode through stages 1 to 6 into the standard ending, likewise.
    kStandardToTheEnd,
};

// A kept replay: its script and trace in the fixture folder, and the runs it plays from the title,
// one after the other.
struct KeptReplay {
    const char* script;
    const char* trace;
    std::vector<RunKind> runs;
};

const KeptReplay kWholeGame = {
    "whole_game.play", "trace.txt", {RunKind::kLoseInStageOne, RunKind::kExpertToTheEnd}};
const KeptReplay kStandardGame = {"standard_game.play", "standard_trace.txt", {RunKind::kStandardToTheEnd}};
// Written by tools/replay_writer, which dodges and gathers coins, so that threat level 2 is played.
const KeptReplay kThreatTwoGame = {"threat_two_game.play", "threat_two_trace.txt", {}};

// Answers each moment of the game as a player does.
class Player {
public:
    Player(Steering* steering, const std::vector<RunKind>& runs) : s_(*steering), runs_(runs) {}

    // The moment's line from the trace; sets `*done` when the script is complete, and gives an
    // error text when the game does what no player's script can answer.
    std::string Answer(const Line& at, bool* done) {
        const long long t = at.step;
        if (at.what == "room" && at.name == "rm_menu") {
            ++titles_;
            if (titles_ > runs_.size()) {
                // The hiscore table of the last run's mode after the entry.
                const std::string table = runs_.back() == RunKind::kExpertToTheEnd ? "hiscore2" : "hiscore";
                for (int row = 1; row <= 5; ++row)
                    for (int column : {0, 3})
                        s_.Add(t + 1, "watch global." + table + "[" + std::to_string(row) + "," +
                                          std::to_string(column) + "]");
                s_.Add(t + 60, "end");
                *done = true;
                return "";
            }
            // SHOT skips the title's intro, then START.
            s_.Tap(t + 5, "z");
            s_.Tap(t + 30, "z");
        } else if (at.what == "room" && at.name == "rm_shipselect") {
            // The first ship, the mode, and "no" to the tutorial question.
            if (run() == RunKind::kExpertToTheEnd)
                s_.Taps(t + 99, {"z", "vk_right", "z", "vk_down", "z"});
            else
                s_.Taps(t + 99, {"z", "z", "vk_down", "z"});
        } else if (at.what == "room" && at.name.rfind("rm_stage", 0) == 0) {
            // What the stage starts with, then the lives raised.
            s_.Watch(t + 1, {"myscore", "lives", "continues"});
            if (run() == RunKind::kStandardToTheEnd) s_.Watch(t + 1, {"medallevel", "threatlevel"});
            if (at.name == "rm_stage1") s_.Add(t + 20, "press z");
            if (to_the_end()) s_.Add(t + 1, "set global.lives " + std::to_string(kLives));
        } else if (at.what == "create" && at.name == "obj_ctrl_clear") {
            s_.Watch(t, {"myscore", "lives"});
            if (run() == RunKind::kStandardToTheEnd) s_.Watch(t, {"medallevel", "threatlevel"});
        } else if (at.what == "create" && at.name == "obj_ctrl_continue") {
            if (to_the_end())
                return "the ship ran out of lives at step " + std::to_string(t) + ": raise kLives";
            s_.Watch(t, {"coinrun", "continues"});
            s_.Add(t + 1, "release z");
            if (++continues_ == 1) {
                // "yes", and the shot held again once the screen has faded out.
                s_.Tap(t + 30, "z");
                s_.Add(t + 60, "press z");
            } else {
                s_.Tap(t + 30, "vk_down");
                s_.Tap(t + 40, "z");
            }
        } else if (at.what == "room" && at.name == "rm_end") {
            s_.Add(t + 1, "release z");
            s_.Tap(t + kCreditsAt + kCreditsRead, "z");
        } else if (at.what == "create" && at.name == "obj_ctrl_gameover") {
            s_.Watch(t, {"myscore", "continues"});
            // Without an entry SHOT goes back to the title; with one, down makes the first letter
            // one later and SHOT takes the three letters (the entry waits 20 steps after each).
            if (to_the_end()) s_.Tap(t + 40, "vk_down");
            s_.Taps(t + 30,
                    to_the_end() ? std::vector<std::string>{"z", "z", "z"} : std::vector<std::string>{"z"},
                    30);
        }
        return "";
    }

    // The lines of the trace that are moments to answer.
    static bool IsMoment(const Line& line) {
        if (line.what == "room")
            return line.name == "rm_menu" || line.name == "rm_shipselect" || line.name == "rm_end" ||
                   line.name.rfind("rm_stage", 0) == 0;
        return line.what == "create" && (line.name == "obj_ctrl_clear" || line.name == "obj_ctrl_continue" ||
                                         line.name == "obj_ctrl_gameover");
    }

private:
    // The run started from the latest title.
    RunKind run() const { return runs_[titles_ - 1]; }
    bool to_the_end() const { return run() != RunKind::kLoseInStageOne; }

    Steering& s_;
    const std::vector<RunKind>& runs_;
    size_t titles_ = 0;
    int continues_ = 0;
};

// Plays the game moment by moment into a complete script, or one that ends where the game goes no
// further (`*stopped` then says where and why); "" with the reason in `*error` when the game does
// what the player cannot answer. The moments answered so far come first in every later run, in the
// same order.
std::string Steer(const KeptReplay& replay, std::string* error, std::string* stopped) {
    Steering steering;
    Player player(&steering, replay.runs);
    size_t answered = 0;
    long long last = 0;
    for (;;) {
        std::vector<Line> moments;
        // The run's first error line, or its end line.
        std::string reason;
        for (const long long horizon : {kNear, kFar}) {
            moments.clear();
            reason.clear();
            for (const std::string& text : WholeGameReplayLines(
                     harness::Run(Options(steering.Script(), last + horizon, false)).trace)) {
                const Line line = Parse(text);
                if (Player::IsMoment(line)) moments.push_back(line);
                if ((line.what == "error" || line.what == "end") && reason.rfind("error", 0) != 0)
                    reason = text;
            }
            if (moments.size() > answered) break;
        }
        if (moments.size() <= answered) {
            *stopped = "no moment after step " + std::to_string(last) + " (" + reason + ")";
            steering.Add(last + kTail, "end");
            return steering.Script();
        }
        bool done = false;
        const Line& at = moments[answered++];
        *error = player.Answer(at, &done);
        if (!error->empty()) return "";
        if (done) return steering.Script();
        last = at.step;
    }
}

// ---- The kept trace.

// The objects whose comings and goings the kept trace holds: the boss forms (the objects under the
// two boss bases), the boss dialogue, the stage clear, the continue screen, the game over, the
// ending and the ship's deaths.
const std::set<std::string> kKeptObjects = {
    "obj_tankboss",   "obj_tankjet",       "obj_shigeru",    "obj_st2midboss",    "obj_genbu",
    "obj_genbujet",   "obj_battleship",    "obj_yamada",     "obj_musashi1",      "obj_musashi2",
    "obj_musashi3",   "obj_st5boss1",      "obj_st5boss2",   "obj_st5boss3",      "obj_onishin",
    "obj_onishin2",   "obj_brannic",       "obj_rakuga",     "obj_rakuga2",       "obj_rakugafinal",
    "obj_notthebees", "obj_ctrl_bosstext", "obj_ctrl_clear", "obj_ctrl_continue", "obj_ctrl_gameover",
    "obj_ctrl_endQZ", "obj_player_dead"};

// The enciphered save files' lines read back (their keys as the game has them).
std::string Decipher(const std::string& line, const std::string& key) {
    const auto decode = [](const std::string& text) {
        std::string bytes(base64_decoded_length(text.c_str()) + 1, '\0');
        base64_decode_bytes(text.c_str(), bytes.size(), reinterpret_cast<uint8_t*>(bytes.data()), false);
        bytes.resize(bytes.size() - 1);
        return bytes;
    };
    // The cipher is its own inverse.
    return decode(game_runs::Encipher(decode(line), key));
}

// A save file's lines, the enciphered ones read back; the hiscore file's four tables (each stored
// column by column) shown a row a line: initials, stage, ship, score. The rows' marks after the
// tables are left out: an entry's is drawn at random.
std::string SaveFileLines(const std::string& name, const std::string& bytes) {
    const bool hiscores = name == game_runs::kHiscoreFile;
    const std::string key = hiscores                         ? "Vk7Rq2TzHs9WbLc4NpXe1MdYu6G"
                            : name == game_runs::kUnlockFile ? "Pf3JwZ8nKa5QrTy0BvEc2LhXs7D"
                                                             : "";
    std::vector<std::string> fields;
    for (std::string line : WholeGameReplayLines(bytes)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        fields.push_back(key.empty() ? line : Decipher(line, key));
    }
    std::string out = "file " + name + "\n";
    if (hiscores && (fields.size() == 81 || fields.size() == 101)) {
        out += "  " + fields[0] + "\n";
        for (size_t table = 0; table < 4; ++table)
            for (size_t row = 0; row < 5; ++row) {
                out += "  table " + std::to_string(table + 1) + " row " + std::to_string(row + 1) + ":";
                for (size_t column = 0; column < 4; ++column)
                    out += " " + fields[1 + table * 20 + column * 5 + row];
                out += "\n";
            }
        return out;
    }
    for (const std::string& field : fields) out += "  " + field + "\n";
    return out;
}

// The rooms, watches, errors, the play state's digests and the end, the kept objects' comings and
// goings, then the save files after the run, read back.
std::string Kept(const harness::RunResult& run) {
    std::string kept;
    for (const std::string& text : WholeGameReplayLines(run.trace)) {
        const Line line = Parse(text);
        if (line.what == "room" || line.what == "watch" || line.what == "error" || line.what == "end" ||
            ((line.what == "create" || line.what == "destroy") && kKeptObjects.count(line.name) > 0))
            kept += text + "\n";
        if (line.what == "digest") kept += harness::KeptDigest(text) + "\n";
    }
    std::vector<std::pair<std::string, std::string>> files = run.savedFiles;
    std::sort(files.begin(), files.end());
    // The save folder's lock and its records of the copies beside the program are not saves.
    const auto bookkeeping = [](const std::string& name) {
        return name.ends_with("/save.lock") || name.ends_with(".mirror");
    };
    for (const auto& [name, bytes] : files)
        if (!bookkeeping(name)) kept += SaveFileLines(name, bytes);
    return kept;
}

// "" when the run keeps the kept trace, otherwise the first step where they part, the two lines and,
// where a digest parts them, the first instance that differs.
std::string FirstDifferingStep(const harness::RunResult& run, const std::string& kept) {
    const std::string difference = harness::FirstDifferingState(Kept(run), kept, run.trace);
    if (difference.empty() || difference.find(" at step ") != std::string::npos) return difference;
    return "the saved files part from the kept ones, " + difference;
}

std::string KeptScript(const KeptReplay& replay) {
    return harness::ReadWholeFile(kReplayFolder + replay.script);
}

harness::RunResult Replay(const KeptReplay& replay, bool drawn) {
    harness::RunOptions options = Options(KeptScript(replay), 0, drawn);
    // Drawn, the whole game takes far longer than any other play (it runs by hand).
    if (drawn) options.timeLimit = std::chrono::minutes(60);
    return harness::Run(options);
}

bool HasError(const std::string& trace) {
    return trace.rfind("error ", 0) == 0 || trace.find("\nerror ") != std::string::npos;
}

// Two headless runs of the kept script agree with each other and with the kept trace, to the byte;
// with WHOLE_GAME_WRITE=1 the script is played again first and both files are written.
void ExpectTheKeptTraceTwice(const KeptReplay& replay) {
    if (std::getenv("WHOLE_GAME_WRITE") != nullptr) {
        std::string error, stopped;
        const std::string script = Steer(replay, &error, &stopped);
        ASSERT_EQ(error, "");
        if (!stopped.empty()) std::cout << "The game went no further: " << stopped << "\n";
        std::ofstream(kReplayFolder + replay.script, std::ios::binary)
            << "# Written by tests/game_runs/whole_game_replay_test.cpp with WHOLE_GAME_WRITE=1; see "
               "README.md.\n"
            << script;
    }
    auto first = std::async(std::launch::async, Replay, replay, false);
    auto second = std::async(std::launch::async, Replay, replay, false);
    const harness::RunResult run = first.get();
    const harness::RunResult again = second.get();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(HasError(run.trace)) << Kept(run);
    EXPECT_TRUE(run.trace == again.trace) << harness::FirstDifference(run.trace, again.trace);
    const std::string kept = Kept(run);
    if (std::getenv("WHOLE_GAME_WRITE") != nullptr)
        std::ofstream(kReplayFolder + replay.trace, std::ios::binary) << kept;
    EXPECT_EQ(FirstDifferingStep(run, harness::ReadWholeFile(kReplayFolder + replay.trace)), "");
}

TEST(WholeGameReplay, TwoHeadlessRunsGiveTheKeptTraceToTheByte) {
    ExpectTheKeptTraceTwice(kWholeGame);
}

TEST(WholeGameReplay, TwoHeadlessStandardRunsToTheEndingGiveTheKeptTraceToTheByte) {
    ExpectTheKeptTraceTwice(kStandardGame);
}

// The digests at threat level 2 and all digests in each stage room of a trace.
std::map<std::string, std::pair<int, int>> ThreatTwoDigests(const std::string& trace) {
    std::map<std::string, std::pair<int, int>> counts;
    std::string stage;
    for (const std::string& text : WholeGameReplayLines(trace)) {
        std::istringstream words(text);
        std::string what, step, third, score, medal, threat;
        words >> what >> step >> third;
        if (what == "room") stage = third.rfind("rm_stage", 0) == 0 ? third : "";
        if (what != "digest" || stage.empty() || !(words >> score >> medal >> threat)) continue;
        if (threat == "2") ++counts[stage].first;
        ++counts[stage].second;
    }
    return counts;
}

// One headless run of the script the writer keeps: the kept trace to the byte, threat level 2
// played for most of each of stages 2 to 6 (the kept run: 79, 100, 100, 100 and 82 per cent; no
// play can reach it in most of stage 1, README.md there says why), the ending and the title after
// it; with WHOLE_GAME_WRITE=1 the trace is written again first.
TEST(WholeGameReplay, AHeadlessThreatLevelTwoRunGivesTheKeptTraceToTheByte) {
    const harness::RunResult run = Replay(kThreatTwoGame, false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(HasError(run.trace)) << Kept(run);
    if (std::getenv("WHOLE_GAME_WRITE") != nullptr)
        std::ofstream(kReplayFolder + kThreatTwoGame.trace, std::ios::binary) << Kept(run);
    const std::string kept = harness::ReadWholeFile(kReplayFolder + kThreatTwoGame.trace);
    EXPECT_EQ(FirstDifferingStep(run, kept), "");
    const std::map<std::string, std::pair<int, int>> counts = ThreatTwoDigests(kept);
    int threatTwo = 0, all = 0;
    for (const char* stage : {"rm_stage2", "rm_stage3", "rm_stage4", "rm_stage5", "rm_stage6"}) {
        const auto found = counts.find(stage);
        ASSERT_TRUE(found != counts.end()) << stage;
        EXPECT_GT(found->second.first * 2, found->second.second) << stage << " at threat level 2";
        threatTwo += found->second.first;
        all += found->second.second;
    }
    EXPECT_GT(threatTwo * 10, all * 8);
    const size_t ending = kept.find(" rm_end\n");
    EXPECT_TRUE(ending != std::string::npos && kept.rfind(" rm_menu\n") > ending)
        << "the run does not reach the ending and the title after it";
}

// Drawn, the replay takes minutes: it runs by hand (README.md of the repository names the command).
TEST(WholeGameReplay, DISABLED_DrawnAsHeadless) {
    auto headless = std::async(std::launch::async, Replay, kWholeGame, false);
    auto drawn = std::async(std::launch::async, Replay, kWholeGame, true);
    const harness::RunResult run = headless.get();
    const harness::RunResult shown = drawn.get();
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_TRUE(run.trace == shown.trace) << harness::FirstDifference(run.trace, shown.trace);
    EXPECT_EQ(FirstDifferingStep(shown, harness::ReadWholeFile(kReplayFolder + kWholeGame.trace)), "");
}

}  // namespace
