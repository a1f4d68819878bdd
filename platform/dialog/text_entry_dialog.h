#pragma once
// A modal text-entry dialog of the project's own, drawn with SDL2 in a window of its own: a caption,
// a prompt, one or more labelled edit fields (a hidden one shows dots) and the buttons OK and Cancel.
// Typing edits the focused field, Tab moves the focus, Return answers OK and Escape or closing the
// window Cancel. Without a display (video not started, or the offscreen and dummy drivers) nothing is
// shown and the dialog is refused.

#include <string>
#include <vector>

struct TextEntryField {
    std::string label;
    std::string text;  // shown on opening, the entered text after OK
    bool hidden = false;
};

enum TextEntryAnswer { kTextEntryRefused = -1, kTextEntryCancel = 0, kTextEntryOk = 1 };

bool text_entry_dialog_available();
// The fields keep their texts unless the answer is OK.
TextEntryAnswer text_entry_dialog_run(const char* caption, const char* prompt,
                                      std::vector<TextEntryField>& fields);

// Test hook: also shows the dialog under the offscreen driver, so that queued events can drive it.
void text_entry_dialog_allow_offscreen(bool allow);
