#pragma once
// While alive: the image-loaded events are recorded (each map's keys and values as text), the debug
// console is captured and the request list and the data structures start empty; both are emptied
// again at the end.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/io/async_request.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/harness/bounded_wait.h"

class ImageEventRecorder {
public:
    ImageEventRecorder() {
        async_requests_clear();
        ds_tables_reset();
        current() = this;
        previous_ = async_set_event_runner(Record);
        DebugConsole.CaptureInto(&console);
    }
    ~ImageEventRecorder() {
        DebugConsole.CaptureInto(nullptr);
        async_requests_clear();
        async_set_event_runner(previous_);
        current() = nullptr;
        ds_tables_reset();
    }
    ImageEventRecorder(const ImageEventRecorder&) = delete;
    ImageEventRecorder& operator=(const ImageEventRecorder&) = delete;

    // Pumps as the frame step does until n events came.
    ::testing::AssertionResult Await(size_t n) {
        return harness::WaitUntil(
            std::to_string(n) + " image-loaded events", [this, n] { return events.size() >= n; },
            process_http_requests);
    }
    void Clear() {
        events.clear();
        console.clear();
    }

    std::vector<std::map<std::string, std::string>> events;
    std::string console;

private:
    static ImageEventRecorder*& current() {
        static ImageEventRecorder* recorder = nullptr;
        return recorder;
    }
    static void Record(int32_t subtype) {
        if (subtype != ASYNC_EVENT_FIRST || current() == nullptr) return;
        std::map<std::string, std::string> entries;
        DsLock lock;
        CDS_Map* map = ds_map_lookup(async_load_get());
        if (map == nullptr) return;
        for (DsMapNode* n = map->first(); n != nullptr; n = map->next(n)) {
            const char* value = value_get_text(&n->value);
            entries[value_get_text(&n->key)] =
                value != nullptr ? value : std::to_string(int64_t(n->value.real));
        }
        current()->events.push_back(entries);
    }

    AsyncEventRunner previous_ = nullptr;
};
