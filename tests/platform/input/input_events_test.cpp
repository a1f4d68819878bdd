/*
 * Checks how SDL events become calls on an InputEventSink. The tests build events by hand and pass
 * them through Dispatch, which hands them straight to InputEvents_Dispatch without SDL's queue. A
 * RecordingSink writes each call as a line of text, and the whole list is compared, so a missing,
 * extra or reordered call fails as surely as a wrong argument.
 */
#include "platform/input/input_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// KeyUp leaves out its modifiers and MouseButtonUp its position, so no expectation here covers
// those arguments.
class RecordingSink final : public InputEventSink {
public:
    void KeyDown(int k, int m, bool r) override {
        Add("down " + std::to_string(k) + " " + std::to_string(m) + (r ? " repeat" : ""));
    }
    void KeyUp(int k, int) override { Add("up " + std::to_string(k)); }
    void CharInput(uint16_t c) override { Add("char " + std::to_string(c)); }
    void MouseButtonDown(int b, int x, int y) override {
        Add("press " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseButtonUp(int b, int, int) override { Add("release " + std::to_string(b)); }
    void MouseWheel(bool up) override { Add(up ? "wheel up" : "wheel down"); }
    void MouseMove(int x, int y) override { Add("move " + std::to_string(x) + "," + std::to_string(y)); }
    void FocusChanged() override { Add("focus"); }
    void DevicesChanged() override { Add("devices"); }
    void AltEnter() override { Add("alt enter"); }
    void Finger(FingerPhase phase, int64_t touch, int64_t finger, float x, float y) override {
        // Indexed by the phase's numeric value, so the names must stay in the order of
        // FingerPhase's enumerators.
        const char* names[] = {"finger down", "finger move", "finger up"};
        // std::to_string writes six decimals; cutting to four characters turns 0.250000 into 0.25,
        // which suits coordinates from 0 up to below 10.
        Add(std::string(names[int(phase)]) + " " + std::to_string(touch) + "/" + std::to_string(finger) +
            " " + std::to_string(x).substr(0, 4) + "," + std::to_string(y).substr(0, 4));
    }
    std::vector<std::string> calls;

private:
    void Add(std::string s) { calls.push_back(std::move(s)); }
};

// Fields not set here stay zero, keysym.sym among them, so a test that depends on the key symbol
// has to set it itself.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// Events of one call share a sink and are recorded in order; the next call starts with an empty
// list.
std::vector<std::string> Dispatch(std::initializer_list<SDL_Event> events) {
    RecordingSink sink;
    for (const SDL_Event& e : events) InputEvents_Dispatch(e, sink);
    return sink.calls;
}

using Calls = std::vector<std::string>;

// One SDL event gives two calls, the generic code first: right shift is 16, then 161, on release
// as well as on press. The second number is the modifier mask: 1 for shift, 2 for alt, 4 for
// control.
TEST(InputEvents, SidedModifiersArriveAsGenericThenSided) {
    EXPECT_EQ(Dispatch({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT),
                        KeyEvent(SDL_KEYUP, SDL_SCANCODE_RSHIFT)}),
              (Calls{"down 16 1", "down 161 1", "up 16", "up 161"}));
    EXPECT_EQ(Dispatch({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL),
                        KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RALT, KMOD_RALT)}),
              (Calls{"down 17 4", "down 162 4", "down 18 2", "down 165 2"}));
}

TEST(InputEvents, RepeatFlagAndControlCharacters) {
    EXPECT_EQ(Dispatch({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 0, 1)}),
              (Calls{"down 65 0", "down 65 0 repeat"}));
    // Backspace and return bring their control character right after the key, from the key event
    // alone: no SDL_TEXTINPUT is sent here.
    EXPECT_EQ(
        Dispatch({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN)}),
        (Calls{"down 8 0", "char 8", "down 13 0", "char 13"}));
    // A key without a code makes no call at all, not a press of key 0.
    EXPECT_EQ(Dispatch({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AUDIOMUTE)}), Calls{});
}

TEST(InputEvents, TextBecomesUtf16Units) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // UTF-8 for U+0061, U+00E9 and U+1F600. The last lies above U+FFFF and needs a surrogate pair:
    // less 0x10000 it is 0xF600, giving 0xD83D (55357) and 0xDE00 (56832).
    std::snprintf(e.text.text, sizeof e.text.text, "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Dispatch({e}), (Calls{"char 97", "char 233", "char 55357", "char 56832"}));
}

// SDL numbers the middle button 2 and the right one 3, while the sink gets right as 2 and middle
// as 3. A flipped wheel has its sign reversed, so the same -1 reads as up.
TEST(InputEvents, MouseButtonsWheelAndMotion) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    down.button.x = 5;
    down.button.y = 7;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_MIDDLE;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    SDL_Event flipped = wheel;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 11;
    motion.motion.y = 12;
    EXPECT_EQ(Dispatch({down, up, wheel, flipped, motion}),
              (Calls{"press 2 5,7", "release 3", "wheel down", "wheel up", "move 11,12"}));
}

TEST(InputEvents, FocusAndDeviceChanges) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    EXPECT_EQ(Dispatch({focus, added}), (Calls{"focus", "devices"}));
}

// The alt enter call is made in addition to the key's own calls, ahead of them. A repeat, control
// in place of alt, or a release leaves it out.
TEST(InputEvents, AltEnterComesFirstOnceAKeyGoesDown) {
    const auto enter = [](Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
        SDL_Event e =
            KeyEvent(type, sym == SDLK_KP_ENTER ? SDL_SCANCODE_KP_ENTER : SDL_SCANCODE_RETURN, mod, repeat);
        // KeyEvent sets only the scancode, so the symbol is filled in to make both agree, as in a
        // real key event.
        e.key.keysym.sym = sym;
        return e;
    };
    const struct {
        SDL_Event event;
        Calls calls;
    } cases[] = {
        {enter(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), {"alt enter", "down 13 2", "char 13"}},
        {enter(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT), {"alt enter", "down 13 2", "char 13"}},
        {enter(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1), {"down 13 2 repeat", "char 13"}},
        {enter(SDL_KEYDOWN, SDLK_RETURN, KMOD_LCTRL), {"down 13 4", "char 13"}},
        {enter(SDL_KEYUP, SDLK_RETURN, KMOD_LALT), {"up 13"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Dispatch({c.event}), c.calls) << c.event.key.keysym.scancode;
}

// SDL can make mouse events from touches and touches from the mouse, marked by SDL_TOUCH_MOUSEID
// and SDL_MOUSE_TOUCHID. Passing them on would report one action twice, so of the seven events
// only the three real finger ones are recorded.
TEST(InputEvents, FingersArriveAndMadeUpEventsAreDropped) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 3;
    finger.tfinger.fingerId = 8;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    SDL_Event moved = finger, lifted = finger;
    moved.type = SDL_FINGERMOTION;
    lifted.type = SDL_FINGERUP;
    SDL_Event fromMouse = finger;
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(Dispatch({finger, moved, lifted, fromMouse, press, motion, wheel}),
              (Calls{"finger down 3/8 0.25,0.75", "finger move 3/8 0.25,0.75", "finger up 3/8 0.25,0.75"}));
}

}  // namespace
