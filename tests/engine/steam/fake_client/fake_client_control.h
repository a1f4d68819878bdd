#pragma once
// What the tests ask of the fake client library besides the client interface: its call record,
// its settings, and notifications to deliver at the next run-callbacks call.

#include <cstdint>

extern "C" {
// Every call since the last clear, one line each ("operation arguments").
typedef const char* (*FakeSteamLogFunction)();
typedef void (*FakeSteamClearLogFunction)();
// Forgets everything: settings back to their defaults, no files, nothing queued.
typedef void (*FakeSteamResetFunction)();
// Settings by name (see fake_client.cpp for their defaults).
typedef void (*FakeSteamSetFunction)(const char* name, int64_t value);
typedef void (*FakeSteamSetTextFunction)(const char* name, const char* text);
// Queues a notification of that callback id with the bytes.
typedef void (*FakeSteamNotifyFunction)(int32_t callback_id, const void* bytes, uint32_t size);
}
