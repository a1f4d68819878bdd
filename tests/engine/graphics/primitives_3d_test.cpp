// The 3-D primitive builder, the shapes, the recorder and models: long primitives split without
// breaking them, colour marking, shape sizes, model text, and what draws on the target.

#include "engine/graphics/primitives_3d.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/graphics/graphics_recorder.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/model_3d.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

constexpr uint32_t kWhiteArgb = 0xFFFFFFFF;

// Compares the raw bytes of the vertices, so position, normal, colour and texture coordinates must
// all match exactly, not within a tolerance. Two empty lists count as the same, and the empty
// check keeps possibly null data pointers out of memcmp.
bool SameVertices(const std::vector<VertexNormal>& a, const std::vector<VertexNormal>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(VertexNormal)) == 0);
}

// Fixture for tests that catch the builder's output in a recorder instead of drawing it. Record
// goes through the builder, Whole hands the recorder an unsplit primitive to compare with, and
// ShapeTriangles counts what a shape call produces.
class Primitives3dTest : public GraphicsFrameTest {
protected:
    void TearDown() override {
        // Some tests end with a recorder of their own still set. That local is gone before
        // TearDown runs, so the pointer is dropped first and no later primitive is sent to it.
        primitives_3d_set_recorder(nullptr);
        model_table_reset();
        buffer_table_reset();
        GraphicsFrameTest::TearDown();
    }
    // What the builder hands over for one primitive of n vertices (x = index), recorded.
    static std::unique_ptr<GraphicsRecorder> Record(int type, int n) {
        auto recorder = std::make_unique<GraphicsRecorder>(-1, nullptr, 0);
        primitives_3d_set_recorder(recorder.get());
        // Vertices go in one at a time between begin and end, so the builder has to split by
        // itself when its room runs out. The -1 means no texture.
        d3d_primitive_begin_direct(type, -1);
        for (int i = 0; i < n; ++i) d3d_vertex_direct(float(i), 0, 0);
        d3d_primitive_end_direct();
        primitives_3d_set_recorder(nullptr);
        return recorder;
    }
    // The same primitive handed over whole.
    static std::unique_ptr<GraphicsRecorder> Whole(int type, int n) {
        auto recorder = std::make_unique<GraphicsRecorder>(-1, nullptr, 0);
        std::vector<VertexNormal> v(static_cast<size_t>(n));
        // The x value doubles as the vertex's index, which makes order and repeats visible. The
        // mask clears the lowest colour bit, as the builder does for vertices that take the
        // drawing colour: 0xFFFFFFFF becomes 0xFFFFFFFE. Without it no comparison with Record
        // could match.
        for (int i = 0; i < n; ++i)
            v[size_t(i)] = {float(i), 0, 0, 0, 0, 0, g_graphics.colour.colour & 0xFFFFFFFEu, 0, 0};
        // Calls the recorder directly with all n vertices, so the builder's size limit plays no
        // part.
        recorder->add_primitive(type, n, v.data());
        return recorder;
    }
    // Triangles a shape makes, recorded.
    template <typename Draw>
    static size_t ShapeTriangles(Draw draw) {
        GraphicsRecorder recorder(-1, nullptr, 0);
        primitives_3d_set_recorder(&recorder);
        draw();
        primitives_3d_set_recorder(nullptr);
        // Strips and fans are stored as separate triangles of three vertices, so the division is
        // exact. Only the triangle list is counted; lines or points would not show here.
        return recorder.list(GraphicsRecorder::kTriangles).vertices.size() / 3;
    }
};

// Strips keep their winding across the restart, fans their first vertex, line strips their last.
TEST_F(Primitives3dTest, LongPrimitivesSplitIntoPiecesThatDrawAsOne) {
    // Types are 1 points, 2 lines, 3 line strip, 4 triangles, 5 triangle strip and 6 fan. The
    // sizes pass the builder's limit, and the strip of 2,003 vertices has to restart twice.
    const struct {
        int type, n;
        GraphicsRecorder::ListKind list;
    } cases[] = {{5, 1005, GraphicsRecorder::kTriangles}, {5, 2003, GraphicsRecorder::kTriangles},
                 {6, 1500, GraphicsRecorder::kTriangles}, {3, 2500, GraphicsRecorder::kLines},
                 {4, 1002, GraphicsRecorder::kTriangles}, {2, 2002, GraphicsRecorder::kLines},
                 {1, 1001, GraphicsRecorder::kPoints}};
    for (const auto& c : cases) {
        const auto split = Record(c.type, c.n), whole = Whole(c.type, c.n);
        EXPECT_TRUE(SameVertices(split->list(c.list).vertices, whole->list(c.list).vertices))
            << c.type << " " << c.n;
        // Two empty lists compare equal above, so this keeps a primitive that recorded nothing
        // from passing.
        EXPECT_FALSE(split->list(c.list).vertices.empty());
    }
    // A 1,005-vertex strip leaves the 999th and 1,000th vertex and the five after them.
    Record(5, 1005);
    // The builder still holds its last piece after the end call. The restart carries over indices
    // 998 and 999, then 1000 to 1004 follow: seven vertices. Starting again at an even index keeps
    // the alternating winding in step.
    ASSERT_EQ(primitives_3d_vertex_count(), 7);
    EXPECT_EQ(primitives_3d_vertices()[0].x, 998.0f);
    EXPECT_EQ(primitives_3d_vertices()[6].x, 1004.0f);
    Record(4, 1002);
    // A triangle list has to break after a whole triangle: 999 vertices make 333 triangles and go
    // first, leaving indices 999 to 1001.
    EXPECT_EQ(primitives_3d_vertex_count(), 3);
}

TEST_F(Primitives3dTest, RecorderTurnsStripsAndFansIntoTriangleLists) {
    const auto strip = Whole(5, 4);
    const std::vector<VertexNormal>& t = strip->list(GraphicsRecorder::kTriangles).vertices;
    ASSERT_EQ(t.size(), 6u);
    // Every second strip triangle is turned round so that all face the same way: vertices 1, 2, 3
    // are stored as 3, 2, 1.
    const float expected[6] = {0, 1, 2, 3, 2, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t[size_t(i)].x, expected[i]) << i;
    // Too few vertices for one triangle or one segment give an empty list. Otherwise a line strip
    // of 4 makes 3 segments of 2 vertices, and a fan of 5 makes 3 triangles of 3.
    EXPECT_TRUE(Whole(5, 2)->list(GraphicsRecorder::kTriangles).vertices.empty());
    EXPECT_TRUE(Whole(3, 1)->list(GraphicsRecorder::kLines).vertices.empty());
    EXPECT_EQ(Whole(3, 4)->list(GraphicsRecorder::kLines).vertices.size(), 6u);
    EXPECT_EQ(Whole(6, 5)->list(GraphicsRecorder::kTriangles).vertices.size(), 9u);
}

TEST_F(Primitives3dTest, VertexColoursMarkWhetherTheyCameFromTheDrawingColour) {
    draw_set_colour_direct(0xFFFFFF);
    GraphicsRecorder recorder(-1, nullptr, 0);
    primitives_3d_set_recorder(&recorder);
    d3d_primitive_begin_direct(1, -1);
    d3d_vertex_direct(0, 0, 0);
    d3d_vertex_colour_direct(0, 0, 0, 0x000000, 1.0f);
    d3d_vertex_colour_direct(0, 0, 0, 0x0000FF, 1.0f);
    d3d_vertex_normal_texture_colour_direct(0, 0, 0, 0, 0, 1, 0.5f, 0.5f, 0xFF0000, 0.5f);
    d3d_primitive_end_direct();
    const std::vector<VertexNormal>& p = recorder.list(GraphicsRecorder::kPoints).vertices;
    ASSERT_EQ(p.size(), 4u);
    // The drawing colour loses its lowest bit. An explicit 0xBBGGRR colour gains its lowest bit,
    // which sits in red once the channels are swapped: black becomes 0xFF010000, and 0xFF0000 at
    // half alpha becomes 0x7F0100FF. Pure red already has the bit and stays as given.
    EXPECT_EQ(p[0].colour, 0xFFFFFFFEu);
    EXPECT_EQ(p[1].colour, 0xFF010000u);
    EXPECT_EQ(p[2].colour, 0xFFFF0000u);
    EXPECT_EQ(p[3].colour, 0x7F0100FFu);
    // The marker names the stored value that counts as the drawing colour. set_colour then
    // rewrites matching vertices in place, which the reference p sees without fetching the list
    // again.
    recorder.set_colour_marker(0xFFFFFFFEu);
    recorder.set_colour(0xFF00FF00u);  // only the vertex that took the drawing colour follows
    EXPECT_EQ(p[0].colour, 0xFF00FF00u);
    EXPECT_EQ(p[1].colour, 0xFF010000u);
}

// A page entry maps every u and v into its rectangle of the device texture; a number that is no
// texture gives no texture.
TEST_F(Primitives3dTest, PageEntriesMapTextureCoordinatesIntoTheirRectangle) {
    const int texture = GR_Texture_Create(64, 32, false, false, 0);
    ASSERT_TRUE(GR_Texture_IsValid(texture));
    TexturePageEntry entry{16, 8, 32, 16, 0, 0, 32, 16, 32, 16, int16_t(texture)};
    GraphicsRecorder recorder(-1, nullptr, 0);
    primitives_3d_set_recorder(&recorder);
    // The texture argument holds either a page entry's address, as here, or a texture number, as
    // in the second primitive.
    d3d_primitive_begin_direct(1, reinterpret_cast<intptr_t>(&entry));
    d3d_vertex_texture_direct(0, 0, 0, 0.5f, 1.0f);
    d3d_primitive_end_direct();
    d3d_primitive_begin_direct(1, 9999);
    d3d_vertex_texture_direct(0, 0, 0, 0.5f, 1.0f);
    d3d_primitive_end_direct();
    primitives_3d_set_recorder(nullptr);
    const std::vector<VertexNormal>& p = recorder.list(GraphicsRecorder::kPoints).vertices;
    ASSERT_EQ(p.size(), 2u);
    // u is (16 + 0.5 * 32) / 64 = 0.5, the same as what went in, so v is the telling one: (8 + 1.0
    // * 16) / 32 = 0.75. With the invalid number 9999 both coordinates pass through unchanged.
    EXPECT_EQ(p[0].u, 0.5f);
    EXPECT_EQ(p[0].v, 0.75f);
    EXPECT_EQ(p[1].u, 0.5f);
    EXPECT_EQ(p[1].v, 1.0f);
    GR_Texture_Free(texture);
}

TEST_F(Primitives3dTest, ShapesClampTheirStepsAndEmptyWallsDrawNothing) {
    const auto cylinder = [](int steps, bool closed) {
        return ShapeTriangles(
            [&] { d3d_draw_cylinder_direct(0, 0, 0, 10, 10, 10, -1, 1, 1, closed, steps); });
    };
    EXPECT_EQ(cylinder(3, true), 3u + 6u + 3u);  // fan of 5, strip of 8, fan of 5
    // Two steps are raised to three, and 500 are cut to 128, whose wall is 128 * 2 = 256
    // triangles.
    EXPECT_EQ(cylinder(2, false), cylinder(3, false));
    EXPECT_EQ(cylinder(500, false), 256u);  // a strip of 2 × 129 vertices
    // With 8 steps the side gives two triangles a step and the base one. The ellipsoid's 24 steps
    // make 12 bands of 24 * 2 triangles, and a block has 6 faces of 2.
    EXPECT_EQ(ShapeTriangles([] { d3d_draw_cone_direct(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 8); }), 16u + 8u);
    EXPECT_EQ(ShapeTriangles([] { d3d_draw_ellipsoid_direct(0, 0, 0, 10, 10, 10, -1, 1, 1, 24); }),
              12u * 48u);
    EXPECT_EQ(ShapeTriangles([] { d3d_draw_block_direct(0, 0, 0, 10, 10, 10, -1, 1, 1); }), 12u);
    EXPECT_EQ(ShapeTriangles([] { d3d_draw_floor_direct(0, 0, 0, 10, 10, 10, -1, 1, 1); }), 2u);
    texture_set_repeat_direct(false);
    // The wall starts and ends at (5, 5), so it has height but no length. It must add no triangles
    // and leave texture repeat off, as it was set just before.
    EXPECT_EQ(ShapeTriangles([] { d3d_draw_wall_direct(5, 5, 0, 5, 5, 10, -1, 1, 1); }), 0u);
    EXPECT_FALSE(texture_get_repeat_flag());
}

TEST_F(Primitives3dTest, PrimitivesAndShapesShowOnTheTarget) {
    d3d_primitive_begin_direct(4, -1);
    d3d_vertex_colour_direct(10, 10, 0, 0x0000FF, 1.0f);
    d3d_vertex_colour_direct(60, 10, 0, 0x0000FF, 1.0f);
    d3d_vertex_colour_direct(10, 60, 0, 0x0000FF, 1.0f);
    d3d_primitive_end_direct();
    // Colours go in as 0xBBGGRR and are read back as ARGB, so 0x0000FF shows as 0xFFFF0000. The
    // slanted edge is x + y = 70: (20, 20) lies inside, while (55, 55) is within the bounding box
    // but outside the triangle.
    EXPECT_TRUE(ChannelsNear(ReadPixel(20, 20), 0xFFFF0000, 2));
    EXPECT_EQ(ReadPixel(55, 55) & 0xFFFFFF, 0u);

    draw_set_colour_direct(0x00FF00);
    d3d_draw_block_direct(100, 10, 0, 140, 50, 0, -1, 1, 1);
    EXPECT_TRUE(ChannelsNear(ReadPixel(120, 30), 0xFF00FF00, 2));
    EXPECT_EQ(ReadPixel(145, 30) & 0xFFFFFF, 0u);
    draw_set_colour_direct(0xFF0000);
    // Both z values are 0, so seen from the front only the caps have area. They form a circle of
    // radius 30 about (50, 130); (23, 103) is about 38 away from it.
    d3d_draw_cylinder_direct(20, 100, 0, 80, 160, 0, -1, 1, 1, true, 24);
    EXPECT_TRUE(ChannelsNear(ReadPixel(50, 130), 0xFF0000FF, 2));
    EXPECT_EQ(ReadPixel(23, 103) & 0xFFFFFF, 0u);  // outside the round edge, inside its box
}

TEST_F(Primitives3dTest, ModelTextSavesIntegersAsTheirValueAndLoadsBack) {
    const int32_t m = d3d_model_create_direct();
    const double cylinder[10] = {0, 0, 0, 10, 10, 10, 2, 1, 1, 24};
    const double vertex[5] = {1.5, 2, 3, 16777215, 0.25};
    d3d_model_add_direct(m, 11, cylinder, 10);
    d3d_model_add_direct(m, 3, vertex, 5);
    // The text opens with 100 and the number of commands. Each command is its kind and ten values,
    // so the vertex's five are padded with zeros. Integer fields such as the step count must be
    // written as 24, not as the float their bits would spell.
    const std::string file = model_text(*model_get(m), true);
    EXPECT_EQ(file,
              "100\n2\n"
              "11     0.0000     0.0000     0.0000    10.0000    10.0000    10.0000     2.0000     1.0000"
              "     1.0000    24.0000\n"
              "3     1.5000     2.0000     3.0000 16777215.0000     0.2500     0.0000     0.0000     0.0000"
              "     0.0000     0.0000\n");

    const int32_t buffer = buffer_new(16, BUFFER_GROW, 1);
    ASSERT_TRUE(d3d_model_save_buffer_direct(m, buffer));
    // Saving leaves the position at the start, so the load below reads the text without a seek.
    EXPECT_EQ(buffer_get(buffer)->m_position, 0);
    const int32_t copy = d3d_model_create_direct();
    ASSERT_TRUE(d3d_model_load_buffer_direct(copy, buffer));
    const Graphics3DModel& loaded = *model_get(copy);
    ASSERT_EQ(loaded.commands.size(), 2u);
    EXPECT_EQ(loaded.commands[0].kind, 11);
    EXPECT_EQ(loaded.commands[0].values[8].i, 1);
    EXPECT_EQ(loaded.commands[0].values[9].i, 24);
    EXPECT_EQ(loaded.commands[1].values[3].i, 16777215);
    EXPECT_EQ(loaded.commands[1].values[4].f, 0.25f);
    EXPECT_EQ(model_text(loaded, true), file);

    // A first number other than 100 is refused. Leading blank lines and CR LF endings are
    // accepted, and a negative count loads successfully with no commands.
    const struct {
        const char* text;
        bool ok;
        size_t commands;
    } texts[] = {
        {"101\n1\n2 1 2 3\n", false, 0},
        {"\r\n\r\n100\r\n2\r\n2 1 2 3\r\n4 5 6\r\n", true, 2},
        {"100\n1000000000\n2 1 2 3\n", true, 1},  // the count cannot outrun the lines
        {"100\n-5\n2 1 2 3\n", true, 0},
    };
    for (const auto& t : texts) {
        Graphics3DModel model;
        EXPECT_EQ(model_load_text(model, t.text, std::strlen(t.text)), t.ok) << t.text;
        EXPECT_EQ(model.commands.size(), t.commands) << t.text;
    }
    Graphics3DModel partial;
    // The text stops in the middle of a command, and the length leaves out the terminating zero.
    // The missing second value keeps what the previous command had in that place, the 2 of "2 1 2
    // 3".
    const char kPartial[] = "100\n2\n2 1 2 3\n4 5";
    ASSERT_TRUE(model_load_text(partial, kPartial, sizeof kPartial - 1));
    EXPECT_EQ(partial.commands[1].kind, 4);
    EXPECT_EQ(partial.commands[1].values[0].f, 5.0f);
    EXPECT_EQ(partial.commands[1].values[1].f, 2.0f);  // not on the line: the value before it
}

TEST_F(Primitives3dTest, ModelSlotsAreReused) {
    EXPECT_EQ(d3d_model_create_direct(), 0);
    EXPECT_EQ(d3d_model_create_direct(), 1);
    EXPECT_EQ(d3d_model_create_direct(), 2);
    d3d_model_destroy_direct(1);
    EXPECT_EQ(model_get(1), nullptr);
    // The freed number 1 is handed out again before a new slot 3 is opened.
    EXPECT_EQ(d3d_model_create_direct(), 1);
}

// One recorder per texture value, reused while the drawing colour changes (plain vertices
// follow it, coloured ones keep theirs) and untouched by commands added after it was made.
TEST_F(Primitives3dTest, ModelsDrawAtTheirPositionThroughRecordersPerTexture) {
    // Command kinds used here: 0 begins a primitive, 2 adds a plain vertex, 3 a coloured one, 1
    // ends it, and 10 adds a block. The first triangle follows the drawing colour and the second
    // stays green.
    const int32_t m = d3d_model_create_direct();
    const double begin[1] = {4};
    const double corners[3][3] = {{0, 0, 0}, {40, 0, 0}, {0, 40, 0}};
    d3d_model_add_direct(m, 0, begin, 1);
    for (const auto& c : corners) d3d_model_add_direct(m, 2, c, 3);
    d3d_model_add_direct(m, 1, nullptr, 0);
    const double coloured[3][5] = {
        {100, 0, 0, 0x00FF00, 1}, {140, 0, 0, 0x00FF00, 1}, {100, 40, 0, 0x00FF00, 1}};
    d3d_model_add_direct(m, 0, begin, 1);
    for (const auto& c : coloured) d3d_model_add_direct(m, 3, c, 5);
    d3d_model_add_direct(m, 1, nullptr, 0);

    draw_set_colour_direct(0x0000FF);
    d3d_model_draw_direct(m, 20, 100, 0, -1);
    // The model is drawn at (20, 100), so this pixel is its point (5, 5), and (15, 105) lies just
    // left of it.
    EXPECT_TRUE(ChannelsNear(ReadPixel(25, 105), 0xFFFF0000, 2));
    EXPECT_TRUE(ChannelsNear(ReadPixel(125, 105), 0xFF00FF00, 2));
    EXPECT_EQ(ReadPixel(15, 105) & 0xFFFFFF, 0u);

    draw_set_colour_direct(0xFF0000);
    d3d_model_add_direct(m, 10, corners[1], 3);  // after the first draw: not in its recorder
    d3d_model_draw_direct(m, 20, 200, 0, -1);
    EXPECT_TRUE(ChannelsNear(ReadPixel(25, 205), 0xFF0000FF, 2));
    EXPECT_TRUE(ChannelsNear(ReadPixel(125, 205), 0xFF00FF00, 2));
    // The second draw changed colour and position but not the texture, so it had to find the first
    // recorder again.
    ASSERT_EQ(model_get(m)->recorders.size(), 1u);

    d3d_model_draw_direct(m, 0, 0, 0, blank_texture_id());
    EXPECT_EQ(model_get(m)->recorders.size(), 2u);
    d3d_model_draw_direct(m, 0, 0, 0, -1);
    EXPECT_EQ(model_get(m)->recorders.size(), 2u);
    EXPECT_EQ(model_get(m)->recorders[0]->list(GraphicsRecorder::kTriangles).vertices.size(), 6u);
    // The second recorder was made after the block was added: two triangles are 6 vertices, and
    // the block's 12 add 36. The first still holds its original 6, even after being drawn once
    // more.
    EXPECT_EQ(model_get(m)->recorders[1]->list(GraphicsRecorder::kTriangles).vertices.size(), 6u + 36u);
}

}  // namespace
