#include "engine/graphics/vertex_batch.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/device_texture.h"
#include "engine/graphics/render_state_cache.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

class VertexBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        blend_mode_set_preset(0);
        GraphicsFlush();
        start_ = batch_statistics().draw_calls;
    }
    void TearDown() override { GraphicsFlush(); }

    int DrawCallsAfterFlush() {
        GraphicsFlush();
        return batch_statistics().draw_calls - start_;
    }

    static void Quad(DeviceTexture* texture, int kind = kVertexKindTextured) {
        void* v = batch_alloc_vertices(4, texture, kind, 6);
        ASSERT_NE(v, nullptr);
        std::memset(v, 0, size_t(6) * size_t(vertex_size_of_fvf(fvf_of_vertex_kind(kind))));
    }

    int start_ = 0;
    DeviceTexture page_a_, page_b_;
};

TEST_F(VertexBatchTest, MatchingRequestsShareOneDrawCall) {
    Quad(&page_a_);
    Quad(&page_a_);
    Quad(&page_a_);
    EXPECT_EQ(DrawCallsAfterFlush(), 1);
}

TEST_F(VertexBatchTest, StateChangeBetweenRequestsSplitsTheBatch) {
    Quad(&page_a_);
    blend_mode_set_preset(1);
    Quad(&page_a_);
    EXPECT_EQ(DrawCallsAfterFlush(), 2);
    blend_mode_set_preset(0);
}

TEST_F(VertexBatchTest, StateSetBackBeforeTheNextRequestDoesNotSplit) {
    Quad(&page_a_);
    blend_mode_set_preset(1);
    blend_mode_set_preset(0);
    Quad(&page_a_);
    EXPECT_EQ(DrawCallsAfterFlush(), 1);
}

TEST_F(VertexBatchTest, TexturePrimitiveAndKindChangesFlush) {
    Quad(&page_a_);
    Quad(&page_b_);                                             // texture
    batch_alloc_vertices(2, &page_b_, kVertexKindTextured, 2);  // primitive type
    batch_alloc_vertices(2, &page_b_, kVertexKindColour, 2);    // vertex kind
    Quad(nullptr, kVertexKindColour);                           // no texture
    EXPECT_EQ(DrawCallsAfterFlush(), 5);
}

TEST_F(VertexBatchTest, StripsAndFansAreNeverAppendedTo) {
    for (int type : {3, 5, 6}) {
        SCOPED_TRACE(type);
        start_ = batch_statistics().draw_calls;
        batch_alloc_vertices(type, &page_a_, kVertexKindColour, 4);
        batch_alloc_vertices(type, &page_a_, kVertexKindColour, 4);
        EXPECT_EQ(DrawCallsAfterFlush(), 2);
    }
}

TEST_F(VertexBatchTest, FullArrayFlushesAndLargeRequestsGrowIt) {
    // The array starts at 0x48000 bytes: 12288 vertices of 24 bytes.
    auto* first = static_cast<uint8_t*>(batch_alloc_vertices(4, &page_a_, kVertexKindTextured, 12000));
    auto* second = static_cast<uint8_t*>(batch_alloc_vertices(4, &page_a_, kVertexKindTextured, 288));
    EXPECT_EQ(second, first + 12000 * 24);
    batch_alloc_vertices(4, &page_a_, kVertexKindTextured, 3);
    EXPECT_EQ(DrawCallsAfterFlush(), 2);

    start_ = batch_statistics().draw_calls;
    auto* big =
        static_cast<uint8_t*>(batch_alloc_vertices(4, &page_a_, kVertexKindNormal, batch_max_vertices()));
    ASSERT_NE(big, nullptr);
    std::memset(big, 0, size_t(kBatchMaxRequestBytes));
    EXPECT_EQ(DrawCallsAfterFlush(), 1);
}

TEST_F(VertexBatchTest, UnreservedVerticesAreReusedByTheNextRequest) {
    auto* first = static_cast<uint8_t*>(batch_alloc_vertices(4, &page_a_, kVertexKindColour, 6));
    batch_unreserve_vertices(3);
    auto* next = static_cast<uint8_t*>(batch_alloc_vertices(4, &page_a_, kVertexKindColour, 3));
    EXPECT_EQ(next, first + 3 * 16);
}

TEST_F(VertexBatchTest, FlushWithoutABatchOnlyAppliesStates) {
    blend_mode_set_preset(2);
    EXPECT_NE(RenderStateCache::combined_dirty_mask(), 0u);
    EXPECT_EQ(DrawCallsAfterFlush(), 0);
    EXPECT_EQ(RenderStateCache::combined_dirty_mask(), 0u);
    blend_mode_set_preset(0);
}

TEST(VertexBatchCounts, PrimitiveCountsAndVertexSizes) {
    const int counts[][3] = {{1, 7, 7}, {2, 7, 3}, {3, 7, 6}, {4, 7, 2}, {5, 7, 5}, {6, 7, 5}, {9, 7, 7}};
    for (const auto& c : counts) EXPECT_EQ(primitive_count_of(c[0], c[1]), c[2]) << c[0];
    EXPECT_EQ(vertex_size_of_fvf(fvf_of_vertex_kind(16)), 16);
    EXPECT_EQ(vertex_size_of_fvf(fvf_of_vertex_kind(24)), 24);
    EXPECT_EQ(vertex_size_of_fvf(fvf_of_vertex_kind(36)), 36);
    EXPECT_EQ(vertex_size_of_fvf(0x004 | 0x040), 20);  // pre-transformed position
}

}  // namespace
