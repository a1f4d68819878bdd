// Draw-state, colour and shape built-ins: colour values, state switches, and shapes, blend modes
// and the primitive builder drawn offscreen and read back.
#include "engine/graphics/draw_state_builtins.h"

#include <functional>

#include <array>
#include <vector>

#include "engine/code/function_table.h"
#include "engine/function/function_resource_texture.h"
#include "engine/graphics/draw_primitive.h"
#include "engine/graphics/surface_builtins.h"
#include "engine/path/path_builtins.h"
#include "engine/run/frame_step.h"
#include "engine/sprite/vector_sprite.h"
#include "tests/engine/function/draw_builtin_fixture.h"

namespace {

// These tests compare returned values and stored state without reading pixels, so they need error
// capture but not the drawing fixture.
class ColourBuiltinsTest : public ErrorCaptureTest {};

TEST_F(ColourBuiltinsTest, ColourValuesAndComponents) {
    const struct {
        TRoutine routine;
        std::vector<ScriptValue> args;
        // Compared exactly. Red is the low byte, so (1, 2, 3) gives 1 + 512 + 196608 = 197121, and
        // a red of 256 spills into green. Merging 255 with 65280 at 0.5 puts 128 in both channels:
        // 128 + 128 * 256 = 32896.
        double expected;
    } cases[] = {
        {F_make_colour_rgb, {255, 0, 0}, 255},
        {F_make_colour_rgb, {0, 0, 255}, 16711680},
        {F_make_colour_rgb, {256, 0, 0}, 256},  // no clamping
        {F_make_colour_rgb, {1, 2, 3}, 1 + 2 * 256 + 3 * 65536},
        {F_colour_get_red, {-1}, -1},
        {F_colour_get_green, {-1}, 0},
        {F_colour_get_blue, {0x123456}, 0x12},
        {F_colour_get_green, {0x123456}, 0x34},
        {F_colour_get_red, {0x123456}, 0x56},
        {F_make_colour_hsv, {0, 255, 255}, 255},    // pure red
        {F_make_colour_hsv, {256, 255, 255}, 255},  // hue 256 is hue 0
        {F_make_colour_hsv, {0, 0, 255}, 0xFFFFFF},
        {F_colour_get_value, {0x00FF00}, 255},
        {F_colour_get_saturation, {0x808080}, 0},
        {F_merge_colour, {255, 65280, 0.5}, 32896},
        {F_merge_colour, {0, 0xFFFFFF, 0.0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(call_real(c.routine, c.args), c.expected) << c.expected;
    // The direct form does not clamp either: 256 stays in the sum and a blue of 1 adds 65536.
    EXPECT_EQ(make_colour_rgb_direct(256, 0, 1), 256 + 65536);
}

TEST_F(ColourBuiltinsTest, ColourAndAlphaStateRoundTrip) {
    // The top byte is dropped on the way in, so 0x7F123456 reads back as 0x123456, and -1 below as
    // 0xFFFFFF.
    call_builtin(F_draw_set_colour, {0x7F123456});
    const double colour = call_real(F_draw_get_colour, {});
    EXPECT_EQ(colour, double(0x123456));  // never above 16777215
    call_builtin(F_draw_set_colour, {-1});
    EXPECT_EQ(call_real(F_draw_get_colour, {}), double(0xFFFFFF));
    call_builtin(F_draw_set_alpha, {0.5});
    // Alpha is held in steps of 1/255 and cut down, not rounded: 0.5 * 255 = 127.5 is kept as 127,
    // so the script reads back about 0.498.
    EXPECT_NEAR(call_real(F_draw_get_alpha, {}), 127.0 / 255.0, 1e-6);
    call_builtin(F_draw_set_alpha, {3.0});
    // Values above 1 are clamped before they are stored.
    EXPECT_EQ(call_real(F_draw_get_alpha, {}), 1.0);
    // Colour and alpha are shared by later tests, so they go back to their starting state.
    draw_colour_reset();
}

TEST_F(ColourBuiltinsTest, StoredSwitchesAndLevels) {
    // The level is held within 0..1: 2 is stored as 1 and -0.5 as 0, while 0.25 passes unchanged.
    const struct { double level, stored; } levels[] = {{2, 1}, {-0.5, 0}, {0.25, 0.25}};
    for (const auto& l : levels) {
        call_builtin(F_draw_set_swf_aa_level, {l.level});
        EXPECT_EQ(call_real(F_draw_get_swf_aa_level, {}), l.stored) << l.level;
    }
    call_builtin(F_draw_enable_swf_aa, {1});
    EXPECT_TRUE(draw_swf_aa_enabled());
    call_builtin(F_draw_enable_swf_aa, {0});
    EXPECT_FALSE(draw_swf_aa_enabled());
    call_builtin(F_draw_set_swf_aa_level, {1.0});

    // Read before the switch is flipped both ways, so that the setting found on entry can be put
    // back whatever it was.
    const bool draw_enabled = draw_events_enabled();
    call_builtin(F_draw_enable_drawevent, {0});
    EXPECT_FALSE(draw_events_enabled());
    call_builtin(F_draw_enable_drawevent, {1});
    EXPECT_TRUE(draw_events_enabled());
    draw_set_events_enabled(draw_enabled);

    call_builtin(F_shader_enable_corner_id, {1});
    EXPECT_TRUE(shader_corner_ids_enabled());
    call_builtin(F_shader_enable_corner_id, {0});
    EXPECT_FALSE(shader_corner_ids_enabled());

    call_builtin(F_draw_set_circle_precision, {30});
    // The value is not kept as given: 30 comes back as 28, the next multiple of four below it.
    EXPECT_EQ(draw_circle_precision(), 28);
    // Circles drawn later depend on this setting, so it is initialised again.
    draw_init_circle_precision();
}

TEST_F(ColourBuiltinsTest, DrawPathReportsAMissingPath) {
    const ScriptValue r = call_builtin(F_draw_path, {999, 0, 0, 1});
    EXPECT_EQ(r.kind_of(), uint32_t(VALUE_UNDEFINED));
    // ASSERT rather than EXPECT, as the next line indexes the first message.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Trying to drawn non-existing path."), std::string::npos);
}

using DrawStateBuiltinsTest = DrawBuiltinTest;

// Script colours with red in the low byte, the reverse of the probes: a shape drawn in kBlue,
// 0xFF0000, must read back as 0x0000FF.
constexpr double kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kFunctionDrawStateWhite = 0xFFFFFF;

// One expected pixel. Probes with rgb 0 check that a shape stops where it should, and matter as
// much as the lit ones.
struct Probe {
    int x, y;
    uint32_t rgb;  // frame pixel 0xRRGGBB
};

::testing::AssertionResult Shows(const Probe& p) {
    // Returning the assertion result lets the caller's EXPECT_TRUE report the difference together
    // with the name of its table row.
    return DrawBuiltinTest::Near(DrawBuiltinTest::At(p.x, p.y), p.rgb);
}

TEST_F(DrawStateBuiltinsTest, ShapesDrawTheirPixels) {
    const struct {
        const char* what;
        std::function<void()> draw;
        std::vector<Probe> probes;
    } cases[] = {
        {"filled rectangle",
         [] {
             // Both corners belong to the rectangle: (30, 20) is lit, while x = 31 and y = 21 are
             // outside.
             call_builtin(F_draw_rectangle, {10, 10, 30, 20, 0});
         },
         {{10, 10, 0xFF0000}, {30, 20, 0xFF0000}, {20, 15, 0xFF0000}, {31, 15, 0}, {20, 21, 0}}},
        {"outlined rectangle",
         [] {
             // The outline is one pixel thick, so the left, right and top edges are probed
             // together with the pixels on either side of them. The middle stays empty.
             call_builtin(F_draw_rectangle, {10, 10, 30, 20, 1});
         },
         {{10, 15, 0xFF0000},
          {9, 15, 0},
          {11, 15, 0},
          {30, 15, 0xFF0000},
          {29, 15, 0},
          {31, 15, 0},
          {20, 10, 0xFF0000},
          {20, 9, 0},
          {20, 11, 0},
          {20, 15, 0}}},
        {"rectangle with corner colours",
         [] {
             call_builtin(F_draw_rectangle_colour, {40, 40, 60, 60, kGreen, kGreen, kGreen, kGreen, 0});
         },
         {{50, 50, 0x00FF00}, {61, 50, 0}}},
        {"point",
         [] {
             // A single pixel, with its four direct neighbours checked so that a shift or a larger
             // point shows up. The colour is an argument, so the red set by the loop must not
             // appear.
             call_builtin(F_draw_point_colour, {5, 7, kBlue});
         },
         {{5, 7, 0x0000FF}, {4, 7, 0}, {6, 7, 0}, {5, 6, 0}, {5, 8, 0}}},
        {"line",
         [] {
             call_builtin(F_draw_line, {10, 50, 40, 50});
         },
         {{20, 50, 0xFF0000}, {20, 49, 0}, {20, 51, 0}, {41, 50, 0}}},
        {"wide line",
         [] {
             call_builtin(F_draw_line_width, {10, 50, 40, 50, 6});
         },
         {{20, 48, 0xFF0000}, {20, 52, 0xFF0000}, {20, 55, 0}}},
        {"filled circle",
         [] {
             // (100, 92) is 8 from the centre and lit, (112, 100) is 12 away and dark. (93, 93),
             // about 9.9 away on the diagonal, is also expected dark, so the fill stops just short
             // of a true circle there.
             call_builtin(F_draw_circle, {100, 100, 10, 0});
         },
         {{100, 100, 0xFF0000}, {100, 92, 0xFF0000}, {112, 100, 0}, {93, 93, 0}}},
        {"outlined circle",
         [] {
             call_builtin(F_draw_circle, {100, 100, 10, 1});
         },
         {{100, 100, 0}, {110, 100, 0xFF0000}, {109, 100, 0}, {111, 100, 0}}},
        {"triangle outline for 0.5",
         [] {
             // The last argument chooses the outline, and 0.5 already counts as true. The inner
             // pixel (20, 20) is dark here and lit in the row with 0.0 below.
             call_builtin(F_draw_triangle, {10, 10, 50, 10, 10, 50, 0.5});
         },
         {{20, 20, 0}, {30, 10, 0xFF0000}, {30, 9, 0}, {30, 11, 0}}},
        {"filled triangle for 0",
         [] {
             call_builtin(F_draw_triangle, {10, 10, 50, 10, 10, 50, 0.0});
         },
         {{20, 20, 0xFF0000}, {45, 45, 0}}},
        {"filled ellipse",
         [] {
             // The corners bound an ellipse centred on (120, 110) with radii 20 and 10. (102, 102)
             // is inside the box but outside the curve: 0.81 + 0.64 is more than 1.
             call_builtin(F_draw_ellipse, {100, 100, 140, 120, 0});
         },
         {{120, 110, 0xFF0000}, {102, 102, 0}, {139, 110, 0xFF0000}}},
        {"round rectangle with radius 10",
         [] {
             // (11, 11) is inside the rectangle but cut off by the corner: it lies about 12.7 from
             // the corner circle's centre (20, 20), with a radius of 10.
             call_builtin(F_draw_roundrect, {10, 10, 50, 40, 0});
         },
         {{30, 25, 0xFF0000}, {12, 25, 0xFF0000}, {9, 25, 0}, {50, 25, 0xFF0000}, {52, 25, 0}, {11, 11, 0}}},
        {"healthbar at half",
         [] {
             // The bar runs from x = 10 to 110, so at 50 it is filled up to 60. The fill is
             // halfway between red and green, 0x808000, and the rest shows the blue back.
             call_builtin(F_draw_healthbar, {10, 10, 110, 20, 50, kBlue, kRed, kGreen, 0, 1, 0});
         },
         {{30, 15, 0x808000}, {90, 15, 0x0000FF}, {111, 15, 0}}},
        {"healthbar full, right to left, no back",
         [] {
             // A full bar has the maximum colour, green, from end to end, so the direction does
             // not show here; the next row covers it.
             call_builtin(F_draw_healthbar, {10, 10, 110, 20, 100, kBlue, kRed, kGreen, 1, 0, 0});
         },
         {{12, 15, 0x00FF00}, {108, 15, 0x00FF00}}},
        {"healthbar at a quarter from the right",
         [] {
             // A quarter filled from the right covers 85..110. Its colour is a quarter of the way
             // from red to green, about 192 red and 64 green. With the back switched off, (30, 15)
             // stays black.
             call_builtin(F_draw_healthbar, {10, 10, 110, 20, 25, kBlue, kRed, kGreen, 1, 0, 0});
         },
         {{30, 15, 0}, {100, 15, 0xC04000}}},
    };
    for (const auto& c : cases) {
        call_builtin(F_draw_clear, {0});
        // Set again for each row, so that no row depends on the colour left by the one before it.
        call_builtin(F_draw_set_colour, {kRed});  // script colours: red in the low byte
        c.draw();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Shows(p)) << c.what << " at (" << p.x << ", " << p.y << ")";
    }
}

// Points, lines (diagonal and steep ones too) and outlines fall on the same pixels in the window
// and in a surface.
TEST_F(DrawStateBuiltinsTest, ShapesFallOnTheSamePixelsInTheWindowAndInASurface) {
    // The compared area, 120 x 100, holds the coordinates used below; one of the lines runs from
    // corner to corner.
    constexpr int kW = 120, kH = 100;
    // The same calls run once per target, so a difference can come only from the target. The
    // fractional coordinates test how positions between pixels are settled.
    const auto draw_shapes = [] {
        call_builtin(F_draw_clear, {0});
        call_builtin(F_draw_set_colour, {kRed});
        call_builtin(F_draw_point, {5, 7});
        call_builtin(F_draw_line, {10, 50, 40, 53});
        call_builtin(F_draw_line_width, {60, 10, 62, 40, 3});
        call_builtin(F_draw_rectangle, {10, 10, 30, 20, 1});
        call_builtin(F_draw_circle, {90, 70, 10.5, 1});
        call_builtin(F_draw_triangle, {10, 60, 50, 60, 10, 95, 0.5});
        call_builtin(F_draw_rectangle, {70.5, 20.5, 80.5, 30.5, 0});
        call_builtin(F_draw_line, {0, 0, 119, 99});
        call_builtin(F_draw_line, {100, 5, 70, 95});
        call_builtin(F_draw_line, {3, 97, 57, 41});
        call_builtin(F_draw_triangle, {60, 95, 110, 40, 117, 90, 1});
        call_builtin(F_draw_triangle, {20.5, 30.5, 55.5, 45.5, 25.5, 75.5, 1});
    };
    // Reads whichever target is current at the time of the call, after flushing the queued shapes
    // to it.
    const auto frame = [] {
        GraphicsFlush();
        std::vector<uint32_t> pixels(size_t(kW) * kH);
        EXPECT_TRUE(g_gpu_device.ReadPixels(0, 0, kW, kH, pixels.data()));
        return pixels;
    };
    draw_shapes();
    const std::vector<uint32_t> window = frame();
    const double surface = call_real(F_surface_create, {240, 320});
    // If the target did not change, the second pass would draw into the window again and the
    // comparison would prove nothing, so the test stops here.
    ASSERT_EQ(call_real(F_surface_set_target, {surface}), 1);
    draw_shapes();
    // Has to come before the target is reset, since afterwards the read would return the window's
    // pixels.
    const std::vector<uint32_t> in_surface = frame();
    call_builtin(F_surface_reset_target, {});
    call_builtin(F_surface_free, {surface});
    int lit = 0, differing = 0;
    for (size_t i = 0; i < window.size(); ++i) {
        lit += (window[i] & 0xFFFFFF) != 0;
        // Compares the full pixel, alpha included, whereas the lit count looks at colour alone.
        differing += window[i] != in_surface[i];
    }
    // Two blank frames would also have no differences, so a minimum of lit pixels is required.
    EXPECT_GT(lit, 200);
    EXPECT_EQ(differing, 0);
}

TEST_F(DrawStateBuiltinsTest, BlendModesCombineWithTheFrame) {
    const struct {
        const char* what;
        std::function<void()> set;
        // The pixel where green is drawn over red. Adding gives yellow, the maximum of each
        // channel gives yellow too, and subtracting green takes nothing from pure red.
        uint32_t expected;
    } cases[] = {
        {"normal", [] { call_builtin(F_draw_set_blend_mode, {0}); }, 0x00FF00},
        {"add", [] { call_builtin(F_draw_set_blend_mode, {1}); }, 0xFFFF00},
        {"max", [] { call_builtin(F_draw_set_blend_mode, {2}); }, 0xFFFF00},
        {"subtract", [] { call_builtin(F_draw_set_blend_mode, {3}); }, 0xFF0000},
        {"unknown acts as normal", [] { call_builtin(F_draw_set_blend_mode, {17}); }, 0x00FF00},
        {"zero, one keeps the frame",
         [] {
             call_builtin(F_draw_set_blend_mode_ext, {1, 2});
         },
         0xFF0000},
        {"one, one adds",
         [] {
             call_builtin(F_draw_set_blend_mode_ext, {2, 2});
         },
         0xFFFF00},
        {"dest colour, zero multiplies",
         [] {
             // The new colour is multiplied by the one in the frame. Red and green share no
             // channel, so the product is black.
             call_builtin(F_draw_set_blend_mode_ext, {9, 1});
         },
         0x000000},
    };
    for (const auto& c : cases) {
        // The clear and the red square must be drawn in the normal mode, since the mode under test
        // applies to the green square alone.
        call_builtin(F_draw_set_blend_mode, {0});
        call_builtin(F_draw_clear, {0});
        call_builtin(F_draw_set_colour, {kRed});
        call_builtin(F_draw_rectangle, {10, 10, 40, 40, 0});
        c.set();
        call_builtin(F_draw_set_colour, {kGreen});
        call_builtin(F_draw_rectangle, {20, 20, 50, 50, 0});
        // The squares overlap in 20..40, which holds (30, 30). (15, 15) lies in the red one only
        // and must stay red whatever the mode.
        EXPECT_TRUE(Near(At(30, 30), c.expected)) << c.what;
        EXPECT_TRUE(Near(At(15, 15), 0xFF0000)) << c.what;
        // The blend mode outlives the test, so the last row must not leave its own behind.
        call_builtin(F_draw_set_blend_mode, {0});
    }
}

TEST_F(DrawStateBuiltinsTest, AlphaTestDropsFragmentsAtOrBelowTheReference) {
    call_builtin(F_draw_set_alpha_test, {1});
    EXPECT_EQ(call_real(F_draw_get_alpha_test, {}), 1);
    call_builtin(F_draw_set_alpha_test_ref_value, {200});
    EXPECT_EQ(call_real(F_draw_get_alpha_test_ref_value, {}), 200);
    call_builtin(F_draw_set_colour, {kFunctionDrawStateWhite});
    // An alpha of 0.5 is 127 in bytes, below the reference of 200, so the first rectangle
    // vanishes. The second, at 255, passes.
    call_builtin(F_draw_set_alpha, {0.5});
    call_builtin(F_draw_rectangle, {10, 10, 20, 20, 0});
    call_builtin(F_draw_set_alpha, {1.0});
    call_builtin(F_draw_rectangle, {30, 10, 40, 20, 0});
    EXPECT_EQ(At(15, 15), 0u);
    EXPECT_TRUE(Near(At(35, 15), 0xFFFFFF));
    call_builtin(F_draw_set_alpha_test, {0});
    EXPECT_EQ(call_real(F_draw_get_alpha_test, {}), 0);
    call_builtin(F_draw_set_alpha, {0.5});
    call_builtin(F_draw_rectangle, {10, 10, 20, 20, 0});
    // The same half-transparent rectangle now shows as white at 127 of 255 over black, so it was
    // the test and not the alpha that removed it before.
    EXPECT_TRUE(Near(At(15, 15), 0x7F7F7F));
}

TEST_F(DrawStateBuiltinsTest, ColourWriteMaskKeepsDisabledChannels) {
    call_builtin(F_draw_set_colour, {kFunctionDrawStateWhite});
    // The switches are red, green, blue and alpha in that order. With green closed, white over
    // black comes out as 0xFF00FF.
    call_builtin(F_draw_set_colour_write_enable, {1, 0, 1, 1});
    call_builtin(F_draw_rectangle, {10, 10, 20, 20, 0});
    // The mask applies to whatever is drawn next, so it is opened again as soon as the rectangle
    // is issued.
    call_builtin(F_draw_set_colour_write_enable, {1, 1, 1, 1});
    EXPECT_TRUE(Near(At(15, 15), 0xFF00FF));
}

TEST_F(DrawStateBuiltinsTest, ClearForcesOpacityAndClearAlphaKeepsIt) {
    call_builtin(F_draw_clear, {kGreen});
    // ArgbAt reads 0xAARRGGBB. Clearing with a plain colour, which carries no alpha of its own,
    // must still give 0xFF in the top byte.
    EXPECT_TRUE(Near(ArgbAt(5, 5), 0xFF00FF00));
    call_builtin(F_draw_clear_alpha, {kBlue, 0.5});
    // The alpha of 0.5 is stored as 0x7F and the blue is not scaled by it. The clear that follows
    // must bring the top byte back to 0xFF.
    EXPECT_TRUE(Near(ArgbAt(5, 5), 0x7F0000FF));
    call_builtin(F_draw_clear, {kBlue});
    EXPECT_TRUE(Near(ArgbAt(5, 5), 0xFF0000FF));
}

TEST_F(DrawStateBuiltinsTest, PrimitiveBuilderDrawsEachKind) {
    const struct {
        const char* what;
        // Kinds as passed to draw_primitive_begin: 1 points, 2 lines, 4 triangle list, 5 strip, 6
        // fan. The strip's fourth vertex adds the triangle that lights (55, 55), which the list
        // leaves dark. In the fan, (50, 20) lies on the edge its two triangles share.
        int kind;
        std::vector<std::array<double, 2>> vertices;
        std::vector<Probe> probes;
    } cases[] = {
        {"triangle list", 4, {{10, 10}, {60, 10}, {10, 60}}, {{20, 20, 0x00FF00}, {55, 55, 0}}},
        {"triangle strip",
         5,
         {{10, 10}, {60, 10}, {10, 60}, {60, 60}},
         {{20, 20, 0x00FF00}, {55, 55, 0x00FF00}}},
        {"triangle fan", 6, {{35, 35}, {10, 10}, {60, 10}, {60, 60}}, {{50, 20, 0x00FF00}, {15, 50, 0}}},
        // Vertices are taken as given, without the shapes' primitive offset: on whole coordinates
        // the half-pixel correction puts them up and left of the pixel they name.
        {"line list",
         2,
         {{10, 30}, {60, 30}},
         {{10, 29, 0x00FF00}, {59, 29, 0x00FF00}, {9, 29, 0}, {60, 29, 0}, {35, 30, 0}, {35, 28, 0}}},
        {"point list",
         1,
         {{12, 14}},
         {{11, 13, 0x00FF00}, {12, 14, 0}, {12, 13, 0}, {11, 14, 0}, {10, 13, 0}, {11, 12, 0}}},
    };
    for (const auto& c : cases) {
        call_builtin(F_draw_clear, {0});
        call_builtin(F_draw_primitive_begin, {c.kind});
        // The vertex brings its own colour and alpha, so the row does not depend on the current
        // drawing colour.
        for (const auto& v : c.vertices) call_builtin(F_draw_vertex_colour, {v[0], v[1], kGreen, 1.0});
        call_builtin(F_draw_primitive_end, {});
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Shows(p)) << c.what << " at (" << p.x << ", " << p.y << ")";
    }
    // draw_vertex takes the drawing colour and alpha
    call_builtin(F_draw_clear, {0});
    // Blue differs from the green of the table above, so a colour left over from those vertices
    // would be noticed.
    call_builtin(F_draw_set_colour, {kBlue});
    call_builtin(F_draw_primitive_begin, {4});
    for (const auto& v : std::vector<std::array<double, 2>>{{10, 10}, {60, 10}, {10, 60}})
        call_builtin(F_draw_vertex, {v[0], v[1]});
    call_builtin(F_draw_primitive_end, {});
    EXPECT_TRUE(Near(At(20, 20), 0x0000FF));
}

TEST_F(DrawStateBuiltinsTest, TexturedPrimitiveSamplesTheGivenTexture) {
    GameProject p;
    SpriteResource s;
    s.name = "spr_quad";
    s.width = 2;
    s.height = 2;
    // Four different pixels, so a swapped or mirrored texture coordinate changes at least one of
    // the probes.
    s.frames = {ImageOfRows({"rg", "bw"})};
    p.sprites = {s};
    LoadPacked(p);
    const ScriptValue handle = call_builtin(F_sprite_get_texture, {0, 0});
    call_builtin(F_draw_set_colour, {kFunctionDrawStateWhite});  // textured vertices take the drawing colour
    // A handle of another kind would make the rest of the test meaningless, so it stops here.
    ASSERT_EQ(handle.kind_of(), uint32_t(VALUE_PTR));
    call_builtin(F_draw_primitive_begin_texture, {5, handle});
    // Rows of x, y, u, v in strip order: top left, top right, bottom left, bottom right. The range
    // 0..1 spans the sprite's frame, so each of its pixels covers 10 x 10 of the quad, and the
    // probes at 105 and 115 fall in the middle of them.
    const double quad[4][4] = {{100, 100, 0, 0}, {120, 100, 1, 0}, {100, 120, 0, 1}, {120, 120, 1, 1}};
    for (const auto& v : quad) call_builtin(F_draw_vertex_texture, {v[0], v[1], v[2], v[3]});
    call_builtin(F_draw_primitive_end, {});
    EXPECT_TRUE(Near(At(105, 105), 0xFF0000));
    EXPECT_TRUE(Near(At(115, 105), 0x00FF00));
    EXPECT_TRUE(Near(At(105, 115), 0x0000FF));
    EXPECT_TRUE(Near(At(115, 115), 0xFFFFFF));
    EXPECT_TRUE(Near(At(121, 121), 0));
}

}  // namespace
