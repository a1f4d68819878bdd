// Sprite fonts: each glyph is a frame of a sprite.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/utf8_text.h"
#include "engine/font/font.h"
#include "engine/graphics/bitmap32.h"
#include "engine/sprite/sprite_table.h"

namespace {
// The frame's page entry; false for a frame the sprite does not have.
bool frame_page(const CSprite* sprite, int frame, TexturePageEntry* out) {
    // The sign is tested before the cast, since a negative frame turned into size_t would become a
    // huge index.
    if (frame < 0 || size_t(frame) >= sprite->page_entries.size()) return false;
    const TexturePageEntry* entry = sprite->page_entries[size_t(frame)];
    if (entry == nullptr) return false;
    *out = *entry;
    return true;
}
}  // namespace

// Builds one glyph per character, character j being drawn with frame j, and adds a space when the
// text has none. With an invalid sprite the font stays as destroy() left it.
void CFontPV::create_from_sprite(int sprite_index, const char* characters, bool proportional,
                                 int separation) {
    destroy();
    if (!Sprite_IsValid(sprite_index)) return;
    const CSprite* sprite = Sprite_Get(sprite_index);
    glyph_sprite = sprite_index;
    const int frames = int(sprite->page_entries.size());
    std::vector<uint16_t> chars;
    const char* p = characters != nullptr ? characters : "";
    // Stops at whichever runs out first, characters or frames, so each listed character has a
    // frame behind it. utf8_next moves p on by one character a time.
    for (int n = utf8_length(p); n > 0 && int(chars.size()) < frames; --n) chars.push_back(utf8_next(&p));
    const bool appendSpace = std::find(chars.begin(), chars.end(), uint16_t(32)) == chars.end();
    if (appendSpace) chars.push_back(32);

    int widest = -999;
    for (size_t j = 0; j < chars.size(); ++j) {
        // The full sprite width is the fallback, used for fixed-width fonts and for frames with
        // neither a bitmap nor a page entry.
        int left = 0, right = sprite->width;
        TexturePageEntry entry{};
        if (proportional && int(j) < sprite->bitmap_count() && sprite->bitmaps[j]) {
            // A run-time frame: the columns holding pixels, right being the last of them.
            const BitmapBounds box = sprite->bitmaps[j]->opaque_bounds();
            left = box.left;
            right = box.right;
        } else if (proportional && int(j) < frames && frame_page(sprite, int(j), &entry)) {
            left = entry.target_x;
            right = entry.target_x + entry.target_w;
        }
        FontGlyph g;
        g.character = chars[j];
        // The frame index has to be stored because sort_glyphs reorders the records, after which a
        // glyph's position no longer tells its frame.
        g.width = int16_t(j);
        g.height = int16_t(sprite->height);
        // With separation 2, a proportional frame whose pixels start at 3 and are 10 wide has left
        // 3 and right 13: shift 12, offset -3. A fixed-width frame of a 16-wide sprite gets shift
        // 18, offset 0.
        g.shift = int16_t(separation + right - left);
        g.offset = int16_t(-left);
        // The added space is left out, as its own shift is only a placeholder until the loop ends.
        if (!(appendSpace && j + 1 == chars.size())) widest = std::max<int>(widest, g.shift);
        glyphs.push_back(std::move(g));
    }
    // Must come before sort_glyphs: only until then is the added space the last record. It becomes
    // as wide as the widest character.
    if (appendSpace) glyphs.back().shift = int16_t(widest);
    line_height = sprite->height;
    sort_glyphs();
    first = glyphs.empty() ? 0 : glyphs.front().character;
    last = first + int(glyphs.size());
}

void CFontPV::draw_sprite_glyphs(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                                 const uint32_t* corners, uint32_t colour, float alpha) {
    // The font holds an index, not a pointer, so the sprite is looked up for each draw, and a
    // sprite deleted meanwhile makes the text draw nothing.
    const CSprite* sprite = Sprite_IsValid(glyph_sprite) ? Sprite_Get(glyph_sprite) : nullptr;
    if (sprite == nullptr) return;
    const float a = angle * 0.017453292f;
    const float cs = angle != 0.0f ? std::cos(a) : 1.0f, sn = angle != 0.0f ? std::sin(a) : 0.0f;
    for (; *text != 0; ++text) {
        const FontGlyph* g = find_glyph(*text);
        // A character without a glyph is skipped and takes no room; a space draws nothing but
        // still advances below.
        if (g == nullptr) continue;
        if (g->character != 32) {
            const float gx = x + g->offset * xs * cs, gy = y - g->offset * xs * sn;
            TexturePageEntry entry{};
            if (frame_page(sprite, g->width, &entry)) {
                if (corners != nullptr)
                    GR_TexturePage_DrawGeneral(&entry, 0, 0, float(sprite->width), float(sprite->height), gx,
                                               gy, xs, ys, a, corners[0], corners[1], corners[2], corners[3],
                                               alpha);
                else
                    GR_TexturePage_DrawExt(&entry, float(sprite->xorigin), float(sprite->yorigin), gx, gy, xs,
                                           ys, a, colour, alpha);
            }
        }
        // Moves the pen along the rotated baseline. Since y grows downwards the sine is
        // subtracted: at 90 degrees a shift of 10 at scale 1 leaves x in place and takes 10 from
        // y.
        x += g->shift * xs * cs;
        y -= g->shift * xs * sn;
    }
}
