#pragma once
// A text-entry dialog of the project's own (a dialog window): a caption, a prompt, one or more
// labelled edit fields (a hidden one shows dots) and the buttons OK and Cancel. Typing edits the
// focused field, Tab moves the focus, Return answers OK and Escape or closing the window Cancel.
// Without a display (video not started, or the offscreen and dummy drivers) nothing is shown and
// the dialog is refused.

#include <string>
#include <vector>

struct TextEntryField {
    std::string label;
    std::string text;  // shown on opening, the entered text after OK
    bool hidden = false;
};

enum TextEntryAnswer { kTextEntryRefused = -1, kTextEntryCancel = 0, kTextEntryOk = 1 };

bool text_entry_dialog_available();
// Modal. The fields keep their texts unless the answer is OK.
TextEntryAnswer text_entry_dialog_run(const char* caption, const char* prompt,
                                      std::vector<TextEntryField>& fields);

// Opens the dialog beside the game; `done` gets the answer and the fields (entered texts after OK)
// once it is answered. Refused (nothing opens, `done` does not run): false.
using TextEntryDone = void (*)(TextEntryAnswer answer, const std::vector<TextEntryField>& fields,
                               void* context);
bool text_entry_dialog_open(const char* caption, const char* prompt,
                            const std::vector<TextEntryField>& fields, TextEntryDone done, void* context);

// Test hook: also shows the dialog under the offscreen driver, so that queued events can drive it.
void text_entry_dialog_allow_offscreen(bool allow);
