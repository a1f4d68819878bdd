/*
 * Lays out a message above a row of buttons and reports which button was pressed. The constructor
 * wraps the text and derives the window size and button rectangles from it, so both entry points
 * construct the dialog first and then create the window from its sizes. Input arrives in handle(),
 * which moves the focus or records a button index and ends the dialog. The modal entry point reads
 * that index after its loop returns, while the other hands the dialog over and gets the index
 * through a callback.
 */
#include "platform/dialog/choice_dialog.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/dialog_window.h"

namespace {

constexpr int kMinWidth = 320;
constexpr int kMaxTextWidth = 600;

// The text in lines no wider than the limit: broken at line ends, then between words (a word too
// long for a line stands alone).
std::vector<std::string> wrap(const char* text, int limit) {
    std::vector<std::string> lines;
    std::string paragraph;
    // Greedy fill: at a limit of 600, a word that would bring a 560 pixel line to 610 closes that
    // line and starts the next. An empty paragraph still pushes one empty line, so blank lines in
    // the message keep their height.
    const auto flush = [&] {
        std::string line;
        size_t start = 0;
        while (start <= paragraph.size()) {
            size_t end = paragraph.find(' ', start);
            if (end == std::string::npos) end = paragraph.size();
            const std::string word = paragraph.substr(start, end - start);
            const std::string joined = line.empty() ? word : line + " " + word;
            // The first word skips the width test; otherwise an overlong word would push an empty
            // line before itself.
            if (!line.empty() && dialog_text_width(joined) > limit) {
                lines.push_back(line);
                line = word;
            } else {
                line = joined;
            }
            start = end + 1;
        }
        lines.push_back(line);
        paragraph.clear();
    };
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (*p == '\r' || *p == '\n') {
            // CR LF counts as one break, not two.
            if (*p == '\r' && p[1] == '\n') ++p;
            flush();
        } else {
            paragraph.push_back(*p == '\t' ? ' ' : *p);
        }
    }
    // The last paragraph has no line end to flush it; null or empty text yields its single empty
    // line here.
    flush();
    return lines;
}

class ChoiceDialog : public DialogWindow {
public:
    ChoiceDialog(const char* text, const char* const* buttons, int count, int defaultButton, int escapeButton)
        : lines_(wrap(text, kMaxTextWidth)), default_(defaultButton), escape_(escapeButton) {
        int textWidth = 0;
        for (const std::string& line : lines_) textWidth = std::max(textWidth, dialog_text_width(line));
        // Two buttons give 2 * 90 + 8 = 188, or 216 with both margins, so with a short text the
        // minimum width of 320 decides.
        const int row = count * kDialogButtonWidth + (count - 1) * 8;
        width_ = std::max({kMinWidth, textWidth + 2 * kDialogMargin, row + 2 * kDialogMargin});
        const int y = kDialogMargin + int(lines_.size()) * kDialogLineHeight + 12;
        // The row is right-aligned: at width 320 two buttons start at 320 - 14 - 188 = 118 and at
        // 216.
        int x = width_ - kDialogMargin - row;
        for (int i = 0; i < count; ++i) {
            labels_.push_back(buttons[i] != nullptr ? buttons[i] : "");
            rects_.push_back({x, y, kDialogButtonWidth, kDialogButtonHeight});
            x += kDialogButtonWidth + 8;
        }
        height_ = y + kDialogButtonHeight + kDialogMargin;
        // The focus must index an existing button, so an out-of-range default falls back to the
        // first. default_ keeps the caller's value, and Return then does nothing.
        focus_ = defaultButton >= 0 && defaultButton < count ? defaultButton : 0;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    int pressed() const { return pressed_; }
    void when_answered(ChoiceDone done, void* context) {
        done_ = done;
        context_ = context;
    }
    void answered_beside_game() override {
        if (done_ != nullptr) done_(pressed_, context_);
    }

protected:
    void draw(DialogPainter& paint, const DialogRect& all) override {
        for (size_t i = 0; i < lines_.size(); ++i)
            paint.text(kDialogMargin, kDialogMargin + int(i) * kDialogLineHeight, lines_[i], all);
        for (size_t i = 0; i < rects_.size(); ++i) {
            paint.button(rects_[i], labels_[i].c_str());
            if (int(i) == focus_) {
                const DialogRect& r = rects_[i];
                paint.frame({r.x + 2, r.y + 2, r.w - 4, r.h - 4}, kDialogFocus);
            }
        }
    }

    void handle(const SDL_Event& e) override {
        // Both entry points refuse a count below one, so the remainders below never divide by
        // zero.
        const int count = int(rects_.size());
        if (e.type == SDL_KEYDOWN) {
            switch (e.key.keysym.sym) {
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    if (default_ >= 0 && default_ < count) press(default_);
                    break;
                case SDLK_ESCAPE:
                    if (escape_ >= 0 && escape_ < count) press(escape_);
                    break;
                case SDLK_SPACE:
                    press(focus_);
                    break;
                case SDLK_LEFT:
                    // Adding count - 1 steps back without going negative: from 0 of 3 buttons the
                    // focus goes to 2.
                    focus_ = (focus_ + count - 1) % count;
                    break;
                case SDLK_RIGHT:
                    focus_ = (focus_ + 1) % count;
                    break;
                case SDLK_TAB:
                    focus_ = (focus_ + ((e.key.keysym.mod & KMOD_SHIFT) ? count - 1 : 1)) % count;
                    break;
                default:
                    break;
            }
        } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            for (int i = 0; i < count; ++i)
                if (rects_[size_t(i)].contains(e.button.x, e.button.y)) press(i);
        }
    }

private:
    void press(int index) {
        // The index is stored before the dialog ends, because pressed() and the callback report it
        // afterwards.
        pressed_ = index;
        answer();
    }

    std::vector<std::string> lines_;
    std::vector<std::string> labels_;
    std::vector<DialogRect> rects_;
    int default_, escape_;
    int width_ = 0, height_ = 0;
    int focus_ = 0;
    // Stays -1 when the window is closed or the wait is stopped, as neither goes through press().
    int pressed_ = -1;
    ChoiceDone done_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace

int choice_dialog_run(const char* caption, const char* text, const char* const* buttons, int count,
                      int defaultButton, int escapeButton) {
    if (count <= 0) return -1;
    ChoiceDialog dialog(text, buttons, count, defaultButton, escapeButton);
    if (!dialog.create(caption, dialog.width(), dialog.height())) return -1;
    dialog.run_modal();
    return dialog.pressed();
}

bool choice_dialog_open(const char* caption, const char* text, const char* const* buttons, int count,
                        int defaultButton, int escapeButton, ChoiceDone done, void* context) {
    if (count <= 0 || done == nullptr) return false;
    auto dialog = std::make_unique<ChoiceDialog>(text, buttons, count, defaultButton, escapeButton);
    if (!dialog->create(caption, dialog->width(), dialog->height())) return false;
    // The callback is set before the move below, which gives the dialog away.
    dialog->when_answered(done, context);
    dialog_window_open(std::move(dialog));
    return true;
}
