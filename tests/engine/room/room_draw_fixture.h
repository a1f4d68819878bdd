/*
 * Builds a small packed game out of solid-colour images, loads it, and reads the window back pixel
 * by pixel after the room is drawn. Sprites, backgrounds and objects are added to the project
 * first, then the game is loaded and its textures are created on the device; after that a test can
 * draw and compare colours. Frame, render state, surfaces, views and GUI settings are global, so
 * they are reset around each test. Without a graphics device the tests are skipped.
 */
#pragma once
// The room drawing pass through the real device on the offscreen driver: a packed game whose
// sprites and backgrounds are solid colours, drawn and read back pixel by pixel.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/background/background_table.h"
#include "engine/base/memory_manager.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/application_surface.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/gui_drawing.h"
#include "engine/graphics/gui_space.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/graphics/window_control.h"
#include "engine/graphics/window_setup.h"
#include "engine/graphics/window_views.h"
#include "engine/particle/particle_draw.h"
#include "engine/particle/particle_system.h"
#include "engine/room/room_draw.h"
#include "engine/room/room_views.h"
#include "engine/runner/texture_device.h"
#include "engine/sprite/sprite_draw.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/run/room_flow_fixture.h"

// Alpha is the top byte and red the next, as pixels are read back. Room and script colours have
// red in the lowest byte instead, so blue is 0xFF0000FF here and 0xFF0000 as a room colour.
inline constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
                          kCyan = 0xFF00FFFF, kWhite = 0xFFFFFFFF, kGrey = 0xFF404040, kBlack = 0xFF000000;

// A solid image of a 0xAARRGGBB colour.
inline Image Solid(int w, int h, uint32_t argb) {
    Image image;
    image.width = w;
    image.height = h;
    // The bytes go in as red, green, blue, alpha. Alpha is written as 0xFF whatever the top byte
    // of the colour says.
    for (int i = 0; i < w * h; ++i)
        image.rgba.insert(image.rgba.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), 0xFF});
    return image;
}

// Compares the four channels one by one, alpha included. With a tolerance of 3, 0xFF434040 is near
// 0xFF404040 and 0xFF444040 is not. The channels are turned into int first, so a difference below
// zero does not wrap.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// Collects the text of the errors reported during a test, one after another. Tests check that it
// is empty or search it for a message.
inline std::string g_reports;
inline void Record(const char* text, bool) {
    g_reports += text;
}

class RoomDrawTest : public RoomFlowTest {
protected:
    void SetUp() override {
        // The skip returns from here, before anything is saved or loaded. TearDown still runs,
        // which is why it asks for the device first.
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        RoomFlowTest::SetUp();
        saved_window_ = g_game_window;
        previous_handler_ = error_set_report_handler(Record);
        g_reports.clear();
        ResetDrawState();
        RenderStateCache::reset();
        render_state_defaults_apply();
        ASSERT_TRUE(Start_Frame());
        // Starts from opaque black, so a place where nothing was drawn reads as kBlack.
        device_clear(0xFF000000, 1.0f, 0, 7);
    }
    void TearDown() override {
        if (!display_device_exists()) return;
        // A test may end with targets still pushed. The loop is bounded by the size of the stack,
        // so it ends even if a pop does not lower the depth.
        for (int i = 0; i < kSurfaceSavedStates && surface_saved_state_depth() > 0; ++i) surface_target_pop();
        End_Frame(false);
        // The application surface has to be freed before ResetDrawState(), which forgets its id.
        if (surface_exists_direct(application_surface_id()))
            surface_free_direct(application_surface_id(), true);
        ResetDrawState();
        particle_set_system_drawn_hook(nullptr);
        part_system_destroy_all_direct();
        error_set_report_handler(previous_handler_);
        g_game_window.display_w = saved_window_.display_w;
        g_game_window.display_h = saved_window_.display_h;
        RoomFlowTest::TearDown();
        Texture_FreeDeviceTextures();
        Sprite_FreeAll();
        Background_FreeAll();
    }
    static void ResetDrawState() {
        application_surface_set_id(kApplicationSurfaceNone);
        application_surface_set_size(-1, -1);
        application_surface_state() = ApplicationSurfaceState{};
        window_view_state() = WindowViewState{};
        view_slots_reset();
        gui_settings_reset();
        view_set_current(0);
        transforms_set_mode_3d(false);
        transforms_set_culling_off(false);
    }

    // The returned index is the sprite's number in the loaded game, ready for object_at(). The box
    // is inclusive: a width of 16 gives 0 to 15.
    size_t sprite(const std::string& name, uint32_t argb, int w = 16, int h = 16) {
        SpriteResource s;
        s.name = name;
        s.width = w;
        s.height = h;
        s.bboxRight = w - 1;
        s.bboxBottom = h - 1;
        s.frames.push_back(Solid(w, h, argb));
        project_.sprites.push_back(s);
        return project_.sprites.size() - 1;
    }
    size_t background(const std::string& name, uint32_t argb, int w, int h) {
        BackgroundResource b;
        b.name = name;
        b.image = Solid(w, h, argb);
        project_.backgrounds.push_back(b);
        return project_.backgrounds.size() - 1;
    }
    // Adds an object and returns its index; an instance still has to be placed. A sprite index of
    // -1 means no sprite.
    size_t object_at(const std::string& name, int32_t sprite_index, int32_t depth, bool visible = true) {
        ObjectResource& o = object(name);
        o.sprite = sprite_index;
        o.depth = depth;
        o.visible = visible;
        return project_.objects.size() - 1;
    }

    // A window-sized room (240 x 320) of a colour (0xBBGGRR) holding, when one is given, an
    // instance of the object at (100, 100).
    RoomResource& window_room(const std::string& name, uint32_t colour, int32_t object = -1) {
        RoomResource& r = room(name);
        r.width = 240;
        r.height = 320;
        r.colour = colour;
        if (object >= 0) r.instances.push_back(RoomInstance{.x = 100, .y = 100, .object = object});
        return r;
    }
    // Loads the game with its images on the device.
    void LoadDrawable() {
        // Loading comes first, because the device textures are made from the images it brings in.
        Load();
        Texture_CreateDeviceTextures();
    }

    // Reads a block of one pixel and frees it. If nothing could be read the result is 0, whose
    // alpha of 0 is near none of the colour constants, so the check fails.
    static uint32_t Pixel(int x, int y) {
        int w = 1, h = 1;
        uint32_t* block = screen_read_pixels(240, 320, x, y, &w, &h);
        const uint32_t p = block != nullptr ? block[0] : 0;
        MemFree(block);
        return p;
    }

    GameWindow saved_window_;
    ErrorReportHandler previous_handler_ = nullptr;
};
