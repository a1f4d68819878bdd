// Window view slots and the mapping between window and room coordinates.

#include "engine/graphics/window_views.h"

#include <gtest/gtest.h>

#include "engine/graphics/display_device.h"
#include "engine/graphics/display_hooks_wiring.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/gui_space.h"
#include "engine/graphics/surface.h"
#include "engine/io/display_hooks.h"
#include "engine/io/io_reset.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/pending_input.h"
#include "engine/io/touch_input.h"
#include "platform/window/game_window.h"

namespace {

// Checks how window pixels turn into room coordinates and back, through view slots that each pair
// a rectangle of the window with a rectangle of the room. The code under test reads global window,
// device and surface records, so the fixture saves these, gives every test a 240x320 window with
// no room and empty slots, and puts the changed fields back afterwards. Tests then resize the
// window, describe a room, fill slots and compare mapped points with numbers worked out by hand. A
// derived fixture adds mouse and finger input, which has to pass through an input step before
// positions are read.
class WindowViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_window_ = g_game_window;
        saved_device_ = g_graphics.display_device;
        saved_w_ = g_graphics.surfaces.application_surface_w;
        saved_h_ = g_graphics.surfaces.application_surface_h;
        view_slots_reset();
        g_graphics.window_views.state = WindowViewState{};
        Window(240, 320, 240, 320, false);
    }
    void TearDown() override {
        view_slots_reset();
        g_graphics.window_views.state = WindowViewState{};
        // Restores just the fields that Window() writes. If that helper comes to change another
        // global field, it needs a matching line here, or the value leaks into later tests.
        g_game_window.client_w = saved_window_.client_w;
        g_game_window.client_h = saved_window_.client_h;
        g_graphics.display_device.back_buffer_w = saved_device_.back_buffer_w;
        g_graphics.display_device.back_buffer_h = saved_device_.back_buffer_h;
        g_graphics.display_device.keep_aspect = saved_device_.keep_aspect;
        g_graphics.surfaces.application_surface_w = saved_w_;
        g_graphics.surfaces.application_surface_h = saved_h_;
    }
    static void Window(int client_w, int client_h, int surface_w, int surface_h, bool keep_aspect) {
        // Client area and back buffer get the same size, so no scaling between the two enters the
        // expected numbers.
        g_game_window.client_w = g_graphics.display_device.back_buffer_w = client_w;
        g_game_window.client_h = g_graphics.display_device.back_buffer_h = client_h;
        g_graphics.surfaces.application_surface_w = surface_w;
        g_graphics.surfaces.application_surface_h = surface_h;
        g_graphics.display_device.keep_aspect = keep_aspect;
    }
    static void Room(int width, int height, std::initializer_list<int> visible) {
        g_graphics.window_views.state.room_exists = true;
        g_graphics.window_views.state.room_width = width;
        g_graphics.window_views.state.room_height = height;
        // Adds to the visible views and clears none; the flags start out false because SetUp
        // replaces the whole state.
        for (int v : visible) g_graphics.window_views.state.room_view_visible[v] = true;
    }
    GameWindow saved_window_;
    DisplayDevice saved_device_;
    int saved_w_ = 0, saved_h_ = 0;
};

// With the aspect kept, the smaller of the two scales wins and the rest is split evenly. For
// 1280x720 and a 240x320 surface the scales are 5.33 and 2.25, so the picture is 540 wide and
// starts at (1280 - 540) / 2 = 370.
TEST_F(WindowViewsTest, ApplicationRectangleKeepsTheAspect) {
    struct Case {
        int bw, bh, aw, ah;
        bool keep;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {1280, 720, 240, 320, true, 370, 0, 910, 720},  // pillar box
        {240, 640, 240, 320, true, 0, 160, 240, 480},   // letter box
        {1280, 720, 240, 320, false, 0, 0, 1280, 720},  // stretched
        {480, 640, 240, 320, true, 0, 0, 480, 640},     // same proportions
    };
    for (const Case& c : cases) {
        Window(c.bw, c.bh, c.aw, c.ah, c.keep);
        int x1, y1, x2, y2;
        application_get_position_direct(&x1, &y1, &x2, &y2);
        EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{c.x1, c.y1, c.x2, c.y2}))
            << c.bw << "x" << c.bh;
    }
}

// The offset into the port is scaled by view size over port size and added to the view's origin.
// In the port-offset case x is (100 - 40) * 240 / 120 = 120 and y is 80 * 320 / 160 = 160. A half
// turn mirrors the point about the view's centre, so 10 becomes 240 - 10 = 230.
TEST_F(WindowViewsTest, WindowToRoomThroughOneSlot) {
    struct Case {
        float vx, vy, vw, vh, px, py, pw, ph, angle;
        int wx, wy, rx, ry;
    };
    const Case cases[] = {
        {0, 0, 240, 320, 0, 0, 240, 320, 0, 10, 20, 10, 20},
        {100, 50, 240, 320, 0, 0, 240, 320, 0, 10, 20, 110, 70},   // scrolled view
        {0, 0, 120, 160, 0, 0, 240, 320, 0, 100, 60, 50, 30},      // zoomed in
        {0, 0, 240, 320, 40, 0, 120, 160, 0, 100, 80, 120, 160},   // port offset and scale
        {0, 0, 240, 320, 0, 0, 240, 320, 180, 10, 20, 230, 300},   // upside down
        {0, 0, 240, 320, 0, 0, 240, 320, 90, 120, 160, 120, 160},  // the centre stays
    };
    for (const Case& c : cases) {
        // The port comes before the view here, the reverse of the order in the Case rows.
        view_slot_set(3, c.px, c.py, c.pw, c.ph, c.vx, c.vy, c.vw, c.vh, c.angle, -1, -1);
        // No case expects -999, so a call that writes nothing fails the comparison.
        int rx = -999, ry = -999;
        window_to_room_in_view(3, c.wx, c.wy, &rx, &ry);
        EXPECT_EQ(rx, c.rx) << c.angle << " " << c.wx;
        EXPECT_EQ(ry, c.ry) << c.angle << " " << c.wy;
    }
}

TEST_F(WindowViewsTest, InactiveOrOutOfRangeSlotsWriteNothing) {
    int rx = -7, ry = -7;
    window_to_room_in_view(2, 5, 5, &rx, &ry);
    window_to_room_in_view(40, 5, 5, &rx, &ry);
    EXPECT_EQ(rx, -7);
    EXPECT_EQ(ry, -7);
    int wx = 0, wy = 0;
    // Unlike the opposite direction, an inactive slot here does write: the room point comes back
    // unchanged.
    room_to_window_in_view(2, 33, 44, &wx, &wy);
    EXPECT_EQ(wx, 33);
    EXPECT_EQ(wy, 44);
    view_slot_set(1, 0, 0, 240, 320, 0, 0, 240, 320, 0, -1, -1);
    // Setting a slot twice counts it once, slot 32 is refused, and clearing twice must not take
    // the count below zero.
    view_slot_set(1, 0, 0, 240, 320, 0, 0, 240, 320, 0, -1, -1);
    view_slot_set(32, 0, 0, 240, 320, 0, 0, 240, 320, 0, -1, -1);
    EXPECT_EQ(view_slot_active_count(), 1);
    view_slot_clear(1);
    view_slot_clear(1);
    EXPECT_EQ(view_slot_active_count(), 0);
}

// Runs three of the earlier cases backwards. In the zoomed one, room x 50 gives 50 * 240 / 120 =
// 100.
TEST_F(WindowViewsTest, RoomToWindowInvertsTheMapping) {
    struct Case {
        float vx, vy, vw, vh, angle;
        int rx, ry, wx, wy;
    };
    const Case cases[] = {
        {100, 50, 240, 320, 0, 110, 70, 10, 20},
        {0, 0, 120, 160, 0, 50, 30, 100, 60},
        {0, 0, 240, 320, 180, 230, 300, 10, 20},
    };
    for (const Case& c : cases) {
        view_slot_set(0, 0, 0, 240, 320, c.vx, c.vy, c.vw, c.vh, c.angle, -1, -1);
        int wx = 0, wy = 0;
        room_to_window_in_view(0, c.rx, c.ry, &wx, &wy);
        EXPECT_EQ(wx, c.wx);
        EXPECT_EQ(wy, c.wy);
    }
}

TEST_F(WindowViewsTest, OverlappingViewsTakeTheHigherIndex) {
    Room(1000, 1000, {0, 1});
    view_slot_set(0, 0, 0, 240, 320, 0, 0, 240, 320, 0, -1, -1);
    // View 1 covers only the window's top left quarter, so (10, 10) lies in both ports and (200,
    // 10) in view 0 alone.
    view_slot_set(1, 0, 0, 120, 160, 500, 500, 120, 160, 0, -1, -1);
    EXPECT_EQ(view_index_at_window_point(10, 10), 1);
    EXPECT_EQ(view_index_at_window_point(200, 10), 0);
    int rx = 0, ry = 0;
    window_to_room_coords(10, 10, &rx, &ry);
    EXPECT_EQ(rx, 510);
    EXPECT_EQ(ry, 510);
    // A view drawing to a surface, or not visible, does not take part.
    g_graphics.window_views.state.room_view_surface[1] = 4;
    EXPECT_EQ(view_index_at_window_point(10, 10), 0);
}

TEST_F(WindowViewsTest, WithoutViewsTheRoomIsStretchedOverTheWindow) {
    int rx = 0, ry = 0;
    window_to_room_coords(30, 40, &rx, &ry);  // no room: window pixels
    EXPECT_EQ(rx, 30);
    EXPECT_EQ(ry, 40);
    // The room exists but has no visible view, so its full size is spread over the picture: 30 *
    // 480 / 240 = 60 and 40 * 640 / 320 = 80.
    Room(480, 640, {});
    window_to_room_coords(30, 40, &rx, &ry);
    EXPECT_EQ(rx, 60);
    EXPECT_EQ(ry, 80);
    // In the pillar-box bar left of the picture the room x is negative.
    Window(1280, 720, 240, 320, true);
    // The picture now starts at x 370, so by proportion the point lies at (100 - 370) * 480 / 540
    // = -240. The test demands only the sign.
    window_to_room_coords(100, 0, &rx, &ry);
    EXPECT_LT(rx, 0);
    EXPECT_EQ(view_index_at_window_point(100, 0), -1);
}

// Gestures and virtual keys map window points through the views and the GUI space the drawing side
// keeps, and the reset of the input side's record keeps that wiring.
TEST_F(WindowViewsTest, InputSideMapsThroughTheInstalledViewsAndGuiSpace) {
    display_hooks_install();
    // The reset has to follow the install, since the checks below show that the hooks survive it.
    io_state_reset();
    Room(1000, 1000, {0, 1});
    view_slot_set(0, 0, 0, 240, 320, 0, 0, 240, 320, 0, -1, -1);
    view_slot_set(1, 0, 0, 120, 160, 500, 500, 120, 160, 0, -1, -1);
    EXPECT_EQ(display_view_at_window_point(10, 10), 1);
    int rx = 0, ry = 0;
    display_window_to_room(10, 10, &rx, &ry);
    EXPECT_EQ(rx, 510);
    EXPECT_EQ(ry, 510);
    // Naming view 0 bypasses the choice by index, so view 1 lying on top has no effect.
    display_window_to_room_in_view(0, 10, 10, &rx, &ry);
    EXPECT_EQ(rx, 10);
    EXPECT_EQ(ry, 10);
    EXPECT_EQ(display_gui_inverse(), gui_inverse_matrix());
    // Compares addresses: the input side must see the live device record, not a copy.
    EXPECT_EQ(display_device_record(), &g_graphics.display_device);
}

class MouseRoomTest : public WindowViewsTest {
protected:
    void SetUp() override {
        WindowViewsTest::SetUp();
        IO_Step();
    }
    void TearDown() override {
        // Fingers and button are released and the pointer returned to the origin before a last
        // step and the clearing, so no held input reaches the next test.
        touch_reset();
        on_mouse_button_up(1, 0, 0);
        on_mouse_move(0, 0);
        IO_Step();
        IO_ClearState();
        WindowViewsTest::TearDown();
    }
    // Device 0 is the mouse, its button held so that fingers take devices 1 and up in order; a
    // device above 0 is reached by placing fingers up to it at the point.
    void Mouse(int device, int x, int y) {
        if (device == 0) {
            on_mouse_move(x, y);
            on_mouse_button_down(1, x, y);
        }
        // Finger ids start at 0, so device 3 needs fingers 0 to 2. Fingers already down are
        // neither moved nor placed again by a later call.
        for (; fingers_ < device; ++fingers_) touch_finger_down(1, fingers_, x, y);
        IO_Step();
    }
    int fingers_ = 0;
};

TEST_F(MouseRoomTest, DevicePositionsMapThroughTheViews) {
    Mouse(0, 10, 20);
    Mouse(3, 100, 200);
    EXPECT_EQ(window_mouse_get_x_direct(), 10);
    EXPECT_EQ(window_mouse_get_y_direct(), 20);
    // No room: the client position itself.
    EXPECT_EQ(mouse_room_x(3), 100);
    EXPECT_EQ(mouse_room_y(3), 200);

    Room(1000, 1000, {0});
    // The view is set after the last input step, so the mapping must happen when a position is
    // read: 300 + 10 * 120 / 240 = 305 and 400 + 200 * 160 / 320 = 500.
    view_slot_set(0, 0, 0, 240, 320, 300, 400, 120, 160, 0, -1, -1);
    EXPECT_EQ(mouse_room_x(0), 305);
    EXPECT_EQ(mouse_room_y(0), 410);
    EXPECT_EQ(mouse_room_x(3), 350);
    EXPECT_EQ(mouse_room_y(3), 500);
    EXPECT_EQ(window_view_mouse_get_x_direct(0), 305);
    EXPECT_EQ(window_view_mouse_get_y_direct(0), 410);
}

TEST_F(MouseRoomTest, DevicesOutsideTheTableGiveTheOrigin) {
    Mouse(0, 10, 20);
    for (int device : {10, 11, -1, 1000}) {
        // Starting from 7 shows that the zeros are written by the call, whereas an unusable view
        // slot leaves its outputs alone.
        int x = 7, y = 7;
        mouse_room_position(device, &x, &y);
        EXPECT_EQ(x, 0) << device;
        EXPECT_EQ(y, 0) << device;
    }
}

TEST_F(MouseRoomTest, InactiveOrOutOfRangeViewGivesTheClientPosition) {
    Mouse(0, 15, 25);
    // Views 2 and 31 are valid slots that were never set; 32 and -1 lie outside the table. All
    // four fall back to the client position.
    for (int view : {2, 31, 32, -1}) {
        EXPECT_EQ(window_view_mouse_get_x_direct(view), 15) << view;
        EXPECT_EQ(window_view_mouse_get_y_direct(view), 25) << view;
    }
}

}  // namespace
