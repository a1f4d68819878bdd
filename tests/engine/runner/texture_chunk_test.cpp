// Texture pages written by the packer, loaded through the loader onto the device: each page
// entry's texture field names the page's texture, and an entry drawn as a quad lands on exactly
// its pixels.
#include "engine/runner/texture_chunk.h"

#include "engine/background/background_table.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/function/draw_builtin_fixture.h"

namespace {

const std::vector<std::string> kShip[2] = {{".r.", "rgr", "bwb"}, {"yyy", "y.y", "yyy"}};
const std::vector<std::string> kLogo = {"rgbw", "wbgr", "yyyy", "r..r", "gbbg"};
const std::vector<std::string> kSky = {"bbbbbb", "bwbwbw"};

class TexturePageLoadTest : public DrawBuiltinTest {
protected:
    void SetUp() override {
        DrawBuiltinTest::SetUp();
        if (IsSkipped()) return;
        GameProject p;
        SpriteResource ship;
        ship.name = "spr_ship";
        ship.width = 3;
        ship.height = 3;
        ship.frames = {ImageOfRows(kShip[0]), ImageOfRows(kShip[1])};
        SpriteResource logo;
        logo.name = "spr_logo";
        logo.width = 4;
        logo.height = 5;
        logo.frames = {ImageOfRows(kLogo)};
        p.sprites = {ship, logo};
        BackgroundResource sky;
        sky.name = "bg_sky";
        sky.image = ImageOfRows(kSky);
        p.backgrounds = {sky};
        LoadPacked(p);
    }
};

TEST_F(TexturePageLoadTest, EveryEntryNamesALoadedPageTexture) {
    ASSERT_FALSE(Texture_Records().empty());
    for (const TextureChunkEntry& t : Texture_Records()) {
        EXPECT_TRUE(GR_Texture_IsValid(t.texture));
        EXPECT_NE(GR_Texture_GetDevice(t.texture), nullptr);
    }
    std::vector<const TexturePageEntry*> entries = {
        Sprite_Get(0)->page_entries[0], Sprite_Get(0)->page_entries[1], Sprite_Get(1)->page_entries[0],
        Background_Get(0)->get_page_entry()};
    for (const TexturePageEntry* e : entries) {
        ASSERT_NE(e, nullptr);
        const uint16_t number =
            TexturePage_TextureIndex(uint32_t(reinterpret_cast<const uint8_t*>(e) - bytes_.data()));
        ASSERT_LT(number, Texture_Records().size());
        EXPECT_EQ(e->texture, Texture_Records()[number].texture);
        const DeviceTexture* device = GR_Texture_GetDevice(e->texture);
        ASSERT_NE(device, nullptr);
        EXPECT_LE(e->source_x + e->source_w, device->width);
        EXPECT_LE(e->source_y + e->source_h, device->height);
    }
}

TEST_F(TexturePageLoadTest, EntriesDrawnAsQuadsLandOnTheirPixels) {
    const struct {
        const TexturePageEntry* entry;
        const std::vector<std::string>* rows;
        int x, y;
    } cases[] = {
        {Sprite_Get(0)->page_entries[0], &kShip[0], 10, 10},
        {Sprite_Get(0)->page_entries[1], &kShip[1], 30, 12},
        {Sprite_Get(1)->page_entries[0], &kLogo, 50, 15},
        {Background_Get(0)->get_page_entry(), &kSky, 100, 200},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(GR_TexturePage_Draw(const_cast<TexturePageEntry*>(c.entry), c.x, c.y));
    for (const auto& c : cases) EXPECT_TRUE(ShowsRows(c.x, c.y, *c.rows)) << c.x << ", " << c.y;

    // scaled by whole numbers, each texel covers its own block of pixels
    call_builtin(F_draw_clear, {0});
    ASSERT_TRUE(GR_TexturePage_DrawExt(Sprite_Get(1)->page_entries[0], 0, 0, 20, 20, 3, 2, 0, 0xFFFFFF, 1));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(At(20 + x, 20 + y), PixelOfLetter(kLogo[size_t(y / 2)][size_t(x / 3)]))
                << x << ", " << y;
    EXPECT_EQ(At(32, 20), 0u);
    EXPECT_EQ(At(20, 30), 0u);
}

TEST_F(TexturePageLoadTest, UnloadingFreesThePageTextures) {
    std::vector<int> ids;
    for (const TextureChunkEntry& t : Texture_Records()) ids.push_back(t.texture);
    chunk_dispatch(nullptr, 0);
    loaded_ = false;
    EXPECT_TRUE(Texture_Records().empty());
    for (int id : ids) EXPECT_FALSE(GR_Texture_IsValid(id)) << id;
}

}  // namespace
