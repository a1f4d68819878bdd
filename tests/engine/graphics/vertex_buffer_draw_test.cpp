// Vertex buffers drawn through the device in each kind of vertex format, read back from the
// target; surface pixels through byte buffers.

#include <cstring>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/graphics/buffer_graphics.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/vertex_buffer.h"
#include "engine/graphics/vertex_format.h"
#include "tests/engine/function/builtin_call.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

using Args = std::vector<ScriptValue>;

// Fixture for tests that drive the script-level vertex functions and judge them by the pixels that
// land on the target. Buffers are built through the same builtins a script would call, and
// reported errors are collected instead of shown, so a test can check that a call was silent as
// well as what it drew.
class VertexBufferDrawTest : public GraphicsFrameTest {
protected:
    // The error list is emptied and the handler installed before the base set-up, so a report
    // raised while the frame is being prepared counts too. The lambda captures nothing because the
    // handler is a plain function pointer.
    void SetUp() override {
        captured_errors().clear();
        previous_ =
            error_set_report_handler([](const char* text, bool) { captured_errors().push_back(text); });
        GraphicsFrameTest::SetUp();
    }
    // Runs in the reverse order of SetUp. The handler goes back last, so reports raised while the
    // frame and the two tables are torn down still land in the captured list.
    void TearDown() override {
        GraphicsFrameTest::TearDown();
        vertex_buffer_table_reset();
        buffer_table_reset();
        error_set_report_handler(previous_);
    }

    // A closed format: each pair is (type, usage).
    static int32_t Format(const std::vector<std::pair<int, int>>& elements) {
        // Elements are added in list order, and that order fixes their offsets inside the vertex.
        // The returned id is what vertex_begin expects.
        call_builtin(F_vertex_format_begin, {});
        for (const auto& [type, usage] : elements) call_builtin(F_vertex_format_add_custom, {type, usage});
        return int32_t(call_real(F_vertex_format_end, {}));
    }

    // One vertex at (x, y) of colour 0xAARRGGBB, each element written by its own writer.
    static void Vertex(double b, int32_t format, float x, float y, uint32_t argb) {
        // Channels become doubles because script arguments are numbers. 0xFFFF8000 gives r 255, g
        // 128, bl 0, a 255.
        const double r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, bl = argb & 0xFF, a = argb >> 24;
        // Walking the format's own element list writes each element in the declared order and
        // leaves none open, so the vertex is complete when the loop ends. A (type, usage) pair
        // that matches no line here would leave the vertex unfinished, so a new format in a test
        // may need a new line.
        for (const VertexElement& e : vertex_format_find(format)->elements) {
            if (e.usage == 1 && e.type == 2) call_builtin(F_vertex_position, {b, x, y});
            if (e.usage == 1 && e.type == 3) call_builtin(F_vertex_position_3d, {b, x, y, 0.0});
            if (e.usage == 2 && e.type == 5) call_builtin(F_vertex_argb, {b, double(argb)});
            if (e.usage == 2 && e.type == 4)
                call_builtin(F_vertex_float4, {b, r / 255, g / 255, bl / 255, a / 255});
            // The bytes are passed as 0 to 255, unlike the float writer above, which takes 0 to 1.
            if (e.usage == 2 && e.type == 6) call_builtin(F_vertex_ubyte4, {b, r, g, bl, a});
            if (e.usage == 3) call_builtin(F_vertex_normal, {b, 0.0, 0.0, -1.0});
            if (e.usage == 4) call_builtin(F_vertex_texcoord, {b, 0.0, 0.0});
        }
    }

    // A buffer holding a filled rectangle (triangle list), or a horizontal line (line list) or
    // three points (point list). Lines and points lie on pixel centres (+0.5).
    static double Shape(int32_t format, int type, float x, float y, uint32_t argb) {
        // The caller gets a buffer that is already closed and can be submitted or frozen at once.
        // The table reset in TearDown disposes of it.
        const double b = call_real(F_vertex_create_buffer, {});
        call_builtin(F_vertex_begin, {b, double(format)});
        if (type == 4) {
            // Two triangles share the diagonal from (x + 30, y) to (x, y + 20) and together cover
            // 30 by 20 pixels.
            const float c[6][2] = {{x, y},      {x + 30, y},      {x, y + 20},
                                   {x + 30, y}, {x + 30, y + 20}, {x, y + 20}};
            for (const auto& p : c) Vertex(b, format, p[0], p[1], argb);
        } else if (type == 2) {
            Vertex(b, format, x, y, argb);
            Vertex(b, format, x + 60, y, argb);
        } else {
            for (int i = 0; i < 3; ++i) Vertex(b, format, x + 10 * float(i), y, argb);
        }
        // Submitting needs a closed buffer, so the shape is ended here and not by each test.
        call_builtin(F_vertex_end, {b});
        return b;
    }

    // Handler that was active before the test, put back in TearDown.
    ErrorReportHandler previous_ = nullptr;
};

// Each format draws all three primitive kinds in a band of its own, then samples pixels on the
// shapes and beside them. The samples beside them catch a wrong stride or offset that would smear
// vertices across the band.
TEST_F(VertexBufferDrawTest, EveryKindOfFormatDrawsTrianglesLinesAndPoints) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> elements;
        // The two differ where the format changes the colour: without a colour element the vertex
        // draws white, and in the four-byte form a green of 0x80 comes out as 0xFF, so those bytes
        // are not divided by 255.
        uint32_t argb, expected;
    } formats[] = {
        {"position, colour", {{2, 1}, {5, 2}}, 0xFFFF0000, 0xFFFF0000},
        {"3-D position, colour", {{3, 1}, {5, 2}}, 0xFF00FF00, 0xFF00FF00},
        {"position, colour, texture", {{2, 1}, {5, 2}, {2, 4}}, 0xFF0000FF, 0xFF0000FF},
        {"3-D position, normal, colour, texture", {{3, 1}, {3, 3}, {5, 2}, {2, 4}}, 0xFFFFFF00, 0xFFFFFF00},
        {"texture before colour", {{3, 1}, {2, 4}, {5, 2}}, 0xFF00FFFF, 0xFF00FFFF},
        {"position alone draws white", {{2, 1}}, 0xFF123456, 0xFFFFFFFF},
        {"colour as four floats", {{2, 1}, {4, 2}}, 0xFFFF00FF, 0xFFFF00FF},
        {"colour as four bytes", {{2, 1}, {6, 2}}, 0xFFFF8000, 0xFFFFFF00},
    };
    int row = 0;
    for (const auto& f : formats) {
        const int32_t format = Format(f.elements);
        // Bands are 36 pixels apart and shapes 20 high, so 16 rows stay empty between them. The
        // eighth band starts at 8 + 36 × 7 = 260.
        const float y = 8.0f + 36.0f * float(row++);
        call_builtin(F_vertex_submit, {Shape(format, 4, 10, y, f.argb), 4.0, -1.0});
        // The line runs from x 60 to 120 on the centre of pixel row y + 10, so the sample at x 90
        // is well inside it.
        call_builtin(F_vertex_submit, {Shape(format, 2, 60, y + 10.5f, f.argb), 2.0, -1.0});
        // Points fall on pixels 150, 160 and 170. Sampling the third one shows that the whole list
        // was drawn, not just its first vertex.
        call_builtin(F_vertex_submit, {Shape(format, 1, 150.5f, y + 10.5f, f.argb), 1.0, -1.0});
        const int yi = int(y);
        EXPECT_TRUE(ChannelsNear(ReadPixel(25, yi + 10), f.expected, 2)) << f.name << " triangles";
        EXPECT_TRUE(ChannelsNear(ReadPixel(90, yi + 10), f.expected, 2)) << f.name << " lines";
        EXPECT_TRUE(ChannelsNear(ReadPixel(170, yi + 10), f.expected, 2)) << f.name << " points";
        // The background samples mask off alpha, so the colour channels alone have to be zero.
        EXPECT_EQ(ReadPixel(90, yi + 13) & 0xFFFFFF, 0u) << f.name << " beside the line";
        EXPECT_EQ(ReadPixel(165, yi + 10) & 0xFFFFFF, 0u) << f.name << " between the points";
        EXPECT_EQ(ReadPixel(45, yi + 10) & 0xFFFFFF, 0u) << f.name << " beside the triangles";
    }
    EXPECT_TRUE(captured_errors().empty());
}

// Freezing gives up the buffer's own bytes but keeps its vertex count, and later draws must work
// without those bytes.
TEST_F(VertexBufferDrawTest, FrozenBuffersDrawFromTheDeviceButNotAsFans) {
    const int32_t format = Format({{2, 1}, {5, 2}});
    const double b = Shape(format, 4, 20, 20, 0xFF00FF00);
    call_builtin(F_vertex_freeze, {b});
    EXPECT_EQ(vertex_buffer_get(int32_t(b))->data, nullptr);
    EXPECT_EQ(call_real(F_vertex_get_number, {b}), 6);
    // Primitive type 6 is the fan. It is refused with one report, and the pixel check that follows
    // must come before the list is drawn, since (30, 30) lies inside the rectangle.
    call_builtin(F_vertex_submit, {b, 6.0, -1.0});
    ASSERT_EQ(captured_errors().size(), 1u);
    EXPECT_NE(captured_errors()[0].find("vertex_submit: Primitive type error."), std::string::npos);
    EXPECT_EQ(ReadPixel(30, 30) & 0xFFFFFF, 0u);
    call_builtin(F_vertex_submit, {b, 4.0, -1.0});
    EXPECT_TRUE(ChannelsNear(ReadPixel(30, 30), 0xFF00FF00, 2));
    // A frozen buffer can't be written any more. This is the second and last report the test
    // expects.
    call_builtin(F_vertex_position, {b, 1.0, 2.0});
    EXPECT_NE(captured_errors().back().find("Illegal vertex buffer specified."), std::string::npos);

    const double empty = call_real(F_vertex_create_buffer, {});  // nothing to put on the device
    call_builtin(F_vertex_begin, {empty, double(format)});
    call_builtin(F_vertex_end, {empty});
    call_builtin(F_vertex_freeze, {empty});
    call_builtin(F_vertex_submit, {empty, 4.0, -1.0});
    // Still the fan and the late write: freezing and submitting a buffer without vertices is
    // silent.
    EXPECT_EQ(captured_errors().size(), 2u);
}

// 70,000 vertices of 20 bytes: a triangle list goes in pieces of 65,535 and 4,465 and its last
// whole triangle shows; a line strip of that length is not drawn at all.
TEST_F(VertexBufferDrawTest, OversizedListsGoInPiecesAndOtherTypesDrawNothing) {
    const int32_t format = Format({{2, 1}, {5, 2}, {2, 4}});  // 20 bytes
    // 70,000 is 23,333 triangles and one vertex left over. The first piece of 65,535 is a multiple
    // of 3, so no triangle is split between pieces.
    constexpr int kCount = 70000;
    const int32_t bytes = buffer_new(kCount * 20, BUFFER_FIXED, 1);
    IBuffer* source = buffer_get(bytes);
    const float corners[3][2] = {{100, 100}, {200, 100}, {100, 200}};
    for (int i = 0; i < 3; ++i) {
        // Vertex 69,996 starts the last triangle. It is number 4,461 of the second piece, so
        // seeing it proves that the second piece was drawn from the right place.
        uint8_t* v = source->m_data + size_t(kCount - 4 + i) * 20;  // the last whole triangle
        const uint32_t red = 0xFFFF0000;
        std::memcpy(v, corners[i], 8);
        std::memcpy(v + 8, &red, 4);
    }
    // The bytes went in through the raw pointer, so the used size is set by hand before the
    // conversion.
    source->m_used_size = source->m_size;
    const double b = call_real(F_vertex_create_buffer_from_buffer, {double(bytes), double(format)});
    EXPECT_EQ(call_real(F_vertex_get_number, {b}), kCount);
    // The strip goes first, while the target is still blank. (150, 100) lies on the edge it would
    // have drawn, and (120, 120) inside the triangle.
    call_builtin(F_vertex_submit, {b, 3.0, -1.0});
    EXPECT_EQ(ReadPixel(150, 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(ReadPixel(120, 120) & 0xFFFFFF, 0u);
    call_builtin(F_vertex_submit, {b, 4.0, -1.0});
    EXPECT_TRUE(ChannelsNear(ReadPixel(120, 120), 0xFFFF0000, 2));
    EXPECT_TRUE(captured_errors().empty());
}

// Copies 8 by 4 pixels from a buffer to a surface and back with different offsets and row spacing,
// then tries a buffer that is too small and ids that don't exist.
TEST_F(VertexBufferDrawTest, SurfacePixelsRoundTripThroughBuffers) {
    const int surface = surface_create_direct(8, 4, -1);
    ASSERT_GE(surface, 0);
    const int32_t in = buffer_new(2 + 8 * 4 * 4, BUFFER_FIXED, 1);
    std::vector<uint32_t> pixels(32);
    // No channel overflows into the next, so each pixel is distinct and opaque: the last, i = 31,
    // is 0xFFD99B5D. A swapped row or column would show.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 0x070503u);
    std::memcpy(buffer_get(in)->m_data + 2, pixels.data(), 128);
    call_builtin(buffer_set_surface, {double(in), double(surface), 0.0, 2.0, 0.0});

    // Rows 4 bytes apart from offset 6: 6 + 3 × 36 + 32 bytes.
    const int32_t out = buffer_new(6 + 3 * 36 + 32, BUFFER_FIXED, 1);
    // The filler makes any byte written outside the rows visible.
    std::memset(buffer_get(out)->m_data, 0xAB, size_t(buffer_get(out)->m_size));
    call_builtin(buffer_get_surface, {double(out), double(surface), 0.0, 6.0, 4.0});
    for (int y = 0; y < 4; ++y) {
        uint32_t row[8];
        std::memcpy(row, buffer_get(out)->m_data + 6 + y * 36, 32);
        for (int x = 0; x < 8; ++x) EXPECT_EQ(row[x], pixels[size_t(y * 8 + x)]) << x << "," << y;
        // The last row has no gap to check, because the buffer ends with it at byte 146.
        if (y < 3) {
            EXPECT_EQ(buffer_get(out)->m_data[6 + y * 36 + 32], 0xAB) << "the gap after row " << y;
        }
    }

    const int32_t small = buffer_new(127, BUFFER_FIXED, 1);  // one byte short: nothing happens
    std::memset(buffer_get(small)->m_data, 0xAB, 127);
    call_builtin(buffer_get_surface, {double(small), double(surface), 0.0, 0.0, 0.0});
    call_builtin(buffer_set_surface, {double(small), double(surface), 0.0, 0.0, 0.0});
    EXPECT_EQ(buffer_get(small)->m_data[0], 0xAB);
    // Reading the surface again shows that the refused upload left it alone. Had the 0xAB filler
    // been copied, the first pixel would differ.
    call_builtin(buffer_get_surface, {double(out), double(surface), 0.0, 6.0, 4.0});
    uint32_t first = 0;
    std::memcpy(&first, buffer_get(out)->m_data + 6, 4);
    EXPECT_EQ(first, pixels[0]);
    EXPECT_TRUE(captured_errors().empty());

    // Unlike a short buffer, a missing buffer or surface is reported, one message per call.
    call_builtin(buffer_get_surface, {99.0, double(surface), 0.0, 0.0, 0.0});
    call_builtin(buffer_set_surface, {double(out), 999.0, 0.0, 0.0, 0.0});
    ASSERT_EQ(captured_errors().size(), 2u);
    EXPECT_NE(captured_errors()[0].find("Error in buffer_get_surface(): Illegal Buffer Index"),
              std::string::npos);
    EXPECT_NE(captured_errors()[1].find("Error in buffer_set_surface(): surface does not exist"),
              std::string::npos);
    surface_free_direct(surface, true);
}

}  // namespace
