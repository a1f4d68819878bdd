// Vector sprites: the checked reader, gradients, run-length masks, the point-in-shape test, and
// frames drawn offscreen and read back.
#include "engine/sprite/vector_sprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/draw_state_builtins.h"
#include "engine/graphics/matrix_math.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_draw.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/sprite/vector_test_data.h"

namespace {

// Wraps the reader for tests that need only the sprite or only the refusal. A refusal gives a null
// pointer plus a message, which is copied out when the caller passes a string for it.
std::unique_ptr<VectorSprite> ReadVectorSprite(const std::vector<uint8_t>& data,
                                               std::string* error = nullptr) {
    std::string e;
    auto sprite = vector_sprite_read(data.data(), data.size(), e);
    if (error != nullptr) *error = e;
    return sprite;
}

TEST(VectorSpriteRead, StylesFramesInstancesAndBounds) {
    std::string error;
    const auto v = ReadVectorSprite(TestVectorData(), &error);
    ASSERT_NE(v, nullptr) << error;
    EXPECT_EQ(v->version, 6);
    ASSERT_EQ(v->styles.size(), 3u);
    EXPECT_EQ(v->styles[2].id, 3);
    const VectorMesh& mesh = v->styles[0].subshapes[0].meshes[0];
    // Four corners and four fringe points make 8. The two fill triangles use only the corners 0 to
    // 3, and the 8 edge entries are four edges of two point indices.
    EXPECT_EQ(mesh.points.size(), 8u);
    EXPECT_EQ(mesh.triangles, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.fill_edges.size(), 8u);
    EXPECT_EQ(v->styles[0].subshapes[0].fills[0].colour, 0xFFFF0000u);  // stored red, green, blue, alpha
    EXPECT_GE(v->styles[1].subshapes[0].fills[0].texture, 0);           // gradients get a texture at once
    ASSERT_EQ(v->frame_count, 3);
    // Bounds are ordered left, right, top, bottom. Two 20-pixel squares side by side give 40 x 20.
    EXPECT_FLOAT_EQ(v->bounds[1], 40.0f);  // right, in pixels
    EXPECT_FLOAT_EQ(v->bounds[3], 20.0f);  // bottom
    ASSERT_EQ(v->frames[1].instances.size(), 2u);
    const VectorInstance& blue = v->frames[1].instances[1];
    // Element 12 is the x translation, still in twips (20 to a pixel), so the second square starts
    // where the first one ends.
    EXPECT_FLOAT_EQ(blue.matrix[12], kSquareTwips);
    // Colour factors count 256 as one. Here red is multiplied away and 255 is added to blue, which
    // recolours the same square without a second style.
    EXPECT_EQ(blue.multiply[0], 0);
    EXPECT_EQ(blue.add[2], 255);
    // This instance is a clip shape: it masks the instances above it up to and including depth 2.
    EXPECT_EQ(v->frames[2].instances[0].clip_depth, 2);
}

TEST(VectorSpriteRead, TheVersionDecidesWhichCountsAMeshHas) {
    const struct {
        int32_t version;
        // Expected length of the edge list: two indices for each of the four edges, or none in
        // version 4, which has no such list.
        size_t fill_edges;
    } cases[] = {{4, 0}, {5, 8}, {6, 8}, {8, 8}};
    for (const auto& c : cases) {
        std::string error;
        const auto v = ReadVectorSprite(TestVectorData(c.version), &error);
        ASSERT_NE(v, nullptr) << "version " << c.version << ": " << error;
        EXPECT_EQ(v->version, c.version);
        EXPECT_EQ(v->styles[0].subshapes[0].meshes[0].fill_edges.size(), c.fill_edges) << c.version;
        EXPECT_EQ(v->frames.size(), 3u);
    }
}

TEST(VectorSpriteRead, EveryTruncationIsRefused) {
    // One stored mask is included, so the cuts also fall inside the mask data.
    const std::vector<uint8_t> data = TestVectorData(6, 1);
    // The whole data must load first; otherwise the refusals below would prove nothing about the
    // cuts.
    ASSERT_NE(ReadVectorSprite(data), nullptr);
    // The data is cut at word boundaries, from nothing at all up to one word short of complete.
    for (size_t cut = 0; cut < data.size(); cut += 4) {
        std::string error;
        EXPECT_EQ(ReadVectorSprite(std::vector<uint8_t>(data.begin(), data.begin() + long(cut)), &error),
                  nullptr)
            << cut;
        EXPECT_FALSE(error.empty());
    }
}

// The word index of the first run of words equal to `pattern`.
size_t FindWords(const std::vector<uint8_t>& data, const std::vector<uint32_t>& pattern) {
    // Steps by whole words, and the bound keeps the full pattern inside the data, so the inner
    // loop needs no check of its own.
    for (size_t at = 0; at + pattern.size() * 4 <= data.size(); at += 4) {
        bool same = true;
        for (size_t i = 0; i < pattern.size() && same; ++i) {
            uint32_t w;
            // Copying the bytes avoids reading a uint32_t through a byte pointer. The comparison
            // is in the host's byte order, as in SetWord.
            std::memcpy(&w, &data[at + i * 4], 4);
            same = w == pattern[i];
        }
        if (same) return at / 4;
    }
    // This marks the test failed but does not stop it, so the caller carries on with word 0.
    ADD_FAILURE() << "pattern not found";
    return 0;
}

// Overwrites one word in place. The index counts words, not bytes, and is not checked, so it must
// come from FindWords or a known layout.
void SetWord(std::vector<uint8_t>& data, size_t word, uint32_t value) {
    std::memcpy(&data[word * 4], &value, 4);
}

TEST(VectorSpriteRead, CountsIndicesAndLengthsThatDoNotFitAreRefused) {
    const std::vector<uint8_t> good = TestVectorData();
    // These six words are the triangle list, with the edge list right behind it: + 5 is the last
    // triangle index, and + 7 is the second point of the first edge.
    const size_t triangles = FindWords(good, {0, 1, 2, 0, 2, 3});
    // The two words in front of the counts are the mesh's fill style and line colour, reached
    // below as - 2 and - 1. NF, the number of fringe normals, is at + 6 and has to match the 4
    // points.
    const size_t mesh_counts = FindWords(good, {4, 0, 2, 0, 0, 4, 4, 0, 0});  // P Q T LP LT E NF LE NL
    // The word after the first is the style, given as an index into the style list and not as an
    // id. With three styles, 3 is the first index out of range.
    const size_t first_instance = FindWords(good, {1, 0, 1, 0, 256, 256, 256, 256});
    // After the count come pairs of position and colour, so the positions are at + 1 and + 3.
    const size_t stop_count = FindWords(good, {2, 0, RgbaWord(0, 0, 0), 255});
    // Each case spoils one word and names part of the message expected. The huge counts test the
    // size arithmetic too: 0x40000000 items of 4 bytes are 2^32 bytes, which would wrap to 0 in 32
    // bits.
    const struct {
        const char* what;
        size_t word;
        uint32_t value;
        const char* message;
    } cases[] = {
        {"triangle index past the points", triangles + 5, 4, "fill triangle names point 4 of 4"},
        {"fringe edge past the points", triangles + 7, 9, "fill fringe edge names point 9"},
        {"huge point count", mesh_counts, 0x40000000, "mesh arrays do not fit"},
        {"normals for fewer points", mesh_counts + 6, 3, "fringe normals do not match"},
        {"fill style past the fills", mesh_counts - 2, 1, "mesh names fill style 1"},
        {"line colour past the colours", mesh_counts - 1, 0, "mesh names line colour 0"},
        {"instance of a missing style", first_instance + 1, 3, "instance names style 3"},
        {"negative style", first_instance + 1, uint32_t(-1), "instance names style -1"},
        {"huge stop count", stop_count, 0x10000000, "gradient stop count"},
        {"stop far below 0", stop_count + 1, 0x80000001u, "gradient stop position -2147483647 is outside"},
        {"stop past 255", stop_count + 3, 256, "gradient stop position 256 is outside"},
        {"huge style count", 2, 0x7FFFFFFF, "style record count"},
        {"huge table length", 0, 0xFFFFFFF0u, "byte block"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that an earlier damaged word cannot cause the refusal.
        std::vector<uint8_t> data = good;
        SetWord(data, c.word, c.value);
        std::string error;
        EXPECT_EQ(ReadVectorSprite(data, &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(VectorSpriteRead, GradientColoursBlendBetweenStops) {
    VectorFillStyle fill;
    // Halfway between the first two stops, alpha is blended like the colours: 255 * 128 / 256
    // gives 127 from each side, and 127 + 127 = 254 is the 0xFE expected below.
    fill.stops = {{0, 0xFFFF0000u}, {128, 0xFF0000FFu}, {255, 0xFF00FF00u}};
    EXPECT_EQ(gradient_colour(fill, 128), 0xFF0000FFu);
    // d = (64 - 0) * 256 / 128 = 128: half of each, each half rounded down.
    EXPECT_EQ(gradient_colour(fill, 64), 0xFE7F007Fu);
    EXPECT_EQ(gradient_colour(fill, 0), 0xFFFF0000u);
    EXPECT_EQ(gradient_colour(fill, 300), 0xFF00FF00u);  // clamped to 255
    fill.stops = {{10, 0xFF112233u}};
    EXPECT_EQ(gradient_colour(fill, 5), 0xFF112233u);    // before the first stop
    EXPECT_EQ(gradient_colour(fill, 200), 0xFF112233u);  // past the last
    // Without stops there is nothing to blend, and the result is transparent black.
    fill.stops.clear();
    EXPECT_EQ(gradient_colour(fill, 5), 0u);
}

TEST(VectorSpriteRead, RunLengthBytesWriteRunsUpToTheMaskEnd) {
    // The mask starts filled with 9, which no run writes, so a cell left out would show.
    std::vector<uint8_t> mask(10, 9);
    // The top bit is the value and the low seven bits are the run length less one. 0x85 writes six
    // ones, 0x00 one zero, and 0x83 asks for four ones where three cells remain.
    const uint8_t runs[] = {0x85, 0x00, 0x83};
    vector_mask_expand(runs, sizeof runs, mask);
    EXPECT_EQ(mask, (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 0, 1, 1, 1}));  // the last run is cut
}

TEST(VectorSprite, LoadingSetsSizeBoxOriginAndRadius) {
    CSprite s;
    const std::vector<uint8_t> data = TestVectorData();
    ASSERT_TRUE(s.load_vector_data(data.data(), data.size(), 10, 5));
    EXPECT_EQ(s.frame_count, 3);
    EXPECT_EQ(s.width, 40);
    EXPECT_EQ(s.height, 20);
    EXPECT_FALSE(s.precise);  // no masks
    EXPECT_EQ(s.bbox_left, 0);
    // The box ends at the picture's full width, 40, unlike a whole-frame box on a pixel sprite,
    // which ends at width - 1.
    EXPECT_EQ(s.bbox_right, 40);
    EXPECT_EQ(s.bbox_bottom, 20);
    EXPECT_EQ(s.xorigin, 10);
    EXPECT_EQ(s.yorigin, 5);
    EXPECT_EQ(s.cull_radius, 33);  // (40, 20) lies sqrt(30² + 15²) = 33.5 away, truncated
    // The loading call is followed by setting the kind by hand; a game-data entry carries it
    // instead.
    s.kind = 1;
    // The region belongs to the frame and not to the sprite: frame 0 holds one 20-pixel square
    // although the sprite is 40 wide.
    const SpriteBox region = s.frame_region(0);
    EXPECT_EQ(region.right, 20);
    EXPECT_EQ(region.bottom, 20);
}

TEST(VectorSprite, StoredMasksMakeTheSpritePrecise) {
    CSprite s;
    const std::vector<uint8_t> data = TestVectorData(6, 1);
    ASSERT_TRUE(s.load_vector_data(data.data(), data.size(), 0, 0));
    EXPECT_TRUE(s.precise);
    ASSERT_TRUE(s.masks_built);
    // One mask serves all three frames.
    ASSERT_EQ(s.mask_count, 1);
    // Placed at (0, 0) without scale or turn, with a box over the whole 40 x 20 picture, so the
    // mask alone decides: column 19 is solid and column 20 is clear.
    const SpritePlacement at{0, {0, 0, 39, 19}, 0, 0, 1, 1, 0};
    EXPECT_TRUE(s.collide_point(at, 19, 10));
    EXPECT_FALSE(s.collide_point(at, 20, 10));
}

TEST(VectorSprite, RefusedDataLeavesTheSpriteAsItWas) {
    CSprite s;
    const std::vector<uint8_t> data = TestVectorData();
    ASSERT_TRUE(s.load_vector_data(data.data(), data.size(), 0, 0));
    ErrorConsoleCapture capture;
    // The data is 8 bytes short and comes with a new origin. The checks below show that neither
    // the frames, the origin nor the styles of the first load were touched.
    EXPECT_FALSE(s.load_vector_data(data.data(), data.size() - 8, 3, 3));
    EXPECT_NE(capture.console.text.find("Vector sprite data refused: "), std::string::npos);
    EXPECT_EQ(s.frame_count, 3);
    EXPECT_EQ(s.xorigin, 0);
    EXPECT_NE(s.find_vector_style(3), nullptr);
}

TEST(VectorSprite, CollisionShapeTestsTheTransformedFillTriangles) {
    CSprite s;
    const std::vector<uint8_t> data = TestVectorData();
    ASSERT_TRUE(s.load_vector_data(data.data(), data.size(), 0, 0));
    // The point is tested against the placed shape. Style 1 is 20 pixels wide, so x = 25 misses,
    // but at xscale 2 it covers 0 to 40 and the point hits. Turned by 90, the square lies above
    // its origin, y from -20 to 0, so (10, -10) hits and (10, 10) misses.
    const struct {
        // The style's own id, not its index in the style list; an id that no style has is simply a
        // miss.
        int32_t id;
        float x, y, xscale, yscale, angle, px, py;
        bool hit;
    } cases[] = {
        {1, 0, 0, 1, 1, 0, 10, 10, true},     {1, 0, 0, 1, 1, 0, 25, 10, false},
        {1, 100, 50, 1, 1, 0, 110, 60, true}, {1, 0, 0, 2, 1, 0, 25, 10, true},
        {3, 0, 0, 1, 1, 0, 15, 5, false},     {3, 0, 0, 1, 1, 0, 5, 5, true},
        {1, 0, 0, 1, 1, 90, 10, -10, true},  // turned counter-clockwise on screen
        {1, 0, 0, 1, 1, 90, 10, 10, false},   {7, 0, 0, 1, 1, 0, 10, 10, false},  // no such id
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.collision_shape(c.id, c.x, c.y, c.xscale, c.yscale, c.angle, c.px, c.py), c.hit)
            << c.id << " at " << c.px << "," << c.py << " angle " << c.angle;
}

// Loads the test sprite afresh for each test and reads target pixels back. Antialiasing is a
// setting outside the sprite, so it is forced off on both sides of a test to keep edges sharp and
// to stop one test from affecting the next.
class VectorSpriteDrawTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before anything is loaded.
        if (IsSkipped()) return;
        const std::vector<uint8_t> data = TestVectorData();
        ASSERT_TRUE(sprite_.load_vector_data(data.data(), data.size(), 0, 0));
        sprite_.kind = 1;
        draw_set_swf_aa_enabled(false);
    }
    void TearDown() override {
        // Done here and not at the end of a test body, because a failed ASSERT leaves the body
        // early.
        draw_set_swf_aa_enabled(false);
        GraphicsFrameTest::TearDown();
    }
    static uint32_t At(int x, int y) { return ReadPixel(x, y) & 0xFFFFFF; }
    // The tolerance is per channel and absorbs rounding in blending; the gradient check passes a
    // wider one.
    static bool Near(uint32_t a, uint32_t e, int tolerance = 3) { return ChannelsNear(a, e, tolerance); }
    CSprite sprite_;
};

TEST_F(VectorSpriteDrawTest, TwoFramesDrawTheirOwnPictures) {
    SpriteDraw(sprite_, 0, 100, 100, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_TRUE(Near(At(101, 101), 0xFF0000));
    EXPECT_TRUE(Near(At(118, 118), 0xFF0000));
    // The background just right of the square, which covers 100 to 120. The sprite's width of 40
    // does not mean that frame 0 fills it.
    EXPECT_TRUE(Near(At(125, 110), 0x000000));
    EXPECT_TRUE(Near(At(99, 110), 0x000000));

    SpriteDraw(sprite_, 1, 100, 200, 1, 1, 0, 0xFFFFFF, 1);
    // The gradient runs black to white along x; the second square is blue.
    const uint32_t dark = At(102, 210), light = At(117, 210);
    // The ramp spans 20 pixels, so the middle of pixel 2 is about 2.5 / 20 * 255 = 32 and that of
    // pixel 17 about 223. The limits leave room for how the gradient texture is sampled.
    EXPECT_LT(dark >> 16 & 0xFF, 60u);
    EXPECT_GT(light >> 16 & 0xFF, 190u);
    EXPECT_TRUE(Near(At(110, 210), 0x808080, 20));
    EXPECT_TRUE(Near(At(125, 210), 0x0000FF));
    EXPECT_TRUE(Near(At(141, 210), 0x000000));
    // Frame 4 of three is frame 1.
    SpriteDraw(sprite_, 4, 150, 250, 1, 1, 0, 0xFFFFFF, 1);
    // 25 pixels into the frame lies the blue square, which frame 0 does not have, so this point
    // tells the two frames apart.
    EXPECT_TRUE(Near(At(175, 260), 0x0000FF));
}

TEST_F(VectorSpriteDrawTest, OriginScaleAndRotationPlaceTheFrame) {
    sprite_.xorigin = 10, sprite_.yorigin = 10;
    SpriteDraw(sprite_, 0, 50, 50, 2, 2, 0, 0xFFFFFF, 1);  // covers 30..70
    EXPECT_TRUE(Near(At(31, 31), 0xFF0000));
    EXPECT_TRUE(Near(At(68, 68), 0xFF0000));
    EXPECT_TRUE(Near(At(72, 50), 0x000000));
    // The origin goes back to (0, 0), since the turn and the stretch below are worked out from it.
    sprite_.xorigin = sprite_.yorigin = 0;
    SpriteDraw(sprite_, 0, 150, 150, 1, 1, 90, 0xFFFFFF, 1);  // about the origin, counter-clockwise
    // Turned about (150, 150), the square covers x from 150 to 170 and y from 130 to 150, so it
    // lies above the position.
    EXPECT_TRUE(Near(At(155, 145), 0xFF0000));
    EXPECT_TRUE(Near(At(155, 155), 0x000000));
    // The scale comes from the whole 40 x 20 frame, not from the part that is painted: the red
    // square covers 10 to 50, and x = 55 is inside the 80-pixel area but empty.
    sprite_.draw_stretched_ext(0, 10, 250, 80, 40, 0xFFFFFF, 1);  // the 40 x 20 frame doubled
    EXPECT_TRUE(Near(At(48, 288), 0xFF0000));
    EXPECT_TRUE(Near(At(55, 270), 0x000000));
}

TEST_F(VectorSpriteDrawTest, AClipLayerMasksTheDepthsItCoversOnly) {
    // Frame 2 has a green clip shape that reaches 10 pixels, a red square under it up to depth 2,
    // and another red square at depth 3, 20 pixels to the right.
    SpriteDraw(sprite_, 2, 100, 100, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_TRUE(Near(At(105, 105), 0xFF0000));  // inside the clip: the red square, not the green clip
    EXPECT_TRUE(Near(At(115, 115), 0x000000));  // the red square outside the clip is masked
    EXPECT_TRUE(Near(At(105, 115), 0x000000));
    EXPECT_TRUE(Near(At(125, 115), 0xFF0000));  // depth 3 closes the clip and draws whole
    // The states are back: a later draw is not masked.
    EXPECT_EQ(RenderStateCache::get_render_state(kRsStencilTest), 0u);
    // Drawn at a new place where the clip shape never was, so a stencil test left on would hide
    // it.
    SpriteDraw(sprite_, 0, 100, 200, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_TRUE(Near(At(115, 215), 0xFF0000));
}

TEST_F(VectorSpriteDrawTest, AntialiasingAddsTwoFringeTrianglesPerEdge) {
    const VectorStyle* square = sprite_.find_vector_style(1);
    ASSERT_NE(square, nullptr);
    float m[16];
    matrix_set_identity(m);
    // Shape points are in twips, so the matrix has to scale them to pixels.
    m[0] = m[5] = kTwipsToPixels;
    // 256 is a factor of one and 0 adds nothing, so the colours pass through unchanged.
    const int32_t multiply[4] = {256, 256, 256, 256}, add[4] = {0, 0, 0, 0};
    EXPECT_EQ(sprite_.draw_vector_shape(*square, m, 1, false, multiply, add, 0xFFFFFFFF), 2);
    // The square's 2 fill triangles plus 2 for each of its 4 edges make 10.
    EXPECT_EQ(sprite_.draw_vector_shape(*square, m, 1, true, multiply, add, 0xFFFFFFFF), 10);
    // With antialiasing on, the square's inside is unchanged and its edge fades out.
    draw_set_swf_aa_enabled(true);
    SpriteDraw(sprite_, 0, 100, 100, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_TRUE(Near(At(110, 110), 0xFF0000));
    EXPECT_TRUE(Near(At(110, 125), 0x000000));
}

TEST_F(VectorSpriteDrawTest, TilingRepeatsTheFrameAcrossTheArea) {
    // A scale of 0 makes the tile 0 pixels wide, which gives no step to advance by, so nothing is
    // drawn.
    sprite_.draw_vector_tiled(0, 0, 0, 0, 1, true, true, 0, 0, 240, 320, 0xFFFFFF, 1);  // xscale 0
    EXPECT_TRUE(Near(At(10, 10), 0x000000));
    // The tile is the full 40-pixel frame, including its empty right half. That is why black gaps
    // of 20 pixels separate the red squares.
    sprite_.draw_tiled_ext(0, 5, 0, 1, 1, true, false, 0, 0, 240, 320, 0xFFFFFF, 1);
    // Copies every 40 pixels from x = 5 (and one at -35): red on 5..25, 45..65, ...
    for (int x : {10, 50, 210}) EXPECT_TRUE(Near(At(x, 10), 0xFF0000)) << x;
    for (int x : {30, 70, 230}) EXPECT_TRUE(Near(At(x, 10), 0x000000)) << x;
    EXPECT_TRUE(Near(At(10, 30), 0x000000));  // not tiled vertically
}

TEST_F(VectorSpriteDrawTest, DrawShapeKeepsClipShapesOpenUntilTheEnd) {
    CSprite& s = sprite_;
    // The ids -1 and -2 are not shapes: -1 begins a sequence of shapes and -2 ends it. In between,
    // an open clip lasts from one call to the next.
    s.draw_shape(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // After the id come the shape's depth and its clip depth. Depth 1 with clip depth 2 masks what
    // follows up to depth 2; a clip depth of 0 is an ordinary shape.
    s.draw_shape(3, 1, 2, 100, 100, 1, 1, 0, 0xFFFFFF, 0, 1);  // green clip shape, not drawn
    s.draw_shape(1, 2, 0, 100, 100, 1, 1, 0, 0xFFFFFF, 0, 1);  // red square inside the clip only
    EXPECT_TRUE(Near(At(105, 105), 0xFF0000));
    EXPECT_TRUE(Near(At(115, 115), 0x000000));
    s.draw_shape(1, 3, 0, 150, 100, 1, 1, 0, 0xFFFFFF, 0, 1);  // depth 3 closes the clip
    EXPECT_TRUE(Near(At(165, 115), 0xFF0000));
    // Ending the sequence puts the render states back even if a clip is still open.
    s.draw_shape(-2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsStencilTest), 0u);
}

TEST_F(VectorSpriteDrawTest, ClipShapesWithoutABeginCallStillDrawAndRestoreTheirStates) {
    CSprite& s = sprite_;
    // Taken before the first shape, because a clip shape goes into the stencil without showing its
    // colour and so changes the colour write mask.
    const uint32_t colour_mask = RenderStateCache::get_render_state(kRsColourWriteMask);
    s.draw_shape(3, 1, 2, 100, 100, 1, 1, 0, 0xFFFFFF, 0, 1);
    s.draw_shape(1, 2, 0, 100, 100, 1, 1, 0, 0xFFFFFF, 0, 1);
    EXPECT_TRUE(Near(At(105, 105), 0xFF0000));
    s.draw_shape(-2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsColourWriteMask), colour_mask);
    // If colour writes had stayed off, this ordinary draw would leave the target black.
    SpriteDraw(s, 0, 100, 200, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_TRUE(Near(At(115, 215), 0xFF0000));
}

}  // namespace

namespace {

// A game-data entry of kind 1: the 60-byte header, the extended words, the vector layout version
// (with page-entry offsets from version 8) and the vector data.
std::vector<uint8_t> VectorEntry(int32_t precise, int32_t layout, const std::vector<uint32_t>& entries,
                                 const std::vector<uint8_t>& data) {
    VectorDataWriter w;
    // Fifteen words make the 60-byte header. The words checked later are the box right (2), the
    // box mode (2), the precise flag and the origin (7, 8).
    for (int32_t v : {0, 99, 98, 1, 2, 3, 4, 1, 0, 1, 2, precise, 7, 8, -1}) w.word(uint32_t(v));
    // These are words 15 and 16, which puts the layout version at 17 and, from layout 8 on, the
    // page-entry count at 18.
    w.word(1).word(1);  // extended layout version, kind: vector
    w.word(uint32_t(layout));
    if (layout >= 8) {
        w.word(uint32_t(entries.size()));
        for (uint32_t e : entries) w.word(e);
    }
    w.bytes.insert(w.bytes.end(), data.begin(), data.end());
    return w.bytes;
}

TEST(VectorSpriteEntry, AGameDataEntryKeepsItsOwnBoxUnlessPrecise) {
    const std::vector<uint8_t> data = TestVectorData();
    const struct {
        int32_t precise;
        int32_t right, xorigin;  // the entry's box right is 2, its origin (7, 8)
    } cases[] = {{0, 2, 7}, {1, 40, 7}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> entry = VectorEntry(c.precise, 6, {}, data);
        CSprite s;
        // Unlike the direct load, this one sets the kind and takes the origin from the entry. The
        // precise flag picks the box: 0 keeps the entry's right of 2, 1 takes the picture's 40.
        ASSERT_TRUE(s.load_from_chunk(entry.data(), entry.data(), false, entry.size()));
        EXPECT_EQ(s.kind, 1);
        EXPECT_TRUE(s.vector_from_data);
        EXPECT_EQ(s.frame_count, 3);
        EXPECT_EQ(s.bbox_mode, 2);  // the entry's
        EXPECT_EQ(s.bbox_right, c.right) << c.precise;
        EXPECT_EQ(s.xorigin, c.xorigin);
        EXPECT_EQ(s.width, 40);
        EXPECT_TRUE(s.page_entries.empty());
        // Layout 6 has no page entries, so there is no texture to name and the handle is -1.
        EXPECT_EQ(s.get_texture_handle(0), -1);
    }
}

TEST(VectorSpriteEntry, LayoutEightCarriesPageEntriesAndBadDataIsRefused) {
    const std::vector<uint8_t> data = TestVectorData(8);
    std::vector<uint8_t> entry = VectorEntry(0, 8, {0, 0}, data);
    CSprite s;
    ASSERT_TRUE(s.load_from_chunk(entry.data(), entry.data(), false, entry.size()));
    EXPECT_EQ(s.page_entries.size(), 2u);
    EXPECT_TRUE(s.has_shared_page_entries());  // game-data entries, not the sprite's own
    // A page-entry count beyond the entry, and vector data cut short.
    entry = VectorEntry(0, 8, {0x7FFFFFF}, data);
    // Word 18 is the page-entry count. At 4 bytes an offset, 0x40000000 of them would come to 2^32
    // bytes, so the count must be checked without wrapping.
    SetWord(entry, 18, 0x40000000);
    ErrorConsoleCapture capture;
    CSprite refused;
    EXPECT_FALSE(refused.load_from_chunk(entry.data(), entry.data(), false, entry.size()));
    entry = VectorEntry(0, 6, {}, data);
    // The buffer is whole and only the stated size is 12 bytes short, so the loader must go by the
    // size it is given.
    EXPECT_FALSE(refused.load_from_chunk(entry.data(), entry.data(), false, entry.size() - 12));
    EXPECT_NE(capture.console.text.find("Vector sprite data refused"), std::string::npos);
}

}  // namespace

namespace {

// One frame: a 20-pixel square filled with a 2 x 2 image (red, green / blue, white) stored in
// the given format, stretched over the square.
std::vector<uint8_t> BitmapFilledSquare(int32_t format) {
    VectorDataWriter w;
    w.header(6).word(2);
    std::vector<uint8_t> image, table;
    if (format == 6) {
        image = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    } else {  // palette: rows of indices padded to 4 bytes, then four RGBA entries
        image = {0, 1, 0, 0, 2, 3, 0, 0};
        table = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    }
    // The first style is the image, with id 5: its format, its size of 2 x 2, then the byte
    // lengths of the image and the table. The lengths must match the bytes added right after them.
    w.word(2).word(5).word(uint32_t(format)).word(2).word(2);
    w.word(uint32_t(image.size())).word(0).word(uint32_t(table.size()));
    w.bytes.insert(w.bytes.end(), image.begin(), image.end());
    w.bytes.insert(w.bytes.end(), table.begin(), table.end());
    // The last value, 5, is the id of the image style above, which is how the fill finds its
    // picture.
    std::vector<uint32_t> fill = {3, 1, 5};
    // The fill matrix takes twips to image pixels: the full side of the square times 2 /
    // kSquareTwips is 2, so the image covers the square exactly once.
    for (float f : {2 / kSquareTwips, 0.0f, 0.0f, 0.0f, 2 / kSquareTwips, 0.0f}) fill.push_back(FloatWord(f));
    fill.insert(fill.end(), {0, 0, 0});
    w.square_shape(1, 6, fill, kSquareTwips);
    w.word(0).word(1).real(0).real(400).real(0).real(400).word(0).word(20).word(20);
    w.word(1).real(0).real(400).real(0).real(400);
    // The instance names style index 1, the square, because the image takes index 0.
    w.instance(1, 1, 0, 0, 0);
    return w.bytes;
}

TEST_F(VectorSpriteDrawTest, BitmapFillsDrawTheirDecodedImage) {
    for (int32_t format : {6, 5}) {
        // Both formats draw at the same place, so without a clear the second could pass on the
        // picture left by the first.
        device_clear(0xFF000000, 1.0f, 0, 7);
        CSprite s;
        const std::vector<uint8_t> data = BitmapFilledSquare(format);
        ASSERT_TRUE(s.load_vector_data(data.data(), data.size(), 0, 0)) << format;
        s.kind = 1;
        SpriteDraw(s, 0, 100, 100, 1, 1, 0, 0xFFFFFF, 1);
        // Each image pixel covers 10 x 10 target pixels. The samples at 4 and 15 stay clear of the
        // seam at 10, where filtering may mix neighbours.
        EXPECT_TRUE(Near(At(104, 104), 0xFF0000)) << format;
        EXPECT_TRUE(Near(At(115, 104), 0x00FF00)) << format;
        EXPECT_TRUE(Near(At(104, 115), 0x0000FF)) << format;
        EXPECT_TRUE(Near(At(115, 115), 0xFFFFFF)) << format;
    }
}

TEST_F(VectorSpriteDrawTest, AMeshWithTooManyPointsIsSkippedAndTheNextStillDraws) {
    // Two meshes of one shape: the first names 65537 points, the second is a plain square.
    VectorDataWriter w;
    w.header(6).word(1);
    w.word(1).word(1).word(0).word(0).word(0).word(0).word(1);
    w.word(1).word(0).word(2).word(1).word(RgbaWord(255, 0, 0));
    // The mesh has fill style 0, no line colour (-1), 65537 points and one triangle. Triangle
    // indices are 16 bits wide and can name 65536 points at most, so this is the smallest count
    // that does not fit.
    w.word(0)
        .word(0)
        .word(uint32_t(-1))
        .word(65537)
        .word(0)
        .word(1)
        .word(0)
        .word(0)
        .word(0)
        .word(0)
        .word(0)
        .word(0);
    // The points are really written, so the reader finds everything the counts promise and the
    // mesh is only turned down when it is drawn.
    for (int i = 0; i < 65537; ++i) w.real(0).real(0);
    w.word(0).word(1).word(2);
    // An ordinary mesh with the same fill: 4 points and 2 triangles, no fringe. If the draw
    // stopped at the first mesh, this square would be missing.
    w.word(0)
        .word(0)
        .word(uint32_t(-1))
        .word(4)
        .word(0)
        .word(2)
        .word(0)
        .word(0)
        .word(0)
        .word(0)
        .word(0)
        .word(0);
    // Corners at 0 and 400 twips make a square of 20 pixels.
    w.real(0).real(0).real(400).real(0).real(400).real(400).real(0).real(400);
    w.word(0).word(1).word(2).word(0).word(2).word(3);
    w.word(0).word(1).real(0).real(400).real(0).real(400).word(0).word(20).word(20);
    w.word(1).real(0).real(400).real(0).real(400);
    w.instance(0, 1, 0, 0, 0);
    CSprite s;
    ASSERT_TRUE(s.load_vector_data(w.bytes.data(), w.bytes.size(), 0, 0));
    s.kind = 1;
    ErrorConsoleCapture capture;
    SpriteDraw(s, 0, 100, 100, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_TRUE(Near(At(110, 110), 0xFF0000));
    // The text is compared whole, so the message must appear exactly once and the second mesh must
    // add nothing to it.
    EXPECT_EQ(capture.console.text, "SWF subshape has too many verts!!\n");
}

}  // namespace
