#include "platform/input/input_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    std::vector<std::string> calls;

private:
    void Add(std::string s) { calls.push_back(std::move(s)); }
};

SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

std::vector<std::string> Dispatch(std::initializer_list<SDL_Event> events) {
    RecordingSink sink;
    for (const SDL_Event& e : events) InputEvents_Dispatch(e, sink);
    return sink.calls;
}

using Calls = std::vector<std::string>;

TEST(InputEvents, SidedModifiersArriveAsGenericThenSided) {
    EXPECT_EQ(
        Dispatch({Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT), Key(SDL_KEYUP, SDL_SCANCODE_RSHIFT)}),
        (Calls{"down 16 1", "down 161 1", "up 16", "up 161"}));
    EXPECT_EQ(Dispatch({Key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL),
                        Key(SDL_KEYDOWN, SDL_SCANCODE_RALT, KMOD_RALT)}),
              (Calls{"down 17 4", "down 162 4", "down 18 2", "down 165 2"}));
}

TEST(InputEvents, RepeatFlagAndControlCharacters) {
    EXPECT_EQ(Dispatch({Key(SDL_KEYDOWN, SDL_SCANCODE_A), Key(SDL_KEYDOWN, SDL_SCANCODE_A, 0, 1)}),
              (Calls{"down 65 0", "down 65 0 repeat"}));
    EXPECT_EQ(Dispatch({Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)}),
              (Calls{"down 8 0", "char 8", "down 13 0", "char 13"}));
    EXPECT_EQ(Dispatch({Key(SDL_KEYDOWN, SDL_SCANCODE_AUDIOMUTE)}), Calls{});
}

TEST(InputEvents, TextBecomesUtf16Units) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Dispatch({e}), (Calls{"char 97", "char 233", "char 55357", "char 56832"}));
}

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

}  // namespace
