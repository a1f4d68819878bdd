/*
 * Checks the queue of pending achievement posts and the cache file that carries it between runs.
 * Most tests write a file built from raw records, load it, and then compare the queue entries or
 * the file written back. The queue, its tick state and the service switch are shared by the whole
 * program, so the fixture clears the queue around each test and a test that turns the service on
 * turns it off again. The tick tests step the state by hand: a tick starts the front entry, an
 * outcome is reported, and the next tick acts on it.
 */
#include "engine/function/achievement_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/io/save_area_fixture.h"

namespace {

// Builds one record as the file holds it: kind in four bytes, lowest first, the name with its
// terminating zero, then the value in four bytes. An empty name gives the shortest record, 9
// bytes.
std::string AchievementRecord(uint32_t kind, const std::string& name, uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += char(kind >> (8 * i));
    bytes += name;
    bytes += '\0';
    for (int i = 0; i < 4; ++i) bytes += char(value >> (8 * i));
    return bytes;
}

class AchievementCache : public SaveAreaTest {
protected:
    std::string SavePath(const std::string& name) const { return save_ + "/" + name; }
    void SetUp() override {
        SaveAreaTest::SetUp();
        // Clears after the base fixture is ready, and TearDown goes the opposite way, so the queue
        // is emptied while the save area is still set up.
        AchievementQueue_Clear();
    }
    void TearDown() override {
        AchievementQueue_Clear();
        SaveAreaTest::TearDown();
    }
    std::string CachePath() const { return SavePath("playerachievementcache.dat"); }
};

TEST_F(AchievementCache, FileNameIsTheUserNameFollowedByTheFixedName) {
    EXPECT_EQ(AchievementCache_FileName(), "playerachievementcache.dat");
}

TEST_F(AchievementCache, NoFileGivesAnEmptyQueueAndNothingIsWritten) {
    achievement_services_init();
    EXPECT_TRUE(AchievementQueue_Entries().empty());
    // Writing an empty queue creates no file.
    AchievementCache_Write();
    EXPECT_FALSE(std::filesystem::exists(CachePath()));
}

TEST_F(AchievementCache, RecordsRoundTripByteForByte) {
    const std::string file = AchievementRecord(1, "first", 7) + AchievementRecord(2, "board", 0x40490FDB) +
                             AchievementRecord(3, "", 0xFFFFFFFF);
    write_file(CachePath(), file);
    achievement_services_init();
    const auto entries = AchievementQueue_Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, 1);
    EXPECT_EQ(entries[0].name, "first");
    EXPECT_EQ(entries[0].value, 7u);
    EXPECT_EQ(entries[1].name, "board");
    EXPECT_EQ(entries[1].value, 0x40490FDBu);
    EXPECT_EQ(entries[2].name, "");
    // Without this the comparison below could pass on the file the test wrote itself.
    std::filesystem::remove(CachePath());
    AchievementCache_Write();
    EXPECT_EQ(read_file(CachePath()), file);
}

TEST_F(AchievementCache, EmptyQueueLeavesAnExistingFileAlone) {
    // Eight bytes, one less than the shortest record. As nothing is loaded, the write that follows
    // has an empty queue and must not touch the file.
    write_file(CachePath(), "garbage!");  // shorter than one record
    achievement_services_init();
    EXPECT_TRUE(AchievementQueue_Entries().empty());
    AchievementCache_Write();
    EXPECT_EQ(read_file(CachePath()), "garbage!");
}

// The explicit lengths keep the zero bytes inside the literals and leave out the terminator: 4
// bytes of kind and 17 of name make 21. The "cut" record has 12 bytes, so 10 leave half of its
// value.
TEST_F(AchievementCache, HostileFilesKeepTheWholeRecordsBeforeTheBreak) {
    const std::string good = AchievementRecord(1, "ok", 5);
    const std::string cases[] = {
        good + std::string("\1\0\0\0unterminated name", 21),  // name runs to the end
        good + AchievementRecord(1, "cut", 9).substr(0, 10),  // value cut short
        good + std::string("\1\0\0", 3),                      // kind cut short
    };
    for (const std::string& file : cases) {
        AchievementQueue_Clear();
        write_file(CachePath(), file);
        AchievementCache_Load();
        const auto entries = AchievementQueue_Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, "ok");
        // Loading alone has already rewritten the file without the broken tail; no write is called
        // here.
        EXPECT_EQ(read_file(CachePath()), good);
    }
}

TEST_F(AchievementCache, QueueStopsAfter2049Entries) {
    std::string file;
    for (int i = 0; i < 2060; ++i) file += AchievementRecord(1, "a", uint32_t(i));
    write_file(CachePath(), file);
    AchievementCache_Load();
    const auto entries = AchievementQueue_Entries();
    ASSERT_EQ(entries.size(), 2049u);
    // The earliest records are kept, with values 0 to 2048, and the last 11 of the 2060 are
    // dropped.
    EXPECT_EQ(entries.back().value, 2048u);
}

TEST_F(AchievementCache, TickDoesNothingWithoutTheService) {
    write_file(CachePath(), AchievementRecord(9, "odd", 1));
    achievement_services_init();
    for (int i = 0; i < 3; ++i) AchievementQueue_Tick();
    EXPECT_EQ(AchievementQueue_Entries().size(), 1u);
    EXPECT_EQ(AchievementQueue_TickState(), 0);
}

// The first tick starts "a" (state 1). The reported failure takes effect on the second tick, which
// moves "a" behind "b", saves that order and pauses (state 4).
TEST_F(AchievementCache, FailureMovesTheEntryBackAndPauses) {
    write_file(CachePath(), AchievementRecord(1, "a", 1) + AchievementRecord(1, "b", 2));
    achievement_services_init();
    AchievementService_SetAvailable(true);
    AchievementQueue_Tick();
    EXPECT_EQ(AchievementQueue_TickState(), 1);
    AchievementQueue_ReportOutcome(false);
    AchievementQueue_Tick();
    EXPECT_EQ(AchievementQueue_TickState(), 4);
    EXPECT_EQ(AchievementQueue_Entries().front().name, "b");
    EXPECT_EQ(read_file(CachePath()), AchievementRecord(1, "b", 2) + AchievementRecord(1, "a", 1));
    // Runs one tick more than the back-off count, which brings the state back to 0.
    for (int i = 0; i <= kAchievementBackOffFrames; ++i) AchievementQueue_Tick();
    EXPECT_EQ(AchievementQueue_TickState(), 0);
    // Starts "b", now at the front. The success is then applied by the next tick, which removes
    // "b" and leaves "a".
    AchievementQueue_Tick();
    AchievementQueue_ReportOutcome(true);
    AchievementQueue_Tick();
    ASSERT_EQ(AchievementQueue_Entries().size(), 1u);
    EXPECT_EQ(AchievementQueue_Entries().front().name, "a");
    // The switch outlives the test, and the test without the service needs it off.
    AchievementService_SetAvailable(false);
}

// Collects the reports for the test below. Each one ends in '|', so counting the bars counts the
// reports.
std::string g_reported;
void RecordReport(const char* text, bool) {
    g_reported += text;
    g_reported += "|";
}

TEST_F(AchievementCache, BuiltInsCheckTheirArgumentsAndAnswerZero) {
    collect_builtins(register_achievement_functions);
    ASSERT_NE(find_builtin("Quoxa_PostScore"), nullptr);
    EXPECT_EQ(call_builtin("achievement_available").real, 0.0);
    ErrorReportHandler previous = error_set_report_handler(RecordReport);
    g_reported.clear();
    // One argument fails the count check, two numbers fail the type check, and the text with a
    // number passes both. That makes two reports from three calls, while each call answers 0.
    ScriptValue result = call_builtin("achievement_post", {ScriptValue("a")});
    EXPECT_EQ(result.real, 0.0);
    result = call_builtin("achievement_post", {ScriptValue(1), ScriptValue(2)});
    EXPECT_EQ(result.real, 0.0);
    result = call_builtin("achievement_post_score", {ScriptValue("board"), ScriptValue(3)});
    EXPECT_EQ(result.real, 0.0);
    // Restored before the checks, so later errors no longer reach the recorder.
    error_set_report_handler(previous);
    EXPECT_NE(g_reported.find("Illegal argument count"), std::string::npos);
    EXPECT_NE(g_reported.find("Illegal argument type"), std::string::npos);
    EXPECT_EQ(std::count(g_reported.begin(), g_reported.end(), '|'), 2);
}

}  // namespace
