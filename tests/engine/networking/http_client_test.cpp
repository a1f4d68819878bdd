// HTTP requests against a small server of the test's own on 127.0.0.1: the results reach the
// asynchronous HTTP event with their status fields.
#include "engine/networking/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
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
#include "engine/code/builtin_call_state.h"
#include "engine/function/function_http.h"
#include "engine/io/async_request.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/io/save_area_fixture.h"

namespace {

// Answers one connection at a time until stopped; every wait is bounded.
class TestServer {
public:
    TestServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 16);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TestServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> requests;  // first line and body of each request, read after the test

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            timeval timeout{5, 0};
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            Answer(client);
            close(client);
        }
    }
    static void Send(int client, const std::string& text) {
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
    }
    void Answer(int client) {
        std::string in;
        char chunk[4096];
        size_t head_end;
        while ((head_end = in.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = recv(client, chunk, sizeof chunk, 0);
            if (n <= 0) return;
            in.append(chunk, size_t(n));
        }
        size_t body_length = 0;
        if (const size_t at = in.find("Content-Length: "); at != std::string::npos && at < head_end)
            body_length = size_t(std::atoi(in.c_str() + at + 16));
        while (in.size() < head_end + 4 + body_length) {
            const ssize_t n = recv(client, chunk, sizeof chunk, 0);
            if (n <= 0) return;
            in.append(chunk, size_t(n));
        }
        const std::string line = in.substr(0, in.find("\r\n"));
        const std::string body = in.substr(head_end + 4, body_length);
        requests.push_back(line + "|" + body);
        const std::string path = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
        auto reply = [&](const char* status, const std::string& content, const std::string& extra = "") {
            Send(client, std::string("HTTP/1.1 ") + status +
                             "\r\nContent-Length: " + std::to_string(content.size()) +
                             "\r\nConnection: close\r\n" + extra + "\r\n" + content);
        };
        if (path == "/hello") {
            reply("200 OK", "hello", "X-Test: yes\r\n");
        } else if (path == "/echo") {
            const size_t at = in.find("Content-Type: ");
            reply("200 OK", body, "X-Type: " + in.substr(at + 14, in.find("\r\n", at) - at - 14) + "\r\n");
        } else if (path == "/big") {
            const size_t size = size_t(kHttpMaxResponseBytes) + 1;
            Send(client, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n");
            const std::string block(1 << 20, 'a');
            for (size_t sent = 0; sent < size && !stop_; sent += block.size())
                Send(client, block.substr(0, std::min(block.size(), size - sent)));
        } else if (path == "/lie") {
            Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 4000000000\r\n\r\nshort");
        } else if (path == "/to-ftp") {
            reply("302 Found", "", "Location: ftp://127.0.0.1/x\r\n");
        } else if (path == "/empty") {
            reply("200 OK", "");
        } else {
            reply("404 Not Found", "nope");
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

using Entries = std::map<std::string, std::string>;

std::vector<Entries>& events() {
    static std::vector<Entries> seen;
    return seen;
}

std::string Text(const ScriptValue& v) {
    if (const char* t = value_get_text(&v)) return t;
    return std::to_string(int64_t(v.real));
}

// Records the final HTTP events (progress events carry "sizeDownloaded" without "http_status").
void Record(int32_t subtype) {
    if (subtype != ASYNC_EVENT_HTTP) return;
    Entries entries;
    DsLock lock;
    CDS_Map* map = ds_map_lookup(async_load_get());
    if (map == nullptr) return;
    for (DsMapNode* n = map->first(); n != nullptr; n = map->next(n)) entries[Text(n->key)] = Text(n->value);
    if (entries.count("http_status") == 0) return;
    if (CDS_Map* headers = ds_map_lookup(std::atoi(entries["response_headers"].c_str())))
        for (DsMapNode* n = headers->first(); n != nullptr; n = headers->next(n))
            entries["header " + Text(n->key)] = Text(n->value);
    events().push_back(entries);
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        async_requests_clear();
        ds_tables_reset();
        buffer_table_reset();
        events().clear();
        previous_ = async_set_event_runner(Record);
    }
    void TearDown() override {
        async_requests_clear();
        async_set_event_runner(previous_);
        ds_tables_reset();
        buffer_table_reset();
    }
    static double Call(TRoutine routine, std::vector<ScriptValue> args) {
        ScriptValue result;
        g_current_builtin_name = "http";
        routine(result, nullptr, nullptr, int(args.size()), args.data());
        g_current_builtin_name = nullptr;
        return result.real;
    }
    // Pumps as the frame step does until n results arrived (at most ten seconds).
    static bool Await(size_t n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (events().size() < n && std::chrono::steady_clock::now() < deadline) {
            process_http_requests();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return events().size() >= n;
    }
    AsyncEventRunner previous_ = nullptr;
    TestServer server_;
};

TEST_F(HttpTest, GetPostAndNotFoundReachTheEventWithTheirFields) {
    const double first = Call(F_http_get, {server_.Url("/hello").c_str()});
    EXPECT_EQ(first, async_request_peek_id() - 1);
    const double second = Call(F_http_post_string, {server_.Url("/echo").c_str(), "a=1&b=2"});
    EXPECT_EQ(second, first + 1);
    ASSERT_TRUE(Await(2));
    const double third = Call(F_http_get, {server_.Url("/missing").c_str()});
    ASSERT_TRUE(Await(3));
    std::map<double, Entries> by_id;
    for (const Entries& e : events()) by_id[std::atof(e.at("id").c_str())] = e;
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
    EXPECT_EQ(missing.at("http_status"), "404");
    EXPECT_EQ(missing.at("result"), "nope");
    EXPECT_EQ(missing.at("status"), "0");
    EXPECT_EQ(async_request_count(), 0);
}

TEST_F(HttpTest, OnlyHttpAndHttpsAddressesAreFetched) {
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "httpx://127.0.0.1/", ""})
        EXPECT_EQ(Call(F_http_get, {url}), -1) << url;
    EXPECT_EQ(async_request_count(), 0);
    // The scheme's letter case does not matter.
    const std::string rest = server_.Url("/hello").substr(4);
    for (const char* scheme : {"HTTP", "hTtP"}) {
        events().clear();
        Call(F_http_get, {(scheme + rest).c_str()});
        ASSERT_TRUE(Await(1)) << scheme;
        EXPECT_EQ(events()[0].at("result"), "hello") << scheme;
    }
    events().clear();
    // A redirect to another scheme is not followed.
    Call(F_http_get, {server_.Url("/to-ftp").c_str()});
    ASSERT_TRUE(Await(1));
    EXPECT_EQ(events()[0].at("status"), "-1");
    EXPECT_EQ(events()[0].at("result"), "");
}

TEST_F(HttpTest, FailuresStillReportOnce) {
    int closed_port;
    {
        TestServer gone;
        closed_port = std::atoi(gone.Url("").substr(17).c_str());
    }
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed_port) + "/";
    Call(F_http_get, {refused.c_str()});
    Call(F_http_get, {server_.Url("/empty").c_str()});
    Call(F_http_get, {server_.Url("/lie").c_str()});  // announces 4 GB, sends 5 bytes
    ASSERT_TRUE(Await(3));
    for (const Entries& e : events()) {
        EXPECT_EQ(e.at("status"), "-1") << e.at("url");
        EXPECT_EQ(e.at("result"), "") << e.at("url");
    }
}

TEST_F(HttpTest, AResponseBeyondTheCapIsCutOff) {
    HTTP_REQ_CONTEXT* record = Http_StartGet(server_.Url("/big").c_str(), nullptr, nullptr, nullptr);
    ASSERT_NE(record, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (record->status.load() != ASYNC_STATUS_DONE && std::chrono::steady_clock::now() < deadline) {
        record->frame_hook(record);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(record->status.load(), ASYNC_STATUS_DONE);
    EXPECT_EQ(record->data_received.load(), 0);
    EXPECT_LE(record->data_size, kHttpMaxResponseBytes);
    EXPECT_EQ(std::string(Http_ErrorText(record)).rfind("InternetReadFile: ", 0), 0u);
}

TEST_F(HttpTest, RequestsBeyondEightWaitAndStartInOrder) {
    std::vector<double> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(Call(F_http_get, {server_.Url("/hello").c_str()}));
    for (int i = 1; i < 10; ++i) EXPECT_EQ(ids[size_t(i)], ids[0] + i);
    EXPECT_EQ(Http_RunningCount(), kHttpMaxRunning);
    int waiting = 0;
    for (HTTP_REQ_CONTEXT* r = async_request_head(); r != nullptr; r = r->next)
        waiting += r->status.load() == HTTP_STATUS_WAITING_GET;
    EXPECT_EQ(waiting, 2);
    ASSERT_TRUE(Await(10));
    std::vector<double> delivered;
    for (const Entries& e : events()) {
        EXPECT_EQ(e.at("result"), "hello");
        delivered.push_back(std::atof(e.at("id").c_str()));
    }
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, ids);  // the waiting two too
    EXPECT_EQ(Http_RunningCount(), 0);
}

TEST_F(HttpTest, DownloadsGoToTheSaveAreaAndRequestsIntoBuffers) {
    ScratchSaveArea area("http");
    Call(F_http_get_file, {server_.Url("/hello").c_str(), "sub/got.txt"});
    ASSERT_TRUE(Await(1));
    EXPECT_EQ(events()[0].at("status"), "0");
    EXPECT_EQ(events()[0].at("result"), area.save + "/sub/got.txt");
    std::ifstream file(area.save + "/sub/got.txt");
    std::string content;
    std::getline(file, content);
    EXPECT_EQ(content, "hello");

    const int32_t headers = ds_map_alloc_slot(16);
    ds_map_add_string_locked(headers, "X-Mine", "1");
    const int32_t buffer = buffer_new(4, BUFFER_GROW, 1);
    Call(F_http_request, {server_.Url("/echo").c_str(), "PUT", double(headers), "payload"});
    Call(F_http_request, {server_.Url("/hello").c_str(), "GET", double(headers), double(buffer)});
    ASSERT_TRUE(Await(3));
    const Entries& text = events()[1].count("sizeDownloaded") != 0 ? events()[2] : events()[1];
    const Entries& into = events()[1].count("sizeDownloaded") != 0 ? events()[1] : events()[2];
    EXPECT_EQ(text.at("result"), "payload");
    EXPECT_EQ(into.at("result"), "5");
    EXPECT_EQ(into.at("sizeDownloaded"), "5");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer_get(buffer)->m_data), 5), "hello");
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
        const rlimit none{0, 0};
        setrlimit(RLIMIT_NPROC, &none);
        if (getuid() == 0 && setuid(65534) != 0) _exit(3);
        std::string log;
        DebugConsole.CaptureInto(&log);
        const double id = Call(F_http_get, {url.c_str()});
        const bool reported = log.rfind("Create Http Thread: ", 0) == 0;
        _exit(id == -1 && async_request_count() == 0 && Http_RunningCount() == 0 && reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
