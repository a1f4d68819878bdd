/*
 * Drives the profiler through hand-made and real engine frames and checks what comes out of it in
 * three forms: the node tree in g_debug.profiler, the binary record for the debugger, and the text
 * report written to the save area. Markers opened between the begin and end of a frame become tree
 * nodes, one per path from the root, and repeated frames add to the same nodes. The fixture holds
 * the global switches and options that decide whether anything is recorded. Options have to be set
 * before the run is started, and freeing the profiler is what writes the report in these tests, so
 * its file is read only after that.
 */
#include "engine/debug/frame_profiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/base/hot_counters.h"
#include "engine/buffer/ibuffer.h"
#include "engine/data/game_header.h"
#include "engine/debug/debug_state.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/room/room.h"
#include "engine/room/room_draw.h"
#include "engine/run/frame_step.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_draw.h"
#include "engine/support/runner_paths.h"
#include "tests/engine/io/save_area_fixture.h"

namespace {

// The game header and command line options are globals, so the fixture saves the four fields the
// tests change and puts them back afterwards.
class FrameProfilerTest : public SaveAreaTest {
protected:
    void SetUp() override {
        SaveAreaTest::SetUp();
        saved_header_ = GameHeader().debugger_off;
        saved_layer_ = GameHeader().layer_mode;
        saved_file_ = CommandLine_Options().profile_dump_file;
        saved_period_ = CommandLine_Options().profile_dump_frames;
        // Profiling must be allowed here whatever the header held before, since a nonzero value
        // makes the profiler record nothing.
        GameHeader().debugger_off = 0;
        GameHeader().layer_mode = false;
    }
    void TearDown() override {
        // Freeing comes first because it can write the report, which needs the options and the
        // save area still in place.
        profiler_free();
        GameHeader().debugger_off = saved_header_;
        GameHeader().layer_mode = saved_layer_;
        CommandLine_Options().profile_dump_file = saved_file_;
        CommandLine_Options().profile_dump_frames = saved_period_;
        SaveAreaTest::TearDown();
    }
    // Both options are set first, because profiler_run_start() decides from them whether a dump is
    // wanted.
    static void start_run(const char* dump_file, int32_t period) {
        CommandLine_Options().profile_dump_file = dump_file;
        CommandLine_Options().profile_dump_frames = period;
        profiler_run_start();
    }
    std::string dump_path() const { return save_ + "/prof.txt"; }

    uint8_t saved_header_ = 0;
    bool saved_layer_ = false;
    std::string saved_file_;
    int32_t saved_period_ = 0;
};

// Built-in 3 twice under HandleStep, once under DrawRoom.
void nested_frame() {
    profiler_begin_frame();
    profiler_pop();  // nothing open: nothing happens
    profiler_push(kProfileGroupSection, kProfileHandleStep);
    for (int i = 0; i < 2; ++i) {
        profiler_push(kProfileGroupBuiltin, 3);
        profiler_pop();
    }
    profiler_pop();
    profiler_push(kProfileGroupSection, kProfileDrawRoom);
    profiler_push(kProfileGroupBuiltin, 3);
    profiler_pop();
    profiler_pop();
    profiler_end_frame();
}

// Links are indices into the node array, and -1 means there is none.
struct NodeCase {
    uint32_t key;
    uint64_t calls;
    int32_t first_child, next_sibling;
};
// The totals are for two calls of nested_frame(). A key has its group in the top four bits and the
// id below, so built-in 3, of group 0, is just 3. It appears twice because each parent has its own
// node for it: 2 calls a frame under HandleStep make 4, and 1 under DrawRoom makes 2.
const NodeCase kTree[] = {
    {0, 0, 1, -1},  {(6u << 28) | kProfileHandleStep, 2, 2, 3},
    {3, 4, -1, -1}, {(6u << 28) | kProfileDrawRoom, 2, 4, -1},
    {3, 2, -1, -1},
};

TEST_F(FrameProfilerTest, NestedMarkersBuildOneNodePerPathInOrderOfFirstAppearance) {
    profiler_init(nullptr, 0);
    profiler_enable(true);
    nested_frame();
    nested_frame();
    ASSERT_EQ(g_debug.profiler.nodes.size(), std::size(kTree));
    for (size_t i = 0; i < std::size(kTree); ++i) {
        const ProfileNode& n = g_debug.profiler.nodes[i];
        EXPECT_EQ(n.key, kTree[i].key) << i;
        EXPECT_EQ(n.calls, kTree[i].calls) << i;
        EXPECT_EQ(n.first_child, kTree[i].first_child) << i;
        EXPECT_EQ(n.next_sibling, kTree[i].next_sibling) << i;
    }
    EXPECT_EQ(g_debug.profiler.frame_count, 2);
    // With each push matched by a pop, the current node is the root again.
    EXPECT_EQ(g_debug.profiler.current_node, 0);

    // Per frame: frame time, step time, node count, then per node key, time and links.
    const std::vector<uint32_t>& log = g_debug.profiler.sample_log;
    // Each frame logs 3 words and then 3 per node, so 18 for five nodes and 36 for both frames.
    ASSERT_EQ(log.size(), 2 * (3 + 3 * std::size(kTree)));
    EXPECT_EQ(log[2], 5u);
    const size_t second = 3 + 3 * std::size(kTree);
    EXPECT_EQ(log[second + 2], 5u);
    for (size_t i = 0; i < std::size(kTree); ++i) {
        const uint32_t* w = &log[second + 3 + 3 * i];
        // The log uses another key form, group * 100000 + id, so a section key starts from 600000.
        EXPECT_EQ(w[0], (kTree[i].key >> 28) * 100000 + (kTree[i].key & 0x0FFFFFFF)) << i;
        // The next sibling fills the high 16 bits and the first child the low 16. The root, with
        // no sibling and child 1, gives 0xFFFF0001; the mask keeps a child of -1 from overwriting
        // the sibling half.
        EXPECT_EQ(w[2], (uint32_t(kTree[i].next_sibling) << 16) | (uint32_t(kTree[i].first_child) & 0xFFFF))
            << i;
    }
}

TEST_F(FrameProfilerTest, DebuggerRecordCarriesFramesTreeAndLogThenResets) {
    profiler_init(nullptr, 0);
    profiler_enable(true);
    for (int i = 0; i < 3; ++i) nested_frame();

    IBuffer record(0, BUFFER_GROW, 1);
    profiler_write_frames(&record);
    const size_t log_words = 3 * (3 + 3 * std::size(kTree));
    // The record holds the frame count, three more words, the node count, five words per node, a
    // flag and the log: 1 + 3 + 1 + 25 + 1 + 54 = 85 words, or 340 bytes.
    const size_t words = 1 + 3 + 1 + 5 * std::size(kTree) + 1 + log_words;
    ASSERT_EQ(record.Seek(1, 0), int32_t(4 * words));
    ScriptValue v;
    record.Peek(0, BUFFER_S32, &v);
    EXPECT_EQ(v.real, 3);
    record.Peek(16, BUFFER_S32, &v);
    EXPECT_EQ(v.real, 5);
    for (size_t i = 0; i < std::size(kTree); ++i) {
        // Nodes start at byte 20, after five words, and take 20 bytes each, so node 2 is at 60.
        const int32_t at = int32_t(20 + 20 * i);
        record.Peek(at, BUFFER_U32, &v);
        EXPECT_EQ(v.real, (kTree[i].key >> 28) * 100000 + (kTree[i].key & 0x0FFFFFFF)) << i;
        record.Peek(at + 4, BUFFER_U32, &v);
        // The table counts two frames and three were run, hence the factor: 4 calls become 6.
        EXPECT_EQ(v.real, double(kTree[i].calls) * 1.5) << i;
        record.Peek(at + 12, BUFFER_S32, &v);
        EXPECT_EQ(v.real, kTree[i].first_child) << i;
        record.Peek(at + 16, BUFFER_S32, &v);
        EXPECT_EQ(v.real, kTree[i].next_sibling) << i;
    }
    record.Peek(int32_t(20 + 20 * std::size(kTree)), BUFFER_U32, &v);
    EXPECT_EQ(v.real, 1);  // the sample log follows

    // Reset: the next read has no frames, and the tree starts again from the root.
    EXPECT_EQ(g_debug.profiler.frame_count, 0);
    EXPECT_EQ(g_debug.profiler.nodes.size(), 1u);
    IBuffer empty(0, BUFFER_GROW, 1);
    profiler_write_frames(&empty);
    // Without frames the record is the zero count alone, four bytes long.
    EXPECT_EQ(empty.Seek(1, 0), 4);
    empty.Peek(0, BUFFER_S32, &v);
    EXPECT_EQ(v.real, 0);
}

TEST_F(FrameProfilerTest, DebuggerOffInTheGameDataRecordsNothing) {
    GameHeader().debugger_off = 1;
    start_run("prof.txt", 0);
    profiler_enable(true);
    profiler_begin_frame();
    EXPECT_FALSE(g_hot.base.profiled_frame());
    {
        // Markers may be opened and closed with profiling off, as engine code does not ask first.
        // The braces close both before the frame ends.
        TimingMarkerScope marker(0xFF00FFFF, "Draw", kProfileDrawRoom);
        ProfileScope scope(kProfileGroupSection, kProfileHandleStep);
    }
    profiler_end_frame();
    profiler_free();
    EXPECT_TRUE(g_debug.profiler.nodes.empty());
    EXPECT_FALSE(std::filesystem::exists(dump_path()));
}

// A newline at the end of the text adds no extra entry, while blank lines in the middle are kept
// as empty strings.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(FrameProfilerTest, DumpFileReportsMergedSectionsAtShutdown) {
    start_run("prof.txt", 0);
    ASSERT_TRUE(g_debug.profiler.dump_requested);
    for (int frame = 0; frame < 4; ++frame) {
        profiler_begin_frame();
        // No scope below opens DoAStep; its line in the report comes from this begin and end pair.
        profiler_begin_step();
        { ProfileScope step(kProfileGroupSection, kProfileHandleStep); }
        {
            TimingMarkerScope other(0xFF00FFFF, "Other", kProfileHandleOther);
            // This is a second HandleStep node, under Other. The report merges it with the first,
            // giving 2.000 calls per frame.
            ProfileScope step(kProfileGroupSection, kProfileHandleStep);
            // Group 3 with id 7 has no name to print, so it is reported as "<?>".
            ProfileScope unknown(3, 7);
        }
        profiler_end_step();
        profiler_end_frame();
    }
    // Period 0: only at shut-down.
    EXPECT_FALSE(std::filesystem::exists(dump_path()));
    profiler_free();

    const std::vector<std::string> lines = lines_of(ScratchSaveArea::read_file(dump_path()));
    // Eight heading lines and one line for each of the four marker names.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], std::string(GameFilePath_Get()) + " (Win32)");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Frame Count:                   4");
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("Frame total ms: {16}\\d+"))) << lines[3];
    EXPECT_TRUE(std::regex_match(lines[4], std::regex("Average frame time\\(ms\\): {8}\\d+\\.\\d\\d")))
        << lines[4];
    EXPECT_TRUE(std::regex_match(lines[5], std::regex("Average step time\\(ms\\): {9}\\d+\\.\\d\\d")))
        << lines[5];
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7],
              "CALL                                               MS/FRAME     MS/CALL      CALLS/FRAME");

    // One line per marker kind, the section reached under two parents merged; largest time first.
    const std::regex entry("(.{50}) (\\d+\\.\\d{3}) +(\\d+\\.\\d{3}) +(\\d+\\.\\d{3})");
    std::map<std::string, std::string> calls_per_frame;
    // The start value is larger than a real time could be, so the first entry passes. Equal times
    // are accepted because short ones round to the same three decimals.
    double previous = 1e18;
    for (size_t i = 8; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, entry)) << lines[i];
        std::string name = m[1].str();
        // The name column is padded to 50 characters, so the trailing spaces are cut before the
        // name is used as a key.
        name.erase(name.find_last_not_of(' ') + 1);
        calls_per_frame[name] = m[4].str();
        const double ms = std::stod(m[2].str());
        EXPECT_LE(ms, previous) << lines[i];
        previous = ms;
    }
    const std::map<std::string, std::string> expected = {
        {"[DoAStep]", "1.000"}, {"[HandleStep]", "2.000"}, {"[HandleOther]", "1.000"}, {"<?>", "1.000"}};
    EXPECT_EQ(calls_per_frame, expected);
}

TEST_F(FrameProfilerTest, DumpNameWithAFolderPartIsRefused) {
    const std::string outside = (root_ / "outside.txt").string();
    // These cover both kinds of slash, an absolute path and the two dot names. Each must be
    // refused when the run starts, before a file can be made.
    const std::string names[] = {"../prof.txt", "sub/prof.txt", "sub\\prof.txt", outside, "..", "."};
    for (const std::string& name : names) {
        std::string log;
        DebugConsole.CaptureInto(&log);
        start_run(name.c_str(), 0);
        // Capturing ends before log goes out of scope, so the console is not left with a pointer
        // to a dead string.
        DebugConsole.CaptureInto(nullptr);
        EXPECT_FALSE(g_debug.profiler.dump_requested) << name;
        EXPECT_NE(log.find("not a plain file name"), std::string::npos) << name;
        profiler_free();
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(root_ / "prof.txt"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(save_).parent_path() / "prof.txt"));
}

TEST_F(FrameProfilerTest, LongDumpPeriodDoesNotDumpEveryFrame) {
    // 3000 s in microseconds does not fit 32 bits.
    start_run("prof.txt", 3000);
    // In signed 32-bit arithmetic 3000 * 1000000 would wrap to -1294967296, a period that has
    // already passed at each frame.
    for (int frame = 0; frame < 3; ++frame) {
        profiler_begin_frame();
        profiler_end_frame();
    }
    EXPECT_EQ(g_debug.profiler.frame_count, 3);
    EXPECT_FALSE(std::filesystem::exists(dump_path()));
}

// The drawing, collision and frame routines open their own sections when a frame is profiled, and
// add nothing outside one.
TEST_F(FrameProfilerTest, DrawingCollisionAndFrameRoutinesCarryTheirMarkers) {
    // The routines run without a current room. The old pointer is put back before the first ASSERT
    // that could leave the test.
    CRoom* saved_room = Run_Room;
    Run_Room = nullptr;
    CSprite sprite;
    const SpritePlacement at{};
    const auto a_made = std::make_unique<CInstance>(0, 0, 199990, -1, false);
    const auto b_made = std::make_unique<CInstance>(0, 0, 199991, -1, false);
    CInstance &a = *a_made, &b = *b_made;
    // The same calls run twice, first outside a profiled frame, where the tree must stay at its
    // root, and then inside one.
    const auto run_routines = [&] {
        Start_Frame();
        Compute_BoundingBox(&a, false);
        Collision_Instance(&a, &b, true);
        sprite.PreciseCollision(at, &sprite, at);
        DrawTheRoom(ViewBounds{0, 0, 240, 320});
        SpriteDraw(sprite, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
        SpriteDrawSimple(sprite, 0, 0, 0);
        GraphicsFlush();
        End_Frame(false);
    };
    start_run("prof.txt", 0);
    run_routines();
    EXPECT_EQ(g_debug.profiler.nodes.size(), 1u);
    profiler_begin_frame();
    run_routines();
    profiler_end_frame();
    profiler_free();
    Run_Room = saved_room;

    const std::vector<std::string> lines = lines_of(ScratchSaveArea::read_file(dump_path()));
    std::map<std::string, std::string> calls_per_frame;
    for (size_t i = 8; i < lines.size(); ++i) {
        // The names compared here contain no spaces, so the first space ends the name and the last
        // one starts the calls column.
        const std::string name = lines[i].substr(0, lines[i].find(' '));
        const size_t last = lines[i].find_last_of(' ');
        calls_per_frame[name] = lines[i].substr(last + 1);
    }
    const std::map<std::string, std::string> expected = {
        {"[Start_Frame]", "1.000"},        {"[Compute_BoundingBox]", "1.000"},
        {"[Collision_Instance]", "1.000"}, {"[PreciseCollision]", "1.000"},
        {"[DrawTheRoom]", "1.000"},        {"[SpriteDraw]", "1.000"},
        {"[SpriteDrawSimple]", "1.000"},   {"[End_Frame]", "1.000"},
    };
    // Only the listed names are checked, so further markers in the report do no harm.
    // GraphicsFlush has to be present, but its count is left open.
    for (const auto& [name, calls] : expected) {
        ASSERT_EQ(calls_per_frame.count(name), 1u) << name;
        EXPECT_EQ(calls_per_frame[name], calls) << name;
    }
    ASSERT_EQ(calls_per_frame.count("[GraphicsFlush]"), 1u);
}

}  // namespace
