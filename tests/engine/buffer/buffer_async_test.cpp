/*
 * Checks asynchronous saving and loading of buffers from the script call to the event. A call
 * queues a request, process_http_requests carries it out and runs the event runner, and
 * record_event copies the event's map into a list the test reads. Script errors and console output
 * are captured in the same way. Requests, buffers, maps and group state are global, so the fixture
 * resets them before and after each test.
 */
#include "engine/buffer/buffer_async.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/io/save_area_fixture.h"

namespace {

using Routine = void (*)(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*);

// One asynchronous save/load event: its map's id and status.
struct SaveLoadEvent {
    // The kind of event, passed to the runner as an argument; the other three fields come from the
    // event's map.
    int32_t subtype;
    double id;
    double status;
    double error;
};

// The event runner is a plain function with no context argument, so what it sees goes into a
// static list, which SetUp empties for each test.
std::vector<SaveLoadEvent>& events() {
    static std::vector<SaveLoadEvent> seen;
    return seen;
}

std::vector<std::string>& errors() {
    static std::vector<std::string> seen;
    return seen;
}

double entry(CDS_Map* map, const char* key) {
    const ScriptValue k(key);
    DsMapNode* node = map != nullptr ? map->find(&k) : nullptr;
    // Gives -99 when the map or the key is missing, which cannot be mistaken for a status of 0 or
    // 1.
    return node != nullptr ? node->value.real : -99;
}

void record_event(int32_t subtype) {
    // Held while the map is looked up and read, so the entries recorded belong to one state of the
    // map.
    DsLock lock;
    CDS_Map* map = ds_map_lookup(async_load_get());
    events().push_back({subtype, entry(map, "id"), entry(map, "status"), entry(map, "error")});
}

ScriptValue call(Routine routine, std::initializer_list<ScriptValue> arguments) {
    // Routines take a pointer to values they may change, and an initializer list is read only, so
    // the arguments are copied first.
    std::vector<ScriptValue> args(arguments);
    ScriptValue result;
    routine(result, nullptr, nullptr, int(args.size()), args.data());
    return result;
}

class BufferAsyncTest : public SaveAreaTest {
protected:
    void SetUp() override {
        // Runs first, because it prepares the save area that the tests reach through save_ and
        // root_.
        SaveAreaTest::SetUp();
        async_requests_clear();
        buffer_async_reset();
        buffer_table_reset();
        ds_tables_reset();
        events().clear();
        errors().clear();
        // The previous runner and handler are kept so that TearDown can put them back for other
        // tests in the same process.
        previous_runner_ = async_set_event_runner(record_event);
        previous_handler_ =
            error_set_report_handler([](const char* text, bool) { errors().push_back(text); });
        log_.clear();
        DebugConsole.CaptureInto(&log_);
    }
    void TearDown() override {
        // The capture points at log_, a member of this fixture, so it has to end before the
        // fixture is destroyed.
        DebugConsole.CaptureInto(nullptr);
        error_set_report_handler(previous_handler_);
        async_set_event_runner(previous_runner_);
        async_requests_clear();
        buffer_async_reset();
        buffer_table_reset();
        ds_tables_reset();
        SaveAreaTest::TearDown();
    }
    // A buffer of the type holding the text's bytes.
    static int32_t buffer_with(const std::string& bytes, int32_t type = 1) {
        const int32_t handle = buffer_new(int32_t(bytes.size()), type, 1);
        std::memcpy(buffer_get(handle)->m_data, bytes.data(), bytes.size());
        return handle;
    }
    static std::string bytes_of(int32_t handle) {
        IBuffer* buffer = buffer_get(handle);
        // Takes all m_size bytes, zeros included, so a comparison also shows a wrong buffer size.
        return std::string(reinterpret_cast<char*>(buffer->m_data), size_t(buffer->m_size));
    }
    AsyncEventRunner previous_runner_ = nullptr;
    ErrorReportHandler previous_handler_ = nullptr;
    std::string log_;
};

TEST_F(BufferAsyncTest, ASaveWithoutGroupWritesIntoDefaultAtTheNextPumpAndReportsSuccess) {
    const int32_t buffer = buffer_with("hello world");
    // The arguments after the name are offset and size: 5 bytes from offset 6 of "hello world" are
    // "world".
    const double id = call(buffer_save_async, {double(buffer), "out.bin", 6.0, 5.0}).real;
    EXPECT_GE(id, 0);
    // The call only queues the save; nothing is on disk until the pump runs.
    EXPECT_FALSE(std::filesystem::exists(save_ + "/default/out.bin"));
    process_http_requests();
    EXPECT_EQ(read_file(save_ + "/default/out.bin"), "world");
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].subtype, 72);
    EXPECT_EQ(events()[0].id, id);
    EXPECT_EQ(events()[0].status, 1);
    EXPECT_EQ(events()[0].error, 0);
    EXPECT_EQ(async_request_count(), 0);
}

TEST_F(BufferAsyncTest, SaveTakesItsBytesAtCallTimeAndStaysInsideTheBuffer) {
    const int32_t buffer = buffer_with("abcdef");
    // Asks for 1000 bytes from offset 2 of a 6 byte buffer, which is cut to the 4 that exist,
    // "cdef".
    call(buffer_save_async, {double(buffer), "copy.bin", 2.0, 1000.0});
    // Overwrites the buffer while the first save is still queued. That save must write the bytes
    // it copied at the call, while the one below sees the new ones.
    std::memcpy(buffer_get(buffer)->m_data, "XXXXXX", 6);
    // A negative offset counts as 0 and a size of -1 means all the rest, so the whole buffer is
    // written.
    call(buffer_save_async, {double(buffer), "neg.bin", -5.0, -1.0});
    process_http_requests();
    EXPECT_EQ(read_file(save_ + "/default/copy.bin"), "cdef");
    EXPECT_EQ(read_file(save_ + "/default/neg.bin"), "XXXXXX");
}

TEST_F(BufferAsyncTest, LoadFindsTheDefaultFolderAndPlainSaveAreaFiles) {
    write_file(save_ + "/default/a.bin", "AAAA");
    write_file(save_ + "/b.bin", "BB");
    const int32_t first = buffer_new(4, 0, 1);
    const int32_t second = buffer_new(4, 0, 1);
    call(buffer_load_async, {double(first), "a.bin", 0.0, -1.0});
    // There is no b.bin in the default folder, so the load falls back to the save area itself.
    // Offset 1 is a place in the buffer: the two bytes land at 1 and 2, and the zeros around them
    // stay.
    call(buffer_load_async, {double(second), "b.bin", 1.0, -1.0});
    process_http_requests();
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].status, 1);
    EXPECT_EQ(events()[1].status, 1);
    EXPECT_EQ(bytes_of(first), "AAAA");
    EXPECT_EQ(bytes_of(second), std::string("\0BB\0", 4));
}

TEST_F(BufferAsyncTest, SaveThenLoadRoundTrip) {
    // The explicit length keeps the zero byte, at which a plain literal would end.
    const int32_t source = buffer_with(std::string("\x01\x02\0\xFF", 4));
    call(buffer_save_async, {double(source), "round.dat", 0.0, -1.0});
    process_http_requests();
    // Starts with a single byte, so the load must also enlarge it to the file's 4.
    const int32_t target = buffer_new(1, 1, 1);
    call(buffer_load_async, {double(target), "round.dat", 0.0, -1.0});
    process_http_requests();
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[1].status, 1);
    EXPECT_EQ(bytes_of(target), std::string("\x01\x02\0\xFF", 4));
}

TEST_F(BufferAsyncTest, SaveNamesAreMappedLikeEveryOtherFileName) {
    const int32_t source = buffer_with("abc");
    // The backslash must become a folder separator, since the file is then read from sub/deep.bin
    // and loaded again under that name.
    call(buffer_save_async, {double(source), "sub\\deep.bin", 0.0, -1.0});
    process_http_requests();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].status, 1);
    EXPECT_EQ(read_file(save_ + "/default/sub/deep.bin"), "abc");
    const int32_t target = buffer_new(1, 1, 1);
    call(buffer_load_async, {double(target), "sub/deep.bin", 0.0, -1.0});
    process_http_requests();
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[1].status, 1);
    EXPECT_EQ(bytes_of(target), "abc");
    // A name that climbs out of the save area is refused as it is for buffer_save.
    const std::string escape = "../../../../escape.bin";
    // The call itself raises nothing that is checked here; the refusal arrives as status 0 in the
    // event.
    call(buffer_save_async, {double(source), escape.c_str(), 0.0, -1.0});
    process_http_requests();
    ASSERT_EQ(events().size(), 3u);
    EXPECT_EQ(events()[2].status, 0);
    // The synchronous save gets the default folder written out, so both calls name the same place
    // and must both refuse it.
    EXPECT_EQ(call(buffer_save, {double(source), ("default/" + escape).c_str()}).real, -1);
    EXPECT_FALSE(std::filesystem::exists(root_.parent_path() / "escape.bin"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "escape.bin"));
}

TEST_F(BufferAsyncTest, AMissingFileReportsStatusZeroAndLeavesTheBuffer) {
    const int32_t buffer = buffer_with("keep");
    call(buffer_load_async, {double(buffer), "nothing.bin", 0.0, -1.0});
    process_http_requests();
    ASSERT_EQ(events().size(), 1u);
    // A failed load still sends its event, so a script waiting for the id gets an answer.
    EXPECT_EQ(events()[0].status, 0);
    EXPECT_EQ(bytes_of(buffer), "keep");
}

TEST_F(BufferAsyncTest, LoadingIntoASmallFixedBufferGrowsIt) {
    write_file(save_ + "/big.bin", std::string(100, 'z'));
    const int32_t buffer = buffer_new(10, 0, 1);
    call(buffer_load_async, {double(buffer), "big.bin", 0.0, -1.0});
    process_http_requests();
    // Type 0 is a fixed buffer, yet the load replaces its 10 bytes with room for all 100.
    EXPECT_EQ(buffer_get(buffer)->m_size, 100);
    EXPECT_EQ(bytes_of(buffer), std::string(100, 'z'));
}

TEST_F(BufferAsyncTest, ABufferDeletedBeforeTheLoadIsNotWritten) {
    write_file(save_ + "/late.bin", "data");
    const int32_t buffer = buffer_new(4, 0, 1);
    call(buffer_load_async, {double(buffer), "late.bin", 0.0, -1.0});
    buffer_free(buffer);
    // The new buffer has the same handle number as the freed one, so a request that checked the
    // number alone would write "data" over "same".
    const int32_t other = buffer_with("same");  // takes the freed handle
    EXPECT_EQ(other, buffer);
    process_http_requests();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].status, 0);
    EXPECT_EQ(bytes_of(other), "same");
}

TEST_F(BufferAsyncTest, AGroupMakesOneRequestAndItsFolder) {
    const int32_t buffer = buffer_with("12345678");
    call(buffer_async_group_begin, {"slot1"});
    // Inside a group the calls return -1, as the single request id comes from
    // buffer_async_group_end.
    EXPECT_EQ(call(buffer_save_async, {double(buffer), "a.bin", 0.0, 4.0}).real, -1);
    EXPECT_EQ(call(buffer_save_async, {double(buffer), "b.bin", 4.0, 4.0}).real, -1);
    const double id = call(buffer_async_group_end, {}).real;
    EXPECT_GE(id, 0);
    process_http_requests();
    // Two files but one event, whose status answers for the group as a whole.
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].id, id);
    EXPECT_EQ(events()[0].status, 1);
    EXPECT_EQ(read_file(save_ + "/slot1/a.bin"), "1234");
    EXPECT_EQ(read_file(save_ + "/slot1/b.bin"), "5678");
    EXPECT_TRUE(errors().empty());
}

TEST_F(BufferAsyncTest, GroupMisuseRaisesItsRuntimeErrors) {
    const int32_t buffer = buffer_with("x");
    struct Case {
        // Calls made in order, the last of which must raise the message; those before it only set
        // up the group state.
        std::vector<std::pair<Routine, std::vector<ScriptValue>>> calls;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{{buffer_async_group_begin, {"a/b"}}},
         "Group name should not contain whitespace or slash characters."},
        {{{buffer_async_group_begin, {"a b"}}},
         "Group name should not contain whitespace or slash characters."},
        {{{buffer_async_group_begin, {"g"}}, {buffer_async_group_begin, {"h"}}},
         "only one buffer group at a time"},
        {{{buffer_async_group_end, {}}}, "no matching buffer_group_begin"},
        {{{buffer_async_group_begin, {"g"}}, {buffer_async_group_end, {}}}, "no content in group to save"},
        {{{buffer_async_group_begin, {"g"}},
          {buffer_save_async, {double(buffer), "s", 0.0, 1.0}},
          {buffer_load_async, {double(buffer), "s", 0.0, 1.0}}},
         "mixing async save and loads in the same group"},
    };
    for (const Case& c : cases) {
        // Closes a group the previous case left open, which would otherwise make the next begin
        // fail with the wrong message.
        buffer_async_reset();
        errors().clear();
        // Copies the call, because the routine needs arguments it can change and the cases are
        // const.
        for (auto call_args : c.calls) {
            ScriptValue result;
            call_args.first(result, nullptr, nullptr, int(call_args.second.size()), call_args.second.data());
        }
        ASSERT_FALSE(errors().empty()) << c.message;
        EXPECT_NE(errors().back().find(c.message), std::string::npos) << errors().back();
    }
}

TEST_F(BufferAsyncTest, BadBufferHandlesAreRefused) {
    // No buffer has been made since SetUp reset the table, so handle 7 does not exist. Each call
    // must return -1, raise one error and queue nothing.
    EXPECT_EQ(call(buffer_save_async, {7.0, "x", 0.0, 1.0}).real, -1);
    EXPECT_EQ(call(buffer_load_async, {7.0, "x", 0.0, 1.0}).real, -1);
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(async_request_count(), 0);
}

TEST_F(BufferAsyncTest, OptionsAnswerOneOnlyForTheDialogOptions) {
    EXPECT_EQ(call(buffer_async_group_option, {"subtitle", "Sub"}).real, 1);
    EXPECT_EQ(call(buffer_async_group_option, {"slottitle", "Slot"}).real, 1);
    EXPECT_EQ(call(buffer_async_group_option, {"showdialog", 1.0}).real, 1);
    // This option is stored like the others, as checked below, although the answer is 0.
    EXPECT_EQ(call(buffer_async_group_option, {"savepadindex", 3.0}).real, 0);
    // Names are compared with case, so this one is unknown: it is logged and leaves the subtitle
    // at "Sub".
    EXPECT_EQ(call(buffer_async_group_option, {"Subtitle", "x"}).real, 0);
    EXPECT_EQ(buffer_async_options().subtitle, "Sub");
    EXPECT_EQ(buffer_async_options().slottitle, "Slot");
    EXPECT_TRUE(buffer_async_options().showdialog);
    EXPECT_EQ(buffer_async_options().savepadindex, 3);
    EXPECT_NE(log_.find("unknown option Subtitle passed to F_BUFFER_Async_Group_Option\n"),
              std::string::npos);
}

}  // namespace
