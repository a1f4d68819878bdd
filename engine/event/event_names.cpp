/*
 * Turns event types and their numbers into words. event_name picks the wording by type and, for
 * keys, mouse, joystick and other events, asks a more specific function for the inner part. Fixed
 * names are returned as literals, while numbered ones are formatted into shared buffers of
 * g_event.names. The event text, the key text and the input text have a buffer each, so an inner
 * name can be formatted into the outer one without overlapping it.
 */
#include "engine/event/event_names.h"

#include <cstdio>

#include "engine/event/event_state.h"
#include "engine/object/object_table.h"

// Takes virtual key codes, with 0 and 1 standing for no key and any key. Named keys come from the
// switch and regular ranges are computed after it.
const char* key_name(int32_t key) {
    switch (key) {
        case 0:
            return "<no key>";
        case 1:
            return "<any key>";
        case 8:
            return "<Backspace>";
        case 9:
            return "<Tab>";
        case 13:
            return "<Enter>";
        case 16:
            return "<Shift>";
        case 17:
            return "<Ctrl>";
        case 18:
            return "<Alt>";
        case 27:
            return "<Escape>";
        case 32:
            return "<Space>";
        case 33:
            return "<Page Up>";
        case 34:
            return "<Page Down>";
        case 35:
            return "<End>";
        case 36:
            return "<Home>";
        case 37:
            return "<Left>";
        case 38:
            return "<Up>";
        case 39:
            return "<Right>";
        case 40:
            return "<Down>";
        case 45:
            return "<Insert>";
        case 46:
            return "<Delete>";
        case 106:
            return "Keypad *";
        case 107:
            return "Keypad +";
        case 109:
            return "Keypad -";
        case 110:
            return "Keypad .";
        case 111:
            return "Keypad /";
        default:
            break;
    }
    // Digits and capital letters have their character as key code, so 65 gives "A-key" and 48
    // gives "0-key".
    if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90)) {
        std::snprintf(g_event.names.key, sizeof g_event.names.key, "%c-key", char(key));
    } else if (key >= 96 && key <= 105) {
        // The keypad digits start at 96 and count from 0, so 101 gives "Keypad-5"; the function
        // keys start at 112 but count from 1, so 116 gives "F5".
        std::snprintf(g_event.names.key, sizeof g_event.names.key, "Keypad-%d", key - 96);
    } else if (key >= 112 && key <= 123) {
        std::snprintf(g_event.names.key, sizeof g_event.names.key, "F%d", key - 111);
    } else {
        return "<unknown>";
    }
    return g_event.names.key;
}

// The numbers have gaps, for example 12 to 15, 20 and 59, which answer "<unknown>". Each table
// index is the number less the start of its range, so the order of the entries matters.
const char* mouse_event_name(int32_t n) {
    static const char* const kFirst[] = {"Left Button",     "Right Button",  "Middle Button",
                                         "No Button",       "Left Pressed",  "Right Pressed",
                                         "Middle Pressed",  "Left Released", "Right Released",
                                         "Middle Released", "Mouse Enter",   "Mouse Leave"};
    static const char* const kGlob[] = {"Glob Left Button",   "Glob Right Button",   "Glob Middle Button",
                                        "Glob Left Pressed",  "Glob Right Pressed",  "Glob Middle Pressed",
                                        "Glob Left Released", "Glob Right Released", "Glob Middle Released"};
    static const char* const kStick[] = {"Left", "Right", "Up", "Down"};
    if (n >= 0 && n <= 11) return kFirst[n];
    // This table has no counterpart to "No Button", so its offsets differ from kFirst: 53 is index
    // 3, "Glob Left Pressed", while index 3 above is "No Button".
    if (n >= 50 && n <= 58) return kGlob[n - 50];
    if (n == 60) return "Mouse Wheel Up";
    if (n == 61) return "Mouse Wheel Down";
    // Both joysticks share the direction order of kStick: 18 gives "Joystick 1 Up" and 33 gives
    // "Joystick 2 Up". Buttons are shown from 1, so 21 and 36 are each button 1.
    if (n >= 16 && n <= 19) {
        std::snprintf(g_event.names.input, sizeof g_event.names.input, "Joystick 1 %s", kStick[n - 16]);
    } else if (n >= 21 && n <= 28) {
        std::snprintf(g_event.names.input, sizeof g_event.names.input, "Joystick 1 Button %d", n - 20);
    } else if (n >= 31 && n <= 34) {
        std::snprintf(g_event.names.input, sizeof g_event.names.input, "Joystick 2 %s", kStick[n - 31]);
    } else if (n >= 36 && n <= 43) {
        std::snprintf(g_event.names.input, sizeof g_event.names.input, "Joystick 2 Button %d", n - 35);
    } else {
        return "<unknown>";
    }
    return g_event.names.input;
}

// Uses the same input buffer as mouse_event_name, so a formatted result of one is overwritten by
// the next formatted result of the other.
const char* other_event_name(int32_t n) {
    static const char* const kFirst[] = {
        "Outside Room", "Intersect Boundary", "Game Start",    "Game End",    "Room Start",
        "Room End",     "No More Lives",      "Animation End", "End Of Path", "No More Health"};
    if (n >= 0 && n <= 9) return kFirst[n];
    if (n == 30) return "Close Button";
    if (n == 58) return "Animation Update";
    // User events and views are shown from 0: 10 gives "User Defined 0", 25 gives "User Defined
    // 15" and 47 gives "Outside View 7".
    if (n >= 10 && n <= 25) {
        std::snprintf(g_event.names.input, sizeof g_event.names.input, "User Defined %d", n - 10);
    } else if (n >= 40 && n <= 47) {
        std::snprintf(g_event.names.input, sizeof g_event.names.input, "Outside View %d", n - 40);
    } else if (n >= 50 && n <= 57) {
        std::snprintf(g_event.names.input, sizeof g_event.names.input, "Boundary View %d", n - 50);
    } else {
        return "<unknown>";
    }
    return g_event.names.input;
}

// Returns literals only, so the result stays valid whatever is formatted later. Numbers 64 to 66
// have no name here.
const char* async_event_name(int32_t n) {
    switch (n) {
        case 60:
            return "Image Loaded";
        case 61:
            return "Sound Loaded";
        case 62:
            return "HTTP";
        case 63:
            return "Dialog";
        case 67:
            return "Cloud";
        case 68:
            return "Networking";
        case 69:
            return "Steam";
        case 70:
            return "Social";
        case 71:
            return "Push";
        case 72:
            return "Save-Load";
        case 73:
            return "Audio Recording";
        case 74:
            return "Audio Playback";
        case 75:
            return "System Event";
        default:
            return "<unknown>";
    }
}

const char* event_name(int32_t type, int32_t number) {
    // The size passed to each snprintf below: a long object name is cut off to fit, and the text
    // still ends in a null.
    const size_t n = sizeof g_event.names.event;
    switch (type) {
        case 0:
            return "Create Event";
        case 1:
            return "Destroy Event";
        case 2:
            std::snprintf(g_event.names.event, n, "Alarm Event for alarm %d", number);
            break;
        case 3:
            std::snprintf(g_event.names.event, n, " Step Event%d", number);
            break;
        case 4:
            // For a collision the number is an object index, which is why it is looked up in the
            // object table.
            std::snprintf(g_event.names.event, n, "Collision Event with %s", Object_GetName(number));
            break;
        case 5:
            std::snprintf(g_event.names.event, n, "%s%s%s", "Keyboard Event for ", key_name(number), " Key");
            break;
        case 6:
            std::snprintf(g_event.names.event, n, "%s%s", "Mouse Event for ", mouse_event_name(number));
            break;
        case 7:
            // Type 7 covers two families split at 60: 58 is still "Animation Update" from
            // other_event_name, while 62 becomes "Async Event: HTTP".
            if (number >= 60)
                std::snprintf(g_event.names.event, n, "Async Event: %s", async_event_name(number));
            else
                std::snprintf(g_event.names.event, n, "%s%s", "Other Event: ", other_event_name(number));
            break;
        case 8:
            // The number is dropped, so all drawing passes carry the same name.
            return "Draw Event";
        case 9:
            std::snprintf(g_event.names.event, n, "%s%s%s", "Key Press Event for ", key_name(number), " Key");
            break;
        case 10:
            std::snprintf(g_event.names.event, n, "%s%s%s", "Key Release Event for ", key_name(number),
                          " Key");
            break;
        case 14:
            return "PreCreate Event";
        default:
            // Types 11 to 13 end up here, as does any type outside 0 to 14.
            return "<Unknown Event>";
    }
    return g_event.names.event;
}
