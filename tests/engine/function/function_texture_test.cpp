// Texture handle and UV built-ins: handles of packed sprites and backgrounds, the UV record of a
// known page entry, texture-record queries and the global texture scale.
#include "engine/function/function_resource_texture.h"
#include "engine/graphics/texture_builtins.h"

#include <memory>

#include "engine/graphics/device_texture.h"
#include "engine/graphics/texture_global_scale.h"
#include "engine/graphics/texture_handle.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/object/instance.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/function/draw_builtin_fixture.h"

namespace {

// Flattens the first row of an array value. Anything else, such as undefined, gives an empty
// vector, so a wrong result shows up as a failed comparison and not as a null access.
std::vector<double> RealsOf(const ScriptValue& value) {
    std::vector<double> out;
    if (value.kind_of() != VALUE_ARRAY || value.array == nullptr || value.array->row_count < 1) return out;
    const ArrayRow& row = value.array->rows[0];
    for (int32_t i = 0; i < row.length; ++i) out.push_back(row.items[i].real);
    return out;
}

// Wraps a raw address the way a page-entry handle reaches scripts. The value holds just the
// address, so the entry must outlive its use.
ScriptValue PointerValue(const void* p) {
    ScriptValue v;
    value_set_texture_handle(&v, reinterpret_cast<intptr_t>(p));
    return v;
}

using TextureBuiltinsTest = DrawBuiltinTest;

TEST_F(TextureBuiltinsTest, UvRecordOfAKnownPageEntry) {
    std::vector<uint32_t> pixels(256 * 256, 0xFFFFFFFF);
    const int texture = GR_Texture_CreateFromData(256, 256, pixels.data(), pixels.size() * 4);
    ASSERT_TRUE(GR_Texture_IsValid(texture));
    // source (64, 32), target size 16 x 16 at (2, 3), source size 16 x 16, full size 20 x 20
    const TexturePageEntry entry{64, 32, 16, 16, 2, 3, 16, 16, 20, 20, int16_t(texture)};
    // Edges are divided by the 256-pixel page: 64/256 = 0.25 and 32/256 = 0.125 for the near
    // corner, (64+16)/256 = 0.3125 and (32+16)/256 = 0.1875 for the far one. Then come the offset
    // 2, 3 and the share of the full size, 16/20 = 0.8 both ways.
    const std::vector<double> uvs = RealsOf(call_builtin(F_texture_get_uvs, {PointerValue(&entry)}));
    EXPECT_EQ(uvs, (std::vector<double>{0.25, 0.125, 0.3125, 0.1875, 2, 3, 0.8, 0.8}));

    // the device texture's size counts, not the image's: 200 x 100 lies on 256 x 128
    std::vector<uint32_t> small(200 * 100, 0xFFFFFFFF);
    const int padded = GR_Texture_CreateFromData(200, 100, small.data(), small.size() * 4);
    // The 32 x 32 pair sets the far corner: (128+32)/256 = 0.625 and (64+32)/128 = 0.75. The 10 x
    // 6 pair over the full 10 x 12 gives the last two values, 1.0 and 0.5. Dividing by the image's
    // 200 x 100 would change all four edges.
    const TexturePageEntry on_padded{128, 64, 10, 6, 0, 0, 32, 32, 10, 12, int16_t(padded)};
    const std::vector<double> padded_uvs =
        RealsOf(call_builtin(F_texture_get_uvs, {PointerValue(&on_padded)}));
    EXPECT_EQ(padded_uvs, (std::vector<double>{0.5, 0.5, 0.625, 0.75, 0, 0, 1.0, 0.5}));

    // a texture index or -1 gives the default record
    for (const ScriptValue& handle : {ScriptValue(double(texture)), ScriptValue(-1.0)})
        EXPECT_EQ(RealsOf(call_builtin(F_texture_get_uvs, {handle})),
                  (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    // This query accepts texture indices: the entry's handle answers 0 although the same handle
    // gave a full UV record above.
    EXPECT_EQ(call_real(F_texture_exists, {double(texture)}), 1);
    EXPECT_EQ(call_real(F_texture_exists, {PointerValue(&entry)}), 0);
    // The width is the share of the padded device texture that the image fills, not a pixel count.
    // Without a usable index it falls back to 1.
    EXPECT_EQ(call_real(F_texture_get_width, {double(padded)}), 200.0 / 256.0);
    EXPECT_EQ(call_real(F_texture_get_height, {double(padded)}), 100.0 / 128.0);
    EXPECT_EQ(call_real(F_texture_get_width, {-1.0}), 1);
    EXPECT_EQ(call_real(F_texture_get_width, {PointerValue(&entry)}), 1);  // an entry is no texture index
    EXPECT_EQ(call_real(F_texture_get_height, {PointerValue(&on_padded)}), 1);
    GR_Texture_Free(texture);
    GR_Texture_Free(padded);
}

TEST_F(TextureBuiltinsTest, HandlesOfPackedSpritesAndBackgrounds) {
    GameProject p;
    SpriteResource s;
    s.name = "spr_two";
    s.width = 3;
    s.height = 2;
    s.frames = {ImageOfRows({"rgb", "wyr"}), ImageOfRows({"bbb", "ggg"})};
    p.sprites = {s};
    BackgroundResource b;
    b.name = "bg_one";
    b.image = ImageOfRows({"rgby", "bwrg"});
    p.backgrounds = {b};
    LoadPacked(p);

    const CSprite* sprite = Sprite_Get(0);
    const ScriptValue handle = call_builtin(F_sprite_get_texture, {0, 1});
    ASSERT_EQ(handle.kind_of(), uint32_t(VALUE_PTR));
    // The handle is the address of the sprite's own page entry, so it stays meaningful no longer
    // than the sprite keeps that entry.
    EXPECT_EQ(handle.ptr, sprite->page_entries[1]);
    EXPECT_EQ(call_real(F_texture_exists, {handle}), 0);  // a page entry is not a texture index
    // frame 3 wraps to 1; a negative frame takes image_index's floor
    EXPECT_EQ(call_builtin(F_sprite_get_texture, {0, 3}).ptr, sprite->page_entries[1]);
    const auto self_made = std::make_unique<CInstance>(0, 0, 199998, -1, false);
    CInstance& self = *self_made;
    self.image_index() = 1.9f;
    ScriptValue args[2] = {0.0, -1.0};
    ScriptValue from_self;
    // Called directly so that an instance can be passed as self: frame -1 reads its image_index of
    // 1.9, and the floor 1 picks the second entry.
    F_sprite_get_texture(from_self, &self, &self, 2, args);
    EXPECT_EQ(from_self.ptr, sprite->page_entries[1]);

    // the UV record is computed from the entry and the page's device size
    const TexturePageEntry* e = sprite->page_entries[0];
    const DeviceTexture* device = GR_Texture_GetDevice(e->texture);
    ASSERT_NE(device, nullptr);
    const std::vector<double> uvs = RealsOf(call_builtin(F_sprite_get_uvs, {0, 0}));
    ASSERT_EQ(uvs.size(), 8u);
    // The division is repeated in float and then widened. A division in double could differ in the
    // last bits and fail the exact comparison.
    EXPECT_EQ(uvs[0], double(float(e->source_x) / float(device->width)));
    EXPECT_EQ(uvs[2], double(float(e->source_x + e->target_w) / float(device->width)));
    EXPECT_EQ(uvs[3], double(float(e->source_y + e->target_h) / float(device->height)));
    // This frame fills its full size, so both size shares are 1.
    EXPECT_EQ(uvs[6], 1.0);
    EXPECT_EQ(uvs[7], 1.0);
    // Both routes to frame 1, by handle and by sprite and frame number, must give the same record.
    EXPECT_EQ(RealsOf(call_builtin(F_texture_get_uvs, {handle})),
              RealsOf(call_builtin(F_sprite_get_uvs, {0, 1})));

    const ScriptValue background = call_builtin(F_background_get_texture, {0});
    ASSERT_EQ(background.kind_of(), uint32_t(VALUE_PTR));
    EXPECT_EQ(RealsOf(call_builtin(F_background_get_uvs, {0})).size(), 8u);
    EXPECT_TRUE(errors().empty());

    // Each call names a resource that wasn't loaded. The messages are matched as substrings, so
    // text around them doesn't matter.
    const struct {
        TRoutine routine;
        std::vector<ScriptValue> args;
        const char* message;
    } missing[] = {
        {F_sprite_get_texture, {5, 0}, "Trying to get texture from non-existing sprite."},
        {F_sprite_get_uvs, {5, 0}, "Trying to get texture from non-existing sprite."},
        {F_background_get_texture, {5}, "Trying to get texture from non-existing background."},
        {F_background_get_uvs, {5}, "Trying to get texture from non-existing background."},
        {F_font_get_texture, {50}, "trying to get texture from non-existing font"},
        {F_font_get_uvs, {50}, "trying to get texture from non-existing font"},
    };
    for (const auto& m : missing) {
        // Clearing per case lets the count below prove that the call logged exactly one error. The
        // result is undefined, not -1.
        captured_errors().clear();
        const ScriptValue r = call_builtin(m.routine, m.args);
        EXPECT_EQ(r.kind_of(), uint32_t(VALUE_UNDEFINED)) << m.message;
        ASSERT_EQ(errors().size(), 1u) << m.message;
        EXPECT_NE(errors()[0].find(m.message), std::string::npos) << errors()[0];
    }

    // skeleton sprites: -1 with the texture message, undefined with the vector-sprite message
    Sprite_Get(0)->kind = 2;
    captured_errors().clear();
    EXPECT_EQ(call_builtin(F_sprite_get_texture, {0, 0}).real, -1);
    const ScriptValue uv = call_builtin(F_sprite_get_uvs, {0, 0});
    // Put back before the assertions: a failing ASSERT leaves the test at once and would skip the
    // reset.
    Sprite_Get(0)->kind = 0;
    EXPECT_EQ(uv.kind_of(), uint32_t(VALUE_UNDEFINED));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("sprite_get_texture: not supported for skeleton based sprites"),
              std::string::npos);
    EXPECT_NE(errors()[1].find("sprite_get_uvs: not supported for vector sprites"), std::string::npos);
}

TEST_F(TextureBuiltinsTest, RunTimeSpriteFramesGiveTheDefaultRecord) {
    auto sprite = std::make_unique<CSprite>();
    std::vector<uint32_t> pixels(4, 0xFFFF0000);
    // Four pixels make one 2 x 2 frame. A sprite built this way covers its whole texture, so its
    // handle yields the default record: corners 0, 0 and 1, 1, no offset, full size.
    sprite->load_from_pixels(pixels.data(), 2, 2, 1, false, false, false, 0, 0, 1);
    double uvs[kTextureUvCount];
    texture_handle_uvs(sprite->get_texture_handle(0), uvs);
    EXPECT_EQ(std::vector<double>(uvs, uvs + kTextureUvCount), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
}

class TextureScaleTest : public ErrorCaptureTest {};

TEST_F(TextureScaleTest, OnlyPositivePowersOfTwoAreAccepted) {
    const struct {
        int scale;
        bool accepted;
    } cases[] = {{4, true}, {1, true}, {3, false}, {0, false}, {-2, false}, {6, false}};
    // The scale is reset to 1 before each case, so a refused value must leave 1 behind. Since 1 is
    // itself a valid scale, the empty error list is what tells acceptance from refusal there. 4
    // has a single bit set and passes; 6 is even but has two and is refused.
    for (const auto& c : cases) {
        captured_errors().clear();
        texture_global_scale_set(1);
        call_builtin(F_texture_global_scale, {c.scale});
        EXPECT_EQ(errors().empty(), c.accepted) << c.scale;
        EXPECT_EQ(texture_global_scale_get(), c.accepted ? c.scale : 1) << c.scale;
        if (!c.accepted) {
            EXPECT_NE(errors()[0].find("texture global scale needs to be a positive power of 2 integer"),
                      std::string::npos);
        }
    }
    // The scale is global, so it is returned to 1 for whatever runs next.
    texture_global_scale_set(1);
}

}  // namespace
