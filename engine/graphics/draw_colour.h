#pragma once
// The drawing colour and alpha that every untinted draw uses, and clearing the current target.

#include <cstdint>

uint32_t colour_from_rgb(int32_t red, int32_t green, int32_t blue);
void draw_set_colour_direct(uint32_t colour);
void draw_set_alpha_direct(double alpha);
// The drawing colour in script order; the alpha byte stays in bits 24-31.
uint32_t draw_get_colour_direct();
float draw_get_alpha_direct();
// The device colour 0xAARRGGBB carrying the drawing alpha, and the alpha byte 0..255.
uint32_t draw_colour_argb();
uint32_t draw_alpha_byte();
// Colour value 0xAABBGGRR; depth 1 and stencil 0 are cleared too.
void draw_clear_direct(uint32_t value);
void draw_clear_alpha_direct(uint32_t colour, double alpha);
// The colour (script order; the alpha byte is not used) that the drawing colour returns to at
// game start; opaque black until the game's options give one.
void draw_colour_set_default(uint32_t colour);
// Back to the default colour, opaque.
void draw_colour_reset();
