#pragma once
// Text in the debug font and the solid rectangle of the overlays, queued on the vertex batch.
// Draw between DebugOverlay_Begin and DebugOverlay_End.

#include <cstdint>

struct DebugGlyph {
    uint8_t u, v, width, height;
};
const DebugGlyph* debug_font_glyphs();
int debug_font_line_height();

// Returns the width drawn; n limits the characters (-1 or more than the length: all).
int DebugText_Draw(float x, float y, float sx, float sy, uint32_t colour, const char* text, int n);
int DebugText_Printf(float x, float y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int DebugText_PrintfOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void DebugText_PrintfCentred(float y, int width, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int DebugText_Width(const char* text, int n);

// A solid rectangle (colour 0xAARRGGBB as given).
void Draw_SolidRectangle(float x, float y, float w, float h, uint32_t colour);
// Engine colour 0xAABBGGRR to vertex colour 0xAARRGGBB.
inline uint32_t debug_vertex_colour(uint32_t c) {
    return (c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF);
}
