#pragma once
// Drawing the engine's highscore table into a box with the current font, colour and alignment.

// Names at x1, scores ending at x2, one row per place from y1 down in steps of (y2 - y1) / 10.
void draw_highscore_direct(float x1, float y1, float x2, float y2);
