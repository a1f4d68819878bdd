#pragma once
// Drawing one frame of a sprite at a position (the member forms are on CSprite). Colours are
// script colours 0xBBGGRR, angles degrees counter-clockwise.

#include <cstdint>

class CInstance;
class CSprite;

void SpriteDraw(const CSprite& sprite, int32_t frame, float x, float y, float xscale, float yscale,
                float angle, int32_t colour, float alpha);
// White with the current drawing alpha, no transform.
void SpriteDrawSimple(const CSprite& sprite, int32_t frame, float x, float y);
// Whether a circle of radius m about (x, y) reaches the view bounds.
bool sprite_in_view(double x, double y, double m);
// The instance whose draw is in progress, null otherwise.
CInstance* sprite_drawing_instance();
void sprite_set_drawing_instance(CInstance* instance);
