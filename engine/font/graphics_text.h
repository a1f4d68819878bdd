#pragma once
// Text state (font, alignment) and the workers that break UTF-8 text into lines and measure or
// draw it with a font. Texts are changed in place by the legacy '#' rule.

#include <cstddef>
#include <cstdint>
#include <vector>

class CFontPV;

// Lines of one text: a 16-bit buffer and the start of each line; each line ends with a 0 written
// over its terminating character.
class TStringList {
public:
    void clear() {
        buffer.clear();
        starts.clear();
    }
    int count() const { return int(starts.size()); }
    const uint16_t* line(int index) const { return buffer.data() + starts[size_t(index)]; }

    std::vector<uint16_t> buffer;
    std::vector<size_t> starts;
};

// A negative width limit means none and is stored as this.
constexpr int kTextNoWidthLimit = 10000000;

void text_set_font(int font);
int text_get_font();
void text_set_halign(int value);
int text_get_halign();
void text_set_valign(int value);
int text_get_valign();
void text_reset_state();
void text_shutdown();
// The built-in default font "debug", made on first need.
void text_ensure_default_font();
CFontPV* text_default_font();
// The current font when valid, else the default font.
CFontPV* text_call_font();

void text_break_lines(char* text, int width_limit, TStringList* lines);
int text_measure_width(char* text, int separation, int width_limit);
int text_measure_height(char* text, int separation, int width_limit);
void text_draw(float x, float y, char* text, int separation, int width_limit);
void text_draw_transformed(float x, float y, char* text, int separation, int width_limit, float xscale,
                           float yscale, float angle);
void text_draw_colour(float x, float y, char* text, int separation, int width_limit, uint32_t c1, uint32_t c2,
                      uint32_t c3, uint32_t c4, float alpha);
void text_draw_transformed_colour(float x, float y, char* text, int separation, int width_limit, float xscale,
                                  float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                  uint32_t c4, float alpha);
