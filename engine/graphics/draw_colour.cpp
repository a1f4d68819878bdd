/*
 * Keeps the current drawing colour and alpha in g_graphics.colour and clears the target. The
 * colour is stored ready for the device with the alpha byte already in it, and the alpha is also
 * held separately, so both setters rewrite the combined value to keep the two in step. Reading the
 * colour back swaps it to script order.
 */
#include "engine/graphics/draw_colour.h"

#include "engine/graphics/colour.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/vertex_batch.h"

namespace {}  // namespace

uint32_t colour_from_rgb(int32_t red, int32_t green, int32_t blue) {
    return uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16;
}

void draw_set_colour_direct(uint32_t colour) {
    g_graphics.colour.colour = colour_to_argb_alpha_byte(colour, g_graphics.colour.alpha);
}

void draw_set_alpha_direct(double alpha) {
    if (!(alpha >= 0.0)) alpha = 0.0;  // NaN too
    if (alpha > 1.0) alpha = 1.0;
    // Truncates rather than rounds: 0.5 gives 127, which reads back as about 0.498.
    g_graphics.colour.alpha = uint32_t(alpha * 255.0);
    g_graphics.colour.colour = colour_with_alpha(g_graphics.colour.colour, g_graphics.colour.alpha);
}

uint32_t draw_get_colour_direct() {
    const uint32_t c = g_graphics.colour.colour;
    // Swaps the lowest and third bytes and leaves green and alpha in place: 0xFF112233 becomes
    // 0xFF332211.
    return (c & 0xFF000000u) | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

float draw_get_alpha_direct() {
    return float(g_graphics.colour.alpha) / 255.0f;
}

void draw_clear_direct(uint32_t value) {
    // Vertices still waiting in the batch belong before the clear, so they are flushed first.
    GraphicsFlush();
    device_clear(value, 1.0f, 0, 7);
}

void draw_clear_alpha_direct(uint32_t colour, double alpha) {
    // The alpha is ORed in, so it comes through unchanged only when the colour's top byte is zero.
    draw_clear_direct(colour | uint32_t(colour_byte_from_unit(alpha)) << 24);
}

void draw_colour_set_default(uint32_t colour) {
    g_graphics.colour.default_colour = colour & 0xFFFFFFu;
    draw_set_colour_direct(g_graphics.colour.default_colour);
}

void draw_colour_reset() {
    // Set before the colour, because draw_set_colour_direct reads this alpha.
    g_graphics.colour.alpha = 255;
    draw_set_colour_direct(g_graphics.colour.default_colour);
}

uint32_t draw_colour_argb() {
    return g_graphics.colour.colour;
}

uint32_t draw_alpha_byte() {
    return g_graphics.colour.alpha;
}
