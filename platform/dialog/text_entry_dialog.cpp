/*
 * Shows a small window of labelled edit fields and hands the entered texts back in one of two
 * ways. The dialog edits its own copy of the caller's fields: its constructor lays out prompt,
 * fields and buttons and so settles the height that the window is then created with. Events change
 * the copy until finish() records an answer. The modal entry point waits and copies the texts back
 * on OK; the other hands the window over and reports through a callback. Both refuse an empty
 * field list, which the event code relies on.
 */
#include "platform/dialog/text_entry_dialog.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>

#include "platform/dialog/dialog_window.h"

namespace {

constexpr int kWidth = 480;

// Prompt lines: split at line breaks (CR, LF or CR LF).
std::vector<std::string> prompt_lines(const char* prompt) {
    // Starts with one empty line, so a null or empty prompt still takes one line of height and
    // back() is valid from the first character on.
    std::vector<std::string> lines(1);
    for (const char* p = prompt != nullptr ? prompt : ""; *p != '\0'; ++p) {
        if (*p == '\r' || *p == '\n') {
            // Skips the CR of a pair so that it makes one break: "a\r\nb" gives two lines, while
            // "a\n\nb" gives three with an empty one between.
            if (*p == '\r' && p[1] == '\n') ++p;
            lines.emplace_back();
        } else {
            lines.back().push_back(*p);
        }
    }
    return lines;
}

class TextEntryDialog : public DialogWindow {
public:
    TextEntryDialog(const char* prompt, std::vector<TextEntryField> fields) : fields_(std::move(fields)) {
        prompt_ = prompt_lines(prompt);
        int y = kDialogMargin + int(prompt_.size()) * kDialogLineHeight + 6;
        // The label column is as wide as the widest label plus 8 pixels. Without labels it stays 0
        // and the fields begin at the margin.
        for (const TextEntryField& f : fields_)
            if (!f.label.empty()) label_width_ = std::max(label_width_, dialog_text_width(f.label) + 8);
        for (size_t i = 0; i < fields_.size(); ++i) {
            // rects_ keeps the order of fields_, one rectangle to a field; drawing and mouse
            // clicks use one index for both.
            rects_.push_back({kDialogMargin + label_width_, y, kWidth - 2 * kDialogMargin - label_width_,
                              kDialogFieldHeight});
            y += kDialogFieldHeight + 6;
        }
        y += 6;
        cancel_ = {kWidth - kDialogMargin - kDialogButtonWidth, y, kDialogButtonWidth, kDialogButtonHeight};
        ok_ = {cancel_.x - 8 - kDialogButtonWidth, y, kDialogButtonWidth, kDialogButtonHeight};
        height_ = y + kDialogButtonHeight + kDialogMargin;
    }

    int height() const { return height_; }
    TextEntryAnswer result() const { return result_; }
    const std::vector<TextEntryField>& fields() const { return fields_; }
    void when_answered(TextEntryDone done, void* context) {
        done_ = done;
        context_ = context;
    }
    // The callback gets a reference to this dialog's own fields, so it must copy the texts it
    // wants to keep longer than the dialog.
    void answered_beside_game() override {
        if (done_ != nullptr) done_(result_, fields_, context_);
    }

protected:
    void draw(DialogPainter& paint, const DialogRect& all) override {
        for (size_t i = 0; i < prompt_.size(); ++i)
            paint.text(kDialogMargin, kDialogMargin + int(i) * kDialogLineHeight, prompt_[i], all);
        for (size_t i = 0; i < fields_.size(); ++i) {
            const DialogRect& r = rects_[i];
            if (!fields_[i].label.empty()) paint.text(kDialogMargin, r.y + 4, fields_[i].label, all);
            paint.fill(r, kDialogFieldFill);
            paint.frame(r, i == focus_ ? kDialogFocus : kDialogFrame);
            const std::string shown = fields_[i].hidden
                                          ? std::string(SDL_utf8strlen(fields_[i].text.c_str()), '*')
                                          : fields_[i].text;
            const DialogRect inner{r.x + 3, r.y + 1, r.w - 6, r.h - 2};
            // Long texts show their end, where the caret is.
            const int overflow = std::max(0, paint.width(shown) + 2 - inner.w);
            // A text 300 pixels wide in an inner width of 200 gives an overflow of 102: it starts
            // 102 pixels left of the field, the clip to inner hides its start, and two pixels stay
            // free for the caret.
            const int caret = paint.text(inner.x - overflow, r.y + 4, shown, inner);
            if (i == focus_)
                paint.fill({std::min(caret, inner.x + inner.w - 1), r.y + 4, 1, kDialogFieldHeight - 8},
                           kDialogText);
        }
        paint.button(ok_, "OK");
        paint.button(cancel_, "Cancel");
    }

    void handle(const SDL_Event& e) override {
        switch (e.type) {
            case SDL_TEXTINPUT:
                fields_[focus_].text += e.text.text;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                    finish(kTextEntryOk);
                } else if (e.key.keysym.sym == SDLK_ESCAPE) {
                    finish(kTextEntryCancel);
                } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                    dialog_drop_last_character(fields_[focus_].text);
                } else if (e.key.keysym.sym == SDLK_TAB) {
                    // Adding size - 1 is one step back without an unsigned value going below zero:
                    // with three fields, Shift+Tab on field 0 gives (0 + 2) % 3 = 2.
                    focus_ = (focus_ + ((e.key.keysym.mod & KMOD_SHIFT) ? fields_.size() - 1 : 1)) %
                             fields_.size();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                if (ok_.contains(e.button.x, e.button.y)) finish(kTextEntryOk);
                if (cancel_.contains(e.button.x, e.button.y)) finish(kTextEntryCancel);
                for (size_t i = 0; i < rects_.size(); ++i)
                    if (rects_[i].contains(e.button.x, e.button.y)) focus_ = i;
                break;
            default:
                break;
        }
    }

private:
    void finish(TextEntryAnswer answer) {
        // Stored before answer(), because answered_beside_game passes result_ on.
        result_ = answer;
        this->answer();
    }

    std::vector<std::string> prompt_;
    std::vector<TextEntryField> fields_;
    std::vector<DialogRect> rects_;
    DialogRect ok_{}, cancel_{};
    int label_width_ = 0;
    int height_ = 0;
    size_t focus_ = 0;
    // Closing the window is a cancel.
    TextEntryAnswer result_ = kTextEntryCancel;
    TextEntryDone done_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace

bool text_entry_dialog_available() {
    return dialog_window_available();
}

void text_entry_dialog_allow_offscreen(bool allow) {
    dialog_window_allow_offscreen(allow);
}

TextEntryAnswer text_entry_dialog_run(const char* caption, const char* prompt,
                                      std::vector<TextEntryField>& fields) {
    // With no field, focus_ would index an empty vector and Tab would divide by zero.
    if (fields.empty()) return kTextEntryRefused;
    TextEntryDialog dialog(prompt, fields);
    if (!dialog.create(caption, kWidth, dialog.height())) return kTextEntryRefused;
    dialog.run_modal();
    if (dialog.result() == kTextEntryOk) fields = dialog.fields();
    return dialog.result();
}

bool text_entry_dialog_open(const char* caption, const char* prompt,
                            const std::vector<TextEntryField>& fields, TextEntryDone done, void* context) {
    if (fields.empty() || done == nullptr) return false;
    auto dialog = std::make_unique<TextEntryDialog>(prompt, fields);
    if (!dialog->create(caption, kWidth, dialog->height())) return false;
    // Set while the pointer is still held here: the move below leaves it null.
    dialog->when_answered(done, context);
    dialog_window_open(std::move(dialog));
    return true;
}
