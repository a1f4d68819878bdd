#pragma once
// What the error channel asks of the areas above it: the words for the event and the object in a
// report's header, leaving full screen before the dialog, letting go of the held input after a
// report, and ending the game. The event area sets them at start-up; a null namer reads as
// "<undefined>" and any other null hook is skipped.

#include <cstdint>

struct ErrorReportHooks {
    const char* (*event_name)(int32_t type, int32_t number) = nullptr;
    const char* (*object_name)(int32_t index) = nullptr;
    void (*leave_fullscreen)() = nullptr;
    // Keys and buttons held when the error came are not seen as held afterwards.
    void (*clear_input)() = nullptr;
    // Ends the game after the frame: the normal end, and the end after an abort.
    void (*end_game)() = nullptr;
    void (*abort_game)() = nullptr;
};
ErrorReportHooks& error_report_hooks();
