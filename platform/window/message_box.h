#pragma once
// Modal message boxes over SDL2, kept above the game window while it is shown and given the
// keyboard; where the system's box cannot be shown, the same choice in a dialog window of the
// project's own. Keys typed while a box is up never reach the game. Without a display
// (video not started, or the offscreen and dummy drivers) nothing is shown and the box is refused.

// True when a message box (or its stand-in) can be shown.
bool message_box_available();
// Shows the text with the buttons (left to right); `defaultButton` answers Return, `escapeButton`
// Escape (-1 none). Returns the index of the button pressed, or -1 when the box was refused or
// closed without an answer. While it waits, the modal wait of dialog_window.h keeps running on this
// thread (the system's box is then shown from a thread of its own).
int message_box_choose(const char* caption, const char* text, const char* const* buttons, int count,
                       int defaultButton, int escapeButton);
// The error channel's modal "Code Error" box: the text with Abort, Ignore (when allowed) and "Copy
// to clipboard", shown as message_box_choose shows its box (kept above the game window, ended with
// the program) once the video is up, and as the system's box alone before; copying puts the text on
// the clipboard and shows the box again. Returns 1 for Abort, 0 for Ignore (also when no box can be
// shown, or it is closed without an answer, and ignoring is allowed).
int ErrorDialog_Show(const char* text, bool allow_ignore);
// The system's error box with one OK button, from the calling thread and with or without video
// started; nothing when the system cannot show it.
void message_box_show_error(const char* caption, const char* text);
