/*
 * Runs a one-thread HTTP server for tests: the constructor listens on a loopback port the system
 * picks and starts a thread that takes one connection at a time, reads the request whole, records
 * it, answers by its path and closes. The test and that thread share requests and pages without a
 * lock, so pages must be filled before the first request and requests read after the last. The
 * destructor raises the stop flag and waits for the thread.
 */
#pragma once
// A small HTTP server of the tests' own on 127.0.0.1 with a few fixed answers.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/networking/http_client.h"

// Answers one connection at a time until stopped; every wait is bounded.
class HttpTestServer {
public:
    HttpTestServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 16);
        socklen_t length = sizeof address;
        // The port was left zero for bind, so the system chose a free one; it is read back here
        // for Url.
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when port_ is known and the socket listens, so an early client waits in
        // the backlog.
        thread_ = std::thread([this] { Serve(); });
    }
    ~HttpTestServer() {
        stop_ = true;
        // The join comes before the close, so the thread cannot poll or accept on a descriptor
        // already given back.
        thread_.join();
        close(listener_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> requests;  // first line and body of each request, read after the test
    // Extra answers by path (status line, body), set before the first request.
    std::map<std::string, std::pair<std::string, std::string>> pages;

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms limit lets an idle thread see stop_ soon after it is raised.
            if (poll(&p, 1, 20) <= 0) continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            // A client that stops sending or reading cannot hold the server (and the test's end).
            const timeval timeout{5, 0};
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
            Answer(client);
            close(client);
        }
    }
    static void Send(int client, const std::string& text) {
        size_t sent = 0;
        while (sent < text.size()) {
            // send may take part of the text, hence the loop. MSG_NOSIGNAL turns a client that has
            // hung up into an error return instead of a SIGPIPE that would end the test process.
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
            // A request cut short by a close or a timeout is neither recorded nor answered.
            if (n <= 0) return;
            in.append(chunk, size_t(n));
        }
        size_t body_length = 0;
        // The match must lie before head_end, so that the same words in a body are not taken for
        // the header; 16 is the length of the searched text.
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
        // The path lies between the first and last space: in "GET /hello HTTP/1.1" these are at 3
        // and 10, giving 6 characters from 4.
        const std::string path = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
        // Each line in extra must bring its own CRLF; the one added after it ends the headers.
        auto reply = [&](const char* status, const std::string& content, const std::string& extra = "") {
            Send(client, std::string("HTTP/1.1 ") + status +
                             "\r\nContent-Length: " + std::to_string(content.size()) +
                             "\r\nConnection: close\r\n" + extra + "\r\n" + content);
        };
        // Looked up first, so a test can replace a fixed answer.
        if (const auto page = pages.find(path); page != pages.end()) {
            reply(page->second.first.c_str(), page->second.second);
        } else if (path == "/hello") {
            reply("200 OK", "hello", "X-Test: yes\r\n");
        } else if (path == "/echo") {
            const size_t at = in.find("Content-Type: ");
            reply("200 OK", body, "X-Type: " + in.substr(at + 14, in.find("\r\n", at) - at - 14) + "\r\n");
        } else if (path == "/big") {
            // One byte over the client's limit, sent in 1 MiB blocks with the last one trimmed;
            // stop_ is tested between blocks so that the destructor need not wait for the whole
            // body.
            const size_t size = size_t(kHttpMaxResponseBytes) + 1;
            Send(client, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n");
            const std::string block(1 << 20, 'a');
            for (size_t sent = 0; sent < size && !stop_; sent += block.size())
                Send(client, block.substr(0, std::min(block.size(), size - sent)));
        } else if (path == "/lie") {
            // Promises far more than the five bytes sent before the connection closes.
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
