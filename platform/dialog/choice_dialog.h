#pragma once
// A message with a row of buttons in a dialog window of the project's own: the stand-in for the
// system's message box where that cannot be shown, and the form of questions and messages that
// stay open beside the game. Return presses the default button, Escape the escape button, Tab and
// the arrow keys move the focus, Space presses the focused button.

using ChoiceDone = void (*)(int pressed, void* context);

// Modal: the index of the button pressed, or -1 when the dialog was refused (no display) or closed
// without an answer.
int choice_dialog_run(const char* caption, const char* text, const char* const* buttons, int count,
                      int defaultButton, int escapeButton);
// Opens the dialog beside the game; `done` gets the index pressed (-1: closed) once answered. False
// when it was refused: nothing opens and `done` does not run.
bool choice_dialog_open(const char* caption, const char* text, const char* const* buttons, int count,
                        int defaultButton, int escapeButton, ChoiceDone done, void* context);
