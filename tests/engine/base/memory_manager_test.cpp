#include "engine/base/memory_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/code/code_start.h"

namespace {

// Under the address sanitizer small blocks come from the heap, one by one, of exactly the size
// asked, and a freed one is not handed out again at once.
bool Sanitized() {
    return test_paths::kAddressSanitizer;
}

size_t ClassSize(size_t size) {
    size_t capacity = 8;
    while (capacity < size) capacity *= 2;
    return capacity;
}

// The bytes a small block of the asked size may use.
size_t Usable(size_t size) {
    return Sanitized() ? size : ClassSize(size);
}

// Messages reach the debug console, on standard error, as they do once the program has started.
std::string CaptureTotal() {
    code_route_base_log();
    testing::internal::CaptureStderr();
    MemReportTotal();
    return testing::internal::GetCapturedStderr();
}

bool AllBytes(const void* p, size_t n, uint8_t value) {
    const auto* bytes = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] != value) return false;
    return true;
}

TEST(MemoryManagerTest, ZeroSizeAndNull) {
    EXPECT_EQ(MemAlloc(0, __FILE__, __LINE__, true), nullptr);
    MemFree(nullptr);
    EXPECT_EQ(MemRealloc(nullptr, 0, __FILE__, __LINE__), nullptr);
    EXPECT_FALSE(MemIsAllocated(nullptr));
}

TEST(MemoryManagerTest, FreedPoolBlockIsReusedFirst) {
    if (Sanitized()) GTEST_SKIP() << "small blocks come from the heap under the address sanitizer";
    struct Case {
        size_t first;
        size_t second;
    };
    // Same class: the block just freed is handed out next.
    for (const Case& c :
         {Case{1, 8}, Case{9, 16}, Case{24, 20}, Case{64, 33}, Case{100, 128}, Case{256, 129}}) {
        void* a = MemAlloc(c.first, __FILE__, __LINE__, false);
        MemFree(a);
        void* b = MemAlloc(c.second, __FILE__, __LINE__, false);
        EXPECT_EQ(a, b) << c.first << " then " << c.second;
        MemFree(b);
    }
}

TEST(MemoryManagerTest, PoolBlocksAreAlignedOnTheirClass) {
    for (size_t size : {8u, 16u, 32u, 64u, 128u, 256u}) {
        void* p = MemAlloc(size, __FILE__, __LINE__, false);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % size, 0u) << size;
        EXPECT_FALSE(MemIsAllocated(p));
        MemFree(p);
    }
}

TEST(MemoryManagerTest, ZeroClearsTheWholeClass) {
    auto* dirty = static_cast<uint8_t*>(MemAlloc(60, __FILE__, __LINE__, false));
    std::memset(dirty, 0xAB, Usable(60));
    MemFree(dirty);
    void* clean = MemAlloc(40, __FILE__, __LINE__, true);
    if (!Sanitized()) {
        ASSERT_EQ(clean, dirty);
    }
    EXPECT_TRUE(AllBytes(clean, Usable(40), 0));
    MemFree(clean);
}

TEST(MemoryManagerTest, ReallocKeepsAddressWithinCapacity) {
    auto* p = static_cast<uint8_t*>(MemAlloc(10, __FILE__, __LINE__, true));
    for (int i = 0; i < 10; ++i) p[i] = uint8_t(i + 1);
    auto* within = static_cast<uint8_t*>(MemRealloc(p, 16, __FILE__, __LINE__));
    if (!Sanitized()) {
        EXPECT_EQ(within, p);
    }
    p = within;
    EXPECT_TRUE(AllBytes(p + 10, 6, 0));

    auto* grown = static_cast<uint8_t*>(MemRealloc(p, 17, __FILE__, __LINE__));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, p);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 32, 0u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(grown[i], i + 1);
    EXPECT_TRUE(AllBytes(grown + 16, Usable(17) - 16, 0));
    MemFree(grown);
}

// A block's class is its own pool's, whichever pool's block was looked at before it.
TEST(MemoryManagerTest, EachBlockKeepsItsClassWhenBlocksOfOtherClassesComeBetween) {
    if (Sanitized()) GTEST_SKIP() << "small blocks come from the heap under the address sanitizer";
    void* small = MemAlloc(8, __FILE__, __LINE__, false);
    void* large = MemAlloc(200, __FILE__, __LINE__, false);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(MemRealloc(large, 256, __FILE__, __LINE__), large);
        EXPECT_EQ(MemRealloc(small, 8, __FILE__, __LINE__), small);
    }
    EXPECT_EQ(MemRealloc(large, 256, __FILE__, __LINE__), large);
    void* grown = MemRealloc(small, 9, __FILE__, __LINE__);
    EXPECT_NE(grown, small);
    MemFree(grown);
    MemFree(large);
}
TEST(MemoryManagerTest, LargeBlockNeverShrinks) {
    auto* p = static_cast<uint8_t*>(MemAlloc(1000, __FILE__, __LINE__, false));
    ASSERT_TRUE(MemIsAllocated(p));
    std::memset(p, 0x5A, 1000);
    EXPECT_EQ(MemRealloc(p, 500, __FILE__, __LINE__), p);
    EXPECT_EQ(MemRealloc(p, 0, __FILE__, __LINE__), p);
    EXPECT_TRUE(AllBytes(p, 1000, 0x5A));

    // The header stays in front of blocks the manager makes.
    const auto* header = reinterpret_cast<const uint32_t*>(p) - 4;
    EXPECT_EQ(header[0], 1000u);
    EXPECT_EQ(header[1], 0xDEADC0DEu);
    EXPECT_EQ(header[2], 0xBAADB00Bu);
    EXPECT_EQ(header[3], 0u);

    auto* grown = static_cast<uint8_t*>(MemRealloc(p, 3000, __FILE__, __LINE__));
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(AllBytes(grown, 1000, 0x5A));
    EXPECT_TRUE(AllBytes(grown + 1000, 2000, 0));
    MemFree(grown);
}

TEST(MemoryManagerTest, PoolBlockGrowsIntoLargeBlock) {
    auto* p = static_cast<uint8_t*>(MemAlloc(200, __FILE__, __LINE__, false));
    const size_t usable = Usable(200);
    std::memset(p, 0x11, usable);
    auto* grown = static_cast<uint8_t*>(MemRealloc(p, 1000, __FILE__, __LINE__));
    EXPECT_TRUE(MemIsAllocated(grown));
    EXPECT_TRUE(AllBytes(grown, usable, 0x11));
    EXPECT_TRUE(AllBytes(grown + usable, 1000 - usable, 0));
    MemFree(grown);
}

TEST(MemoryManagerTest, ForeignPointersAreNeverReadBeforeTheirStart) {
    // A one-byte heap block: reading in front of it would be caught by the address sanitizer.
    auto* foreign = static_cast<char*>(std::malloc(1));
    ASSERT_NE(foreign, nullptr);
    *foreign = 'f';
    EXPECT_FALSE(MemIsAllocated(foreign));
    code_route_base_log();
    testing::internal::CaptureStderr();
    EXPECT_EQ(MemRealloc(foreign, 64, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Why are we reallocing a block that we didn't alloc?!\n");
    // Freed through the general heap.
    MemFree(foreign);

    // Bytes that look like a header in front of a foreign pointer do not make it a block.
    auto* fake = static_cast<uint32_t*>(std::malloc(32));
    fake[0] = 100;
    fake[1] = 0xDEADC0DE;
    fake[2] = 0xBAADB00B;
    fake[3] = 0;
    EXPECT_FALSE(MemIsAllocated(fake + 4));
    std::free(fake);
}

TEST(MemoryManagerTest, TotalCountsLargeBlocksOnly) {
    const std::string before = CaptureTotal();
    EXPECT_EQ(before.rfind("Total memory used = ", 0), 0u) << before;
    void* large = MemAlloc(300, __FILE__, __LINE__, false);
    void* small = MemAlloc(100, __FILE__, __LINE__, false);
    const std::string during = CaptureTotal();
    MemFree(large);
    const std::string after_large = CaptureTotal();
    MemFree(small);
    EXPECT_NE(during, before);
    EXPECT_EQ(after_large, before);
    EXPECT_EQ(CaptureTotal(), before);
}

TEST(MemoryManagerTest, ReportFormat) {
    const std::string before = CaptureTotal();
    int total = 0;
    ASSERT_EQ(std::sscanf(before.c_str(), "Total memory used = %d(", &total), 1);
    void* p = MemAlloc(0x1234, __FILE__, __LINE__, false);
    char expected[128];
    std::snprintf(expected, sizeof(expected), "Total memory used = %d(0x%08x) bytes\n", total + 0x1234,
                  unsigned(total + 0x1234));
    EXPECT_EQ(CaptureTotal(), expected);
    MemFree(p);
}

TEST(MemoryManagerTest, SizesTooLargeForTheHeaderGiveNull) {
    EXPECT_EQ(MemAlloc(size_t(UINT32_MAX) - 15, __FILE__, __LINE__, false), nullptr);
    EXPECT_EQ(MemAlloc(SIZE_MAX, __FILE__, __LINE__, false), nullptr);
    void* p = MemAlloc(500, __FILE__, __LINE__, false);
    EXPECT_EQ(MemRealloc(p, SIZE_MAX, __FILE__, __LINE__), nullptr);
    EXPECT_TRUE(MemIsAllocated(p));
    MemFree(p);
}

TEST(MemoryManagerTest, ReallocInPlaceUpdatesTheVariable) {
    void* p = MemAlloc(8, __FILE__, __LINE__, true);
    void* result = MemReallocInPlace(&p, 100, __FILE__, __LINE__);
    EXPECT_EQ(result, p);
    EXPECT_TRUE(AllBytes(p, Usable(100), 0));
    MemFree(p);
}

TEST(MemoryManagerTest, ThreadsAllocateConcurrently) {
    const std::string before = CaptureTotal();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            std::vector<void*> blocks;
            for (int i = 0; i < 4000; ++i) {
                const size_t size = size_t(1 + (i * 37 + t * 11) % 700);
                auto* p = static_cast<uint8_t*>(MemAlloc(size, __FILE__, __LINE__, true));
                p[size - 1] = uint8_t(t);
                blocks.push_back(p);
                if (i % 3 == 0) {
                    MemFree(blocks.front());
                    blocks.erase(blocks.begin());
                }
            }
            for (void* p : blocks) MemFree(p);
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(CaptureTotal(), before);
}

// A batch's thread allocates and frees inside it, nested ones too, as outside; another thread's
// request waits until the outermost batch ends, and each batch lets the lock go at its end.
TEST(MemoryManagerTest, BatchHoldsTheLockUntilItsEnd) {
    const std::string before = CaptureTotal();
    std::atomic<bool> done{false};
    std::thread other;
    {
        const MemBatch batch;
        std::vector<void*> blocks;
        for (size_t size : {8u, 100u, 300u, 5000u})
            blocks.push_back(MemAlloc(size, __FILE__, __LINE__, true));
        {
            const MemBatch inner;
            blocks[1] = MemRealloc(blocks[1], 200, __FILE__, __LINE__);
            EXPECT_TRUE(MemIsAllocated(blocks[3]));
        }
        other = std::thread([&done] {
            MemFree(MemAlloc(40, __FILE__, __LINE__, false));
            done = true;
        });
        // Still waiting however long this thread goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(done);
        for (void* p : blocks) MemFree(p);
    }
    other.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(CaptureTotal(), before);
}

// A one-byte write through the C library's memset, which the sanitizer checks wherever it is called
// from: this source may be compiled without the sanitizer's checks of its own accesses.
void WriteByte(void* at) {
    void* (*volatile set)(void*, int, size_t) = std::memset;
    set(at, 1, 1);
}

// The sanitizer sees every small block: a use after its free, a write one byte past the size asked
// (inside its class) and a write past its class are reported.
TEST(MemoryManagerDeathTest, SmallBlockFaultsAreReportedUnderTheAddressSanitizer) {
    if (!Sanitized()) GTEST_SKIP() << "only the address sanitizer reports these";
    for (size_t size : {1u, 20u, 100u, 256u}) {
        SCOPED_TRACE(size);
        EXPECT_DEATH(
            {
                auto* p = static_cast<uint8_t*>(MemAlloc(size, __FILE__, __LINE__, true));
                MemFree(p);
                WriteByte(p);
            },
            "heap-use-after-free");
        EXPECT_DEATH(WriteByte(static_cast<uint8_t*>(MemAlloc(size, __FILE__, __LINE__, true)) + size),
                     "heap-buffer-overflow");
        EXPECT_DEATH(
            WriteByte(static_cast<uint8_t*>(MemAlloc(size, __FILE__, __LINE__, true)) + ClassSize(size)),
            "heap-buffer-overflow");
    }
}

}  // namespace
