#pragma once
// Names of events in words, for the error report. Interim form: the event kinds without key,
// mouse or other-event name tables name those numbers as numbers.

#include <cstdint>

// Valid until the next call.
const char* event_name(int32_t type, int32_t number);
