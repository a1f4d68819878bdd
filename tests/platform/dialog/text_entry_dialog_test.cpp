/*
 * Checks the text-entry and question dialogs in their two forms. The blocking calls read events
 * queued beforehand without a window id and return the answer. The asynchronous ones return a
 * request id at once and leave a window open, which window_pump_events feeds with events bearing
 * that window's id until the request is done. Both forms share SDL's queue, the request list and
 * the headless option, so the fixture resets these around each test.
 */
#include "platform/dialog/text_entry_dialog.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/io/dialogs.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "platform/dialog/dialog_window.h"
#include "platform/window/game_window.h"
#include "tests/engine/harness/bounded_wait.h"

namespace {

void TextEntryDialogType(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

// The modifier travels in the key event itself, so Shift+Tab needs no separate press of Shift.
void TextEntryDialogPress(SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// The dialog in an offscreen window, driven by queued events.
class TextEntryDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Video stays up afterwards, as for the other tests that open windows: shutting it down would
        // take their shared device with it.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        }
        // Stale events would be taken as answers by the next dialog.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        text_entry_dialog_allow_offscreen(true);
        CommandLine_Options().headless = false;
        // The asynchronous tests take their request from the head of the list, so no older one may
        // remain.
        async_requests_clear();
        ds_tables_reset();
        // A dialog that never takes its answer is closed as the program's end closes it.
        watchdog_.emplace("the text-entry dialog to be answered", [] {
            // A quit makes a waiting dialog return a cancel, so a test whose keys fail to answer
            // it fails instead of hanging.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
    }
    void TearDown() override {
        watchdog_.reset();
        // A test stopped by a failed ASSERT can leave its window open. It is closed here, before
        // the request it belongs to is cleared.
        dialog_windows_close_all();
        text_entry_dialog_allow_offscreen(false);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        async_requests_clear();
        ds_tables_reset();
    }

    std::optional<harness::Watchdog> watchdog_;
};

TEST_F(TextEntryDialogTest, TypingEditsTheFieldAndReturnAnswersOk) {
    std::vector<TextEntryField> fields(1);
    fields[0].text = "x";
    TextEntryDialogType("12");
    TextEntryDialogType("ab\xC3\xA9");  // é
    // Backspace must remove the whole two-byte character: "x12ab" plus é becomes "x12ab", and the
    // "c" makes "x12abc". Removing a single byte would leave half a character before the "c".
    TextEntryDialogPress(SDLK_BACKSPACE);
    TextEntryDialogType("c");
    TextEntryDialogPress(SDLK_RETURN);
    EXPECT_EQ(text_entry_dialog_run("Caption", "Line one\nLine two", fields), kTextEntryOk);
    EXPECT_EQ(fields[0].text, "x12abc");
}

TEST_F(TextEntryDialogTest, EscapeCancelsAndKeepsTheTexts) {
    std::vector<TextEntryField> fields(1);
    fields[0].text = "keep";
    // Typing changes the dialog's own copy; the caller's field is written on OK, so a cancel
    // leaves "keep".
    TextEntryDialogType("more");
    TextEntryDialogPress(SDLK_ESCAPE);
    EXPECT_EQ(text_entry_dialog_run("Caption", "Prompt", fields), kTextEntryCancel);
    EXPECT_EQ(fields[0].text, "keep");
}

TEST_F(TextEntryDialogTest, TabMovesBetweenFields) {
    std::vector<TextEntryField> fields(2);
    fields[0].label = "Username";
    fields[1] = {"Password", "", true};
    TextEntryDialogType("al");
    TextEntryDialogPress(SDLK_TAB);
    TextEntryDialogType("pw");
    // Shift+Tab returns to the first field with its text kept and the caret at the end, so the "x"
    // turns "al" into "alx".
    TextEntryDialogPress(SDLK_TAB, KMOD_LSHIFT);
    TextEntryDialogType("x");
    TextEntryDialogPress(SDLK_KP_ENTER);
    // A null prompt is accepted, and the keypad's Enter answers as Return does.
    EXPECT_EQ(text_entry_dialog_run("Login", nullptr, fields), kTextEntryOk);
    EXPECT_EQ(fields[0].text, "alx");
    EXPECT_EQ(fields[1].text, "pw");
}

TEST_F(TextEntryDialogTest, AQuitRequestCancelsAndReachesTheGameAfterwards) {
    std::vector<TextEntryField> fields(1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(text_entry_dialog_run("Caption", "Prompt", fields), kTextEntryCancel);
    SDL_Event e;
    // The dialog must put the quit back after cancelling, or the game would not learn of it. The
    // whole queue is read, since other events may come before it.
    bool seen = false;
    while (SDL_PollEvent(&e)) seen = seen || e.type == SDL_QUIT;
    EXPECT_TRUE(seen);
}

TEST_F(TextEntryDialogTest, WithoutADisplayTheDialogIsRefused) {
    // Takes back what SetUp allowed. A refusal is a result apart from a cancel, so a caller can
    // tell that nobody was asked.
    text_entry_dialog_allow_offscreen(false);
    std::vector<TextEntryField> fields(1);
    EXPECT_FALSE(text_entry_dialog_available());
    EXPECT_EQ(text_entry_dialog_run("Caption", "Prompt", fields), kTextEntryRefused);
    std::string answer = "unchanged";
    EXPECT_FALSE(get_string_direct("Caption", "Prompt", "default", &answer));
    EXPECT_EQ(answer, "unchanged");
}

TEST_F(TextEntryDialogTest, TheInputQueryAnswersWithTheEnteredText) {
    std::string answer;
    TextEntryDialogType("12abc");
    TextEntryDialogPress(SDLK_RETURN);
    ASSERT_TRUE(get_string_direct("Caption", "Number?", "", &answer));
    EXPECT_EQ(answer, "12abc");
    // Headless, no dialog is shown: a cancel.
    const bool headless = CommandLine_Options().headless;
    CommandLine_Options().headless = true;
    // A marker that shows a cancel leaves the caller's string untouched.
    answer = "unchanged";
    EXPECT_FALSE(get_string_direct("Caption", "Number?", "", &answer));
    CommandLine_Options().headless = headless;
    EXPECT_EQ(answer, "unchanged");
}

// The window made last (the dialog just opened): the one before a probe window.
uint32_t NewestWindow() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    // Ids count up by one: with the dialog at 7 the probe gets 8, and 7 is returned. A second call
    // would return the first probe's id instead, so call this once, right after the dialog opens,
    // and keep the result.
    const uint32_t id = SDL_GetWindowID(probe) - 1;
    SDL_DestroyWindow(probe);
    return id;
}

// SDL_PushEvent copies the record into the queue, so the address of this by-value parameter need
// not outlive the call.
void SendTo(uint32_t window, SDL_Event e) {
    e.key.windowID = window;  // the same place in the key, text and window records
    SDL_PushEvent(&e);
}

void TypeInto(uint32_t window, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SendTo(window, e);
}

void PressIn(uint32_t window, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SendTo(window, e);
}

// The login stays open beside the game: its window's events reach it through the game's event
// pump, and the request is done only once it is answered.
TEST_F(TextEntryDialogTest, TheLoginAnswersUserNameAndPasswordWhileTheGameGoesOn) {
    const int32_t id = get_login_async_direct("", "");
    HTTP_REQ_CONTEXT* record = async_request_head();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->id, id);
    EXPECT_EQ(dialog_windows_open_count(), 1);
    // Must be read before any other window is made; the events below are addressed with it.
    const uint32_t window = NewestWindow();
    TextEntryDialogType("not for the dialog");  // keyboard input without a window stays the game's
    window_pump_events();
    // The text without a window id must neither finish the request nor show up in the user name
    // checked below.
    EXPECT_NE(record->status, ASYNC_STATUS_DONE);
    TypeInto(window, "al");
    PressIn(window, SDLK_TAB);
    TypeInto(window, "secret");
    PressIn(window, SDLK_RETURN);
    // One pump handles the four queued events in order, and the Return among them closes the
    // window and completes the request.
    window_pump_events();
    EXPECT_EQ(dialog_windows_open_count(), 0);
    EXPECT_EQ(record->status, ASYNC_STATUS_DONE);
    // The data holds both texts, each with its null byte. "al" and its null take 3 bytes, so the
    // password starts at offset 3, the figure expected here and used below.
    EXPECT_EQ(record->http_status, 3);
    ASSERT_NE(record->data, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(record->data), "al");
    EXPECT_STREQ(reinterpret_cast<const char*>(record->data) + 3, "secret");
}

// A question that the system cannot show (here: no display of its own) is asked in a dialog of
// our own, never answered unseen.
TEST_F(TextEntryDialogTest, AQuestionTheSystemCannotShowIsAskedInADialogOfOurOwn) {
    // Yes has the focus at first, unlike the chooser's question about replacing a file, where No
    // has it.
    TextEntryDialogPress(SDLK_RETURN);
    EXPECT_TRUE(show_question_direct("Caption", "Sure?"));
    TextEntryDialogPress(SDLK_ESCAPE);
    EXPECT_FALSE(show_question_direct("Caption", "Sure?"));
    // Right moves the focus from Yes to No, and Space presses the focused button.
    TextEntryDialogPress(SDLK_RIGHT);
    TextEntryDialogPress(SDLK_SPACE);
    EXPECT_FALSE(show_question_direct("Caption", "Sure?"));
}

TEST_F(TextEntryDialogTest, AnAsynchronousQuestionClosedByItsWindowAnswersNo) {
    const int32_t id = show_question_async_direct("Caption", "Sure?");
    HTTP_REQ_CONTEXT* record = async_request_head();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->id, id);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    // The close request reaches the dialog by its window id, so it is taken after the question has
    // opened.
    e.window.windowID = NewestWindow();
    SDL_PushEvent(&e);
    window_pump_events();
    EXPECT_EQ(record->status, ASYNC_STATUS_DONE);
    // 0 stands for No: closing the window must not count as agreement.
    EXPECT_EQ(record->http_status, 0);
    EXPECT_EQ(dialog_windows_open_count(), 0);
}

}  // namespace
