// HTTP requests against a small server of the test's own on 127.0.0.1: the results reach the
// asynchronous HTTP event with their status fields.
#include "engine/networking/http_client.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/builtin_call.h"
#include "engine/io/async_request.h"
#include "engine/networking/http_builtins.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/harness/bounded_wait.h"
#include "tests/engine/io/save_area_fixture.h"
#include "tests/engine/networking/test_http_server.h"

namespace {

using Entries = std::map<std::string, std::string>;

std::vector<Entries>& http_events() {
    static std::vector<Entries> seen;
    return seen;
}

// Numbers are cut to whole ones before they become text, so a status of 200.0 reads "200" and the
// tests can compare strings throughout.
std::string ValueText(const ScriptValue& v) {
    if (const char* t = value_get_text(&v)) return t;
    return std::to_string(int64_t(v.real));
}

// Records the final HTTP events (progress events carry "sizeDownloaded" without "http_status").
void RecordHttpEvent(int32_t subtype) {
    if (subtype != ASYNC_EVENT_HTTP) return;
    Entries entries;
    // Held until the function returns, so both the event's map and the nested header map are read
    // under the lock.
    DsLock lock;
    CDS_Map* map = ds_map_lookup(async_load_get());
    if (map == nullptr) return;
    for (DsMapNode* n = map->first(); n != nullptr; n = map->next(n))
        entries[ValueText(n->key)] = ValueText(n->value);
    if (entries.count("http_status") == 0) return;
    // The event carries the headers as the handle of a second map. They are copied in under a
    // "header " prefix, which keeps them apart from the event's own keys.
    if (CDS_Map* headers = ds_map_lookup(std::atoi(entries["response_headers"].c_str())))
        for (DsMapNode* n = headers->first(); n != nullptr; n = headers->next(n))
            entries["header " + ValueText(n->key)] = ValueText(n->value);
    http_events().push_back(entries);
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        async_requests_clear();
        ds_tables_reset();
        buffer_table_reset();
        http_events().clear();
        previous_ = async_set_event_runner(RecordHttpEvent);
    }
    void TearDown() override {
        // Requests are cleared while the recorder is still the runner. The server is a member, so
        // it is destroyed only after this function has run and is still up here.
        async_requests_clear();
        async_set_event_runner(previous_);
        ds_tables_reset();
        buffer_table_reset();
    }
    // Runs a routine without a self or other instance. The built-in's name is set just for the
    // length of the call. Arguments made from a temporary string's c_str() stay valid, because the
    // temporary lives until the whole call expression ends.
    static double Call(TRoutine routine, std::vector<ScriptValue> args) {
        ScriptValue result;
        builtin_call_name_set("http");
        routine(result, nullptr, nullptr, int(args.size()), args.data());
        builtin_call_name_set(nullptr);
        return result.real;
    }
    // Pumps as the frame step does until n results arrived.
    static ::testing::AssertionResult Await(size_t n) {
        // The count is that of the recorded list, so n includes results from earlier in the same
        // test unless the list was cleared.
        return harness::WaitUntil(
            std::to_string(n) + " HTTP results", [n] { return http_events().size() >= n; },
            process_http_requests);
    }
    AsyncEventRunner previous_ = nullptr;
    HttpTestServer server_;
};

TEST_F(HttpTest, GetPostAndNotFoundReachTheEventWithTheirFields) {
    const double first = Call(F_http_get, {server_.Url("/hello").c_str()});
    // The peeked id is the one the next request will get, so the request just made holds the one
    // before it.
    EXPECT_EQ(first, async_request_peek_id() - 1);
    const double second = Call(F_http_post_string, {server_.Url("/echo").c_str(), "a=1&b=2"});
    EXPECT_EQ(second, first + 1);
    ASSERT_TRUE(Await(2));
    const double third = Call(F_http_get, {server_.Url("/missing").c_str()});
    ASSERT_TRUE(Await(3));
    std::map<double, Entries> by_id;
    // The first two requests run side by side and may finish in either order, so the results are
    // looked up by id and not by position.
    for (const Entries& e : http_events()) by_id[std::atof(e.at("id").c_str())] = e;
    const Entries& get = by_id[first];
    EXPECT_EQ(get.at("result"), "hello");
    EXPECT_EQ(get.at("http_status"), "200");
    EXPECT_EQ(get.at("status"), "0");
    EXPECT_EQ(get.at("url"), server_.Url("/hello"));
    EXPECT_EQ(get.at("header X-Test"), "yes");
    const Entries& post = by_id[second];
    EXPECT_EQ(post.at("result"), "a=1&b=2");
    EXPECT_EQ(post.at("header X-Type"), "application/x-www-form-urlencoded");
    const Entries& missing = by_id[third];
    // A 404 is still a completed transfer: status stays 0 and the body is delivered, and
    // http_status alone tells the difference.
    EXPECT_EQ(missing.at("http_status"), "404");
    EXPECT_EQ(missing.at("result"), "nope");
    EXPECT_EQ(missing.at("status"), "0");
    // Delivered requests have left the list.
    EXPECT_EQ(async_request_count(), 0);
}

TEST_F(HttpTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // "httpx" makes sure the whole scheme is compared and not just its first four letters. A
    // refused address answers -1 and leaves no request behind.
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "httpx://127.0.0.1/", ""})
        EXPECT_EQ(Call(F_http_get, {url}), -1) << url;
    EXPECT_EQ(async_request_count(), 0);
    // The scheme's letter case does not matter.
    const std::string rest = server_.Url("/hello").substr(4);
    // The four letters of "http" were cut off, so rest begins with "://" and each spelling is put
    // in front of it.
    for (const char* scheme : {"HTTP", "hTtP"}) {
        http_events().clear();
        Call(F_http_get, {(scheme + rest).c_str()});
        ASSERT_TRUE(Await(1)) << scheme;
        EXPECT_EQ(http_events()[0].at("result"), "hello") << scheme;
    }
    http_events().clear();
    // A redirect to another scheme is not followed.
    Call(F_http_get, {server_.Url("/to-ftp").c_str()});
    ASSERT_TRUE(Await(1));
    // The redirect is reported as a failed request, not as a success with the redirect's own
    // status.
    EXPECT_EQ(http_events()[0].at("status"), "-1");
    EXPECT_EQ(http_events()[0].at("result"), "");
}

TEST_F(HttpTest, FailuresStillReportOnce) {
    int closed_port;
    {
        HttpTestServer gone;
        closed_port = std::atoi(gone.Url("").substr(17).c_str());
    }
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed_port) + "/";
    Call(F_http_get, {refused.c_str()});
    Call(F_http_get, {server_.Url("/empty").c_str()});
    Call(F_http_get, {server_.Url("/lie").c_str()});  // announces 4 GB, sends 5 bytes
    // Three kinds of failure are waited for together: a refused connection, the /empty answer and
    // a body shorter than announced. Their order does not matter, since the same is expected of
    // each.
    ASSERT_TRUE(Await(3));
    for (const Entries& e : http_events()) {
        EXPECT_EQ(e.at("status"), "-1") << e.at("url");
        EXPECT_EQ(e.at("result"), "") << e.at("url");
    }
}

TEST_F(HttpTest, AResponseBeyondTheCapIsCutOff) {
    // Started below the built-in layer, so that the test holds the record itself and can look at
    // its fields.
    HTTP_REQ_CONTEXT* record = Http_StartGet(server_.Url("/big").c_str(), nullptr, nullptr, nullptr);
    ASSERT_NE(record, nullptr);
    // Pumps only this record through its own frame hook, not the whole list through
    // process_http_requests.
    ASSERT_TRUE(harness::WaitUntil(
        "the oversized response's request to finish",
        [&] { return record->status.load() == ASYNC_STATUS_DONE; }, [&] { record->frame_hook(record); }));
    // A response that was cut off counts as nothing received, and the memory held for it stays
    // within the cap.
    EXPECT_EQ(record->data_received.load(), 0);
    EXPECT_LE(record->data_size, kHttpMaxResponseBytes);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the prefix.
    EXPECT_EQ(std::string(Http_ErrorText(record)).rfind("InternetReadFile: ", 0), 0u);
}

TEST_F(HttpTest, RequestsBeyondEightWaitAndStartInOrder) {
    std::vector<double> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(Call(F_http_get, {server_.Url("/hello").c_str()}));
    // Waiting requests get their ids at the call too, so the ten ids follow each other without
    // gaps.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(ids[size_t(i)], ids[0] + i);
    EXPECT_EQ(Http_RunningCount(), kHttpMaxRunning);
    int waiting = 0;
    // Counts the records still waiting for a place: ten requests less the eight that run leave
    // two.
    for (HTTP_REQ_CONTEXT* r = async_request_head(); r != nullptr; r = r->next)
        waiting += r->status.load() == HTTP_STATUS_WAITING_GET;
    EXPECT_EQ(waiting, 2);
    ASSERT_TRUE(Await(10));
    std::vector<double> delivered;
    for (const Entries& e : http_events()) {
        EXPECT_EQ(e.at("result"), "hello");
        delivered.push_back(std::atof(e.at("id").c_str()));
    }
    // Results arrive in the order the transfers finish. Sorting makes them comparable with ids,
    // which is ascending already.
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, ids);  // the waiting two too
    EXPECT_EQ(Http_RunningCount(), 0);
}

TEST_F(HttpTest, DownloadsGoToTheSaveAreaAndRequestsIntoBuffers) {
    ScratchSaveArea area("http");
    Call(F_http_get_file, {server_.Url("/hello").c_str(), "sub/got.txt"});
    ASSERT_TRUE(Await(1));
    EXPECT_EQ(http_events()[0].at("status"), "0");
    // For a download the result is the full path of the written file, not the body. The sub
    // directory is named only in the request.
    EXPECT_EQ(http_events()[0].at("result"), area.save + "/sub/got.txt");
    std::ifstream file(area.save + "/sub/got.txt");
    std::string content;
    std::getline(file, content);
    EXPECT_EQ(content, "hello");

    const int32_t headers = ds_map_alloc_slot(16);
    ds_map_add_string_locked(headers, "X-Mine", "1");
    // Starts at 4 bytes, one fewer than "hello" needs, so the buffer has to grow to take the
    // answer.
    const int32_t buffer = buffer_new(4, BUFFER_GROW, 1);
    // The last argument is text here and goes out as the body; in the next call it is a buffer
    // handle, and the answer is written there.
    Call(F_http_request, {server_.Url("/echo").c_str(), "PUT", double(headers), "payload"});
    Call(F_http_request, {server_.Url("/hello").c_str(), "GET", double(headers), double(buffer)});
    ASSERT_TRUE(Await(3));
    // The two answers may come in either order. Of the two, the one written into a buffer carries
    // "sizeDownloaded", and that tells them apart.
    const Entries& text = http_events()[1].count("sizeDownloaded") != 0 ? http_events()[2] : http_events()[1];
    const Entries& into = http_events()[1].count("sizeDownloaded") != 0 ? http_events()[1] : http_events()[2];
    EXPECT_EQ(text.at("result"), "payload");
    // With a buffer as the target, the result is the number of bytes written, not the text.
    EXPECT_EQ(into.at("result"), "5");
    EXPECT_EQ(into.at("sizeDownloaded"), "5");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer_get(buffer)->m_data), 5), "hello");
    // The server notes a request as its request line, a bar and the body, so one comparison covers
    // both the method and the payload.
    const bool put_seen = std::find(server_.requests.begin(), server_.requests.end(),
                                    "PUT /echo HTTP/1.1|payload") != server_.requests.end();
    EXPECT_TRUE(put_seen);
}

TEST_F(HttpTest, AWorkerThatCannotStartAnswersFalse) {
    // In a child process that may not make another thread (as an unprivileged user when the tests
    // run as root), the start fails: the built-in answers -1 and leaves no record behind.
    Call(F_http_get, {server_.Url("/hello").c_str()});  // the library is started in the parent
    ASSERT_TRUE(Await(1));
    const std::string url = server_.Url("/hello");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit is set in the child alone, so the parent can go on making threads.
        const rlimit none{0, 0};
        setrlimit(RLIMIT_NPROC, &none);
        // Root is not held to the process limit, so the child gives up that user first. Code 3
        // tells a failure to do so from a failed check. _exit leaves without running the parent's
        // exit handlers a second time.
        if (getuid() == 0 && setuid(65534) != 0) _exit(3);
        std::string log;
        DebugConsole.CaptureInto(&log);
        const double id = Call(F_http_get, {url.c_str()});
        const bool reported = log.rfind("Create Http Thread: ", 0) == 0;
        // The parent sees nothing of the child but its exit code, so the four conditions are
        // folded into 0 or 1.
        _exit(id == -1 && async_request_count() == 0 && Http_RunningCount() == 0 && reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_TRUE(harness::WaitForChild(child, "the child refused a thread", &status));
    // The exit code has a meaning only if the child ended by itself and not by a signal, so this
    // is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
