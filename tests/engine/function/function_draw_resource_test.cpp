// Sprite, background and text drawing built-ins over a small packed game, drawn offscreen and
// read back.
#include "engine/function/function_draw_resource.h"

#include <array>
#include <functional>

#include "engine/font/graphics_text.h"
#include "engine/font/text_state_builtins.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/object/instance.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/function/draw_builtin_fixture.h"

namespace {

// Three 3 x 2 frames, one letter per pixel: r, g, b, w and y stand for red, green, blue, white and
// yellow. No two frames share a top row, so a readback tells which frame was drawn. The probe
// colours in the tables below are read off these rows, so a change here means reworking them.
const std::vector<std::string> kFrames[3] = {{"rgb", "wyr"}, {"bbb", "ggg"}, {"ywy", "rrr"}};
// One 4 x 2 image with no origin, so a background drawn at (30, 40) has its top left pixel exactly
// there.
const std::vector<std::string> kBackground = {"rgby", "bwrg"};
constexpr double kSprite = 0, kBackgroundIndex = 0, kWhite = 0xFFFFFF;

// Loads one sprite and one background, both at index 0 of their own table. Any other index used in
// these tests therefore names a missing resource.
class DrawResourceBuiltinsTest : public DrawBuiltinTest {
protected:
    void SetUp() override {
        DrawBuiltinTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the loading below would still run.
        if (IsSkipped()) return;
        GameProject p;
        SpriteResource s;
        s.name = "spr_three";
        s.width = 3;
        s.height = 2;
        // The origin (1, 1) is why a sprite drawn at (20, 20) is looked for with its top left at
        // (19, 19). The stretched, part, general, pos and tiled forms are expected to ignore it.
        s.xOrigin = 1;
        s.yOrigin = 1;
        for (const auto& rows : kFrames) s.frames.push_back(ImageOfRows(rows));
        p.sprites = {s};
        BackgroundResource b;
        b.name = "bg_four";
        b.image = ImageOfRows(kBackground);
        p.backgrounds = {b};
        LoadPacked(p);
    }
    // A plain instance whose image_index is given.
    static CInstance* Instance(float image_index) {
        // One instance is shared by the whole fixture and stays alive until the process ends. A
        // call resets image_index and sprite_index only; position, scale, blend and alpha stay as
        // the last test left them.
        static CInstance* instance = nullptr;
        if (instance == nullptr) instance = new CInstance(0, 0, 199999, -1, false);
        instance->image_index() = image_index;
        instance->sprite_index() = 0;
        return instance;
    }
    // Runs a routine with a chosen instance, which is passed as both self and other. The arguments
    // are taken by value because the routine receives a pointer into the vector, and the copy
    // keeps the caller's values out of its reach.
    static ScriptValue Call(TRoutine routine, std::vector<ScriptValue> args, CInstance* self = nullptr) {
        ScriptValue result;
        routine(result, self, self, int(args.size()), args.data());
        return result;
    }
};

TEST_F(DrawResourceBuiltinsTest, DrawSpritePlacesTheOriginAndPicksTheFrame) {
    // The origin lands on (20, 20), so the 3 x 2 frame covers 19..21 by 19..20.
    Call(F_draw_sprite, {kSprite, 0, 20, 20});
    EXPECT_TRUE(ShowsRows(19, 19, kFrames[0]));
    Call(F_draw_sprite, {kSprite, 4, 40, 20});  // wraps to frame 1
    EXPECT_TRUE(ShowsRows(39, 19, kFrames[1]));

    // A negative subimage takes the floor of image_index; the worker wraps -1 to the last frame.
    const struct {
        float image_index;
        int frame;
    } fallbacks[] = {{2.7f, 2}, {-0.5f, 2}, {1.0f, 1}};
    for (const auto& f : fallbacks) {
        // The first two rows both expect frame 2 at the same place. Without the clear, the second
        // would pass on the first one's pixels even if it drew nothing.
        call_builtin(F_draw_clear, {0});
        Call(F_draw_sprite, {kSprite, -1, 60, 60}, Instance(f.image_index));
        EXPECT_TRUE(ShowsRows(59, 59, kFrames[f.frame])) << f.image_index;
    }
    // The direct form truncates instead: -0.5 gives frame 0.
    const struct {
        float image_index;
        int frame;
    } direct[] = {{2.7f, 2}, {-0.5f, 0}};
    for (const auto& f : direct) {
        call_builtin(F_draw_clear, {0});
        // Takes the instance first and plain numbers instead of script values. The subimage is
        // still -1, so the frame again comes from image_index: 2.7 becomes 2 and -0.5 becomes 0.
        draw_sprite_direct(Instance(f.image_index), 0, -1, 80, 80);
        EXPECT_TRUE(ShowsRows(79, 79, kFrames[f.frame])) << f.image_index;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(DrawResourceBuiltinsTest, DrawSelfUsesTheInstanceFields) {
    // An image_index of 1.2 selects frame 1, which is blue over green.
    CInstance* self = Instance(1.2f);
    self->x() = 100;
    self->y() = 100;
    self->set_image_xscale(2);
    self->set_image_yscale(2);
    // White at alpha 1 leaves the sprite's own colours unchanged. Both are set here because the
    // shared instance carries no guaranteed values for them.
    self->set_image_blend(0xFFFFFF);
    self->set_image_alpha(1);
    Call(F_draw_self, {}, self);
    // frame 1 doubled, origin (1, 1) at (100, 100): covers 98..103 by 98..101
    EXPECT_TRUE(Near(At(98, 98), 0x0000FF));
    EXPECT_TRUE(Near(At(103, 99), 0x0000FF));
    EXPECT_TRUE(Near(At(98, 101), 0x00FF00));
    EXPECT_TRUE(Near(At(104, 99), 0));
    // The instance is shared, so the scale goes back to 1 for whichever test uses it next.
    self->set_image_xscale(1);
    self->set_image_yscale(1);
}

TEST_F(DrawResourceBuiltinsTest, SpriteFormsDrawTheirPixels) {
    const struct {
        const char* what;
        std::function<void()> draw;
        // Pairs of {x, y} and the expected pixel as 0xRRGGBB. Colours passed to the built-ins have
        // red in the low byte instead, so 0x0000FF as an argument is red while 0x0000FF as a probe
        // is blue.
        std::vector<std::pair<std::array<int, 2>, uint32_t>> probes;
    } cases[] = {
        {"ext doubled and tinted red",
         [] {
             // Doubling also doubles the origin offset, so the sprite covers 18..23 by 18..21. The
             // red tint multiplies the channels: white at (18, 20) turns red, while green at (20,
             // 18) turns black.
             call_builtin(F_draw_sprite_ext, {kSprite, 0, 20, 20, 2, 2, 0, 0x0000FF, 1});
         },
         {{{18, 18}, 0xFF0000}, {{20, 18}, 0}, {{18, 20}, 0xFF0000}, {{23, 21}, 0xFF0000}, {{24, 18}, 0}}},
        {"ext rotated 180 degrees",
         [] {
             // The turn is about the origin, so the area moves to 18..20 by 19..20 with rows and
             // columns reversed. The top left red pixel of the frame ends at (20, 20), and the
             // white one below it at (20, 19).
             call_builtin(F_draw_sprite_ext, {kSprite, 0, 20, 20, 1, 1, 180, kWhite, 1});
         },
         {{{20, 20}, 0xFF0000},
          {{18, 20}, 0x0000FF},
          {{18, 19}, 0xFF0000},
          {{20, 19}, 0xFFFFFF},
          {{19, 19}, 0xFFFF00}}},
        {"stretched to 6 x 4",
         [] {
             // The rectangle starts at (10, 10) itself, without the origin. Six by four over three
             // by two makes a 2 x 2 block per source pixel, so green begins at x = 12 and x = 16
             // is outside.
             call_builtin(F_draw_sprite_stretched, {kSprite, 0, 10, 10, 6, 4});
         },
         {{{10, 10}, 0xFF0000},
          {{11, 11}, 0xFF0000},
          {{12, 10}, 0x00FF00},
          {{15, 13}, 0xFF0000},
          {{16, 10}, 0}}},
        {"stretched ext tinted green",
         [] {
             // At natural size the tint is the thing under test: white at (10, 11) keeps its green
             // channel, and blue at (12, 10) has none and goes black.
             call_builtin(F_draw_sprite_stretched_ext, {kSprite, 0, 10, 10, 3, 2, 0x00FF00, 1});
         },
         {{{10, 11}, 0x00FF00}, {{12, 10}, 0}}},
        {"part",
         [] {
             // After the subimage come left, top, width and height within the frame, then the
             // position. Left 1, top 1, size 2 x 1 cuts the yellow and red pixels out of the lower
             // row.
             call_builtin(F_draw_sprite_part, {kSprite, 0, 1, 1, 2, 1, 50, 50});
         },
         {{{50, 50}, 0xFFFF00}, {{51, 50}, 0xFF0000}, {{52, 50}, 0}, {{50, 51}, 0}}},
        {"part ext doubled",
         [] {
             // A single red source pixel scaled by two fills 50..51 in both directions, so x = 52
             // must stay black.
             call_builtin(F_draw_sprite_part_ext, {kSprite, 0, 0, 0, 1, 1, 50, 50, 2, 2, kWhite, 1});
         },
         {{{50, 50}, 0xFF0000}, {{51, 51}, 0xFF0000}, {{52, 50}, 0}}},
        {"general with a part and corner colours",
         [] {
             // The part is the whole lower row, white, yellow, red. Scale 1, rotation 0 and four
             // white corners leave it unchanged, so the probes check the part and its position.
             call_builtin(F_draw_sprite_general,
                          {kSprite, 0, 0, 1, 3, 1, 30, 30, 1, 1, 0, kWhite, kWhite, kWhite, kWhite, 1});
         },
         {{{30, 30}, 0xFFFFFF}, {{31, 30}, 0xFFFF00}, {{32, 30}, 0xFF0000}, {{30, 31}, 0}}},
        {"pos onto a stretched quad",
         [] {
             // The four corners are given in order round the quad from the top left: (60, 60),
             // (66, 60), (66, 64), (60, 64). That is again 6 x 4, with 2 x 2 blocks, and green
             // starts at x = 62.
             call_builtin(F_draw_sprite_pos, {kSprite, 0, 60, 60, 66, 60, 66, 64, 60, 64, 1});
         },
         {{{60, 60}, 0xFF0000}, {{65, 63}, 0xFF0000}, {{62, 60}, 0x00FF00}, {{66, 60}, 0}}},
        {"tiled over the whole view",
         [] {
             // Frame 1 repeats every two lines, so even lines are blue and odd lines green. The
             // probe at (239, 319) is the far corner of the 240 x 320 view and shows that the
             // tiles reach it.
             call_builtin(F_draw_sprite_tiled, {kSprite, 1, 0, 0});
         },
         {{{0, 0}, 0x0000FF}, {{3, 1}, 0x00FF00}, {{150, 100}, 0x0000FF}, {{239, 319}, 0x00FF00}}},
        {"tiled ext doubled",
         [] {
             call_builtin(F_draw_sprite_tiled_ext, {kSprite, 1, 0, 0, 2, 2, kWhite, 1});
         },
         {{{0, 0}, 0x0000FF},
          {{1, 1}, 0x0000FF},
          {{0, 2}, 0x00FF00},
          {{5, 3}, 0x00FF00},
          {{6, 0}, 0x0000FF}}},
        {"tiled ext tinted red",
         [] {
             // Yellow, white and red all have a full red channel, so the tint turns the whole of
             // frame 2 into plain red.
             call_builtin(F_draw_sprite_tiled_ext, {kSprite, 2, 0, 0, 1, 1, 0x0000FF, 1});
         },
         {{{0, 0}, 0xFF0000}, {{1, 0}, 0xFF0000}, {{0, 1}, 0xFF0000}, {{4, 0}, 0xFF0000}}},
    };
    for (const auto& c : cases) {
        // Probes expecting 0 need a black frame, and the rows reuse the same coordinates.
        call_builtin(F_draw_clear, {0});
        c.draw();
        for (const auto& [at, rgb] : c.probes)
            EXPECT_TRUE(Near(At(at[0], at[1]), rgb)) << c.what << " at (" << at[0] << ", " << at[1] << ")";
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(DrawResourceBuiltinsTest, DirectFormsDrawAndSkipMissingSpritesSilently) {
    draw_sprite_ext_direct(Instance(0), 0, 2, 40, 40, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_TRUE(ShowsRows(39, 39, kFrames[2]));
    call_builtin(F_draw_clear, {0});
    // There is only one sprite, so 9 lies past the end of the table and -3 before it. Both direct
    // calls must draw nothing and report nothing, unlike the built-in draw_self further down.
    draw_sprite_direct(Instance(0), 9, 0, 40, 40);
    draw_sprite_ext_direct(Instance(0), -3, 0, 40, 40, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(At(40, 40), 0u);
    EXPECT_TRUE(errors().empty());

    CInstance* self = Instance(0);
    self->sprite_index() = 9;
    Call(F_draw_self, {}, self);
    // Restored ahead of the ASSERT, which leaves the test on failure and would skip anything after
    // it.
    self->sprite_index() = 0;
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Trying to draw non-existing sprite."), std::string::npos);
}

TEST_F(DrawResourceBuiltinsTest, MissingSpritesAndRefusedKindsAreReported) {
    const ScriptValue r = call_builtin(F_draw_sprite, {7, 0, 10, 10});
    EXPECT_EQ(r.kind_of(), uint32_t(VALUE_UNDEFINED));
    // A missing sprite is expected to leave the result undefined here as well, so a script can
    // tell it from a collision test that found nothing.
    const ScriptValue shape = call_builtin(F_collision_shape, {7, 0, 0, 0, 1, 1, 0, 0, 0});
    EXPECT_EQ(shape.kind_of(), uint32_t(VALUE_UNDEFINED));  // not false
    ASSERT_EQ(errors().size(), 2u);
    for (const std::string& e : errors())
        EXPECT_NE(e.find("Trying to draw non-existing sprite."), std::string::npos);

    // The tests change the kind on the loaded sprite itself, so one sprite serves for the plain,
    // vector (1) and skeleton (2) cases.
    CSprite* sprite = Sprite_Get(0);
    const struct {
        int kind;
        TRoutine routine;
        std::vector<ScriptValue> args;
        const char* message;
    } refusals[] = {
        {2,
         F_draw_sprite_part,
         {0, 0, 0, 0, 3, 2, 10, 10},
         "draw_sprite_part: not supported for skeleton based sprites"},
        {1,
         F_draw_sprite_part,
         {0, 0, 0, 0, 3, 2, 10, 10},
         "draw_sprite_part: not supported for vector sprites"},
        {1,
         F_draw_sprite_part_ext,
         {0, 0, 0, 0, 3, 2, 10, 10, 1, 1, kWhite, 1},
         "draw_sprite_part_ext: not supported for vector sprites"},
        {2,
         F_draw_sprite_general,
         {0, 0, 0, 0, 3, 2, 10, 10, 1, 1, 0, kWhite, kWhite, kWhite, kWhite, 1},
         "draw_sprite_general: not supported for skeleton based sprites"},
        {2,
         F_draw_sprite_pos,
         {0, 0, 10, 10, 20, 10, 20, 20, 10, 20, 1},
         "draw_sprite_pos: not supported for skeleton based sprites"},
    };
    for (const auto& c : refusals) {
        // Each row asserts exactly one message, so those of the previous row must go first.
        captured_errors().clear();
        sprite->kind = c.kind;
        call_builtin(c.routine, c.args);
        // Put back right after the call and before the ASSERT, so a failing row does not leave the
        // sprite with a changed kind.
        sprite->kind = 0;
        ASSERT_EQ(errors().size(), 1u) << c.message;
        EXPECT_NE(errors()[0].find(c.message), std::string::npos) << errors()[0];
    }
    // draw_sprite passes the same sprite on without a message
    captured_errors().clear();
    sprite->kind = 2;
    call_builtin(F_draw_sprite, {0, 0, 10, 10});
    sprite->kind = 0;
    EXPECT_TRUE(errors().empty());
    // For a sprite of kind 0 this pixel would be the yellow one at the origin, so black shows that
    // nothing was drawn.
    EXPECT_EQ(At(10, 10), 0u);
}

TEST_F(DrawResourceBuiltinsTest, BackgroundFormsDrawTheirPixels) {
    call_builtin(F_draw_background, {kBackgroundIndex, 30, 40});
    EXPECT_TRUE(ShowsRows(30, 40, kBackground));

    const struct {
        const char* what;
        std::function<void()> draw;
        std::vector<std::pair<std::array<int, 2>, uint32_t>> probes;
    } cases[] = {
        {"ext doubled",
         [] {
             // The doubled image covers 10..17 by 10..13. (17, 13) is its last green pixel and x =
             // 18 is outside.
             call_builtin(F_draw_background_ext, {kBackgroundIndex, 10, 10, 2, 2, 0, kWhite, 1});
         },
         {{{11, 11}, 0xFF0000}, {{12, 10}, 0x00FF00}, {{17, 13}, 0x00FF00}, {{18, 10}, 0}}},
        {"stretched to 8 x 2",
         [] {
             call_builtin(F_draw_background_stretched, {kBackgroundIndex, 10, 10, 8, 2});
         },
         {{{10, 10}, 0xFF0000},
          {{11, 10}, 0xFF0000},
          {{12, 10}, 0x00FF00},
          {{17, 11}, 0x00FF00},
          {{10, 12}, 0}}},
        {"stretched ext tinted blue",
         [] {
             // 0xFF0000 is blue in script order. White at (11, 11) becomes blue and red at (10,
             // 10) becomes black.
             call_builtin(F_draw_background_stretched_ext, {kBackgroundIndex, 10, 10, 4, 2, 0xFF0000, 1});
         },
         {{{11, 11}, 0x0000FF}, {{10, 10}, 0}}},
        {"part",
         [] {
             call_builtin(F_draw_background_part, {kBackgroundIndex, 1, 1, 2, 1, 50, 50});
         },
         {{{50, 50}, 0xFFFFFF}, {{51, 50}, 0xFF0000}, {{52, 50}, 0}}},
        {"part ext",
         [] {
             call_builtin(F_draw_background_part_ext,
                          {kBackgroundIndex, 3, 0, 1, 1, 50, 50, 3, 1, kWhite, 1});
         },
         {{{50, 50}, 0xFFFF00}, {{52, 50}, 0xFFFF00}, {{53, 50}, 0}}},
        {"general",
         [] {
             // The part is the full 4 x 2 image with neutral scale, rotation and colours, so
             // opposite corners must match a plain draw.
             call_builtin(F_draw_background_general,
                          {kBackgroundIndex, 0, 0, 4, 2, 50, 50, 1, 1, 0, kWhite, kWhite, kWhite, kWhite, 1});
         },
         {{{50, 50}, 0xFF0000}, {{53, 51}, 0x00FF00}}},
        {"tiled",
         [] {
             call_builtin(F_draw_background_tiled, {kBackgroundIndex, 0, 0});
         },
         {{{0, 0}, 0xFF0000}, {{4, 0}, 0xFF0000}, {{5, 3}, 0xFFFFFF}, {{239, 319}, 0x00FF00}}},
        {"tiled ext tinted red",
         [] {
             call_builtin(F_draw_background_tiled_ext, {kBackgroundIndex, 0, 0, 1, 1, 0x0000FF, 1});
         },
         {{{0, 0}, 0xFF0000}, {{1, 0}, 0}, {{5, 1}, 0xFF0000}}},
    };
    for (const auto& c : cases) {
        call_builtin(F_draw_clear, {0});
        c.draw();
        for (const auto& [at, rgb] : c.probes)
            EXPECT_TRUE(Near(At(at[0], at[1]), rgb)) << c.what << " at (" << at[0] << ", " << at[1] << ")";
    }
    EXPECT_TRUE(errors().empty());

    // Index 5 has no background. The result stays undefined and a message is recorded.
    const ScriptValue r = call_builtin(F_draw_background, {5, 0, 0});
    EXPECT_EQ(r.kind_of(), uint32_t(VALUE_UNDEFINED));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Trying to draw non-existing background."), std::string::npos);
}

// The frame's pixels in a rectangle, row by row.
std::vector<uint32_t> Block(int x, int y, int w, int h) {
    // Drawing still queued has to reach the device before the pixels are read.
    GraphicsFlush();
    std::vector<uint32_t> pixels(size_t(w * h));
    EXPECT_TRUE(g_gpu_device.ReadPixels(x, y, w, h, pixels.data()));
    return pixels;
}

// Counts pixels with some colour in them. The top byte is masked off because alpha is set even on
// cleared black, which would make every pixel count.
int Lit(const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (uint32_t p : pixels) n += (p & 0xFFFFFF) != 0;
    return n;
}

// A packed font whose glyphs are white boxes: '.' 2 wide (shift 3), '0' 4 (5), '1' 3 (4), '5' 5 (6),
// 'H' 6 (7), all 10 high.
class TextBuiltinsTest : public DrawBuiltinTest {
protected:
    // The glyphs lie side by side on a page that is white throughout, so a drawn glyph is a solid
    // box and its lit pixels are simply width times height.
    void SetUp() override {
        DrawBuiltinTest::SetUp();
        if (IsSkipped()) return;
        FontResource font;
        font.name = "fnt_boxes";
        font.face = "Boxes";
        font.size = 10;
        font.page.width = 32;
        font.page.height = 16;
        font.page.rgba.assign(32 * 16 * 4, 255);
        const struct {
            char c;
            int16_t width, shift;
        } glyphs[] = {{'.', 2, 3}, {'0', 4, 5}, {'1', 3, 4}, {'5', 5, 6}, {'H', 6, 7}};
        // Running left edge of the next glyph on the page: 0, 2, 6, 9, 14. The last one ends at
        // 20, inside the 32 pixel page.
        int16_t x = 0;
        for (const auto& g : glyphs) {
            FontGlyphSource glyph;
            glyph.character = uint16_t(g.c);
            glyph.x = x;
            glyph.width = g.width;
            glyph.height = 10;
            glyph.shift = g.shift;
            font.glyphs.push_back(glyph);
            x = int16_t(x + g.width);
        }
        GameProject p;
        p.fonts = {font};
        LoadPacked(p);
        call_builtin(F_draw_set_font, {0});
        call_builtin(F_draw_set_colour, {kWhite});
    }
    // GoogleTest runs this after a skipped SetUp too. The font and text settings outlive a test,
    // so they are reset before the base fixture is taken down.
    void TearDown() override {
        text_reset_state();
        DrawBuiltinTest::TearDown();
    }
};

TEST_F(TextBuiltinsTest, TextOfAnyValueDrawsItsTextForm) {
    const struct {
        ScriptValue value;
        const char* text;
        // Sum of the glyph widths, without the blank columns that the larger shift leaves between
        // glyphs. "1.50" gives 3 + 2 + 5 + 4 = 14 columns, or 140 lit pixels at height 10.
        int lit_columns;
    } cases[] = {{5.0, "5", 5}, {1.5, "1.50", 3 + 2 + 5 + 4}, {"H1", "H1", 6 + 3}};
    for (const auto& c : cases) {
        call_builtin(F_draw_clear, {0});
        call_builtin(F_draw_text, {10, 10, c.value});
        call_builtin(F_draw_text, {10, 60, c.text});
        // The value and its expected text are drawn 50 lines apart and compared as 60 x 30 blocks,
        // which do not overlap.
        const std::vector<uint32_t> drawn = Block(10, 10, 60, 30), expected = Block(10, 60, 60, 30);
        // Needed beside the comparison below, since two empty blocks would also be equal.
        EXPECT_EQ(Lit(drawn), c.lit_columns * 10) << c.text;
        EXPECT_EQ(drawn, expected) << c.text;
    }
    // Measuring adds the shifts, not the widths: 4 + 3 + 6 + 5 = 18 for "1.50", although just 14
    // columns light up.
    EXPECT_EQ(call_real(F_string_width, {"1.50"}), 4 + 3 + 6 + 5);
    EXPECT_EQ(call_real(F_string_width, {"5"}), 6);
    EXPECT_EQ(call_real(F_string_height, {"5"}), 10);
    EXPECT_EQ(call_real(F_string_height, {"5#1"}), 20);                     // '#' breaks the line
    // With a limit of 14, "55" fits at 12 but the whole text does not. The result is the wider of
    // the two lines, 12 against 8 for "11".
    EXPECT_EQ(call_real(F_string_width_ext, {"55 11", -1, 14}), 12);        // broken at the space
    EXPECT_EQ(call_real(F_string_height_ext, {"55 11", 15, 14}), 15 + 10);  // separation, then the last line
    EXPECT_TRUE(errors().empty());
}

TEST_F(TextBuiltinsTest, TextFormsPlaceScaleAndTintTheGlyphs) {
    const struct {
        const char* what;
        std::function<void()> draw;
        std::vector<std::pair<std::array<int, 2>, uint32_t>> probes;
    } cases[] = {
        {"plain",
         [] {
             // The box of 'H' is 6 x 10, so it covers 10..15 by 10..19.
             call_builtin(F_draw_text, {10, 10, "H"});
         },
         {{{10, 10}, 0xFFFFFF}, {{15, 19}, 0xFFFFFF}, {{16, 10}, 0}, {{10, 20}, 0}}},
        {"ext with a line separation of 15",
         [] {
             call_builtin(F_draw_text_ext, {10, 10, "H#H", 15, -1});
         },
         {{{10, 10}, 0xFFFFFF}, {{10, 22}, 0}, {{10, 25}, 0xFFFFFF}, {{10, 35}, 0}}},
        {"transformed doubled",
         [] {
             call_builtin(F_draw_text_transformed, {10, 10, "H", 2, 2, 0});
         },
         {{{21, 29}, 0xFFFFFF}, {{22, 10}, 0}, {{10, 30}, 0}}},
        {"ext transformed",
         [] {
             // The vertical scale applies to the separation too: 12 becomes 24, so the second line
             // starts at 34 and ends at 53. The width of -1 sets no wrapping limit.
             call_builtin(F_draw_text_ext_transformed, {10, 10, "H#H", 12, -1, 1, 2, 0});
         },
         {{{10, 29}, 0xFFFFFF}, {{10, 34}, 0xFFFFFF}, {{10, 60}, 0}}},
        {"colour red",
         [] {
             call_builtin(F_draw_text_colour, {10, 10, "H", 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 1});
         },
         {{{12, 15}, 0xFF0000}}},
        {"colour green at half alpha",
         [] {
             // Half alpha over black leaves 127 of 255 in the green channel, hence 0x7F.
             call_builtin(F_draw_text_ext_colour,
                          {10, 10, "H", -1, -1, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00, 0.5});
         },
         {{{12, 15}, 0x007F00}}},
        {"transformed colour",
         [] {
             // Scaling x alone gives a box 12 wide, so x = 20 is lit and x = 22 is not. The corner
             // colour 0xFF0000 is blue in script order.
             call_builtin(F_draw_text_transformed_colour,
                          {10, 10, "H", 2, 1, 0, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 1});
         },
         {{{20, 15}, 0x0000FF}, {{22, 15}, 0}}},
        {"ext transformed colour",
         [] {
             call_builtin(F_draw_text_ext_transformed_colour,
                          {10, 10, "H", -1, -1, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1});
         },
         {{{15, 19}, 0xFFFFFF}}},
    };
    for (const auto& c : cases) {
        call_builtin(F_draw_clear, {0});
        c.draw();
        for (const auto& [at, rgb] : c.probes)
            EXPECT_TRUE(Near(At(at[0], at[1]), rgb)) << c.what << " at (" << at[0] << ", " << at[1] << ")";
    }
    EXPECT_TRUE(errors().empty());
}

// Drawing turns a number into text, while measuring demands a string. The same 5.0 goes through
// both to hold that difference in place.
TEST_F(TextBuiltinsTest, MeasuringRefusesANumberThatDrawingAccepts) {
    call_builtin(F_draw_text, {10, 10, 5.0});
    EXPECT_TRUE(errors().empty());
    const ScriptValue r = call_builtin(F_string_width, {5.0});
    EXPECT_EQ(r.kind_of(), uint32_t(VALUE_UNDEFINED));
    ASSERT_EQ(errors().size(), 1u);  // the argument-kind error
    EXPECT_NE(errors()[0].find("expecting a String"), std::string::npos) << errors()[0];
}

}  // namespace
