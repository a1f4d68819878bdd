// Surface and screen built-ins: lifetime rules, drawing surfaces, copies, pixel reads and PNG
// files read back with libpng.
#include "engine/graphics/surface_builtins.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "engine/graphics/draw_state_builtins.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/window_views.h"
#include "engine/room/room_draw.h"
#include "engine/room/room_views.h"
#include "tests/engine/function/draw_builtin_fixture.h"

namespace {

// Runs the surface and screen built-ins against a real frame and checks the outcome by reading
// pixels, either from the surface or frame or from saved PNG files decoded with libpng. The
// fixture creates surfaces, fills them by making them the draw target for a moment, and frees them
// afterwards. Script colours such as these carry red in the lowest byte, whereas decoded PNG
// pixels are compared as 0xAARRGGBB, so some checks swap red and blue. Errors that a built-in
// raises are gathered by the base fixture and compared by text.
constexpr double kSurfaceRed = 0x0000FF, kSurfaceGreen = 0x00FF00, kSurfaceBlue = 0xFF0000,
                 kSurfaceWhite = 0xFFFFFF;

// A decoded image with four bytes per pixel in the order red, green, blue, alpha, and rows packed
// without gaps.
struct PngPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint32_t at(int x, int y) const {  // 0xAARRGGBB
        // The caller must stay inside the image, as neither coordinate is checked. In a picture 6
        // wide, pixel (5, 2) starts at byte (2 * 6 + 5) * 4 = 68.
        const uint8_t* p = &rgba[size_t((y * width + x) * 4)];
        return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

// Reads a PNG file with libpng's simplified reader into 8-bit RGBA; false when it is no PNG.
bool ReadPng(const std::string& path, PngPixels* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header, and returns before out is touched if that fails.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Has to be set between the two read steps: libpng converts to this layout, and PNG_IMAGE_SIZE
    // below depends on it. A file without alpha comes out opaque.
    image.format = PNG_FORMAT_RGBA;
    out->width = int(image.width);
    out->height = int(image.height);
    out->rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 means tightly packed rows, which is what at() counts on. No background is
    // needed because alpha is kept.
    const bool ok = png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Remembers the surfaces a test makes, so that a test which stops at a failed assertion still
// leaves none behind.
class SurfaceBuiltinsTest : public DrawBuiltinTest {
protected:
    // Surfaces go before the base tear-down. The list may hold ids that the test has already
    // freed, so freeing runs over those a second time.
    void TearDown() override {
        for (double id : made_) call_builtin(F_surface_free, {id});
        DrawBuiltinTest::TearDown();
    }
    double Make(int w, int h) {
        const double id = call_real(F_surface_create, {w, h});
        made_.push_back(id);
        return id;
    }
    // A surface filled with one colour and alpha.
    double Filled(int w, int h, double colour, double alpha = 1.0) {
        // Draws into the surface by making it the target, then returns to the previous target so
        // that the caller's next draw goes to the frame again. Alpha 0.5 is stored as 0x7F.
        const double id = Make(w, h);
        EXPECT_EQ(call_real(F_surface_set_target, {id}), 1);
        call_builtin(F_draw_clear_alpha, {colour, alpha});
        EXPECT_EQ(call_real(F_surface_reset_target, {}), 1);
        return id;
    }
    // Ids handed out by Make, in order of creation.
    std::vector<double> made_;
};

// Follows one id from creation through a resize to its release. Queries on a freed surface answer
// with 0 or -1 and raise no error.
TEST_F(SurfaceBuiltinsTest, LifetimeAndQueries) {
    const double id = Make(16, 8);
    ASSERT_GE(id, 0);
    EXPECT_EQ(call_real(F_surface_exists, {id}), 1);
    EXPECT_EQ(call_real(F_surface_get_width, {id}), 16);
    EXPECT_EQ(call_real(F_surface_get_height, {id}), 8);
    const ScriptValue texture = call_builtin(F_surface_get_texture, {id});
    // The texture comes back as a pointer value that holds a plain number: 0 or more for a
    // texture, -1 for none. It must not be dereferenced.
    ASSERT_EQ(texture.kind_of(), uint32_t(VALUE_PTR));
    EXPECT_GE(reinterpret_cast<intptr_t>(texture.ptr), 0);

    // A resize keeps the id, so scripts can go on using the one they have.
    EXPECT_EQ(call_real(F_surface_resize, {id, 32, 4}), 1);
    EXPECT_EQ(call_real(F_surface_get_width, {id}), 32);
    call_builtin(F_surface_free, {id});
    EXPECT_EQ(call_real(F_surface_exists, {id}), 0);
    EXPECT_EQ(call_real(F_surface_get_width, {id}), -1);
    const ScriptValue none = call_builtin(F_surface_get_texture, {id});
    ASSERT_EQ(none.kind_of(), uint32_t(VALUE_PTR));
    EXPECT_EQ(reinterpret_cast<intptr_t>(none.ptr), -1);
    EXPECT_TRUE(errors().empty());

    // The unsupported form both raises an error and answers -1.
    const ScriptValue ext = call_builtin(F_surface_create_ext, {"x", 1, 2});
    EXPECT_EQ(ext.real, -1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("surface_create_ext() not supported"), std::string::npos);
}

TEST_F(SurfaceBuiltinsTest, ResizeChecksDimensionsAndDefersTheApplicationSurface) {
    const double id = Make(8, 8);
    // The limits are not symmetric: a width of 0 is accepted while a height of 0 is refused. 8193
    // is refused in either direction, and so is a negative width.
    const struct {
        int w, h;
        const char* message;  // null: accepted
    } cases[] = {{0, 10, nullptr},
                 {10, 0, "Invalid surface dimensions"},
                 {8193, 10, "Invalid surface dimensions"},
                 {10, 8193, "Invalid surface dimensions"},
                 {-1, 10, "Invalid surface dimensions"}};
    for (const auto& c : cases) {
        // The list is emptied for each case, so the count of one below belongs to this call alone.
        captured_errors().clear();
        const ScriptValue r = call_builtin(F_surface_resize, {id, c.w, c.h});
        if (c.message == nullptr) {
            EXPECT_TRUE(errors().empty()) << c.w << "x" << c.h;
        } else {
            // A refused resize leaves the result undefined instead of answering 0.
            EXPECT_EQ(r.kind_of(), uint32_t(VALUE_UNDEFINED));
            ASSERT_EQ(errors().size(), 1u) << c.w << "x" << c.h;
            EXPECT_NE(errors()[0].find(c.message), std::string::npos);
        }
    }
    captured_errors().clear();
    // The dimensions are valid here, so the error can only come from the id.
    const ScriptValue missing = call_builtin(F_surface_resize, {9999, 10, 10});
    EXPECT_EQ(missing.kind_of(), uint32_t(VALUE_UNDEFINED));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Surface does not exist"), std::string::npos);

    const int previous = g_graphics.surfaces.application_surface;
    // No surface with this id is created. The call still succeeds, because resizing the
    // application surface only records the wanted size for later.
    g_graphics.surfaces.application_surface = 4242;
    const ApplicationSurfaceState saved = g_graphics.application_surface;
    EXPECT_EQ(call_real(F_surface_resize, {4242, 480, 640}), 1);
    EXPECT_TRUE(g_graphics.application_surface.resize_pending);
    EXPECT_EQ(g_graphics.application_surface.pending_w, 480);
    EXPECT_EQ(g_graphics.application_surface.pending_h, 640);
    // Both globals go back, or a pending 480 x 640 resize would be left for a surface that does
    // not exist.
    g_graphics.surfaces.application_surface = previous;
    g_graphics.application_surface = saved;
}

// The ext form returns alpha in the top byte and red in the lowest, as a positive number even
// above the signed 32-bit range; the plain form drops alpha.
TEST_F(SurfaceBuiltinsTest, GetPixelReadsRedLowAndAlphaHigh) {
    const double red = Filled(4, 4, kSurfaceRed);
    EXPECT_EQ(call_real(F_surface_getpixel_ext, {red, 1, 1}), 4278190335.0);  // 0xFF0000FF
    EXPECT_EQ(call_real(F_surface_getpixel, {red, 1, 1}), 255);
    const double half = Filled(4, 4, kSurfaceGreen, 0.5);
    // Alpha 0.5 times 255 is 127.5 and is stored rounded down as 0x7F.
    EXPECT_EQ(call_real(F_surface_getpixel_ext, {half, 0, 0}), double(0x7F00FF00u));
    const ScriptValue missing = call_builtin(F_surface_getpixel_ext, {9999, 0, 0});
    EXPECT_EQ(missing.kind_of(), uint32_t(VALUE_UNDEFINED));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Trying to use non-existing surface."), std::string::npos);
}

TEST_F(SurfaceBuiltinsTest, DrawSurfaceFormsPlaceScaleRotateAndTint) {
    // A 4 x 2 surface: left half red, right half green.
    const double id = Filled(4, 2, kSurfaceRed);
    call_builtin(F_surface_set_target, {id});
    call_builtin(F_draw_set_colour, {kSurfaceGreen});
    // The far corner is included, so this covers columns 2 and 3 of both rows.
    call_builtin(F_draw_rectangle, {2, 0, 3, 1, 0});
    call_builtin(F_surface_reset_target, {});
    draw_colour_reset();

    // Probes sit on the edges of the expected picture and just outside it. At 90 degrees the
    // surface turns about (50, 50) so that its x axis points up: columns 0 to 3 land on y = 49 to
    // 46. A tint multiplies, so blue leaves nothing of red or green. Tiles repeat every 4 x 2
    // pixels: x = 239 is column 3 and therefore green. Doubled in width, the repeat is 8.
    const struct {
        const char* what;
        std::vector<ScriptValue> args;
        TRoutine routine;
        std::vector<std::pair<std::array<int, 2>, uint32_t>> probes;
    } cases[] = {
        {"plain",
         {id, 10, 10},
         F_draw_surface,
         {{{10, 10}, 0xFF0000}, {{13, 11}, 0x00FF00}, {{14, 10}, 0}, {{10, 12}, 0}}},
        {"ext doubled",
         {id, 10, 10, 2, 2, 0, kSurfaceWhite, 1},
         F_draw_surface_ext,
         {{{10, 10}, 0xFF0000},
          {{13, 13}, 0xFF0000},
          {{14, 10}, 0x00FF00},
          {{17, 13}, 0x00FF00},
          {{18, 10}, 0},
          {{10, 14}, 0}}},
        {"ext rotated 90 degrees",
         {id, 50, 50, 1, 1, 90, kSurfaceWhite, 1},
         F_draw_surface_ext,
         {{{50, 49}, 0xFF0000},
          {{51, 48}, 0xFF0000},
          {{50, 47}, 0x00FF00},
          {{51, 46}, 0x00FF00},
          {{52, 49}, 0},
          {{50, 50}, 0}}},
        {"ext tinted blue at half alpha",
         {id, 10, 10, 1, 1, 0, kSurfaceBlue, 0.5},
         F_draw_surface_ext,
         {{{10, 10}, 0}, {{13, 10}, 0}}},
        {"ext tinted white at half alpha",
         {id, 10, 10, 1, 1, 0, kSurfaceWhite, 0.5},
         F_draw_surface_ext,
         {{{10, 10}, 0x7F0000}, {{13, 10}, 0x007F00}}},
        {"stretched",
         {id, 10, 10, 8, 2},
         F_draw_surface_stretched,
         {{{13, 10}, 0xFF0000}, {{14, 11}, 0x00FF00}, {{18, 10}, 0}}},
        {"stretched ext tinted red",
         {id, 10, 10, 4, 2, kSurfaceRed, 1},
         F_draw_surface_stretched_ext,
         {{{10, 10}, 0xFF0000}, {{13, 10}, 0}}},
        {"part",
         {id, 1, 0, 2, 1, 30, 30},
         F_draw_surface_part,
         {{{30, 30}, 0xFF0000}, {{31, 30}, 0x00FF00}, {{32, 30}, 0}, {{30, 31}, 0}}},
        {"part ext",
         {id, 3, 1, 1, 1, 30, 30, 2, 2, kSurfaceWhite, 1},
         F_draw_surface_part_ext,
         {{{31, 31}, 0x00FF00}, {{32, 30}, 0}}},
        {"general",
         {id, 0, 0, 4, 2, 30, 30, 1, 1, 0, kSurfaceWhite, kSurfaceWhite, kSurfaceWhite, kSurfaceWhite, 1},
         F_draw_surface_general,
         {{{30, 30}, 0xFF0000}, {{33, 31}, 0x00FF00}}},
        {"tiled",
         {id, 0, 0},
         F_draw_surface_tiled,
         {{{0, 0}, 0xFF0000}, {{6, 5}, 0x00FF00}, {{239, 319}, 0x00FF00}}},
        {"tiled ext",
         {id, 0, 0, 2, 1, kSurfaceWhite, 1},
         F_draw_surface_tiled_ext,
         {{{3, 0}, 0xFF0000}, {{4, 0}, 0x00FF00}, {{8, 3}, 0xFF0000}}},
    };
    for (const auto& c : cases) {
        // A black frame for each case, so a probe of 0 means that nothing was drawn there.
        call_builtin(F_draw_clear, {0});
        call_builtin(c.routine, c.args);
        for (const auto& [at, rgb] : c.probes)
            EXPECT_TRUE(Near(At(at[0], at[1]), rgb)) << c.what << " at (" << at[0] << ", " << at[1] << ")";
    }
    EXPECT_TRUE(errors().empty());

    const TRoutine missing[] = {F_draw_surface,      F_draw_surface_ext,     F_draw_surface_stretched,
                                F_draw_surface_part, F_draw_surface_general, F_draw_surface_tiled};
    for (TRoutine r : missing) {
        captured_errors().clear();
        // One argument list serves all six routines. It is as long as the longest form needs, and
        // the unknown id is what each of them must report.
        call_builtin(r, {9999, 0, 0, 1, 1, 0, 0, 1, 1, 0, kSurfaceWhite, kSurfaceWhite, kSurfaceWhite,
                         kSurfaceWhite, 1});
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("Trying to use non-existing surface."), std::string::npos);
    }
}

TEST_F(SurfaceBuiltinsTest, CopiesPutTheSourceIntoTheDestination) {
    const double destination = Filled(8, 8, kSurfaceBlue), source = Filled(2, 2, kSurfaceRed);
    // The 2 x 2 source covers (3, 4) to (4, 5). The probes at (5, 5) and (2, 4) lie just beside
    // it.
    call_builtin(F_surface_copy, {destination, 3, 4, source});
    EXPECT_EQ(call_real(F_surface_getpixel, {destination, 3, 4}), kSurfaceRed);
    EXPECT_EQ(call_real(F_surface_getpixel, {destination, 4, 5}), kSurfaceRed);
    EXPECT_EQ(call_real(F_surface_getpixel, {destination, 5, 5}), kSurfaceBlue);
    EXPECT_EQ(call_real(F_surface_getpixel, {destination, 2, 4}), kSurfaceBlue);

    const double green = Filled(4, 4, kSurfaceGreen);
    // Takes one column of two pixels, starting at (1, 1) in the source, so only (0, 0) and (0, 1)
    // change.
    call_builtin(F_surface_copy_part, {destination, 0, 0, green, 1, 1, 1, 2});
    EXPECT_EQ(call_real(F_surface_getpixel, {destination, 0, 0}), kSurfaceGreen);
    EXPECT_EQ(call_real(F_surface_getpixel, {destination, 0, 1}), kSurfaceGreen);
    EXPECT_EQ(call_real(F_surface_getpixel, {destination, 1, 0}), kSurfaceBlue);
    EXPECT_EQ(call_real(F_surface_getpixel, {destination, 0, 2}), kSurfaceBlue);
    EXPECT_TRUE(errors().empty());

    // First the source is missing, then the destination; either one is an error of its own.
    call_builtin(F_surface_copy, {destination, 0, 0, 9999});
    call_builtin(F_surface_copy, {9999, 0, 0, source});
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[1].find("Trying to use non-existing surface."), std::string::npos);
    // the frame's target is back
    call_builtin(F_draw_clear, {kSurfaceGreen});
    // Had a failed copy left another target in place, the clear would have missed the frame.
    EXPECT_EQ(At(100, 100), 0x00FF00u);
}

// Saves keep the alpha that each pixel has in the surface, unlike screen saves.
TEST_F(SurfaceBuiltinsTest, SurfaceSavesArePngFilesWithTheSurfaceAlpha) {
    const double id = Filled(6, 3, kSurfaceRed, 0.5);
    call_builtin(F_surface_set_target, {id});
    call_builtin(F_draw_set_colour, {kSurfaceWhite});
    // One opaque white pixel in the last column and row makes a flipped or mirrored file show up.
    call_builtin(F_draw_point, {5, 2});
    call_builtin(F_surface_reset_target, {});
    draw_colour_reset();

    call_builtin(F_surface_save, {id, "shots/whole.png"});
    PngPixels png;
    ASSERT_TRUE(ReadPng(save_ + "/shots/whole.png", &png));
    ASSERT_EQ(png.width, 6);
    ASSERT_EQ(png.height, 3);
    EXPECT_EQ(png.at(0, 0), 0x7FFF0000u);
    EXPECT_EQ(png.at(4, 2), 0x7FFF0000u);
    EXPECT_EQ(png.at(5, 2), 0xFFFFFFFFu);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {  // the file holds what the surface holds
            const auto v = uint32_t(call_real(F_surface_getpixel_ext, {id, x, y}));
            // Green and alpha stay where they are, while red and blue trade places: 0x7F0000FF
            // becomes 0x7FFF0000.
            const uint32_t argb = (v & 0xFF00FF00u) | (v & 0xFF) << 16 | (v >> 16 & 0xFF);
            EXPECT_EQ(png.at(x, y), argb) << x << ", " << y;
        }

    // The part starts at (4, 1), so its pixel (1, 1) is the white point at (5, 2).
    call_builtin(F_surface_save_part, {id, "part.png", 4, 1, 2, 2});
    PngPixels part;
    ASSERT_TRUE(ReadPng(save_ + "/part.png", &part));
    ASSERT_EQ(part.width, 2);
    ASSERT_EQ(part.height, 2);
    EXPECT_EQ(part.at(0, 0), 0x7FFF0000u);
    EXPECT_EQ(part.at(1, 1), 0xFFFFFFFFu);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SurfaceBuiltinsTest, ScreenSavesAreOpaquePngFilesEvenWithABmpName) {
    // The frame is cleared with alpha 0.25 so that an unchanged alpha would be visible in the
    // file.
    call_builtin(F_draw_clear_alpha, {kSurfaceBlue, 0.25});
    call_builtin(F_draw_set_colour, {kSurfaceRed});
    call_builtin(F_draw_rectangle, {10, 20, 19, 29, 0});
    call_builtin(F_screen_save, {"2026-12-13 21-30-00.bmp"});
    const std::string path = save_ + "/2026-12-13 21-30-00.bmp";
    std::ifstream in(path, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // Bytes 1 to 3 of the PNG signature spell the name, so the content is PNG whatever the
    // extension says.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    PngPixels png;
    ASSERT_TRUE(ReadPng(path, &png));
    ASSERT_EQ(png.width, 240);
    ASSERT_EQ(png.height, 320);
    EXPECT_EQ(png.at(0, 0), 0xFF0000FFu);  // alpha forced opaque
    EXPECT_EQ(png.at(10, 20), 0xFFFF0000u);
    EXPECT_EQ(png.at(19, 29), 0xFFFF0000u);
    EXPECT_EQ(png.at(20, 29), 0xFF0000FFu);
    // the same pixels as the frame
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {15, 25}, {239, 319}, {19, 30}})
        EXPECT_EQ(png.at(x, y) & 0xFFFFFF, At(x, y)) << x << ", " << y;

    // Asks for x from -10 to 19. The part left of the frame is cut away, which leaves 20 columns,
    // and column 10 of the file is column 10 of the frame.
    call_builtin(F_screen_save_part, {"clipped.png", -10, 15, 30, 10});
    PngPixels part;
    ASSERT_TRUE(ReadPng(save_ + "/clipped.png", &part));
    EXPECT_EQ(part.width, 20);  // from x = 0
    EXPECT_EQ(part.height, 10);
    // Row 5 of the file is row 20 of the frame, so this is the rectangle's first corner and (9, 5)
    // lies just left of it.
    EXPECT_EQ(part.at(10, 5), 0xFFFF0000u);
    EXPECT_EQ(part.at(9, 5), 0xFF0000FFu);

    // The area ends at x = -6 and misses the frame entirely, so no file is written and no error
    // raised.
    call_builtin(F_screen_save_part, {"nothing.png", -10, 0, 5, 5});
    EXPECT_FALSE(std::filesystem::exists(save_ + "/nothing.png"));
    // Only 10 columns and 10 rows remain between (230, 310) and the end of the 240 x 320 frame.
    call_builtin(F_screen_save_part, {"edge.png", 230, 310, 50, 50});
    PngPixels edge;
    ASSERT_TRUE(ReadPng(save_ + "/edge.png", &edge));
    EXPECT_EQ(edge.width, 10);
    EXPECT_EQ(edge.height, 10);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SurfaceBuiltinsTest, DrawGetPixelReadsTheFrameUnderARoomPoint) {
    call_builtin(F_draw_clear, {kSurfaceGreen});
    call_builtin(F_draw_set_colour, {kSurfaceRed});
    call_builtin(F_draw_rectangle, {5, 5, 7, 9, 0});
    // (7, 9) is the last pixel inside the rectangle and (8, 9) the first one beside it.
    EXPECT_EQ(call_real(F_draw_getpixel, {7, 9}), kSurfaceRed);
    EXPECT_EQ(call_real(F_draw_getpixel_ext, {7, 9}), double(0xFF0000FFu));
    EXPECT_EQ(call_real(F_draw_getpixel, {8, 9}), kSurfaceGreen);
}

TEST_F(SurfaceBuiltinsTest, DrawGetPixelMapsThroughTheViewBeingDrawn) {
    call_builtin(F_draw_clear, {kSurfaceGreen});
    call_builtin(F_draw_set_colour, {kSurfaceRed});
    call_builtin(F_draw_rectangle, {5, 5, 7, 9, 0});
    // View 0 shows the room from its origin, view 1 from (100, 50).
    view_slot_set(0, 0, 0, 240, 320, 0, 0, 240, 320, 0, -1, -1);
    // This view shows room point (100, 50) at the frame's origin, so (107, 59) falls on frame
    // pixel (7, 9), the corner of the rectangle.
    view_slot_set(1, 0, 0, 240, 320, 100, 50, 240, 320, 0, -1, -1);
    // The mapping uses the view marked as current, which the test sets by hand in place of a
    // running room draw.
    g_graphics.window_views.current = 1;
    EXPECT_EQ(call_real(F_draw_getpixel, {107, 59}), kSurfaceRed);
    EXPECT_EQ(call_real(F_draw_getpixel_ext, {107, 59}), double(0xFF0000FFu));
    // Minus the view's origin the point becomes (-93, -41), and the answer for such a place is 0.
    EXPECT_EQ(call_real(F_draw_getpixel, {7, 9}), 0.0);  // through view 1 that point lies off the frame
    // View 0 maps room points onto the same frame pixels, so the red corner is found at (7, 9)
    // again.
    g_graphics.window_views.current = 0;
    EXPECT_EQ(call_real(F_draw_getpixel, {7, 9}), kSurfaceRed);
    // The view slots are shared state and are cleared so that they do not affect later drawing.
    view_slots_reset();
}

}  // namespace
