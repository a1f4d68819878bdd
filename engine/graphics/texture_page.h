#pragma once
// Texture-page entries and textured quads: a page entry (a rectangle of a shared texture page) or
// a whole texture drawn through the vertex batch as one triangle-list quad, in the plain,
// four-corner, extended, part, general and tiled forms. Angles are in radians. Each routine
// answers true when something was queued (or nothing needed drawing after clipping) and false for
// an invalid entry or texture.

#include <cstdint>

// A TPAG entry: eleven little-endian 16-bit fields (22 bytes), kept in the game data's memory; the
// loader replaces the texture field by the texture id of the TXTR entry.
struct TexturePageEntry {
    uint16_t source_x, source_y, source_w, source_h;
    int16_t target_x, target_y, target_w, target_h;
    int16_t bounding_w, bounding_h;
    int16_t texture;
};
static_assert(sizeof(TexturePageEntry) == 22);

// A script colour 0x00BBGGRR and alpha 0..1 (truncated to a byte) as 0xAARRGGBB.
uint32_t Colour_ToArgb(uint32_t colour, float alpha);

struct DeviceTexture;
struct QuadCorners {
    float x[4], y[4];  // top-left, top-right, bottom-right, bottom-left
};
// Queues one quad (corners TL, TR, BR, BL, drawn as two triangles) with corner colours in the
// same order, at the current depth.
void GR_Quad_Emit(DeviceTexture* texture, const QuadCorners& corners, float u0, float u1, float v0, float v1,
                  const uint32_t colours[4]);

bool GR_Texture_Draw(int id, float x, float y);
bool GR_TexturePage_Draw(TexturePageEntry* entry, float x, float y);
bool GR_TexturePage_DrawPos(TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3,
                            float y3, float x4, float y4, uint32_t colour, float alpha);
bool GR_Texture_DrawExt(int id, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                        float angle, uint32_t colour, float alpha);
bool GR_TexturePage_DrawExt(TexturePageEntry* entry, float xorigin, float yorigin, float x, float y,
                            float xscale, float yscale, float angle, uint32_t colour, float alpha);
bool GR_Texture_DrawPart(int id, float left, float top, float width, float height, float x, float y,
                         float xscale, float yscale, float angle, uint32_t colour, float alpha);
bool GR_TexturePage_DrawPart(TexturePageEntry* entry, float left, float top, float width, float height,
                             float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                             float alpha);
bool GR_Texture_DrawGeneral(int id, float left, float top, float width, float height, float x, float y,
                            float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                            uint32_t c4, float alpha);
bool GR_TexturePage_DrawGeneral(TexturePageEntry* entry, float left, float top, float width, float height,
                                float x, float y, float xscale, float yscale, float angle, uint32_t c1,
                                uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
bool GR_Texture_DrawTiled(int id, float xorigin, float yorigin, float x, float y, float xscale, float yscale,
                          bool tile_h, bool tile_v, float view_x, float view_y, float view_w, float view_h,
                          uint32_t colour, float alpha);
bool GR_TexturePage_DrawTiled(TexturePageEntry* entry, float xorigin, float yorigin, float x, float y,
                              float xscale, float yscale, bool tile_h, bool tile_v, float, float, float,
                              float, uint32_t colour, float alpha);

// The texture coordinates of an entry's stored rectangle: u from u0 to u1, v from v0 to v1.
struct PageUvs {
    float u0, v0, u1, v1;
};
bool texture_page_uvs(const TexturePageEntry* entry, PageUvs* out);
