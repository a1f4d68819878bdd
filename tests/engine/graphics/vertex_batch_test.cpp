/*
 * Checks when vertex requests join into one draw call and where their memory comes from. A case
 * asks batch_alloc_vertices for room, fills the returned block and calls GraphicsFlush; the
 * draw-call count, the returned pointers, the count of created buffers or the pixels then tell
 * what happened. The parameterised cases run under three vertex-buffer methods, while the ring,
 * pool and memory cases choose their own. Method, blend preset and counters are global, so counts
 * are compared as differences and the method goes back to 0.
 */
#include "engine/graphics/vertex_batch.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/device_clear.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/dynamic_vertex_buffer.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state_cache.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

// Every case runs with each vertex-buffer method: 0 shared ring, 1 pool, 2 memory.
class VertexBatchTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        vertex_buffer_method_set(GetParam());
        batch_end_frame();  // start from fresh buffers
        graphics_test_default_states();
        blend_mode_set_preset(0);
        // Draws left over from earlier must go out before the count is read, or they would be
        // added to the case's own.
        GraphicsFlush();
        start_ = batch_statistics().draw_calls;
    }
    void TearDown() override {
        // Batches may still refer to page_a_ and page_b_, so they are drawn before the fixture and
        // its textures are destroyed.
        GraphicsFlush();
        batch_end_frame();
        vertex_buffer_method_set(0);
    }

    int DrawCallsAfterFlush() {
        GraphicsFlush();
        return batch_statistics().draw_calls - start_;
    }

    static void Quad(DeviceTexture* texture, int kind = kVertexKindTextured) {
        void* v = batch_alloc_vertices(4, texture, kind, 6);
        ASSERT_NE(v, nullptr);
        // The zeroed vertices all lie on one point, so nothing visible is drawn; only the number
        // of draw calls matters. For the textured kind the block is 6 * 24 = 144 bytes.
        std::memset(v, 0, size_t(6) * size_t(vertex_size_of_fvf(fvf_of_vertex_kind(kind))));
    }

    int start_ = 0;
    // Given no image here: two distinct addresses are enough to make requests differ in texture.
    DeviceTexture page_a_, page_b_;
};

TEST_P(VertexBatchTest, MatchingRequestsShareOneDrawCall) {
    Quad(&page_a_);
    Quad(&page_a_);
    Quad(&page_a_);
    EXPECT_EQ(DrawCallsAfterFlush(), 1);
}

TEST_P(VertexBatchTest, StateChangeBetweenRequestsSplitsTheBatch) {
    Quad(&page_a_);
    blend_mode_set_preset(1);
    Quad(&page_a_);
    EXPECT_EQ(DrawCallsAfterFlush(), 2);
    blend_mode_set_preset(0);
}

// States are compared when vertices are next requested, not when they are set, so going from 0 to
// 1 and back leaves the batch open.
TEST_P(VertexBatchTest, StateSetBackBeforeTheNextRequestDoesNotSplit) {
    Quad(&page_a_);
    blend_mode_set_preset(1);
    blend_mode_set_preset(0);
    Quad(&page_a_);
    EXPECT_EQ(DrawCallsAfterFlush(), 1);
}

TEST_P(VertexBatchTest, TexturePrimitiveAndKindChangesFlush) {
    Quad(&page_a_);
    Quad(&page_b_);                                             // texture
    batch_alloc_vertices(2, &page_b_, kVertexKindTextured, 2);  // primitive type
    batch_alloc_vertices(2, &page_b_, kVertexKindColour, 2);    // vertex kind
    Quad(nullptr, kVertexKindColour);                           // no texture
    // Four changes close four batches and the final flush draws the fifth.
    EXPECT_EQ(DrawCallsAfterFlush(), 5);
}

TEST_P(VertexBatchTest, StripsAndFansAreNeverAppendedTo) {
    // Line strips, triangle strips and fans: joined, the last vertices of one would connect with
    // the first of the next.
    for (int type : {3, 5, 6}) {
        SCOPED_TRACE(type);
        // The count runs on through the loop, so each type needs its own starting point.
        start_ = batch_statistics().draw_calls;
        batch_alloc_vertices(type, &page_a_, kVertexKindColour, 4);
        batch_alloc_vertices(type, &page_a_, kVertexKindColour, 4);
        EXPECT_EQ(DrawCallsAfterFlush(), 2);
    }
}

TEST_P(VertexBatchTest, LargeRequestsAreServed) {
    auto* big =
        static_cast<uint8_t*>(batch_alloc_vertices(4, &page_a_, kVertexKindNormal, batch_max_vertices()));
    ASSERT_NE(big, nullptr);
    // The largest request spans this many bytes; writing them all relies on the block being that
    // large.
    std::memset(big, 0, size_t(kBatchMaxRequestBytes));
    EXPECT_EQ(DrawCallsAfterFlush(), 1);
}

TEST_P(VertexBatchTest, DrawnVerticesReachTheTarget) {
    ASSERT_TRUE(Start_Frame());
    device_clear(0xFF000000, 1.0f, 0, 7);
    GraphicsFlush();
    start_ = batch_statistics().draw_calls;  // the frame begin clears the per-frame count
    // Three green squares, 10 wide, start at x = 10, 30 and 50, so 15 + 20 * i below samples the
    // middle of each.
    for (int i = 0; i < 3; ++i) {
        auto* v = static_cast<VertexColour*>(batch_alloc_vertices(4, nullptr, kVertexKindColour, 6));
        const float x = 10.0f + 20.0f * float(i);
        const float c[6][2] = {{x, 10}, {x + 10, 10}, {x, 20}, {x + 10, 10}, {x + 10, 20}, {x, 20}};
        for (int k = 0; k < 6; ++k) v[k] = {c[k][0], c[k][1], 0, 0xFF00FF00};
    }
    EXPECT_EQ(DrawCallsAfterFlush(), 1);
    for (int i = 0; i < 3; ++i) {
        uint32_t p = 0;
        ASSERT_TRUE(g_gpu_device.ReadPixels(15 + 20 * i, 15, 1, 1, &p));
        EXPECT_EQ(p, 0xFF00FF00u) << i;
    }
    End_Frame(false);
}

// A concave quad tells the split apart: with triangles 0-1-2 and 2-3-0 the notch stays empty.
TEST_P(VertexBatchTest, QuadsAreTheTrianglesZeroOneTwoAndTwoThreeZero) {
    ASSERT_TRUE(Start_Frame());
    device_clear(0xFF000000, 1.0f, 0, 7);
    GraphicsFlush();
    start_ = batch_statistics().draw_calls;
    // The first quad has corners (0, 0), (40, 0), (20, 10), (20, 40). Pixel (28, 16) lies in the
    // notch: splitting along corners 1 and 3 would fill it, as that edge passes x = 32 at y = 16.
    // The second quad, 50 to the right, repeats the samples to show that it is drawn from its own
    // four vertices.
    for (int i = 0; i < 2; ++i) {
        auto* v =
            static_cast<VertexColour*>(batch_alloc_vertices(kBatchQuadList, nullptr, kVertexKindColour, 4));
        ASSERT_NE(v, nullptr);
        const float x = 50.0f * float(i);
        const float c[4][2] = {{x, 0}, {x + 40, 0}, {x + 20, 10}, {x + 20, 40}};
        for (int k = 0; k < 4; ++k) v[k] = {c[k][0], c[k][1], 0, 0xFF00FF00};
    }
    EXPECT_EQ(DrawCallsAfterFlush(), 1);
    const struct {
        int x, y;
        uint32_t expected;
    } pixels[] = {{20, 4, 0xFF00FF00u}, {15, 20, 0xFF00FF00u}, {28, 16, 0xFF000000u},
                  {70, 4, 0xFF00FF00u}, {65, 20, 0xFF00FF00u}, {78, 16, 0xFF000000u}};
    for (const auto& p : pixels) {
        uint32_t got = 0;
        ASSERT_TRUE(g_gpu_device.ReadPixels(p.x, p.y, 1, 1, &got));
        EXPECT_EQ(got, p.expected) << p.x << "," << p.y;
    }
    End_Frame(false);
}

TEST_P(VertexBatchTest, QuadsAndTriangleListsDoNotShareABatch) {
    void* quad = batch_alloc_vertices(kBatchQuadList, &page_a_, kVertexKindTextured, 4);
    ASSERT_NE(quad, nullptr);
    std::memset(quad, 0, 4 * 24);
    Quad(&page_a_);
    EXPECT_EQ(DrawCallsAfterFlush(), 2);
}

TEST_P(VertexBatchTest, UnreservedVerticesAreReusedByTheNextRequest) {
    auto* first = static_cast<uint8_t*>(batch_alloc_vertices(4, &page_a_, kVertexKindColour, 6));
    batch_unreserve_vertices(3);
    auto* next = static_cast<uint8_t*>(batch_alloc_vertices(4, &page_a_, kVertexKindColour, 3));
    // Three of six vertices were given back, so the next block begins 3 * 16 = 48 bytes in.
    EXPECT_EQ(next, first + 3 * 16);
}

TEST_P(VertexBatchTest, FlushWithoutABatchOnlyAppliesStates) {
    blend_mode_set_preset(2);
    // The preset only marks states dirty; the flush hands them on although there is nothing to
    // draw.
    EXPECT_NE(RenderStateCache::combined_dirty_mask(), 0u);
    EXPECT_EQ(DrawCallsAfterFlush(), 0);
    EXPECT_EQ(RenderStateCache::combined_dirty_mask(), 0u);
    blend_mode_set_preset(0);
}

INSTANTIATE_TEST_SUITE_P(Methods, VertexBatchTest, ::testing::Values(0, 1, 2));

// Fills the memory array of its first size, then asks for three more vertices.
void ExpectTheFirstSizeArrayFlushesWhenFull() {
    DeviceTexture page;
    GraphicsFlush();
    const int before = batch_statistics().draw_calls;
    // The array starts at 0x48000 bytes: 12288 vertices of 24 bytes.
    auto* first = static_cast<uint8_t*>(batch_alloc_vertices(4, &page, kVertexKindTextured, 12000));
    auto* second = static_cast<uint8_t*>(batch_alloc_vertices(4, &page, kVertexKindTextured, 288));
    EXPECT_EQ(second, first + 12000 * 24);
    std::memset(first, 0, 12288 * 24);
    // 12000 + 288 vertices fill the array exactly, so this request first draws them and the flush
    // below adds the second call. The earlier vertices must be written by now.
    auto* third = batch_alloc_vertices(4, &page, kVertexKindTextured, 3);
    std::memset(third, 0, 3 * 24);
    GraphicsFlush();
    EXPECT_EQ(batch_statistics().draw_calls - before, 2);
}

class VertexBatchMemory : public ::testing::Test {
protected:
    void SetUp() override {
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        vertex_buffer_method_set(2);
        vertex_buffer_pool_free();  // the array back at its first size
        batch_end_frame();
        blend_mode_set_preset(0);
    }
    void TearDown() override {
        GraphicsFlush();
        batch_end_frame();
        vertex_buffer_method_set(0);
    }
};

TEST_F(VertexBatchMemory, FullArrayFlushes) {
    ExpectTheFirstSizeArrayFlushesWhenFull();
}

TEST_F(VertexBatchMemory, FreeingThePoolReturnsTheArrayToItsFirstSize) {
    DeviceTexture page;
    auto* big = batch_alloc_vertices(4, &page, kVertexKindNormal, batch_max_vertices());  // grows the array
    ASSERT_NE(big, nullptr);
    std::memset(big, 0, size_t(kBatchMaxRequestBytes));
    GraphicsFlush();
    vertex_buffer_pool_free();
    batch_end_frame();
    // An array still at its grown size would have room for the third request and give one draw
    // call instead of two.
    ExpectTheFirstSizeArrayFlushesWhenFull();
}

TEST(VertexBatchRing, WrapsToTheStartWhenTheRestIsTooSmall) {
    if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
    vertex_buffer_method_set(0);
    DeviceTexture page;
    GraphicsFlush();
    const int before = batch_statistics().draw_calls;
    auto* first = static_cast<uint8_t*>(batch_alloc_vertices(4, &page, kVertexKindTextured, 3));
    ASSERT_NE(first, nullptr);
    std::memset(first, 0, 3 * 24);
    GraphicsFlush();
    const int created = g_graphics.dynamic_vb_counters.buffers_created;  // the ring exists by now
    // The largest requests, each drawn on its own, until the ring's bytes are used up: the one
    // that no longer fits starts over at the front of the same ring instead of making another.
    const int n = batch_max_vertices();
    // One more than fits as whole requests, so at least one must wrap: a ring with room for 4.5 of
    // them gets 5.
    const int requests = int(kBatchRingFirstBytes / uint32_t(n * 24)) + 1;
    for (int i = 0; i < requests; ++i) {
        auto* next = static_cast<uint8_t*>(batch_alloc_vertices(4, &page, kVertexKindTextured, n));
        ASSERT_NE(next, nullptr);
        std::memset(next, 0, size_t(n) * 24);
        GraphicsFlush();
    }
    EXPECT_EQ(g_graphics.dynamic_vb_counters.buffers_created, created);
    // The 1 is the small request made before the loop.
    EXPECT_EQ(batch_statistics().draw_calls - before, 1 + requests);
    batch_end_frame();
}

// More quads than 16-bit indices can number go out in one draw call of the batch, the last one in
// place, whichever way the vertices reach the device.
TEST(VertexBatchRing, ACrowdOfQuadsIsOneDrawCall) {
    if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
    for (const int method : {0, 1, 2}) {
        SCOPED_TRACE(method);
        vertex_buffer_method_set(method);
        vertex_buffer_pool_free();
        batch_end_frame();
        graphics_test_default_states();
        blend_mode_set_preset(0);
        ASSERT_TRUE(Start_Frame());
        device_clear(0xFF000000, 1.0f, 0, 7);
        GraphicsFlush();
        const int before = batch_statistics().draw_calls;
        // 16-bit indices reach 65536 / 4 = 16384 quads, numbered 0 to 16383; 20000 quads need
        // 80000 vertices.
        const int quads = 20000;
        for (int i = 0; i < quads; ++i) {
            auto* v = static_cast<VertexColour*>(
                batch_alloc_vertices(kBatchQuadList, nullptr, kVertexKindColour, 4));
            ASSERT_NE(v, nullptr);
            // The last quad that 16-bit indices number, the first past them and the very last, each
            // at a place of its own.
            const int place = i == 16383 ? 1 : i == 16384 ? 2 : i == quads - 1 ? 3 : 0;
            const float x = 10.0f * float(place), y = 10.0f * float(place);
            // Ordinary quads pile up in blue at the origin; the three marked ones are red, at (10,
            // 10), (20, 20) and (30, 30). If an index wrapped round, quad 16384 would be drawn
            // over quad 0 and (20, 20) would stay black.
            const uint32_t colour = place != 0 ? 0xFFFF0000 : 0xFF0000FF;
            v[0] = {x, y, 0, colour};
            v[1] = {x + 4, y, 0, colour};
            v[2] = {x + 4, y + 4, 0, colour};
            v[3] = {x, y + 4, 0, colour};
        }
        GraphicsFlush();
        // The shared ring holds them all (the pool and the memory array may flush on the way).
        if (method == 0) {
            EXPECT_EQ(batch_statistics().draw_calls - before, 1);
        }
        for (int place = 0; place <= 3; ++place) {
            uint32_t pixel = 0;
            ASSERT_TRUE(g_gpu_device.ReadPixels(10 * place + 1, 10 * place + 2, 1, 1, &pixel));
            EXPECT_EQ(pixel, place == 0 ? 0xFF0000FFu : 0xFFFF0000u) << place;
        }
        End_Frame(false);
        batch_end_frame();
    }
    vertex_buffer_method_set(0);
}

TEST(VertexBatchPool, ABufferIsNotHandedOutAgainWithinFourFrames) {
    if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
    vertex_buffer_method_set(1);
    vertex_buffer_pool_free();
    batch_end_frame();
    const int created = g_graphics.dynamic_vb_counters.buffers_created;
    // Each frame fills its buffer to the brim, so nothing else fits in it that frame.
    for (int frame = 0; frame < 5; ++frame) {
        // 16384 % 3 is 1, so 16383 vertices are taken, a whole number of triangles.
        void* v = batch_alloc_vertices(4, nullptr, kVertexKindColour, 16384 - 16384 % 3);
        ASSERT_NE(v, nullptr);
        std::memset(v, 0, size_t(16384 - 16384 % 3) * 16);
        GraphicsFlush();
        batch_end_frame();
    }
    // Five frames, five buffers: the one from the first frame is still resting when the fifth
    // asks.
    EXPECT_EQ(g_graphics.dynamic_vb_counters.buffers_created - created, 5);
    // Five more frames reuse what is there: a buffer rests four frames, five exist by now.
    const int before = g_graphics.dynamic_vb_counters.buffers_created;
    for (int frame = 0; frame < 5; ++frame) {
        void* v = batch_alloc_vertices(4, nullptr, kVertexKindColour, 3);
        std::memset(v, 0, 3 * 16);
        GraphicsFlush();
        batch_end_frame();
    }
    EXPECT_EQ(g_graphics.dynamic_vb_counters.buffers_created, before);
    vertex_buffer_method_set(0);
}

TEST(VertexBatchPool, TheSharedRingIsNeverHandedOutAsAPoolBuffer) {
    if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
    vertex_buffer_method_set(0);
    vertex_buffer_pool_free();
    batch_end_frame();
    DeviceTexture page;
    std::memset(batch_alloc_vertices(4, &page, kVertexKindTextured, 3), 0, 3 * 24);  // makes the ring
    GraphicsFlush();
    batch_end_frame();
    // The ring has to exist before the method changes, otherwise there would be nothing the pool
    // could take by mistake.
    vertex_buffer_method_set(1);
    // More vertices than the ring has bytes to spare for, fewer than its byte count.
    const int n = 24576;
    const int created = g_graphics.dynamic_vb_counters.buffers_created;
    void* v = batch_alloc_vertices(4, &page, kVertexKindTextured, n);
    ASSERT_NE(v, nullptr);
    // One new buffer shows that the ring was passed over. n is below the ring's size in bytes, so
    // comparing a vertex count with that size would have accepted it, though 24576 vertices need
    // 24576 * 24 = 589824 bytes.
    EXPECT_EQ(g_graphics.dynamic_vb_counters.buffers_created - created, 1);
    std::memset(v, 0, size_t(n) * 24);
    GraphicsFlush();
    batch_end_frame();
    vertex_buffer_method_set(0);
}

TEST(VertexBatchCounts, PrimitiveCountsAndVertexSizes) {
    // Columns are primitive type, vertex count and expected primitives. Seven vertices make 7 / 2
    // = 3 lines or 7 / 3 = 2 triangles with the rest dropped, strips give 7 - 1 = 6 lines and 7 -
    // 2 = 5 triangles, and type 9 returns the vertex count like type 1.
    const int counts[][3] = {
        {1, 7, 7}, {2, 7, 3}, {3, 7, 6}, {4, 7, 2}, {5, 7, 5}, {6, 7, 5}, {kBatchQuadList, 8, 2}, {9, 7, 7}};
    for (const auto& c : counts) EXPECT_EQ(primitive_count_of(c[0], c[1]), c[2]) << c[0];
    EXPECT_EQ(vertex_size_of_fvf(fvf_of_vertex_kind(16)), 16);
    EXPECT_EQ(vertex_size_of_fvf(fvf_of_vertex_kind(24)), 24);
    EXPECT_EQ(vertex_size_of_fvf(fvf_of_vertex_kind(36)), 36);
    // Four floats of position and a 4-byte colour: 16 + 4 = 20.
    EXPECT_EQ(vertex_size_of_fvf(0x004 | 0x040), 20);  // pre-transformed position
}

}  // namespace
