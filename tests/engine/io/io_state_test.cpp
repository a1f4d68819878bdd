/*
 * Fills the shared I/O record with a waiting async result, a key, virtual keys and a gesture
 * setting, then checks that io_state_reset releases what was owned and puts the rest back to its
 * starting values.
 */
#include "engine/io/io_state.h"

#include <gtest/gtest.h>

#include "engine/io/async_request.h"
#include "engine/io/clock.h"
#include "engine/io/gestures.h"
#include "engine/io/input_state.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/virtual_keys.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_tables.h"

namespace {

// Holds the resource last passed to remember_release, with -1 for none. It is set back just before
// the tested reset, so the 7 can only come from that call.
int32_t released_resource = -1;

void remember_release(int32_t resource) {
    released_resource = resource;
}

TEST(IoStateReset, ReleasesWhatTheRecordHoldsAndStartsAfresh) {
    io_state_reset();
    IO_VirtualKeysInit();
    const int32_t map = ds_map_alloc_slot(4);
    const int32_t id = post_async_result_releasing(map, ASYNC_EVENT_HTTP, remember_release, 7)->id;
    IO_SetLastKey(65);
    g_io.input.state.key_down[65] = 1;
    gesture_settings().drag_time = 1;

    released_resource = -1;
    io_state_reset();

    EXPECT_EQ(async_request_find(id), nullptr) << "the waiting record is deleted";
    EXPECT_EQ(released_resource, 7) << "its resource is released";
    EXPECT_EQ(ds_map_lookup(map), nullptr) << "its map is destroyed";
    EXPECT_EQ(IO_VirtualKeys(), nullptr);
    EXPECT_EQ(IO_VirtualKeyCount(), 0);
    EXPECT_FALSE(IO_KeyDown(65));
    EXPECT_EQ(IO_GetLastKey(), 0);
    EXPECT_EQ(g_io.input.pending.last_key, 0);
    EXPECT_TRUE(g_io.input.pending.resynchronise);
    // Compared with a freshly built GestureSettings, so the test holds if the default changes.
    EXPECT_EQ(gesture_settings().drag_time, GestureSettings{}.drag_time);
    EXPECT_EQ(async_request_peek_id(), 0);
    // The clock counts from the reset, not from the steady clock's origin.
    EXPECT_NE(time_start_reading(), 0);
    EXPECT_GE(time_microseconds(), 0);
}

}  // namespace
