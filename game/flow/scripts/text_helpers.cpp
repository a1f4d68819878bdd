// Texts made ready for drawing: Windows line ends into the "#" line break, and wrapping to a
// number of characters per line.

#include "game/common/game_code.h"

// string_spacefix(text): every "\r\n" becomes one "#".
GAME_SCRIPT(string_spacefix) {
    return call(builtin_fn::string_replace_all, argument[0], "\r\n", "#");
}

// scr_linebreak(text, line limit, look-back limit): a "#" in front of the nearest space within the
// look-back once a line runs over the limit, else in front of the last character looked at. One
// pass per character of the text as given; breaks already in the text restart the count.
GAME_SCRIPT(scr_linebreak) {
    ScriptValue result = argument[0];
    const ScriptValue limit = argument[1], look_back = argument[2];
    const double passes = game::real_of(string_length(result));
    double count = 0, position = 0;
    for (double pass = 0; pass < passes; ++pass) {
        if (count > limit) {
            double distance = 0;
            while (!(string_char_at(result, position - distance) == " ")) {
                distance += 1;
                if (distance > look_back) {
                    distance = 0;
                    break;
                }
            }
            result = call(builtin_fn::string_insert, "#", result, position - distance);
            count = 0;
        }
        count += 1;
        position += 1;
        if (string_char_at(result, position) == "#") count = 0;
    }
    return result;
}
