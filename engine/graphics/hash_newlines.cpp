/*
 * Rewrites text in place, which works because the output never overtakes the input: "a#b\#c"
 * becomes a, return, b, #, c and counts 5.
 */
#include "engine/graphics/hash_newlines.h"

#include "engine/base/utf8_text.h"
#include "engine/data/game_header.h"

int convert_hash_newlines(char* text) {
    if (text == nullptr) return 0;
    if (!GameHeader().layer_mode) {
        char* out = text;
        for (const char* in = text; *in != 0; ++in) {
            if (in[0] == '\\' && in[1] == '#') {
                *out++ = '#';
                ++in;
            } else {
                *out++ = *in == '#' ? char(13) : *in;
            }
        }
        *out = 0;
    }
    return utf8_length(text);
}
