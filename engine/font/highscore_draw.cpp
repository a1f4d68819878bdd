/*
 * Draws the ten highscore places as rows of a name and a score, measuring each score to find where
 * it starts.
 */
#include "engine/font/highscore_draw.h"

#include <cstdio>
#include <string>

#include "engine/font/graphics_text.h"
#include "engine/io/highscore_table.h"

void draw_highscore_direct(float x1, float y1, float x2, float y2) {
    const int32_t step = (int32_t(y2) - int32_t(y1)) / 10;
    float y = y1;
    for (int place = 1; place <= 10; ++place) {
        const char* name = highscore_name(place);
        // Copied because text_draw changes its text in place; a null name becomes an empty one.
        std::string text = name != nullptr ? name : "";
        text_draw(x1, y, text.data(), -1, -1);
        char score[256];
        std::snprintf(score, sizeof score, "%d", highscore_value(place));
        const int width = text_measure_width(score, -1, -1);
        text_draw(x2 - float(width), y, score, -1, -1);
        y += float(step);
    }
}
