// Gestures from the mouse as the mouse pass sees it: taps, double taps, drags and flicks, with
// the event_data map each event carries, and the setting built-ins.

#include "engine/io/gestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/code/current_event.h"
#include "engine/io/gesture_builtins.h"
#include "engine/io/input_dispatch.h"
#include "engine/io/pending_input.h"
#include "engine/io/touch_input.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "engine/support/platform_services.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/io/input_test_support.h"

namespace {

struct Raised {
    int code;
    int instance;  // -1 for the global event
    std::map<std::string, double> data;
};
std::vector<Raised> g_raised;

std::map<std::string, double> EventData() {
    std::map<std::string, double> data;
    DsLock lock;
    if (CDS_Map* map = ds_map_lookup(event_data_map()))
        for (DsMapNode* node = map->first(); node != nullptr; node = map->next(node))
            data[value_get_text(&node->key)] = node->value.real;
    return data;
}

class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetInput();
        gesture_reset();
        g_raised.clear();
        InputDispatchHooks hooks;
        hooks.raise_all = [](int type, int subtype) {
            if (type == kGestureEventType) g_raised.push_back({subtype - 64, -1, EventData()});
        };
        // Instance 7 is under every point and wants the drag events; instance 9 wants the pinch
        // in and rotating events only.
        hooks.instances_under = [](int, int, int, int subtype, std::vector<int32_t>* ids) {
            if (subtype >= kGestureDragStart && subtype <= kGestureFlick && ids->empty()) ids->push_back(7);
            if ((subtype == kGesturePinchIn || subtype == kGestureRotating) &&
                std::find(ids->begin(), ids->end(), 9) == ids->end())
                ids->push_back(9);
        };
        hooks.perform_on_instance = [](int32_t id, int, int subtype) {
            g_raised.push_back({subtype, id, EventData()});
        };
        input_dispatch_set_hooks(hooks);
        input_dispatch_set_layer_mode(true);
    }
    void TearDown() override {
        input_dispatch_set_layer_mode(false);
        input_dispatch_set_hooks({});
        gesture_reset();
        ResetInput();
        ds_tables_reset();
    }
    // One frame's mouse pass.
    static void Frame() {
        IO_Step();
        HandleMouse();
    }
    // One frame with two fingers (down, or up when x < 0): the first comes through the window's
    // mouse handlers, the second is a finger on a touch screen, which takes device 1.
    static void TwoFingerFrame(int x0, int y0, int x1, int y1) {
        const bool down0 = x0 >= 0, down1 = x1 >= 0;
        if (down0) on_mouse_move(x0, y0);
        if (down0 && !IO_MouseButtonDown(1, 0)) on_mouse_button_down(1, x0, y0);
        if (!down0 && IO_MouseButtonDown(1, 0)) on_mouse_button_up(1, 0, 0);
        if (down1 && !IO_MouseButtonDown(1, 1)) touch_finger_down(1, 2, x1, y1);
        if (down1) touch_finger_move(1, 2, x1, y1);
        if (!down1 && IO_MouseButtonDown(1, 1)) touch_finger_up(1, 2, 0, 0);
        Frame();
    }
    // The global two-finger events raised so far.
    static std::vector<Raised> TwoFinger() {
        std::vector<Raised> events;
        for (const Raised& r : g_raised)
            if (r.instance < 0 && r.code >= kGesturePinchStart) events.push_back(r);
        return events;
    }
    static std::vector<int> CodesOf(const std::vector<Raised>& events) {
        std::vector<int> codes;
        for (const Raised& r : events) codes.push_back(r.code);
        return codes;
    }
    // The line's angle between two window points in degrees, as the recognisers measure it.
    static double Degrees(int x0, int y0, int x1, int y1) {
        const double dx = (x1 - x0) / DpiOf(true), dy = (y1 - y0) / DpiOf(false);
        return std::atan2(dy, dx) * 180 / 3.14159265358979323846;
    }
    static double DpiOf(bool horizontal) {
        const double dpi = display_dpi_direct(horizontal);
        return dpi > 0 ? float(dpi) : 96.0;
    }
    // The global events raised so far, as codes.
    static std::vector<int> Codes() {
        std::vector<int> codes;
        for (const Raised& r : g_raised)
            if (r.instance < 0) codes.push_back(r.code);
        return codes;
    }
};

TEST_F(GestureTest, TwoQuickTapsCountUpAndMakeADoubleTap) {
    gesture_settings().double_tap_time = 10000000;  // no timing in the test
    gesture_settings().drag_time = 10000000;
    on_mouse_move(50, 60);
    on_mouse_button_down(1, 50, 60);
    Frame();
    on_mouse_button_up(1, 50, 60);
    Frame();
    Frame();  // the tap's first update raises it
    ASSERT_EQ(Codes(), (std::vector<int>{kGestureTap}));
    EXPECT_EQ(g_raised[0].data["tapcount"], 1);
    EXPECT_EQ(g_raised[0].data["rawposX"], 50);
    EXPECT_EQ(g_raised[0].data["rawposY"], 60);
    EXPECT_EQ(g_raised[0].data["touch"], 0);
    on_mouse_move(51, 60);
    on_mouse_button_down(1, 51, 60);
    Frame();
    on_mouse_button_up(1, 51, 60);
    Frame();
    ASSERT_EQ(Codes(), (std::vector<int>{kGestureTap, kGestureTap, kGestureDoubleTap}));
    EXPECT_EQ(g_raised[1].data["tapcount"], 2);
}

TEST_F(GestureTest, AMovedPressDragsAndAFastReleaseFlicks) {
    gesture_settings().drag_time = 10000000;
    on_mouse_move(10, 10);
    on_mouse_button_down(1, 10, 10);
    Frame();
    on_mouse_move(40, 10);  // past the drag distance (0.1 inch)
    Frame();
    Frame();
    ASSERT_EQ(Codes(), (std::vector<int>{kGestureDragStart}));
    // The drag start goes to the instance under its start, and reports no movement.
    ASSERT_EQ(g_raised[0].instance, 7);
    EXPECT_EQ(g_raised[0].data["rawposX"], 10);
    EXPECT_EQ(g_raised[0].data["rawdiffX"], 0);
    on_mouse_move(60, 10);
    Frame();
    EXPECT_EQ(Codes().back(), kGestureDragging);
    EXPECT_EQ(g_raised.back().data["rawdiffX"], 20);
    Frame();  // no movement: no dragging event
    EXPECT_EQ(Codes().size(), 2u);
    // The release speed is the last move made while held.
    on_mouse_move(300, 10);
    Frame();
    on_mouse_button_up(1, 300, 10);
    Frame();
    const std::vector<int> codes = Codes();
    ASSERT_EQ(codes, (std::vector<int>{kGestureDragStart, kGestureDragging, kGestureDragging, kGestureDragEnd,
                                       kGestureFlick}));
    EXPECT_EQ(g_raised[g_raised.size() - 3].data["isflick"], 1);
    EXPECT_EQ(g_raised[g_raised.size() - 4].instance, 7);  // drag end to the dragged instance
}

TEST_F(GestureTest, ASlowReleaseEndsTheDragWithoutAFlick) {
    gesture_settings().drag_time = 10000000;
    gesture_settings().flick_speed = 1e9f;
    on_mouse_button_down(1, 10, 10);
    Frame();
    on_mouse_move(40, 10);
    Frame();
    Frame();
    on_mouse_button_up(1, 40, 10);
    Frame();
    ASSERT_EQ(Codes(), (std::vector<int>{kGestureDragStart, kGestureDragEnd}));
    EXPECT_EQ(g_raised.back().data["isflick"], 0);
}

TEST_F(GestureTest, FingersMovingApartAndTogetherPinchOutAndIn) {
    TwoFingerFrame(100, 100, 200, 100);
    TwoFingerFrame(100, 100, 220, 100);  // the second finger moves away along the line
    TwoFingerFrame(100, 100, 220, 100);
    TwoFingerFrame(100, 100, 280, 100);
    TwoFingerFrame(100, 100, 160, 100);
    TwoFingerFrame(100, 100, 160, 100);  // no movement: no event
    TwoFingerFrame(100, 100, -1, -1);
    std::vector<Raised> events = TwoFinger();
    ASSERT_EQ(CodesOf(events),
              (std::vector<int>{kGesturePinchStart, kGesturePinchOut, kGesturePinchIn, kGesturePinchEnd}));
    const struct {
        double relative, absolute, raw_x2;
    } expected[] = {{1, 1, 220}, {180.0 / 120, 180.0 / 120, 280}, {60.0 / 180, 60.0 / 120, 160}, {1, 1, 160}};
    for (size_t i = 0; i < events.size(); ++i) {
        std::map<std::string, double> data = events[i].data;
        EXPECT_NEAR(data["relativescale"], expected[i].relative, 1e-5) << i;
        EXPECT_NEAR(data["absolutescale"], expected[i].absolute, 1e-5) << i;
        EXPECT_EQ(data["rawposX2"], expected[i].raw_x2) << i;
        EXPECT_EQ(data["rawposX1"], 100) << i;
        EXPECT_EQ(data["touch1"], 0) << i;
        EXPECT_EQ(data["touch2"], 1) << i;
        // The midpoint stays the one of the start.
        EXPECT_EQ(data["rawmidpointX"], 160) << i;
        EXPECT_EQ(data["rawmidpointY"], 100) << i;
        EXPECT_EQ(data["gesture"], events[0].data["gesture"]) << i;
        EXPECT_EQ(data.count("relativeangle"), 0u);
    }
    // The instance under the start's midpoint having pinch in is on the list of every pinch event.
    std::vector<int> to_nine;
    for (const Raised& r : g_raised)
        if (r.instance == 9) to_nine.push_back(r.code);
    EXPECT_EQ(to_nine,
              (std::vector<int>{kGesturePinchStart, kGesturePinchOut, kGesturePinchIn, kGesturePinchEnd}));
}

TEST_F(GestureTest, APinchStartedWithTheFingersTogetherGivesFiniteScales) {
    TwoFingerFrame(100, 100, 200, 100);
    TwoFingerFrame(100, 100, 220, 100);
    TwoFingerFrame(100, 100, 100, 100);  // the pinch starts with no distance between the fingers
    TwoFingerFrame(100, 100, 150, 100);
    TwoFingerFrame(100, 100, 200, 100);
    std::vector<Raised> events = TwoFinger();
    ASSERT_EQ(CodesOf(events), (std::vector<int>{kGesturePinchStart, kGesturePinchOut}));
    EXPECT_NEAR(events[1].data["relativescale"], 2, 1e-5);
    for (Raised& e : events) {
        EXPECT_TRUE(std::isfinite(e.data["relativescale"]));
        EXPECT_TRUE(std::isfinite(e.data["absolutescale"]));
    }
}

TEST_F(GestureTest, TurningTheLineRotatesAndDoesNotPinch) {
    gesture_settings().rotate_time = 0;  // the last frame's turn is history enough
    TwoFingerFrame(100, 100, 200, 100);
    TwoFingerFrame(100, 100, 200, 120);  // 11 degrees: past the rotate angle
    TwoFingerFrame(100, 100, 200, 120);
    TwoFingerFrame(100, 100, 200, 140);
    TwoFingerFrame(100, 100, 200, 140);  // no turn: no event
    TwoFingerFrame(-1, -1, 200, 140);
    std::vector<Raised> events = TwoFinger();
    ASSERT_EQ(CodesOf(events), (std::vector<int>{kGestureRotateStart, kGestureRotating, kGestureRotateEnd}));
    const double turn = Degrees(100, 100, 200, 140) - Degrees(100, 100, 200, 120);
    const struct { double relative, absolute; } expected[] = {{0, 0}, {turn, turn}, {0, turn}};
    for (size_t i = 0; i < events.size(); ++i) {
        std::map<std::string, double> data = events[i].data;
        EXPECT_NEAR(data["relativeangle"], expected[i].relative, 1e-3) << i;
        EXPECT_NEAR(data["absoluteangle"], expected[i].absolute, 1e-3) << i;
        // The pivot is the midpoint when the rotation began.
        EXPECT_EQ(data["rawpivotX"], 150) << i;
        EXPECT_EQ(data["rawpivotY"], 110) << i;
        EXPECT_EQ(data.count("relativescale"), 0u);
    }
    EXPECT_EQ(events[1].data["rawposY2"], 140);
}

TEST_F(GestureTest, ATurnTooSmallOrTooShortStartsNoRotation) {
    // Under the rotate angle.
    gesture_settings().rotate_time = 0;
    TwoFingerFrame(100, 100, 200, 100);
    TwoFingerFrame(100, 100, 200, 105);
    TwoFingerFrame(100, 100, 200, 105);
    TwoFingerFrame(-1, -1, -1, -1);
    TwoFingerFrame(-1, -1, -1, -1);
    EXPECT_TRUE(TwoFinger().empty());
    // A large turn made over less history than the rotate time.
    gesture_settings().rotate_time = 60000000;
    TwoFingerFrame(100, 100, 200, 100);
    TwoFingerFrame(100, 100, 200, 160);
    TwoFingerFrame(100, 100, 200, 160);
    EXPECT_TRUE(TwoFinger().empty());
}

TEST_F(GestureTest, TurningAcrossTheZeroDirectionGivesASmallRelativeAngle) {
    gesture_settings().rotate_time = 0;
    TwoFingerFrame(100, 100, 200, 130);
    TwoFingerFrame(100, 100, 200, 110);
    TwoFingerFrame(100, 100, 200, 110);
    TwoFingerFrame(100, 100, 200, 90);  // the line crosses the zero direction
    TwoFingerFrame(100, 100, 200, 80);
    std::vector<Raised> events = TwoFinger();
    ASSERT_EQ(CodesOf(events), (std::vector<int>{kGestureRotateStart, kGestureRotating, kGestureRotating}));
    const double across = Degrees(100, 100, 200, 90) - Degrees(100, 100, 200, 110);
    const double further = Degrees(100, 100, 200, 80) - Degrees(100, 100, 200, 90);
    ASSERT_LT(std::fabs(across), 15);
    EXPECT_NEAR(events[1].data["relativeangle"], across, 1e-3);
    EXPECT_NEAR(events[2].data["relativeangle"], further, 1e-3);
    EXPECT_NEAR(events[2].data["absoluteangle"], across + further, 1e-3);
}

TEST_F(GestureTest, NothingIsRecognisedOutsideTheLayerModel) {
    input_dispatch_set_layer_mode(false);
    on_mouse_button_down(1, 50, 60);
    Frame();
    on_mouse_button_up(1, 50, 60);
    Frame();
    Frame();
    EXPECT_TRUE(g_raised.empty());
}

TEST(GestureSettings, EachSetterIsReadBackByItsGetter) {
    collect_builtins(register_gesture_functions);
    const struct {
        const char* set;
        const char* get;
        double value;
        double read;
    } cases[] = {
        {"gesture_drag_time", "gesture_get_drag_time", 0.3, 0.3},
        {"gesture_double_tap_time", "gesture_get_double_tap_time", 0.25, 0.25},
        {"gesture_rotate_time", "gesture_get_rotate_time", 1.5, 1.5},
        {"gesture_drag_distance", "gesture_get_drag_distance", 0.5, 0.5},
        {"gesture_flick_speed", "gesture_get_flick_speed", 3, 3},
        {"gesture_double_tap_distance", "gesture_get_double_tap_distance", 0.25, 0.25},
        {"gesture_pinch_distance", "gesture_get_pinch_distance", 0.75, 0.75},
        {"gesture_pinch_angle_towards", "gesture_get_pinch_angle_towards", 30, 30},
        {"gesture_pinch_angle_away", "gesture_get_pinch_angle_away", 60, 60},
        {"gesture_rotate_angle", "gesture_get_rotate_angle", 10, 10},
        {"gesture_tap_count", "gesture_get_tap_count", 0, 0},
    };
    EXPECT_EQ(call_builtin("gesture_get_tap_count").real, 1);
    EXPECT_EQ(call_builtin("gesture_get_drag_time").real, 0.16);
    for (const auto& c : cases) {
        call_builtin(c.set, {c.value});
        EXPECT_DOUBLE_EQ(call_builtin(c.get).real, c.read) << c.set;
    }
    gesture_reset();
}

}  // namespace
