#include "engine/base/base_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/command_line.h"
#include "engine/base/game_change.h"
#include "engine/base/memory_manager.h"
#include "engine/base/random_generator.h"

namespace {

// The reset restarts the base but must leave the memory manager's pools and blocks alone: blocks
// made before it stay live and new ones come from the same pools.
TEST(BaseState, ResetRestartsEverythingButTheMemoryManager) {
    const auto saved = std::make_unique<BaseState>(g_base);
    void* large = MemAlloc(4096, __FILE__, __LINE__, true);
    void* small = MemAlloc(24, __FILE__, __LINE__, true);
    CommandLine_AddToken("-game");
    CommandLine_Options().headless = !CommandLine_Options().headless;
    FirstRun_End();
    Random_Seed(7);
    Random_SetLegacyMask(true);

    base_state_reset();

    EXPECT_TRUE(MemIsAllocated(large));
    MemFree(large);
    EXPECT_FALSE(MemIsAllocated(large));
    MemFree(small);
    void* again = MemAlloc(24, __FILE__, __LINE__, true);
#if !defined(__SANITIZE_ADDRESS__)
    // (Under the address sanitizer small blocks come from the heap, one by one.)
    EXPECT_EQ(again, small) << "the pool's free list was lost";
#endif
    MemFree(again);

    EXPECT_EQ(CommandLine_TokenCount(), 0u);
    EXPECT_EQ(CommandLine_Options().headless, CommandLineOptions{}.headless);
    EXPECT_TRUE(FirstRun());
    EXPECT_EQ(Random_GetSeed(), 0u);
    const uint32_t first = Random_Next();
    Random_Seed(0);
    EXPECT_EQ(Random_Next(), first) << "the generator does not start seeded with 0";

    // Back as before, the memory manager's part untouched.
    g_base.report = saved->report;
    g_base.command_line = saved->command_line;
    g_base.frame_number = saved->frame_number;
    g_base.frame_timer = saved->frame_timer;
    g_base.game_change = saved->game_change;
    g_base.process_command_line = saved->process_command_line;
    g_base.profile = saved->profile;
    g_base.random = saved->random;
    g_base.thread = saved->thread;
    g_base.utf8_cursor = saved->utf8_cursor;
}

}  // namespace
