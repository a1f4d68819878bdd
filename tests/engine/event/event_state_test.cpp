/*
 * Fills the global event state with non-default values, resets it and checks what is released,
 * what returns to its default and what survives. The test works on the live globals, so it must
 * leave them as it found them.
 */
#include "engine/event/event_state.h"
#include "engine/event/game_values.h"

#include <gtest/gtest.h>

#include "engine/base/hot_counters.h"
#include "engine/object/event_types.h"

namespace {

void NoGc() {}

TEST(EventState, ResetReleasesTheCaptionsAndKeepsTheHookTable) {
    // The process's own state is taken out first and put back at the end: later tests run on it.
    GameValues& values = g_event.game_values;
    SharedText* const held[] = {values.caption_score, values.caption_lives, values.caption_health};
    // With these pointers nulled, the reset can release only the caption held below, not those of
    // the process.
    values.caption_score = values.caption_lives = values.caption_health = nullptr;
    const EventState before = g_event;

    const ScriptValue lives("Lives: ");
    // The ScriptValue has its own reference, so the count is compared with this starting value,
    // not with zero.
    const int32_t references = lives.text->ref_count;
    game_caption_hold(&values.caption_lives, lives.text);
    ASSERT_EQ(lives.text->ref_count, references + 1);
    values.score = 12;
    pending_room_set(3);
    g_event.step.frame_counter = 40;
    g_hot.event.depth = 2;
    g_event.dispatch.lists[EV_STEP][0].push_back(7);
    g_event.hooks.gc = &NoGc;

    event_state_reset();

    EXPECT_EQ(lives.text->ref_count, references);
    EXPECT_EQ(values.caption_lives, nullptr);
    EXPECT_EQ(values.score, 0);
    EXPECT_EQ(pending_room(), ROOM_NONE);
    EXPECT_EQ(g_event.step.frame_counter, 0);
    EXPECT_EQ(g_hot.event.depth, 0);
    EXPECT_TRUE(g_event.dispatch.lists[EV_STEP][0].empty());
    EXPECT_EQ(g_event.pacing.target_rate, 60);
    EXPECT_EQ(g_event.hooks.gc, &NoGc);

    // This copy has null captions, so the saved pointers must go back after it.
    g_event = before;
    values.caption_score = held[0];
    values.caption_lives = held[1];
    values.caption_health = held[2];
}

}  // namespace
