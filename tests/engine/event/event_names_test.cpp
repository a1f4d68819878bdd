/*
 * Checks the text that event_name gives for pairs of event type and number, and how long that text
 * lasts. Alarm names are built in one buffer, so a second call overwrites what an earlier pointer
 * reads.
 */
#include "engine/event/event_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    int32_t type, number;
    const char* text;
};

// Type 7 splits by number: 62 and 64 read as async events, while 12, 30, 31 and 47 read as other
// events. Types outside the range, such as -1 and 15, still give a text.
TEST(EventNames, EventsKeysAndInputsInWords) {
    const NameCase cases[] = {
        {0, 0, "Create Event"},
        {2, 11, "Alarm Event for alarm 11"},
        {3, 1, " Step Event1"},
        {4, 99999, "Collision Event with <undefined>"},
        {5, 65, "Keyboard Event for A-key Key"},
        {5, 48, "Keyboard Event for 0-key Key"},
        {5, 100, "Keyboard Event for Keypad-4 Key"},
        {5, 200, "Keyboard Event for <unknown> Key"},
        {9, 13, "Key Press Event for <Enter> Key"},
        {10, 112, "Key Release Event for F1 Key"},
        {10, 123, "Key Release Event for F12 Key"},
        {6, 20, "Mouse Event for <unknown>"},
        {6, 28, "Mouse Event for Joystick 1 Button 8"},
        {6, 33, "Mouse Event for Joystick 2 Up"},
        {6, 61, "Mouse Event for Mouse Wheel Down"},
        {7, 62, "Async Event: HTTP"},
        {7, 64, "Async Event: <unknown>"},
        {7, 12, "Other Event: User Defined 2"},
        {7, 47, "Other Event: Outside View 7"},
        {7, 30, "Other Event: Close Button"},
        {7, 31, "Other Event: <unknown>"},
        {8, 64, "Draw Event"},
        {12, 0, "<Unknown Event>"},
        {13, 1, "<Unknown Event>"},
        {14, 0, "PreCreate Event"},
        {-1, 0, "<Unknown Event>"},
        {15, 0, "<Unknown Event>"},
    };
    // The std::string makes this compare characters; two char pointers would compare by address.
    for (const NameCase& c : cases) EXPECT_EQ(std::string(event_name(c.type, c.number)), c.text) << c.type;
}

TEST(EventNames, FormattedNamesShareOneBuffer) {
    const char* first = event_name(2, 1);
    const char* second = event_name(2, 2);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "Alarm Event for alarm 2");
}

}  // namespace
