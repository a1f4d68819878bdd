// Fingers pushed as SDL events through the program's message processing reach the pointer devices:
// the first free of 0..9 per finger, the mouse keeping device 0 while one of its buttons is held,
// made-up mouse events dropped, and two fingers pinching.

#include "engine/io/touch_input.h"
#include "engine/io/io_state.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/code/current_event.h"
#include "engine/function/function_platform.h"
#include "engine/io/gestures.h"
#include "engine/io/input_dispatch.h"
#include "engine/io/window_input.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "engine/support/platform_services.h"
#include "platform/window/game_window.h"
#include "platform/window/process_messages.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/io/input_test_support.h"

namespace {

// Each test queues SDL events with the push helpers, runs Step to have them processed and latched,
// then compares what the devices show. Nothing reaches a device before Step, so events pushed
// between two steps count as one step's input, in the order they were pushed.
class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp here and the test body is not run, but TearDown still is, so it has
        // to cope with a setup that stopped this early.
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no window";
        window_read_client_size(width_, height_);
        ASSERT_GT(width_, 0);
        // Events left in the queue by the window or an earlier test would otherwise be handled in
        // the first Step.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ResetInput();
        IO_ListenToWindow();
        collect_builtins(register_platform_functions);
    }
    void TearDown() override {
        // Takes the listener off before the input is reset, so later window events no longer reach
        // it.
        window_set_event_listener(nullptr, nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ResetInput();
    }

    // SDL copies the event into its queue, so a local one will do. A failed ASSERT returns from
    // this helper only; the test goes on, marked as failed.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // SDL gives finger positions as fractions of the window, 0 to 1, not pixels. The default touch
    // id only has to differ from SDL_MOUSE_TOUCHID, which marks fingers made up from the mouse.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 3) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // A which of 0 passes for a real mouse; SDL_TOUCH_MOUSEID marks an event SDL made from a
    // finger.
    static void MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void MouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    // The queued events are processed as the outer loop does, then the step latches them.
    static void Step() {
        ProcessMessages();
        IO_Step();
    }
    // A button of -100 means none: the argument is then left out, as the position built-ins take
    // the device alone.
    static double Call(const char* name, int device, int button = -100) {
        std::vector<ScriptValue> args{ScriptValue(double(device))};
        if (button != -100) args.emplace_back(double(button));
        return call_builtin(name, args).real;
    }
    // Cuts the fraction off: at a width of 501, 0.25 gives 125.25 and so 125. The positions are
    // compared exactly, so this has to round as the input code does.
    int PixelX(float x) const { return int(x * float(width_)); }
    int PixelY(float y) const { return int(y * float(height_)); }

    // What a device shows in a step, as the device built-ins read it.
    struct Device {
        // down lasts as long as the finger or button is held; pressed and released show only in
        // the step where the change happened.
        bool down, pressed, released;
        int x, y;
    };
    void ExpectDevice(int device, Device expected, const std::string& when) const {
        const std::string where = when + ", device " + std::to_string(device);
        EXPECT_EQ(Call("device_mouse_check_button", device, 1), expected.down ? 1 : 0) << where;
        EXPECT_EQ(Call("device_mouse_check_button_pressed", device, 1), expected.pressed ? 1 : 0) << where;
        EXPECT_EQ(Call("device_mouse_check_button_released", device, 1), expected.released ? 1 : 0) << where;
        EXPECT_EQ(Call("device_mouse_raw_x", device), expected.x) << where;
        EXPECT_EQ(Call("device_mouse_raw_y", device), expected.y) << where;
        // Without a room the room position is the window position.
        EXPECT_EQ(Call("device_mouse_x", device), expected.x) << where;
        EXPECT_EQ(Call("device_mouse_y", device), expected.y) << where;
        EXPECT_EQ(IO_MouseCurrentButton(device), expected.down ? 1 : 0) << where;
        // The touch record of the device, which the virtual keys read.
        EXPECT_EQ(g_io.input.message_pointers[device].state >> 31, expected.down ? 1u : 0u) << where;
    }

    int width_ = 0, height_ = 0;
};

TEST_F(TouchInputTest, FingersTakeTheLowestFreeDeviceAndLiftingFreesIt) {
    Finger(SDL_FINGERDOWN, 10, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 11, 0.5f, 0.25f);
    Step();
    const int ax = PixelX(0.25f), ay = PixelY(0.5f);
    ExpectDevice(0, {true, true, false, ax, ay}, "two down");
    ExpectDevice(1, {true, true, false, PixelX(0.5f), PixelY(0.25f)}, "two down");
    ExpectDevice(2, {false, false, false, 0, 0}, "two down");
    // The first finger is the mouse as well.
    EXPECT_EQ(g_io.input.state.mouse_x, ax);
    EXPECT_EQ(g_io.input.state.mouse_y, ay);
    EXPECT_TRUE(IO_MouseButtonDown(1, 0));

    Finger(SDL_FINGERMOTION, 11, 0.75f, 0.75f);
    Step();
    ExpectDevice(0, {true, false, false, ax, ay}, "second moved");
    ExpectDevice(1, {true, false, false, PixelX(0.75f), PixelY(0.75f)}, "second moved");

    // The finger lifts at a new place without a motion event first, so the position must come from
    // the lift itself.
    Finger(SDL_FINGERUP, 10, 0.125f, 0.5f);
    Step();
    ExpectDevice(0, {false, false, true, PixelX(0.125f), ay}, "first lifted");
    ExpectDevice(1, {true, false, false, PixelX(0.75f), PixelY(0.75f)}, "first lifted");

    // A new finger takes the freed device 0; the second finger keeps device 1.
    Finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f);
    // Queued after the new finger's press, so device 1 is still taken when finger 12 looks for a
    // place, and only device 0 is free.
    Finger(SDL_FINGERUP, 11, 0.75f, 0.875f);
    Step();
    ExpectDevice(0, {true, true, false, PixelX(0.5f), PixelY(0.5f)}, "third down");
    ExpectDevice(1, {false, false, true, PixelX(0.75f), PixelY(0.875f)}, "third down");
    // Positions outside the window are held to its edge.
    Finger(SDL_FINGERMOTION, 12, -0.5f, 1.5f);
    Step();
    // At a height of 480, 1.5 would be pixel 720 and is held to 479, the last row; the negative x
    // is held to 0.
    ExpectDevice(0, {true, false, false, 0, height_ - 1}, "outside");
}

TEST_F(TouchInputTest, FingersBeyondTheTenthAreIgnored) {
    constexpr int kFingers = kMouseDeviceCount;
    // Gives each finger a column of its own, from 1/16 for finger 0 to 10/16 for finger 9, so a
    // mix-up between devices shows in x.
    auto x_of = [](int finger) { return float(finger + 1) / 16; };
    for (int f = 0; f < kFingers; ++f) Finger(SDL_FINGERDOWN, f, x_of(f), 0.5f);
    Finger(SDL_FINGERDOWN, 99, 0.9f, 0.9f);
    Step();
    for (int d = 0; d < kMouseDeviceCount; ++d)
        ExpectDevice(d, {true, true, false, PixelX(x_of(d)), PixelY(0.5f)}, "all down");
    // The one left over moves and lifts without touching any device.
    Finger(SDL_FINGERMOTION, 99, 0.95f, 0.95f);
    Finger(SDL_FINGERUP, 99, 0.95f, 0.95f);
    Step();
    for (int d = 0; d < kMouseDeviceCount; ++d)
        ExpectDevice(d, {true, false, false, PixelX(x_of(d)), PixelY(0.5f)}, "extra lifted");
    // Once a device is free the next finger has it.
    Finger(SDL_FINGERUP, 3, x_of(3), 0.5f);
    Finger(SDL_FINGERDOWN, 100, 0.9f, 0.25f);
    Step();
    // Finger 3 lifts and finger 100 lands in the same step, so the device reports both a release
    // and a press, and is down because the press came last.
    ExpectDevice(3, {true, true, true, PixelX(0.9f), PixelY(0.25f)}, "device 3 taken again");
    ExpectDevice(4, {true, false, false, PixelX(x_of(4)), PixelY(0.5f)}, "device 3 taken again");
}

TEST_F(TouchInputTest, MadeUpEventsAreDropped) {
    struct Case {
        const char* name;
        void (*push)();
    } cases[] = {
        {"mouse button from a finger", [] { MouseButton(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_TOUCH_MOUSEID); }},
        {"mouse motion from a finger", [] { MouseMotion(30, 40, SDL_TOUCH_MOUSEID); }},
        {"finger from the mouse", [] { Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID); }},
    };
    for (const Case& c : cases) {
        // Each case starts from idle devices, so an event that slipped through cannot show up
        // under the next case's name.
        ResetInput();
        c.push();
        Step();
        for (int d = 0; d < 2; ++d) ExpectDevice(d, {false, false, false, 0, 0}, c.name);
        EXPECT_EQ(IO_MouseLastButton(0), 0) << c.name;
    }
    // A finger with the mouse events SDL makes from it counts once.
    ResetInput();
    Finger(SDL_FINGERDOWN, 5, 0.25f, 0.25f);
    // The mouse events point at 7, 9, away from the finger, so they would move device 0 or press
    // device 1 if they were let in.
    MouseMotion(7, 9, SDL_TOUCH_MOUSEID);
    MouseButton(SDL_MOUSEBUTTONDOWN, 7, 9, SDL_TOUCH_MOUSEID);
    Step();
    ExpectDevice(0, {true, true, false, PixelX(0.25f), PixelY(0.25f)}, "finger and its mouse");
    ExpectDevice(1, {false, false, false, 0, 0}, "finger and its mouse");
}

TEST_F(TouchInputTest, DeviceZeroBelongsToWhicheverCameFirst) {
    // A held mouse button keeps device 0: the finger takes device 1.
    MouseMotion(20, 30);
    MouseButton(SDL_MOUSEBUTTONDOWN, 20, 30);
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Step();
    ExpectDevice(0, {true, true, false, 20, 30}, "mouse first");
    ExpectDevice(1, {true, true, false, PixelX(0.5f), PixelY(0.5f)}, "mouse first");

    // A finger on device 0 is not moved or let go by the mouse.
    ResetInput();
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    // Device 0 must stay at the finger's place and stay down, although this motion and button
    // release both arrive after the finger's press.
    MouseMotion(20, 30);
    MouseButton(SDL_MOUSEBUTTONUP, 20, 30);
    Step();
    ExpectDevice(0, {true, true, false, PixelX(0.5f), PixelY(0.5f)}, "finger first");
    // Once the finger is up the mouse may move device 0 again, even in the same step: x becomes 20
    // while the finger's release is still reported.
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    MouseMotion(20, 30);
    Step();
    EXPECT_EQ(g_io.input.state.raw_x[0], 20);
    EXPECT_TRUE(IO_MouseButtonReleased(1, 0));
}

TEST_F(TouchInputTest, LosingTheFocusLetsEveryFingerGo) {
    Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f);
    Step();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    // Loss and gain are handled within one Step, so the fingers must be let go by the loss itself,
    // not by a check of the focus at the end of the step.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    Step();
    // Letting go this way reports no release, and the devices keep their last positions.
    ExpectDevice(0, {false, false, false, PixelX(0.25f), PixelY(0.25f)}, "focus lost");
    ExpectDevice(1, {false, false, false, PixelX(0.5f), PixelY(0.5f)}, "focus lost");
    // The devices are free again; the old fingers are unknown.
    Finger(SDL_FINGERUP, 2, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 3, 0.75f, 0.75f);
    Step();
    ExpectDevice(0, {true, true, false, PixelX(0.75f), PixelY(0.75f)}, "after");
    ExpectDevice(1, {false, false, false, PixelX(0.5f), PixelY(0.5f)}, "after");
}

// Two fingers pinching through the gesture recognisers of the mouse pass.
std::vector<std::map<std::string, double>> g_pinch_events;
// Filled in step with g_pinch_events: entry i of both belongs to the same event. They are globals
// because the hook below captures nothing.
std::vector<int> g_pinch_codes;

// Checks both scales of a pinch: the relative one compares the distance between the fingers with
// the event before, the absolute one with the distance at the start.
TEST_F(TouchInputTest, TwoFingersPinchWithTheirScales) {
    g_pinch_events.clear();
    g_pinch_codes.clear();
    gesture_reset();
    InputDispatchHooks hooks;
    hooks.raise_all = [](int type, int subtype) {
        const int code = subtype - 64;
        // Other events, and gestures with codes below the pinch ones, are left out, so the
        // recorded list holds nothing from the single finger.
        if (type != kGestureEventType || code < kGesturePinchStart) return;
        std::map<std::string, double> data;
        // Held until the hook returns, so the map is locked while it is walked. The values are
        // copied out here, while the event is being raised.
        DsLock lock;
        if (CDS_Map* map = ds_map_lookup(event_data_map()))
            for (DsMapNode* node = map->first(); node != nullptr; node = map->next(node))
                data[value_get_text(&node->key)] = node->value.real;
        g_pinch_codes.push_back(code);
        g_pinch_events.push_back(data);
    };
    input_dispatch_set_hooks(hooks);
    input_dispatch_set_layer_mode(true);

    // Finger 1 rests at a quarter of the width; finger 2 moves along the line.
    const float second[] = {0.5f, 0.625f, 0.625f, 0.875f, 0.5f};
    for (size_t i = 0; i < std::size(second); ++i) {
        if (i == 0) Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
        Finger(i == 0 ? SDL_FINGERDOWN : SDL_FINGERMOTION, 2, second[i], 0.5f);
        Step();
        HandleMouse();
    }
    Finger(SDL_FINGERUP, 2, 0.5f, 0.5f);
    Step();
    HandleMouse();

    // Hooks, layer mode and gestures are put back before the first ASSERT, which would leave the
    // test on failure and hand them on to later ones.
    input_dispatch_set_layer_mode(false);
    input_dispatch_set_hooks({});
    gesture_reset();
    ds_tables_reset();

    // Also guards the loop below: codes and events are pushed in pairs, so four codes mean four
    // events and expected is not read past its end.
    ASSERT_EQ(g_pinch_codes,
              (std::vector<int>{kGesturePinchStart, kGesturePinchOut, kGesturePinchIn, kGesturePinchEnd}));
    const double x1 = PixelX(0.25f);
    // At a width of 800 the distances are 300, 500 and 200 pixels. Spreading gives 500/300, about
    // 1.667, for both scales; closing gives 200/500 = 0.4 relative and 200/300, about 0.667,
    // absolute. The end event reports 1 for both again.
    const double start = PixelX(0.625f) - x1, wide = PixelX(0.875f) - x1, narrow = PixelX(0.5f) - x1;
    const struct {
        double relative, absolute;
    } expected[] = {{1, 1}, {wide / start, wide / start}, {narrow / wide, narrow / start}, {1, 1}};
    for (size_t i = 0; i < g_pinch_events.size(); ++i) {
        std::map<std::string, double>& data = g_pinch_events[i];
        EXPECT_NEAR(data["relativescale"], expected[i].relative, 1e-5) << i;
        EXPECT_NEAR(data["absolutescale"], expected[i].absolute, 1e-5) << i;
        // The touches are named by device, not by SDL finger id: finger 1 landed first and has
        // device 0, finger 2 has device 1.
        EXPECT_EQ(data["touch1"], 0) << i;
        EXPECT_EQ(data["touch2"], 1) << i;
        EXPECT_EQ(data["rawposX1"], x1) << i;
    }
}

}  // namespace
