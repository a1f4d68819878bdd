#pragma once
// Dialog windows of the project's own, drawn with SDL2 and FreeType into windows of their own; the
// text-entry dialog, the choice between buttons and the file chooser are built on them. A dialog
// either runs modally (its own event loop until it is answered) or stays open beside the game: the
// game's event pump then hands it the events of its window, and its answer goes to a callback.
// Without a display (video not started, or the offscreen and dummy drivers) nothing is shown.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;
struct SDL_Surface;
struct FT_LibraryRec_;
struct FT_FaceRec_;

struct DialogRect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct DialogRgb {
    uint8_t r, g, b;
};
constexpr DialogRgb kDialogBackground{236, 236, 236}, kDialogText{16, 16, 16},
    kDialogFieldFill{255, 255, 255}, kDialogFrame{120, 120, 120}, kDialogFocus{40, 100, 200},
    kDialogButtonFill{220, 220, 220}, kDialogSelection{190, 210, 240};
constexpr int kDialogMargin = 14;
constexpr int kDialogLineHeight = 18;
constexpr int kDialogFieldHeight = 24;
constexpr int kDialogButtonWidth = 90;
constexpr int kDialogButtonHeight = 26;

// Glyphs from a Debian font through FreeType, blended into a surface.
class DialogPainter {
public:
    explicit DialogPainter(SDL_Surface* surface);
    ~DialogPainter();
    DialogPainter(const DialogPainter&) = delete;
    DialogPainter& operator=(const DialogPainter&) = delete;

    void fill(const DialogRect& r, DialogRgb c);
    void frame(const DialogRect& r, DialogRgb c);
    // Draws the text from the top y, clipped to the clip rectangle; the pen x after it.
    int text(int x, int y, const std::string& text, const DialogRect& clip);
    int width(const std::string& text);
    // A framed button with its label centred.
    void button(const DialogRect& r, const char* label);

private:
    void blend(int left, int top, const void* bitmap, const DialogRect& clip);

    SDL_Surface* surface_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
};

// The text measured with the dialog font (no window needed).
int dialog_text_width(const std::string& text);
// Removes the last UTF-8 character.
void dialog_drop_last_character(std::string& text);

bool dialog_window_available();
// Test hook: also shows dialogs under the offscreen driver, so that queued events can drive them.
void dialog_window_allow_offscreen(bool allow);

class DialogWindow {
public:
    virtual ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Makes the window; false when no dialog can be shown.
    bool create(const char* caption, int width, int height);
    // Handles events until the dialog is answered; a quit request stays queued for the game and
    // answers the dialog as closed.
    void run_modal();
    bool answered() const { return answered_; }
    uint32_t window_id() const { return id_; }
    // The window's event: handled and drawn again; true when that answered the dialog.
    bool take(const SDL_Event& event);
    void redraw();

    // Runs once a dialog open beside the game is answered or closed, before it is destroyed.
    virtual void answered_beside_game() {}

protected:
    DialogWindow() = default;
    virtual void draw(DialogPainter& paint, const DialogRect& all) = 0;
    // One event of this window (or, in a modal run, a keyboard event without a window).
    virtual void handle(const SDL_Event& event) = 0;
    void answer() { answered_ = true; }

private:
    SDL_Window* window_ = nullptr;
    uint32_t id_ = 0;
    bool answered_ = false;
    bool was_typing_ = false;
};

// Keeps a dialog whose window was made open beside the game until it is answered (or closed); it
// is then told so and destroyed.
void dialog_window_open(std::unique_ptr<DialogWindow> dialog);
// Called by the game's event pump for every event: true when the event belonged to an open
// dialog, which took it.
bool dialog_windows_take_event(const SDL_Event& event);
// Dialogs open beside the game.
int dialog_windows_open_count();
// Closes every open dialog without an answer (shut-down); they are not told.
void dialog_windows_close_all();
// Runs on every pass of a modal dialog's wait (null: nothing), so that what must not wait for the
// dialog is still served on this thread.
void dialog_set_modal_wait(void (*wait)());
// Asked on every pass of a modal dialog's wait (null: nothing): true when the program was asked to
// stop, which ends the wait as if the dialog had been closed without an answer.
void dialog_set_stop_query(bool (*stopping)());
// Runs the blocking call (the system's message box) on a thread of its own while this thread keeps
// running the modal wait, `meanwhile` and asking the stop query, when any of them is set; otherwise
// runs it here. False when the program was asked to stop first: the call is left to its thread,
// which owns what the call captured, and its answer is dropped.
bool dialog_wait_while(std::function<void()> blocking, const std::function<void()>& meanwhile = {});
// The window of an event (0 for events without one).
uint32_t dialog_event_window(const SDL_Event& event);
