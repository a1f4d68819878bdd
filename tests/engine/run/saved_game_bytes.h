#pragma once
// A save of the running game as its bytes, and a load of such bytes, through a buffer as the game's
// own saves and loads go.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/run/game_save.h"

// The bytes a save of the running game writes.
inline std::vector<uint8_t> SavedGameBytes() {
    const int32_t buffer = buffer_new(1024, BUFFER_GROW, 1);
    EXPECT_TRUE(game_save_buffer(buffer));
    const IBuffer* b = buffer_get(buffer);
    return std::vector<uint8_t>(b->m_data, b->m_data + b->m_used_size);
}

// The game loaded from the bytes, as a queued load is applied at the end of a step.
inline void LoadSavedGameBytes(const std::vector<uint8_t>& bytes) {
    const int32_t buffer = buffer_new(int32_t(bytes.size()), BUFFER_GROW, 1);
    IBuffer* b = buffer_get(buffer);
    std::memcpy(b->m_data, bytes.data(), bytes.size());
    b->m_used_size = int32_t(bytes.size());
    game_load_buffer(buffer);
    ASSERT_TRUE(game_load_apply_queued());
}
