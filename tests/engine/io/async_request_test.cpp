/*
 * Drives the list of asynchronous requests and the pass that turns finished ones into events.
 * Tests build records or post ready results, set the status by hand where needed, and call
 * process_http_requests, which asks a record's process callback for a subtype and a map and then
 * runs the installed event runner. The fixture installs record_async_event as that runner, so what
 * an event saw in async_load can be checked in seen() afterwards. The request list, ds tables and
 * buffer table are shared by the process, so the fixture clears them before and after each test.
 */
#include "engine/io/async_request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/buffer/buffer_async_result.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"

namespace {

// What an asynchronous event saw: the subtype and the text form of every entry of async_load.
struct SeenEvent {
    int32_t subtype;
    int32_t map;
    std::map<std::string, std::string> entries;
};

std::vector<SeenEvent>& seen() {
    static std::vector<SeenEvent> events;
    return events;
}

// Numbers are cut to whole ones, so a stored 1.0 is compared as "1".
std::string value_text(const ScriptValue& value) {
    if (const char* text = value_get_text(&value)) return text;
    return std::to_string(int64_t(value.real));
}

// The entries are copied while the event runs, because the pass destroys the map right after it.
// An async_load that names no live map leaves the entries empty, but the event is still recorded.
void record_async_event(int32_t subtype) {
    SeenEvent event{subtype, async_load_get(), {}};
    DsLock lock;
    if (CDS_Map* map = ds_map_lookup(event.map)) {
        for (DsMapNode* node = map->first(); node != nullptr; node = map->next(node))
            event.entries[value_text(node->key)] = value_text(node->value);
    }
    seen().push_back(event);
}

// Probes each slot of the map table and counts the live ones. Each record also owns a header map,
// so a waiting record adds one to the count even without a result.
int32_t map_count() {
    int32_t live = 0;
    for (int32_t i = 0; i < ds_slot_count(ds_type_map); ++i) live += ds_map_get(i) != nullptr;
    return live;
}

class AsyncRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing the requests frees the maps and buffers they hold, so it comes before the
        // tables behind those handles are reset. TearDown keeps the same order.
        async_requests_clear();
        ds_tables_reset();
        buffer_table_reset();
        seen().clear();
        // The runner is global. The one that was installed before is kept so that TearDown can put
        // it back, also when a test has set its own.
        previous_ = async_set_event_runner(record_async_event);
    }
    void TearDown() override {
        async_set_event_runner(previous_);
        async_requests_clear();
        ds_tables_reset();
        buffer_table_reset();
    }
    // With a null third member the pair stores the number; with a text there, as in {"n", 0,
    // "front"}, it stores the text.
    static int32_t result_map(const char* key, double value) {
        const DsPair pair{key, value, nullptr};
        return ds_map_from_pairs(&pair, 1);
    }
    AsyncEventRunner previous_ = nullptr;
};

// The constructor itself links a record into the list: the count is 2 here though nothing else was
// called. The list then owns the records, which is why the tests never delete them.
TEST_F(AsyncRequestTest, ANewRecordStartsNewWithAFreshHeaderMapAndTheNextId) {
    auto* first = new HTTP_REQ_CONTEXT("http://a", 4, nullptr, nullptr, nullptr, true);
    auto* second = new HTTP_REQ_CONTEXT(nullptr, 0, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(first->status, ASYNC_STATUS_NEW);
    EXPECT_EQ(first->active, 1);
    EXPECT_EQ(first->http_status, 200);
    EXPECT_EQ(first->content_length, -1);
    EXPECT_EQ(first->data_received, 0);
    EXPECT_EQ(first->url, "http://a");
    ASSERT_EQ(first->data_size, 4);
    // A size of 4 gives four bytes preset to 0xFF, while the second record's size of 0 gives no
    // buffer at all.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(first->data[i], 0xFF);
    EXPECT_EQ(second->data, nullptr);
    EXPECT_GT(second->id, first->id);
    EXPECT_NE(ds_map_lookup(first->header_map), nullptr);
    EXPECT_NE(first->header_map, second->header_map);
    EXPECT_EQ(async_request_next_id(), second->id + 1);
    EXPECT_EQ(async_request_count(), 2);
}

TEST_F(AsyncRequestTest, PostedResultsFireInOrderWithTheirMapWhichIsThenDestroyed) {
    const int32_t a = result_map("n", 1);
    const int32_t b = result_map("n", 2);
    post_async_result(a, 72);
    post_async_result(b, 75);
    process_http_requests();
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[0].subtype, 72);
    EXPECT_EQ(seen()[0].map, a);
    EXPECT_EQ(seen()[0].entries["n"], "1");
    EXPECT_EQ(seen()[1].subtype, 75);
    EXPECT_EQ(seen()[1].entries["n"], "2");
    // Outside an event async_load names no map, which reads as -1.
    EXPECT_EQ(async_load_get(), -1);
    EXPECT_EQ(async_request_count(), 0);
    EXPECT_EQ(map_count(), 0);  // result maps and header maps are gone
}

// The constructor's last argument chooses the end of the list: true appends, false puts the record
// in front. The posted result was there first, yet subtype 71 fires before 70.
TEST_F(AsyncRequestTest, ARecordAddedAtTheFrontIsHandledFirst) {
    post_async_result(result_map("n", 1), 70);
    auto* front = new HTTP_REQ_CONTEXT(
        nullptr, 0,
        [](HTTP_REQ_CONTEXT*, void*, int32_t* load) {
            const DsPair pair{"n", 0, "front"};
            *load = ds_map_from_pairs(&pair, 1);
            return 71;
        },
        nullptr, nullptr, false);
    // A record built by hand starts as new and would be left waiting; a posted result needs no
    // such step.
    front->status = ASYNC_STATUS_DONE;
    process_http_requests();
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[0].subtype, 71);
    EXPECT_EQ(seen()[0].entries["n"], "front");
    EXPECT_EQ(seen()[1].subtype, 70);
}

// A subtype below 60 only suppresses the event. The finished record still has its cleanup called,
// its result map destroyed and its place in the list given up.
TEST_F(AsyncRequestTest, UnfinishedRecordsWaitAndASubtypeBelow60FiresNothing) {
    // A static can be used by the lambda without a capture, which keeps the lambda convertible to
    // a plain function pointer. It is set to zero again so that a repeated run starts afresh.
    static int cleanups = 0;
    cleanups = 0;
    auto* waiting = new HTTP_REQ_CONTEXT(nullptr, 0, nullptr, nullptr, nullptr, true);
    auto* quiet = new HTTP_REQ_CONTEXT(
        nullptr, 0,
        [](HTTP_REQ_CONTEXT*, void*, int32_t* load) {
            *load = ds_map_alloc_slot(256);
            return 59;
        },
        [](HTTP_REQ_CONTEXT*) { ++cleanups; }, nullptr, true);
    quiet->status = ASYNC_STATUS_DONE;
    process_http_requests();
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(async_request_count(), 1);
    EXPECT_EQ(async_request_head(), waiting);
    // Three maps existed during the pass: two header maps and the one the callback made.
    EXPECT_EQ(map_count(), 1);  // only the waiting record's header map
    process_http_requests();
    EXPECT_EQ(async_request_count(), 1);
}

TEST_F(AsyncRequestTest, InactiveRecordsAreSkippedEvenWhenDone) {
    auto* record = new HTTP_REQ_CONTEXT(nullptr, 0, nullptr, nullptr, nullptr, true);
    record->active = 0;
    record->status = ASYNC_STATUS_DONE;
    process_http_requests();
    EXPECT_EQ(async_request_count(), 1);
}

// The callback supplies only the subtype and never writes a map, so the entries checked here are
// filled in by the pass from the record's own fields. The record stays in the list, so two passes
// give two events.
TEST_F(AsyncRequestTest, ProgressFiresEveryFrameWithAMapThatIsThenDestroyed) {
    auto* record = new HTTP_REQ_CONTEXT(
        "http://x/y", 0, [](HTTP_REQ_CONTEXT*, void*, int32_t*) { return 62; }, nullptr, nullptr, true);
    record->status = ASYNC_STATUS_PROGRESS;
    record->content_length = 100;
    record->data_received = 40;
    process_http_requests();
    process_http_requests();
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[0].subtype, 62);
    EXPECT_EQ(seen()[0].entries["id"], std::to_string(record->id));
    EXPECT_EQ(seen()[0].entries["status"], "1");
    EXPECT_EQ(seen()[0].entries["url"], "http://x/y");
    EXPECT_EQ(seen()[0].entries["contentLength"], "100");
    EXPECT_EQ(seen()[0].entries["sizeDownloaded"], "40");
    EXPECT_EQ(ds_map_lookup(seen()[0].map), nullptr);
    EXPECT_EQ(async_request_count(), 1);
}

TEST_F(AsyncRequestTest, TheFrameHookRunsBeforeTheStatusIsRead) {
    auto* record = new HTTP_REQ_CONTEXT(
        nullptr, 0, [](HTTP_REQ_CONTEXT*, void*, int32_t*) { return 72; }, nullptr, nullptr, true);
    // The hook finishes the record during the pass. Were the status read first, the record would
    // still count as new and this single pass would fire nothing.
    record->frame_hook = [](HTTP_REQ_CONTEXT* r) { r->status = ASYNC_STATUS_DONE; };
    process_http_requests();
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].subtype, 72);
    EXPECT_EQ(async_request_count(), 0);
}

// Ownership of a posted buffer goes to the request, so the caller must not use it after the event.
// A buffer that was not posted is left alone, and -1 stands for no buffer.
TEST_F(AsyncRequestTest, ThePostedBufferIsFreedAfterTheEventAndMinusOneFreesNothing) {
    const int32_t kept = buffer_new(8, 1, 1);
    const int32_t posted = buffer_new(8, 1, 1);
    post_async_result_with_buffer(result_map("n", 1), posted, 72);
    post_async_result_with_buffer(result_map("n", 2), -1, 72);
    process_http_requests();
    EXPECT_EQ(seen().size(), 2u);
    EXPECT_EQ(buffer_get(posted), nullptr);
    EXPECT_NE(buffer_get(kept), nullptr);
}

// No pass runs here, so clearing alone has to release what the posted result owns, without firing
// its event.
TEST_F(AsyncRequestTest, ClearingUnfiredPostedResultsFreesTheirMapsAndBuffers) {
    const int32_t buffer = buffer_new(8, 1, 1);
    post_async_result_with_buffer(result_map("n", 1), buffer, 72);
    async_requests_clear();
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(map_count(), 0);
    EXPECT_EQ(buffer_get(buffer), nullptr);
}

TEST_F(AsyncRequestTest, ResponseHeadersKeepKeyColonBlankLinesAndTheFirstValue) {
    auto* record = new HTTP_REQ_CONTEXT(nullptr, 0, nullptr, nullptr, nullptr, true);
    // Two entries come out of this text. "B: two: 2" is split at its first colon only, "bad line"
    // has no colon and is dropped, and the second A does not replace the value "1".
    char text[] = "A: 1\r\n\r\nB: two: 2\r\nbad line\r\nA: again\r\n";
    http_parse_response_headers(record, text);
    // A null text is accepted and leaves the headers as they were.
    http_parse_response_headers(record, nullptr);
    DsLock lock;
    CDS_Map* map = ds_map_lookup(record->header_map);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->size(), 2);
    const ScriptValue a("A"), b("B");
    ASSERT_NE(map->find(&a), nullptr);
    EXPECT_STREQ(value_get_text(&map->find(&a)->value), "1");
    ASSERT_NE(map->find(&b), nullptr);
    EXPECT_STREQ(value_get_text(&map->find(&b)->value), "two: 2");
}

TEST_F(AsyncRequestTest, EventsMayPostMoreResultsWhichRunInTheSamePass) {
    async_set_event_runner([](int32_t subtype) {
        record_async_event(subtype);
        // Only subtype 70 posts again. Posting on 71 as well would keep the pass going without
        // end, since results added during a pass are handled in it.
        if (subtype == 70) post_async_result(ds_map_alloc_slot(256), 71);
    });
    post_async_result(result_map("n", 1), 70);
    process_http_requests();
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[1].subtype, 71);
    EXPECT_EQ(map_count(), 0);
}

}  // namespace
