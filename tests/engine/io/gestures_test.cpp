// Gestures from the mouse as the mouse pass sees it: taps, double taps, drags and flicks, with
// the event_data map each event carries, and the setting built-ins.

#include "engine/io/gestures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/io/gesture_builtins.h"
#include "engine/io/input_dispatch.h"
#include "engine/io/pending_input.h"
#include "engine/run/current_event.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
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
    if (CDS_Map* map = ds_map_lookup(g_eventDataMap))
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
        hooks.raiseAll = [](int type, int subtype) {
            if (type == kGestureEventType) g_raised.push_back({subtype - 64, -1, EventData()});
        };
        // Instance 7 is under every point and wants the drag events.
        hooks.instancesUnder = [](int, int, int, int subtype, std::vector<int32_t>* ids) {
            if (subtype >= kGestureDragStart && subtype <= kGestureFlick && ids->empty()) ids->push_back(7);
        };
        hooks.performOnInstance = [](int32_t id, int, int subtype) {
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
