/*
 * Turns an event type and number into words: fixed text for some kinds, text formatted with the
 * number or an object's name for others, and a fallback for the rest.
 */
#include "engine/run/event_names.h"

#include <cstdio>

#include "engine/object/object_table.h"

const char* event_name(int32_t type, int32_t number) {
    // One buffer serves all formatted names, so copy a result before asking for another; snprintf
    // cuts longer text to 511 characters.
    static char text[512];
    switch (type) {
        case 0:
            return "Create Event";
        case 1:
            return "Destroy Event";
        case 2:
            std::snprintf(text, sizeof(text), "Alarm Event for alarm %d", number);
            return text;
        case 3:
            std::snprintf(text, sizeof(text), " Step Event%d", number);
            return text;
        case 4:
            std::snprintf(text, sizeof(text), " Step Event%s", Object_GetName(number));
            return text;
        case 8:
            return "Draw Event";
        case 14:
            return "PreCreate Event";
        default:
            return "<Unknown Event>";
    }
}
