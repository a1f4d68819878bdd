#pragma once
// Names of events, keys and input events in words, for the error report. A formatted text stays
// valid until the next call that formats into the same buffer.

#include <cstdint>

const char* event_name(int32_t type, int32_t number);
const char* key_name(int32_t key);
const char* mouse_event_name(int32_t number);
const char* other_event_name(int32_t number);
const char* async_event_name(int32_t number);
