/*
 * Checks the binary log of allocations, frees, names and events kept by the memory manager. A
 * typical test opens the log, makes a few calls, closes it and reads the file back as records,
 * each a four-byte tag, a 32-bit payload length and the payload. Closing comes before reading, so
 * that the records have reached the file. The log's state is shared by the whole process, so the
 * fixture resets it after each test. The start-up option and the missing main-thread mark need
 * processes of their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/memory_manager.h"
#include "engine/base/thread.h"
#include "tests/engine/harness/child_test_run.h"

namespace {

// One record of the file; its length field is not kept, since payload.size() gives it.
struct MemoryRecord {
    std::string tag;
    std::vector<uint8_t> payload;
};

// Reads four bytes, lowest first, at any alignment: 18 00 00 00 in hexadecimal gives 24. Nothing
// checks the range, so callers test the payload size first.
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

uint64_t U64(const std::vector<uint8_t>& bytes, size_t at) {
    // The upper half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    return uint64_t(U32(bytes, at)) | uint64_t(U32(bytes, at + 4)) << 32;
}

std::string Text(const MemoryRecord& record) {
    return std::string(record.payload.begin(), record.payload.end());
}

class MemoryLogTest : public testing::Test {
protected:
    void SetUp() override {
        path_ = testing::TempDir() + "memory_log_test_" + std::to_string(getpid()) + ".bin";
        // Without this mark MemLog_PushName returns -1 instead of the new depth.
        main_thread_mark();
    }
    void TearDown() override {
        // A test stopped by a failed ASSERT may leave the log open or names pushed, so the state
        // is cleared here, before the file goes.
        MemLog_Reset();
        std::remove(path_.c_str());
    }

    std::vector<MemoryRecord> ReadLog() {
        std::ifstream file(path_, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<MemoryRecord> records;
        size_t at = 0;
        // A header takes 8 bytes, so a FREE record with its 8-byte payload moves on by 16. Fewer
        // than 8 bytes left over end the loop and fail the check after it.
        while (at + 8 <= bytes.size()) {
            MemoryRecord record;
            record.tag.assign(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
            const uint32_t length = U32(bytes, at + 4);
            EXPECT_LE(at + 8 + length, bytes.size());
            record.payload.assign(bytes.begin() + long(at) + 8, bytes.begin() + long(at + 8 + length));
            records.push_back(record);
            at += 8 + length;
        }
        EXPECT_EQ(at, bytes.size());
        return records;
    }

    std::string path_;
};

TEST_F(MemoryLogTest, RecordsOfASmallRun) {
    ASSERT_TRUE(MemLog_Open(path_.c_str()));
    EXPECT_EQ(MemLog_PushName("SPRT"), 1);
    void* first = MemAlloc(40, __FILE__, __LINE__, false);
    void* second = MemAlloc(1000, __FILE__, __LINE__, false);
    MemLog_PopName();
    void* unnamed = MemAlloc(8, __FILE__, __LINE__, false);
    MemFree(first);
    MemFree(second);
    MemFree(unnamed);
    EXPECT_EQ(MemAlloc(0, __FILE__, __LINE__, false), nullptr);
    MemLog_Close();

    const std::vector<MemoryRecord> log = ReadLog();
    // One NAME, three ALLC and three FREE. The second block reuses the name already written, and
    // the request for zero bytes logs nothing.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].tag, "NAME");
    EXPECT_EQ(Text(log[0]), "SPRT");

    // What one ALLC record should hold: record is its place in the log, and name counts NAME
    // records from 0, with -1 for a block without a name.
    struct Allocation {
        size_t record;
        const void* block;
        uint64_t size;
        int32_t name;
    };
    for (const Allocation& a :
         {Allocation{1, first, 40, 0}, Allocation{2, second, 1000, 0}, Allocation{3, unnamed, 8, -1}}) {
        const MemoryRecord& r = log[a.record];
        EXPECT_EQ(r.tag, "ALLC");
        // Address and size take 8 bytes each, name index and number of stack frames 4 each: 24
        // bytes with no frames. The size is the one asked for.
        ASSERT_EQ(r.payload.size(), 24u);
        EXPECT_EQ(U64(r.payload, 0), reinterpret_cast<uintptr_t>(a.block));
        EXPECT_EQ(U64(r.payload, 8), a.size);
        EXPECT_EQ(int32_t(U32(r.payload, 16)), a.name);
        EXPECT_EQ(U32(r.payload, 20), 0u);
    }
    const void* freed[] = {first, second, unnamed};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log[4 + i].tag, "FREE");
        ASSERT_EQ(log[4 + i].payload.size(), 8u);
        EXPECT_EQ(U64(log[4 + i].payload, 0), reinterpret_cast<uintptr_t>(freed[i]));
    }
}

TEST_F(MemoryLogTest, FileStartsEmptyAndReallocLogsAllocThenFree) {
    {
        std::ofstream stale(path_, std::ios::binary);
        stale << "old contents";
    }
    ASSERT_TRUE(MemLog_Open(path_.c_str()));
    // Opening has already cut the old contents and writes no header of its own.
    EXPECT_TRUE(ReadLog().empty());
    void* p = MemAlloc(10, __FILE__, __LINE__, false);
    // Within the block's room: its class, or under the address sanitizer the size asked.
    const size_t within = test_paths::kAddressSanitizer ? 10 : 12;
    // Growth within the block's room logs nothing: 10 bytes lie in a class of 16, so 12 still fit.
    // The growth to 100 has to move.
    void* same = MemRealloc(p, within, __FILE__, __LINE__);
    void* moved = MemRealloc(same, 100, __FILE__, __LINE__);
    MemFree(moved);
    MemLog_Close();

    const std::vector<MemoryRecord> log = ReadLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].tag, "ALLC");
    EXPECT_EQ(log[1].tag, "ALLC");
    EXPECT_EQ(U64(log[1].payload, 0), reinterpret_cast<uintptr_t>(moved));
    EXPECT_EQ(log[2].tag, "FREE");
    // Comparing with p rather than same also shows that the first realloc left the block in place.
    EXPECT_EQ(U64(log[2].payload, 0), reinterpret_cast<uintptr_t>(p));
    EXPECT_EQ(log[3].tag, "FREE");
}

TEST_F(MemoryLogTest, EventsAreCutAt511Characters) {
    ASSERT_TRUE(MemLog_Open(path_.c_str()));
    const std::string room = "rm_stage1";
    MemLog_Event("SwitchRoom to %s", room.c_str());
    const std::string long_text(600, 'e');
    MemLog_Event("%s", long_text.c_str());
    MemLog_Close();

    const std::vector<MemoryRecord> log = ReadLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].tag, "EVNT");
    // The payload is the formatted text without a terminating zero, which would make this
    // comparison fail.
    EXPECT_EQ(Text(log[0]), "SwitchRoom to rm_stage1");
    EXPECT_EQ(Text(log[1]), long_text.substr(0, 511));
}

TEST_F(MemoryLogTest, BuiltinNameAndCallStackFromTheContext) {
    MemLogContext context;
    context.current_builtin = [] { return "draw_sprite"; };
    // Fills both arrays, which have room for max entries, and returns the number of frames filled
    // in.
    context.call_stack = [](const char** names, int32_t* lines, int max) {
        EXPECT_GE(max, 2);
        names[0] = "scr_inner";
        lines[0] = 12;
        names[1] = "draw_sprite";
        lines[1] = 3;
        return 2;
    };
    MemLog_SetContext(context);
    ASSERT_TRUE(MemLog_Open(path_.c_str()));
    EXPECT_EQ(MemLog_PushName("ROOM"), 1);
    void* p = MemAlloc(16, __FILE__, __LINE__, false);
    MemLog_PopName();
    MemFree(p);
    MemLog_Close();

    const std::vector<MemoryRecord> log = ReadLog();
    // Names are written at first use, draw_sprite as 0 and scr_inner as 1. The second frame reuses
    // 0, and "ROOM" is never written because no record refers to it.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(Text(log[0]), "draw_sprite");
    EXPECT_EQ(Text(log[1]), "scr_inner");
    const MemoryRecord& alloc = log[2];
    EXPECT_EQ(alloc.tag, "ALLC");
    // The 24 fixed bytes are followed by 8 for each of two frames, a name index and a line: (1,
    // 12), then (0, 3).
    ASSERT_EQ(alloc.payload.size(), 40u);
    EXPECT_EQ(U32(alloc.payload, 16), 0u);  // the built-in wins over the name stack
    EXPECT_EQ(U32(alloc.payload, 20), 2u);
    EXPECT_EQ(U32(alloc.payload, 24), 1u);
    EXPECT_EQ(U32(alloc.payload, 28), 12u);
    EXPECT_EQ(U32(alloc.payload, 32), 0u);
    EXPECT_EQ(U32(alloc.payload, 36), 3u);
    EXPECT_EQ(log[3].tag, "FREE");
}

TEST_F(MemoryLogTest, OtherThreadsLogNoName) {
    ASSERT_TRUE(MemLog_Open(path_.c_str()));
    EXPECT_EQ(MemLog_PushName("WAD file"), 1);
    CThread worker;
    // Both are static because the lambda captures nothing; they are read here only after
    // thread_wait.
    static void* block;
    static int pushed;
    ASSERT_TRUE(worker.thread_start(
        [](CThread*) {
            pushed = MemLog_PushName("other");
            block = MemAlloc(24, __FILE__, __LINE__, false);
            return 0;
        },
        nullptr));
    worker.thread_wait();
    MemLog_PopName();
    MemFree(block);
    MemLog_Close();

    // Off the main thread a push is ignored and returns 0, unlike the -1 given when no main thread
    // is marked.
    EXPECT_EQ(pushed, 0);
    const std::vector<MemoryRecord> log = ReadLog();
    // The worker's block does not take the name pushed by the main thread, so no NAME record is
    // written either.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].tag, "ALLC");
    EXPECT_EQ(int32_t(U32(log[0].payload, 16)), -1);
}

TEST_F(MemoryLogTest, NameStackCountsBeyondItsDepth) {
    std::vector<std::string> names;
    for (int i = 1; i <= 33; ++i) names.push_back("N" + std::to_string(i));
    // A push beyond the stack's room is still counted, which keeps pushes and pops in step: 33
    // less two pops is 31, and the name there is N31.
    for (int i = 0; i < 33; ++i) EXPECT_EQ(MemLog_PushName(names[i].c_str()), i + 1);
    ASSERT_TRUE(MemLog_Open(path_.c_str()));
    void* deep = MemAlloc(8, __FILE__, __LINE__, false);  // depth 33: no name
    MemLog_PopName();
    MemLog_PopName();
    void* top = MemAlloc(8, __FILE__, __LINE__, false);  // depth 31: "N31"
    // Takes off the 31 names still counted, so the stack ends empty.
    for (int i = 0; i < 31; ++i) MemLog_PopName();
    MemFree(deep);
    MemFree(top);
    MemLog_Close();

    const std::vector<MemoryRecord> log = ReadLog();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(int32_t(U32(log[0].payload, 16)), -1);
    EXPECT_EQ(Text(log[1]), "N31");
    EXPECT_EQ(int32_t(U32(log[2].payload, 16)), 0);
}

}  // namespace

namespace {

// Runs in a child process started with "-memlog <file>" on its command line.
TEST(MemoryLogStartupTest, ChildAllocatesUnderTheLog) {
    if (std::getenv("MEMLOG_CHILD") == nullptr) GTEST_SKIP() << "runs only as the child of the next test";
    void* p = MemAlloc(4000, __FILE__, __LINE__, false);
    MemLog_Event("child %d", 7);
    MemFree(p);
}

TEST(MemoryLogStartupTest, CommandLineOptionTurnsLoggingOn) {
    char exe[4096];
    // readlink adds no terminating zero, so one byte is kept free for it.
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(length, 0);
    exe[length] = '\0';
    // Per process: shards and other runs may share the temporary folder. The path is taken whole,
    // its space with it.
    const std::string path = testing::TempDir() + "memlog child_" + std::to_string(getpid()) + ".bin";
    // A file left from before could let the checks below pass on old contents.
    std::remove(path.c_str());
    // The path holds a space, so ShellWord is needed for it to reach the child as one argument.
    ASSERT_EQ(harness::RunTestInChild(exe, "MemoryLogStartupTest.ChildAllocatesUnderTheLog", "MEMLOG_CHILD",
                                      "-memlog " + harness::ShellWord(path))
                  .status,
              0);

    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good());
    // The bytes are searched rather than read record by record, since the child may log other
    // allocations around these.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The records written before exit are flushed: ALLC (24) + EVNT "child 7" + FREE (8).
    EXPECT_NE(bytes.find(std::string("EVNT\x07\0\0\0child 7", 15)), std::string::npos);
    // The explicit length is needed because the literal holds zero bytes, where the string would
    // otherwise end. \x18 is 24, the payload without stack frames.
    EXPECT_NE(bytes.find(std::string("ALLC\x18\0\0\0", 8)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("FREE\x08\0\0\0", 8)), std::string::npos);
    std::remove(path.c_str());
}

TEST(MemoryLogDeathTest, NameStackNeedsTheMainThreadMark) {
    // This style starts the program anew instead of only forking, so a mark made by an earlier
    // test is not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process: start-up has not made the main-thread slot.
    EXPECT_EXIT(
        {
            const bool before = MemLog_PushName("early") == -1 && !is_main_thread();
            std::exit(before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
