/*
 * Runs HTTP transfers on worker threads and hands their results back to the main thread. An
 * Http_Start function copies the request into a record, and Start gives it a worker or leaves it
 * waiting when the limit is reached. Work performs the transfer, with the curl callbacks filling
 * the record, and sets its ended flag last. On a later frame on_frame joins that worker, parses
 * the headers, marks the record done and starts the oldest waiting one. The list of running
 * records is changed by the main-thread side only, not by the workers.
 */
#include "engine/networking/http_client.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/networking/http_builtins.h"
#include "engine/networking/networking_state.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/platform_services.h"

namespace {

// Set by the Http_Start function used; Work chooses the method and the default headers by it.
enum class Kind { Get, Post, Request };

constexpr int32_t kFirstCapacity = 128 * 1024;

}  // namespace

// One transfer, run by its worker thread; the record lists the running ones.
struct HttpRecord : HTTP_REQ_CONTEXT {
    HttpRecord(const char* url, Kind k, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
               void* user)
        : HTTP_REQ_CONTEXT(url, 0, process, cleanup, user, false), kind(k) {}
    ~HttpRecord() override {
        // The worker uses this record through a bare pointer, so it has to be joined before the
        // members go away. Destroying a std::thread that is still joinable would also end the
        // program.
        cancel.store(true);  // a transfer still under way stops at its next callback
        if (worker.joinable()) worker.join();
        const auto place =
            std::find(g_networking.http.running.begin(), g_networking.http.running.end(), this);
        if (place != g_networking.http.running.end()) g_networking.http.running.erase(place);
    }
    Kind kind;
    std::string method, headers;
    // Copied from the caller before the worker starts. curl reads these bytes in place during the
    // transfer, so they must not change until it ends.
    std::vector<uint8_t> body;
    std::string error;  // set by the worker, read after it ended
    // The header lines as received, kept as text until on_frame can parse them on the main thread.
    std::string raw_headers;
    std::thread worker;
    // Set as the worker's last step and polled by on_frame, which then joins without waiting for
    // the network.
    std::atomic<bool> ended{false};
    std::atomic<bool> cancel{false};
};

namespace {

void set_error(HttpRecord* r, const char* operation, const char* text) {
    r->error = std::string(operation) + ": " + text + "\n";
}

// Grows the block as bytes arrive (3/2 at a time, never beyond the cap), whatever length the
// server announced.
size_t on_body(char* bytes, size_t size, size_t count, void* user) {
    auto* r = static_cast<HttpRecord*>(user);
    const size_t n = size * count;
    // A count other than n makes curl end the transfer with CURLE_WRITE_ERROR.
    if (r->cancel.load()) return 0;
    const size_t have = size_t(r->data_received.load());
    // Written as a subtraction so that the sum cannot overflow; what is held never exceeds the
    // cap, so the right side does not wrap.
    if (n > size_t(kHttpMaxResponseBytes) - have) {
        set_error(r, "InternetReadFile", "the response is larger than the engine accepts");
        return 0;  // ends the transfer
    }
    if (have + n > size_t(r->data_size)) {
        // With a full block of 131072 bytes and 1000 more arriving, the new capacity is 196608.
        // Limiting it to the cap below still leaves room, because have + n was checked against the
        // cap above.
        size_t capacity = std::max<size_t>(size_t(r->data_size), kFirstCapacity);
        while (capacity < have + n) capacity += capacity / 2;
        capacity = std::min(capacity, size_t(kHttpMaxResponseBytes));
        auto* grown = new uint8_t[capacity];
        if (have > 0) std::memcpy(grown, r->data, have);
        delete[] r->data;
        r->data = grown;
        r->data_size = int32_t(capacity);
    }
    std::memcpy(r->data + have, bytes, n);
    // Stored after the bytes are in place, so the count covers only bytes already copied.
    r->data_received.store(int32_t(have + n));
    return n;
}

size_t on_header(char* bytes, size_t size, size_t count, void* user) {
    auto* r = static_cast<HttpRecord*>(user);
    const size_t n = size * count;
    // curl passes one header line at a time, without a terminating zero, hence the copy by length.
    const std::string line(bytes, n);
    if (line.rfind("HTTP/", 0) == 0) {
        r->raw_headers.clear();  // a new response (after a redirect or a 100)
        return n;
    }
    // The empty line ends a header block; the body, if there is one, follows.
    if (line == "\r\n" || line == "\n") {
        r->status.store(ASYNC_STATUS_PROGRESS);
        return n;
    }
    r->raw_headers += line;
    static const char kLength[] = "content-length:";
    // sizeof counts the terminating zero, so the name has 15 characters and the number is read
    // from there. For "Content-Length: 1234" atoll skips the space and gives 1234; a negative
    // value or one above INT32_MAX is stored as -1.
    if (line.size() > sizeof kLength && strncasecmp(line.c_str(), kLength, sizeof kLength - 1) == 0) {
        const long long length = std::atoll(line.c_str() + sizeof kLength - 1);
        // Only reported; the block still grows with what arrives.
        r->content_length.store(length >= 0 && length <= INT32_MAX ? int32_t(length) : -1);
    }
    return n;
}

// curl calls this also while no data arrives, so a stalled transfer can be cancelled as well. A
// result other than 0 aborts it.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<HttpRecord*>(user)->cancel.load() ? 1 : 0;
}

// Splits at each CR or LF and skips the empty pieces, so "A: 1\r\nB: 2\r\n" adds two entries. The
// list passed in is extended, and the returned head replaces it.
curl_slist* header_list(const std::string& text, curl_slist* list) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) list = curl_slist_append(list, text.substr(start, end - start).c_str());
        start = end + 1;
    }
    return list;
}

// The address to ask for: port 443 means a secure connection whatever the scheme says.
std::string effective_url(const std::string& url) {
    std::string result = url;
    CURLU* u = curl_url();
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* port = nullptr;
        char* scheme = nullptr;
        if (curl_url_get(u, CURLUPART_PORT, &port, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && std::strcmp(port, "443") == 0 &&
            strcasecmp(scheme, "http") == 0) {
            curl_url_set(u, CURLUPART_SCHEME, "https", 0);
            char* full = nullptr;
            if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK) result = full;
            curl_free(full);
        }
        curl_free(port);
        curl_free(scheme);
    }
    curl_url_cleanup(u);
    return result;
}

// Runs on the worker thread. It touches only its own record and leaves the maps, the request list
// and the console to on_frame.
void Work(HttpRecord* r) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        set_error(r, "InternetConnect", "no connection could be made");
        // Needed on this path too: without it on_frame would never join the worker, and its place
        // would stay taken.
        r->ended.store(true);
        return;
    }
    const std::string url = effective_url(r->url);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // Keeps curl from using signals for its timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Plovik HTTP");
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 32L * 1024);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, r);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, r);
    // curl leaves the progress callback uncalled unless this is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, r);
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    const bool has_body = r->kind != Kind::Get && !r->body.empty();
    if (has_body) {
        // The explicit size lets the body contain zero bytes; otherwise curl would measure it as a
        // text.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(r->body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r->body.data());
    }
    switch (r->kind) {
        case Kind::Get:
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            r->status.store(HTTP_STATUS_SENT);
            break;
        case Kind::Post:
            // Setting POSTFIELDS is what turns the transfer into a POST, so an empty body needs it
            // as well.
            if (!has_body) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
            headers = curl_slist_append(headers, "Accept: */*");
            headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
            r->status.store(HTTP_STATUS_SENT);
            break;
        case Kind::Request:
            // A GET with a body goes to the last branch: the body alone would make curl send POST,
            // and CUSTOMREQUEST puts the word "GET" back.
            if (r->method == "GET" && !has_body)
                curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            else if (r->method == "HEAD")
                curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
            else
                curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r->method.c_str());
            if (r->method != "GET") headers = curl_slist_append(headers, "Accept: */*");
            headers = header_list(r->headers, headers);
            // Other methods store no sent status here; theirs next changes when the header block
            // ends.
            if (r->method == "POST") r->status.store(HTTP_STATUS_SENT_POST);
            if (r->method == "GET") r->status.store(HTTP_STATUS_SENT);
            break;
    }
    // curl keeps only the pointer, so the list is freed after the transfer.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(curl);
    long http_status = 0;
    // Stays 0 when no response came. An HTTP error status is no curl error, so a 404 leaves the
    // error text empty and its body is kept.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &http_status);
    r->http_status = int32_t(http_status);
    // A text set by on_body, such as the one for a response that is too large, says more than
    // curl's general write error and is kept.
    if (code != CURLE_OK && r->error.empty()) {
        const bool reading =
            code == CURLE_RECV_ERROR || code == CURLE_PARTIAL_FILE || code == CURLE_WRITE_ERROR;
        set_error(r, reading ? "InternetReadFile" : "HttpSendRequest", curl_easy_strerror(code));
    }
    if (!r->error.empty()) r->data_received.store(0);  // nothing half-read reaches the scripts
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    r->ended.store(true);
}

bool start_worker(HttpRecord* r) {
    try {
        r->worker = std::thread(Work, r);
    } catch (const std::system_error& e) {
        DebugConsole.Output("Create Http Thread: %s\n", e.what());
        return false;
    }
    // Only a record whose thread did start is listed, so on_frame can count on finding it there.
    g_networking.http.running.push_back(r);
    return true;
}

// Called by the pump every frame: a worker that ended hands its record over and frees its place.
void on_frame(HTTP_REQ_CONTEXT* record) {
    auto* r = static_cast<HttpRecord*>(record);
    // Waiting records have no thread, and a record already handed over has been joined, so what
    // follows happens once per record.
    if (!r->ended.load() || !r->worker.joinable()) return;
    // After the join the worker's plain fields, such as the error text and the headers, can be
    // read without a lock.
    r->worker.join();
    // The header map is filled here, on the main thread, which holds the lock of the maps.
    if (!r->raw_headers.empty()) {
        std::vector<char> text(r->raw_headers.begin(), r->raw_headers.end());
        text.push_back('\0');
        http_parse_response_headers(r, text.data());
    }
    if (http_used_by_scripts() && !r->error.empty()) DebugConsole.Output("HttpError:%s\n", r->error.c_str());
    // Stored after the headers are parsed, so a record marked done already has its header map.
    r->status.store(ASYNC_STATUS_DONE);
    g_networking.http.running.erase(
        std::find(g_networking.http.running.begin(), g_networking.http.running.end(), r));
    // The oldest waiting request (nearest the end of the list) takes the freed place.
    HttpRecord* oldest = nullptr;
    // New requests stand at the head, so the last match is the oldest. If A and then B are
    // waiting, the walk meets B first and ends with A.
    for (HTTP_REQ_CONTEXT* q = async_request_head(); q != nullptr; q = q->next) {
        const int32_t s = q->status.load();
        if (q->frame_hook == on_frame && (s == HTTP_STATUS_WAITING_GET || s == HTTP_STATUS_WAITING_POST ||
                                          s == HTTP_STATUS_WAITING_REQUEST))
            oldest = static_cast<HttpRecord*>(q);
    }
    if (oldest == nullptr) return;
    // Has to come before the start, because the worker stores its own status and a later store
    // here could overwrite it.
    oldest->status.store(ASYNC_STATUS_NEW);
    if (!start_worker(oldest)) {
        set_error(oldest, "Create Http Thread", "no worker could be started");
        // No worker will ever end for this record, so it is marked done here and still reports,
        // with its error text.
        oldest->status.store(ASYNC_STATUS_DONE);
    }
}

// A record that has to wait is returned like a started one, so the caller gets its id either way.
HTTP_REQ_CONTEXT* Start(HttpRecord* r, int32_t waiting_status) {
    r->frame_hook = on_frame;
    if (int32_t(g_networking.http.running.size()) >= kHttpMaxRunning) {
        r->status.store(waiting_status);
        return r;
    }
    if (start_worker(r)) return r;
    // Taken out of the list before it is deleted, so the pump does not meet a dangling record.
    async_request_remove(r);
    r->cleanup = nullptr;  // the caller keeps its user data
    delete r;
    return nullptr;
}

bool Prepare(const char* url) {
    // The global setup runs once, before the first handle is made. If it fails, curl_ready stays
    // false and every later request is refused.
    std::call_once(g_networking.http.curl_once, [] {
        g_networking.http.curl_ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!g_networking.http.curl_ready)
            DebugConsole.Output("InternetOpen: the HTTP library could not be started\n");
    });
    return g_networking.http.curl_ready && http_url_allowed(url);
}

}  // namespace

HTTP_REQ_CONTEXT* Http_StartGet(const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
                                void* user_data) {
    if (!Prepare(url)) return nullptr;
    DsLock lock;
    return Start(new HttpRecord(url, Kind::Get, process, cleanup, user_data), HTTP_STATUS_WAITING_GET);
}

HTTP_REQ_CONTEXT* Http_StartPost(const char* url, const char* body, AsyncProcessCallback process,
                                 AsyncCleanupCallback cleanup, void* user_data) {
    if (!Prepare(url)) return nullptr;
    DsLock lock;
    auto* r = new HttpRecord(url, Kind::Post, process, cleanup, user_data);
    if (body != nullptr) r->body.assign(body, body + std::strlen(body));
    return Start(r, HTTP_STATUS_WAITING_POST);
}

HTTP_REQ_CONTEXT* Http_StartRequest(const char* url, const char* method, const char* headers,
                                    const void* body, AsyncProcessCallback process,
                                    AsyncCleanupCallback cleanup, void* user_data, int32_t body_length) {
    if (!Prepare(url)) return nullptr;
    DsLock lock;
    auto* r = new HttpRecord(url, Kind::Request, process, cleanup, user_data);
    r->method = method != nullptr ? method : "GET";
    if (headers != nullptr) r->headers = headers;
    if (body != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(body);
        // A given length allows zero bytes in the body; the text form stops at the first one.
        const size_t n = body_length < 0 ? std::strlen(static_cast<const char*>(body)) : size_t(body_length);
        r->body.assign(bytes, bytes + n);
    }
    return Start(r, HTTP_STATUS_WAITING_REQUEST);
}

// The record must come from one of the Http_Start functions, as the cast is not checked. The text
// belongs to the record and is gone with it.
const char* Http_ErrorText(const HTTP_REQ_CONTEXT* record) {
    return static_cast<const HttpRecord*>(record)->error.c_str();
}

// A worker that has ended still counts until on_frame joins it, so a place becomes free on a frame
// and not at the moment the transfer ends.
int32_t Http_RunningCount() {
    return int32_t(g_networking.http.running.size());
}

bool http_used_by_scripts() {
    return g_networking.http.used;
}

void http_set_used_by_scripts() {
    g_networking.http.used = true;
}
