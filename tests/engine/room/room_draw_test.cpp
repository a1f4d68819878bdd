// The room drawing pass through the real device on the offscreen driver: a packed game with two
// views, backgrounds, a tile and instances at several depths, read back pixel by pixel.

#include "engine/room/room_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/game_descriptor.h"
#include "engine/event/game_values.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/buffer_graphics.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/surface_builtins.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/particle/particle_draw.h"
#include "engine/variable/builtin_variables.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/function/builtin_call.h"
#include "tests/engine/room/room_draw_fixture.h"

namespace {

// Logs the event and then draws, so a test sees both that the event ran and where its pixels went.
// The sprite covers 200 to 215 by 300 to 315. It is found by name at run time, so a game using
// this handler needs a "spr_white".
void DrawGuiSprite(CInstance* self, CInstance* other) {
    LogEvent(self, other);
    SpriteDrawSimple(*Sprite_Get(Sprite_FindByName("spr_white")), 0, 200, 300);
}

// Two views side by side: view 0 shows room x 0..120 in the left half, view 1 room x 100..220 in
// the right half.
TEST_F(RoomDrawTest, TwoViewsDrawBackgroundsTilesInstancesAndGuiInTheirOrder) {
    const int32_t red = int32_t(sprite("spr_red", kRed)), green = int32_t(sprite("spr_green", kGreen));
    const int32_t far_sprite = int32_t(sprite("spr_blue", kBlue));
    sprite("spr_white", kWhite);
    const int32_t grey = int32_t(background("bg_grey", kGrey, 32, 32));
    const int32_t yellow = int32_t(background("bg_yellow", kYellow, 8, 8));
    const int32_t cyan = int32_t(background("bg_cyan", kCyan, 16, 16));
    const size_t deep = object_at("obj_deep", red, 10);
    const size_t shallow = object_at("obj_shallow", green, -10);
    const size_t far = object_at("obj_far", far_sprite, 0);
    const size_t logger = object_at("obj_logger", -1, 5);
    const size_t hidden = object_at("obj_hidden", -1, 5, false);
    // The subtypes are registered out of order, so the order in the log can only come from the
    // drawing pass. The hidden object gets the same handlers and must not appear in the log.
    for (size_t o : {logger, hidden}) {
        for (int32_t sub : {0, 72, 73, 76, 77, 74, 75}) on(o, EV_DRAW, sub);
        on(o, EV_DRAW, 64, &DrawGuiSprite);
    }
    RoomResource& r = room("rm_views");
    r.width = 240;
    r.height = 320;
    r.colour = 0x000000;
    r.viewsEnabled = true;
    // The second flag makes a background a foreground: the grey one is tiled behind the room, the
    // yellow one is drawn once in front of it.
    r.backgrounds[0] = {true, false, grey, 0, 0, true, true, 0, 0, false};
    r.backgrounds[1] = {true, true, yellow, 0, 0, false, false, 0, 0, false};
    r.views[0] = {true, 0, 0, 120, 320, 0, 0, 120, 320, 32, 32, -1, -1, -1};
    r.views[1] = {true, 100, 0, 120, 320, 120, 0, 120, 320, 32, 32, -1, -1, -1};
    RoomTile tile;
    tile.x = 48;
    tile.y = 48;
    tile.background = cyan;
    tile.width = tile.height = 16;
    tile.depth = 0;
    r.tiles.push_back(tile);
    place(0, int32_t(deep), 40, 40);
    place(0, int32_t(shallow), 56, 56);
    place(0, int32_t(far), 150, 100);
    place(0, int32_t(logger));
    place(0, int32_t(hidden));
    Load();
    Texture_CreateDeviceTextures();
    ASSERT_NE(Run_Room, nullptr);
    // Loading starts the game and may log events, so the log is emptied to hold the drawing pass
    // alone.
    event_log().clear();

    DrawRoom();

    CInstance* log_instance = nullptr;
    for (CInstance* i : active())
        if (i->object_index == int32_t(logger)) log_instance = i;
    ASSERT_NE(log_instance, nullptr);
    const std::string at = "@obj_logger:" + std::to_string(log_instance->id);
    // Eleven events: Pre-Draw (76) once, then Draw Begin, Draw and Draw End (72, 0, 73) for each
    // of the two views, then once each Post-Draw (77) and the three GUI events (74, 64, 75).
    EXPECT_EQ(event_log(), (std::vector<std::string>{"8.76" + at, "8.72" + at, "8.0" + at, "8.73" + at,
                                                     "8.72" + at, "8.0" + at, "8.73" + at, "8.77" + at,
                                                     "8.74" + at, "8.64" + at, "8.75" + at}));
    EXPECT_TRUE(g_reports.empty()) << g_reports;

    struct Expect {
        int x, y;
        uint32_t colour;
        const char* what;
    };
    // The red sprite covers 40 to 55, the tile 48 to 63 and the green sprite 56 to 71, so the
    // points at 50 and 60 lie where two of them overlap. View 1 shifts room x by 20: the instance
    // at 150 appears at 150 - 100 + 120 = 170, and window x 122 shows room x 102, beyond the
    // yellow image.
    const Expect expected[] = {
        {44, 44, kRed, "deep instance"},
        {50, 50, kCyan, "tile over the deeper instance"},
        {60, 60, kGreen, "shallow instance over the tile"},
        {100, 200, kGrey, "tiled background"},
        {2, 2, kYellow, "foreground"},
        {10, 10, kGrey, "beside the foreground"},
        {122, 2, kGrey, "view 1 starts at room x 100"},
        {175, 105, kBlue, "instance at room x 150 in view 1"},
        {205, 305, kWhite, "Draw GUI sprite"},
    };
    for (const Expect& e : expected) EXPECT_TRUE(Near(Pixel(e.x, e.y), e.colour)) << e.what;
    // The pass has to leave view 0 current and GUI drawing off, since code that runs after it
    // relies on both.
    EXPECT_EQ(g_graphics.window_views.current, 0);
    EXPECT_FALSE(gui_drawing_active());
    EXPECT_TRUE(surface_exists_direct(g_graphics.surfaces.application_surface));
    EXPECT_EQ(surface_get_width_direct(g_graphics.surfaces.application_surface), 240);
}

// A headless run's device: the pass runs every event as a drawn one does and keeps its surfaces,
// but nothing reaches the pixels.
TEST_F(RoomDrawTest, WithTheRasterOffThePassRunsEveryEventAndDrawsNothing) {
    const int32_t red = int32_t(sprite("spr_red", kRed));
    sprite("spr_white", kWhite);
    const size_t logger = object_at("obj_logger", red, 5);
    for (int32_t sub : {0, 72, 73, 76, 77, 74, 75}) on(logger, EV_DRAW, sub);
    on(logger, EV_DRAW, 64, &DrawGuiSprite);
    window_room("rm_green", 0x00FF00, int32_t(logger));
    LoadDrawable();

    // Rasterising is switched back on when the scope ends, however it is left, so the second pass
    // below and later tests draw again.
    struct RasterOff {
        RasterOff() { g_gpu_device.SetRasterOff(true); }
        ~RasterOff() { g_gpu_device.SetRasterOff(false); }
    };
    std::vector<std::string> undrawn;
    {
        const RasterOff off;
        DrawRoom();
        undrawn = event_log();
        event_log().clear();
        EXPECT_TRUE(surface_exists_direct(g_graphics.surfaces.application_surface));
        // One point for the room colour, one inside the instance and one inside the GUI sprite.
        // All stay at the black of the fixture's clear.
        for (const auto& [x, y] : {std::pair{2, 2}, {104, 104}, {205, 305}})
            EXPECT_TRUE(Near(Pixel(x, y), kBlack)) << x << "," << y;
    }
    DrawRoom();
    // One view gives eight events: 76, then 72, 0 and 73, then 77, 74, 64 and 75. The count keeps
    // two empty logs from passing as equal.
    EXPECT_EQ(undrawn.size(), 8u);
    EXPECT_EQ(undrawn, event_log());
    EXPECT_TRUE(Near(Pixel(2, 2), kGreen));
    EXPECT_TRUE(Near(Pixel(205, 305), kWhite));
    EXPECT_TRUE(g_reports.empty()) << g_reports;
}

// Writes into the same log as the events, so the place of a particle system among the instances
// can be compared.
void LogParticles(int32_t system) {
    event_log().push_back("particles " + std::to_string(system));
}

TEST_F(RoomDrawTest, InstanceThenParticlesThenTileAtTheSameDepth) {
    const int32_t red = int32_t(sprite("spr_red", kRed));
    const int32_t cyan = int32_t(background("bg_cyan", kCyan, 16, 16));
    const size_t deep = object_at("obj_deep", red, 20);
    const size_t mid = object_at("obj_mid", -1, 7);
    on(mid, EV_DRAW, 0);
    RoomResource& r = room("rm_merge");
    r.width = 240;
    r.height = 320;
    RoomTile tile;
    tile.x = tile.y = 8;
    tile.background = cyan;
    tile.width = tile.height = 16;
    tile.depth = 7;
    r.tiles.push_back(tile);
    place(0, int32_t(mid));
    place(0, int32_t(deep), 0, 0);
    Load();
    Texture_CreateDeviceTextures();
    // Systems are numbered from 0 in the order they are created: low is 0, same 1, high 2 and
    // manual 3.
    const int32_t low = part_system_create_direct(), same = part_system_create_direct();
    const int32_t high = part_system_create_direct(), manual = part_system_create_direct();
    part_system_depth_direct(low, -50);
    part_system_depth_direct(same, 7);
    part_system_depth_direct(high, 30);
    part_system_depth_direct(manual, 7);
    // A system that is not drawn automatically is left out of the pass, so 3 must not appear in
    // the log although its depth matches.
    part_system_automatic_draw_direct(manual, false);
    particle_set_system_drawn_hook(&LogParticles);
    event_log().clear();

    DrawRoom();

    std::string mid_at;
    for (CInstance* i : active())
        if (i->object_index == int32_t(mid)) mid_at = "8.0@obj_mid:" + std::to_string(i->id);
    // From the highest depth to the lowest: system 2 at 30, the instance at 7, system 1 also at 7,
    // then system 0 at -50. The deep instance has no Draw handler; its sprite is drawn by default
    // and logs nothing.
    EXPECT_EQ(event_log(), (std::vector<std::string>{"particles 2", mid_at, "particles 1", "particles 0"}));
    EXPECT_TRUE(Near(Pixel(4, 4), kRed));
    EXPECT_TRUE(Near(Pixel(12, 12), kCyan)) << "the tile covers the deeper instance";
}

TEST_F(RoomDrawTest, UnbalancedSurfaceStackEndsThePassAfterPostDraw) {
    const size_t leaky = object_at("obj_leaky", -1, 0);
    on(leaky, EV_DRAW, 0, [](CInstance*, CInstance*) {
        // Static, so that further calls use the same surface. One is created only if the stored id
        // names no existing surface.
        static int target = -1;
        if (!surface_exists_direct(target)) target = surface_create_direct(16, 16, -1);
        // Pushes a target and leaves it there on purpose: this is the imbalance that the pass has
        // to detect.
        surface_target_push(0, target);
    });
    for (int32_t sub : {77, 64}) on(leaky, EV_DRAW, sub);
    room("rm_leak");
    place(0, int32_t(leaky));
    Load();
    Texture_CreateDeviceTextures();
    event_log().clear();

    DrawRoom();

    // Handlers exist for 77 and 64, but only 77 is logged: the pass reports the imbalance and
    // stops before the GUI events.
    ASSERT_EQ(event_log().size(), 1u);
    EXPECT_EQ(event_log()[0].substr(0, 4), "8.77");
    EXPECT_NE(g_reports.find("Unbalanced surface stack. You MUST use surface_reset_target() for each set."),
              std::string::npos)
        << g_reports;
    EXPECT_EQ(g_graphics.window_views.current, 0);
}

TEST_F(RoomDrawTest, ViewsOnWithNoVisibleViewStillRunsTheWholeWindowEvents) {
    const size_t logger = object_at("obj_logger", -1, 0);
    for (int32_t sub : {0, 72, 76, 77, 64}) on(logger, EV_DRAW, sub);
    RoomResource& r = room("rm_blind");
    // Views are switched on but none is made visible, so the events that belong to a view (0 and
    // 72) have no view to run in.
    r.viewsEnabled = true;
    place(0, int32_t(logger));
    Load();
    Texture_CreateDeviceTextures();
    event_log().clear();

    DrawRoom();

    std::vector<std::string> subtypes;
    // Keeps what stands before the '@', so the comparison does not depend on instance ids.
    for (const std::string& e : event_log()) subtypes.push_back(e.substr(0, e.find('@')));
    EXPECT_EQ(subtypes, (std::vector<std::string>{"8.76", "8.77", "8.64"}));
}

TEST_F(RoomDrawTest, DisabledApplicationSurfaceDrawsStraightIntoTheBackBufferAndComesBack) {
    const int32_t red = int32_t(sprite("spr_red", kRed));
    window_room("rm_plain", 0x000000, int32_t(object_at("obj_deep", red, 0)));
    LoadDrawable();
    // The request is carried out by the next pass, which is why the size is checked after
    // DrawRoom().
    application_surface_request_resize(120, 160);
    DrawRoom();
    EXPECT_EQ(surface_get_width_direct(g_graphics.surfaces.application_surface), 120);
    // The surface is half the window in both directions, yet the instance appears at its room
    // position because the copy is scaled back up by 2.
    EXPECT_TRUE(Near(Pixel(104, 104), kRed)) << "a half-size surface is stretched over the window";
    EXPECT_TRUE(Near(Pixel(204, 204), kBlack));

    application_surface_enable(false);
    DrawRoom();
    EXPECT_EQ(g_graphics.surfaces.application_surface, kApplicationSurfaceNone);
    EXPECT_LT(g_graphics.surfaces.application_surface, 0);
    EXPECT_TRUE(Near(Pixel(104, 104), kRed));
    EXPECT_TRUE(Near(Pixel(204, 204), kBlack));

    application_surface_enable(true);
    DrawRoom();
    ASSERT_TRUE(surface_exists_direct(g_graphics.surfaces.application_surface));
    // The requested size outlives the time without a surface: the new one is again 120 by 160 and
    // not the size of the window.
    EXPECT_EQ(surface_get_width_direct(g_graphics.surfaces.application_surface), 120);
    EXPECT_EQ(surface_get_height_direct(g_graphics.surfaces.application_surface), 160);
}

std::vector<uint32_t> BackBufferPixels() {
    // Drawing is collected in batches, so what is pending must reach the device before the pixels
    // are read. The pixel (x, y) of the result is at y * 240 + x.
    GraphicsFlush();
    std::vector<uint32_t> pixels(240 * 320);
    EXPECT_TRUE(g_gpu_device.ReadPixels(0, 0, 240, 320, pixels.data()));
    return pixels;
}

std::vector<uint32_t> ApplicationSurfacePixels() {
    std::vector<uint32_t> pixels(240 * 320);
    // The caller owns the bitmap and deletes it. If there is none, the result stays all zero. The
    // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    CBitmap32* bitmap = surface_copy_to_bitmap(g_graphics.surfaces.application_surface, 0, 0, 240, 320);
    EXPECT_NE(bitmap, nullptr);
    if (bitmap != nullptr) std::memcpy(pixels.data(), bitmap->get_pixels().second, pixels.size() * 4);
    delete bitmap;
    return pixels;
}

// The engine's built-in variables, registered afresh (no name looked up yet) for a test.
struct FreshBuiltinVariables {
    FreshBuiltinVariables() { builtin_variables_init(); }
    // Runs when the test function is left, also after a failed ASSERT, so the table is not carried
    // into the next test.
    ~FreshBuiltinVariables() { builtin_variables_free(); }
};

// Reads `application_surface` as a name given at run time does.
void NameTheApplicationSurface() {
    ScriptValue id;
    const RVariableRoutine* entry = builtin_variable_entry(builtin_variable_find("application_surface"));
    ASSERT_NE(entry, nullptr);
    // Calling the getter is what counts as naming the surface. application_surface_id(), used for
    // the comparison, gives the id without that effect.
    entry->getter(nullptr, ARRAY_INDEX_NONE, &id);
    EXPECT_EQ(id.real, double(g_graphics.surfaces.application_surface));
}

// A room copied 1:1 over the whole window is drawn straight into the back buffer: the frame never
// reads back what it drew. Named later, the surface takes the room's image from there, and later
// passes draw into the surface again, with the same pixels.
TEST_F(RoomDrawTest, APlainRoomGoesStraightIntoTheBackBufferUntilTheSurfaceIsNamed) {
    const FreshBuiltinVariables builtins;
    const int32_t red = int32_t(sprite("spr_red", kRed)), green = int32_t(sprite("spr_green", kGreen, 8, 8));
    const size_t mover = object_at("obj_mover", red, 0);
    const size_t still = object_at("obj_still", green, -5);
    window_room("rm_plain", 0xFF0000);  // blue
    place(0, int32_t(mover), 100, 100);
    // The 8 by 8 sprite at y 312 reaches the last row of the window, 319, so an image turned
    // upside down on the direct path would be noticed.
    place(0, int32_t(still), 0, 312);
    Load();
    Texture_CreateDeviceTextures();

    DrawRoom();
    EXPECT_TRUE(g_graphics.application_surface.direct);
    // Keeps the directly drawn frame as the reference: the surface, and the next pass drawn
    // through it, must equal it exactly and not just nearly.
    const std::vector<uint32_t> direct = BackBufferPixels();
    EXPECT_TRUE(Near(direct[104 * 240 + 104], kRed));
    EXPECT_TRUE(Near(direct[316 * 240 + 4], kGreen)) << "the bottom-left corner stays at the bottom";
    EXPECT_TRUE(Near(direct[10 * 240 + 10], kBlue));

    // The room is already in the back buffer when the surface is first asked for, so its image has
    // to be copied from there.
    NameTheApplicationSurface();
    EXPECT_EQ(ApplicationSurfacePixels(), direct);
    DrawRoom();
    EXPECT_FALSE(g_graphics.application_surface.direct);
    EXPECT_EQ(BackBufferPixels(), direct);
    EXPECT_EQ(ApplicationSurfacePixels(), direct);
}

// Named while the room is being drawn, the surface holds the room drawn so far, then all of it.
TEST_F(RoomDrawTest, TheSurfaceNamedDuringTheRoomTakesWhatIsDrawnSoFarThenTheWholeRoom) {
    const FreshBuiltinVariables builtins;
    const int32_t red = int32_t(sprite("spr_red", kRed));
    const int32_t green = int32_t(sprite("spr_green", kGreen));
    const size_t deep = object_at("obj_deep", red, 10);
    // Static, because the handler is a lambda without captures and has no other way to hand its
    // result to the test.
    static uint32_t seen_at_deep = 0, seen_at_shallow = 0;
    on(deep, EV_DRAW, 0, [](CInstance*, CInstance*) {
        // An object with its own Draw event no longer gets its sprite drawn by default, so the
        // handler draws it before it names the surface.
        SpriteDrawSimple(*Sprite_Get(Sprite_FindByName("spr_red")), 0, 50, 50);
        NameTheApplicationSurface();
        // The instance with the greater depth is drawn first, so at this moment the surface must
        // already hold the red sprite, which covers 50 to 65.
        seen_at_deep = ApplicationSurfacePixels()[54 * 240 + 54];
    });
    const size_t shallow = object_at("obj_shallow", green, 0);
    window_room("rm_named", 0x000000);
    place(0, int32_t(deep), 50, 50);
    place(0, int32_t(shallow), 60, 60);
    Load();
    Texture_CreateDeviceTextures();

    DrawRoom();
    EXPECT_TRUE(Near(seen_at_deep, kRed));
    // At (64, 64) both sprites overlap. Green shows that what was drawn after the surface was
    // named went into it as well.
    seen_at_shallow = ApplicationSurfacePixels()[64 * 240 + 64];
    EXPECT_TRUE(Near(seen_at_shallow, kGreen));
    EXPECT_EQ(ApplicationSurfacePixels(), BackBufferPixels());
}

// Code that lists `application_surface` among its names but never reads it leaves the room going
// straight into the back buffer; its first read gives the surface the room's image.
TEST_F(RoomDrawTest, ACodeNamingTheSurfaceWithoutReadingItStillDrawsStraightIntoTheBackBuffer) {
    const FreshBuiltinVariables builtins;
    const int32_t red = int32_t(sprite("spr_red", kRed));
    window_room("rm_plain", 0xFF0000, int32_t(object_at("obj_plain", red, 0)));  // blue
    LoadDrawable();
    // Both lists end with a null name. The position of an entry is the slot through which code
    // reaches the variable.
    NameRecord variables[] = {{"x", 0}, {"application_surface", 0}, {nullptr, 0}};
    NameRecord functions[] = {{nullptr, 0}};
    code::bind_names(variables, 0, functions);
    // Has to follow the order of the variables list: application_surface is slot 1.
    enum { x, application_surface };

    DrawRoom();
    EXPECT_TRUE(g_graphics.application_surface.direct);
    const std::vector<uint32_t> direct = BackBufferPixels();
    EXPECT_TRUE(Near(direct[104 * 240 + 104], kRed));
    EXPECT_TRUE(Near(direct[10 * 240 + 10], kBlue));

    // The first real read of the variable, and the moment at which the surface must receive the
    // image that so far exists in the back buffer alone.
    EXPECT_EQ(code::global[application_surface].real(), double(application_surface_id()));
    EXPECT_EQ(ApplicationSurfacePixels(), direct);
    DrawRoom();
    EXPECT_FALSE(g_graphics.application_surface.direct);
    EXPECT_EQ(BackBufferPixels(), direct);
    // The name lists are local to this test, so they are unbound before they go out of scope.
    code::bind_names(nullptr, 0, nullptr);
}

// The surface's id handed to a surface built-in (kept from before, not read from the variable)
// names the surface: the built-in sees the room's image, and later passes draw into the surface.
TEST_F(RoomDrawTest, TheSurfacesIdGivenToABuiltInNamesIt) {
    const int32_t red = int32_t(sprite("spr_red", kRed));
    window_room("rm_plain", 0xFF0000, int32_t(object_at("obj_plain", red, 0)));  // blue
    LoadDrawable();
    // Script colours have red in the lowest byte, so the red that reads back as 0xFFFF0000 from
    // the window is 0x0000FF here.
    constexpr uint32_t kScriptRed = 0x0000FF;
    // Each use gives the colour it read at (104, 104), or none.
    const struct {
        const char* what;
        std::function<std::optional<uint32_t>(double)> use;
    } cases[] = {
        {"surface_getpixel",
         [](double id) {
             return std::optional(uint32_t(call_real(F_surface_getpixel, {id, 104, 104})));
         }},
        {"surface_copy from it",
         [](double id) {
             // The pixel is read from the second surface, which proves that the copy had the
             // room's image to take. That surface is freed again within the case.
             const double copy = call_real(F_surface_create, {240, 320});
             call_builtin(F_surface_copy, {copy, 0, 0, id});
             const auto pixel = uint32_t(call_real(F_surface_getpixel, {copy, 104, 104}));
             call_builtin(F_surface_free, {copy});
             return std::optional(pixel);
         }},
        {"buffer_get_surface",
         [](double id) {
             const int32_t buffer = buffer_new(240 * 320 * 4, BUFFER_FIXED, 1);
             call_builtin(buffer_get_surface, {double(buffer), id, 0.0, 0.0, 0.0});
             // The pixel (104, 104) starts at byte (104 * 240 + 104) * 4 = 100256. Its first three
             // bytes are put together again as a script colour, with red lowest.
             const uint8_t* p = buffer_get(buffer)->m_data + (104 * 240 + 104) * 4;  // blue, green, red
             const uint32_t pixel = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
             buffer_free(buffer);
             return std::optional(pixel);
         }},
        {"surface_set_target",
         [](double id) {
             // Nothing is read here: making the surface the target is enough to name it. The reset
             // keeps the target stack balanced for the next pass.
             EXPECT_EQ(call_real(F_surface_set_target, {id}), 1);
             EXPECT_EQ(call_real(F_surface_reset_target, {}), 1);
             return std::optional<uint32_t>();
         }},
    };
    for (const auto& c : cases) {
        // Undoes the naming by the previous case, so this one starts with a room drawn directly.
        application_surface_state().named = false;
        DrawRoom();
        ASSERT_TRUE(g_graphics.application_surface.direct) << c.what;
        // The id comes from application_surface_id(), which does not name the surface, so the flag
        // checked next can only have been set by the built-in.
        const std::optional<uint32_t> seen = c.use(double(application_surface_id()));
        EXPECT_TRUE(g_graphics.application_surface.named) << c.what;
        if (seen) {
            EXPECT_EQ(*seen, kScriptRed) << c.what;
        }
        DrawRoom();
        EXPECT_FALSE(g_graphics.application_surface.direct) << c.what;
        const std::vector<uint32_t> frame = BackBufferPixels();
        EXPECT_TRUE(Near(frame[104 * 240 + 104], kRed)) << c.what;
        EXPECT_TRUE(Near(frame[10 * 240 + 10], kBlue)) << c.what;
        EXPECT_EQ(ApplicationSurfacePixels(), frame) << c.what;
    }
    EXPECT_TRUE(g_reports.empty()) << g_reports;
}

// Anything that would show around or over the surface's copy keeps the room in the surface.
TEST_F(RoomDrawTest, TheSurfaceIsKeptWhenMoreThanTheRoomWouldShow) {
    const int32_t red = int32_t(sprite("spr_red", kRed));
    window_room("rm_plain", 0, int32_t(object_at("obj_plain", red, 0)));
    LoadDrawable();
    // Each case pairs a change with its undoing, so the cases do not influence one another.
    const struct {
        const char* what;
        std::function<void()> set, reset;
    } cases[] = {
        {"a cursor sprite", [&] { game_values().cursor_sprite = red; },
         [] { game_values().cursor_sprite = -1; }},
        {"a surface smaller than the window", [] { application_surface_request_resize(120, 160); },
         [] { application_surface_request_resize(240, 320); }},
        {"the copy turned off", [] { application_surface_draw_enable(false); },
         [] { application_surface_draw_enable(true); }},
        {"a room that does not clear", [] { Run_Room->show_colour = false; },
         [] { Run_Room->show_colour = true; }},
    };
    // Shows that the plain room is drawn directly. Without this starting point the cases below
    // would prove nothing.
    DrawRoom();
    ASSERT_TRUE(g_graphics.application_surface.direct);
    for (const auto& c : cases) {
        c.set();
        DrawRoom();
        EXPECT_FALSE(g_graphics.application_surface.direct) << c.what;
        // With the copy turned off, the surface never reaches the window, so there is no pixel to
        // compare.
        if (g_graphics.application_surface.draw) {
            EXPECT_TRUE(Near(Pixel(104, 104), kRed)) << c.what;
        }
        // After the change is undone the next pass must go direct again: the choice is made anew
        // for each pass.
        c.reset();
        DrawRoom();
        EXPECT_TRUE(g_graphics.application_surface.direct) << c.what;
        EXPECT_TRUE(Near(Pixel(104, 104), kRed)) << c.what;
    }
}

TEST_F(RoomDrawTest, APostDrawEventKeepsTheSurfaceWhoseCopyCoversWhatItDrew) {
    const int32_t red = int32_t(sprite("spr_red", kRed));
    const size_t post = object_at("obj_post", -1, 0);
    // Clears the window to white after the room has been drawn. If the room were in the back
    // buffer itself, this would wipe it out; from a separate surface the room is copied over the
    // white afterwards.
    on(post, EV_DRAW, EV_DRAW_POST, [](CInstance*, CInstance*) { draw_clear_direct(0xFFFFFFFF); });
    window_room("rm_post", 0, int32_t(object_at("obj_plain", red, 0)));
    place(0, int32_t(post));
    LoadDrawable();
    DrawRoom();
    EXPECT_FALSE(g_graphics.application_surface.direct);
    EXPECT_TRUE(Near(Pixel(104, 104), kRed));
    EXPECT_TRUE(Near(Pixel(10, 10), kBlack));
}

TEST_F(RoomDrawTest, KeepingTheAspectCentresThePortraitImageInALandscapeWindow) {
    float left = 0, top = 0, right = 0, bottom = 0;
    // The image is scaled by the smaller of 640 / 240 and 480 / 320, which is 1.5. It becomes 360
    // by 480, and the 280 columns left over are split into 140 on either side.
    application_surface_image_rect(240, 320, 640, 480, &left, &top, &right, &bottom);
    EXPECT_FLOAT_EQ(left, 140);
    EXPECT_FLOAT_EQ(right - left, 360);
    EXPECT_FLOAT_EQ(top, 0);
    EXPECT_FLOAT_EQ(bottom, 480);
    // Here the width limits: 240 / 320 is 0.75, so the image is 240 by 180 and starts at (640 -
    // 180) / 2 = 230.
    application_surface_image_rect(320, 240, 240, 640, &left, &top, &right, &bottom);
    EXPECT_FLOAT_EQ(left, 0);
    EXPECT_FLOAT_EQ(top, 230);
    EXPECT_FLOAT_EQ(bottom - top, 180);

    // Pixels: a red 240 x 320 surface copied into a 640 x 480 target.
    const int image = surface_create_direct(240, 320, -1), window = surface_create_direct(640, 480, -1);
    ASSERT_GE(image, 0);
    ASSERT_GE(window, 0);
    ASSERT_TRUE(surface_target_push(0, image));
    // device_clear() takes red in the lowest byte, so this value reads back as kRed.
    device_clear(0xFF0000FF, 1.0f, 0, 1);
    surface_target_pop();
    ASSERT_TRUE(surface_target_push(0, window));
    device_clear(0xFF000000, 1.0f, 0, 1);
    draw_application_surface(image, 0, 0, 640, 480, true, true);
    // The copy must have reached the surface before its pixels are read.
    GraphicsFlush();
    uint32_t* row =
        device_texture_read_pixels(GR_Texture_GetDevice(surface_get_texture_direct(window)), 0, 240, 640, 1);
    ASSERT_NE(row, nullptr);
    // Finds the first and last red column of one row through the middle. Both stay at -1 if there
    // is no red, and the checks then fail.
    int first = -1, last = -1;
    for (int x = 0; x < 640; ++x)
        if (Near(row[x], kRed)) {
            if (first < 0) first = x;
            last = x;
        }
    MemFree(row);
    surface_target_pop();
    // Red from column 140 to column 499 makes 360 columns, the same numbers as the calculated
    // rectangle.
    EXPECT_EQ(first, 140);
    EXPECT_EQ(last - first + 1, 360);
    surface_free_direct(image, false);
    surface_free_direct(window, false);
}

TEST_F(RoomDrawTest, GuiSpaceFollowsTheImageAndTheGuiSize) {
    // A 240 by 320 surface in a 640 by 480 window with the aspect kept: the image starts at x 140
    // and is scaled by 1.5, which the cases below rely on.
    g_graphics.surfaces.application_surface_w = 240;
    g_graphics.surfaces.application_surface_h = 320;
    const DisplayDevice saved = g_graphics.display_device;
    g_graphics.display_device.back_buffer_w = 640;
    g_graphics.display_device.back_buffer_h = 480;
    g_graphics.display_device.keep_aspect = true;
    struct Case {
        float gui_w, gui_h;
        int window_x, window_y;
        float gui_x, gui_y;
    };
    const Case cases[] = {
        {-1, -1, 140, 0, 0, 0},        // window-sized GUI: GUI 0 at the image's left edge
        {-1, -1, 320, 240, 180, 240},  // the window centre
        {240, 320, 140, 0, 0, 0},      // a GUI of the surface's size is scaled by 1.5
        {240, 320, 290, 150, 100, 100},
    };
    for (const Case& c : cases) {
        g_graphics.gui.settings.width = c.gui_w;
        g_graphics.gui.settings.height = c.gui_h;
        compute_gui_bounds();
        const float* n = gui_inverse_matrix();
        const float x = float(c.window_x), y = float(c.window_y);
        // Applies the inverse matrix to a window point by hand: elements 12 and 13 hold the
        // translation, and 0, 4, 1 and 5 the scaling.
        EXPECT_FLOAT_EQ(x * n[0] + y * n[4] + n[12], c.gui_x) << c.gui_w << " " << c.window_x;
        EXPECT_FLOAT_EQ(x * n[1] + y * n[5] + n[13], c.gui_y) << c.gui_w << " " << c.window_y;
    }
    // Settings and device sizes are restored first and the bounds computed afterwards, so that the
    // matrices match the restored values again.
    g_graphics.gui.settings = GuiSpaceSettings{};
    g_graphics.display_device.back_buffer_w = saved.back_buffer_w;
    g_graphics.display_device.back_buffer_h = saved.back_buffer_h;
    g_graphics.display_device.keep_aspect = saved.keep_aspect;
    compute_gui_bounds();
}

TEST_F(RoomDrawTest, TheWindowFitsTheRoomOrTheUnionOfTheVisiblePorts) {
    RoomResource& r = room("rm_fit");
    r.width = 200;
    r.height = 100;
    Load();
    room_fit_window();
    EXPECT_EQ(g_game_window.display_w, 200);
    EXPECT_EQ(g_game_window.display_h, 100);

    // With this flag set the window follows the view ports and no longer the size of the room. As
    // no view is visible yet, it gets its smallest size, 8 by 8.
    Run_Room->flags |= 1;
    room_fit_window();
    EXPECT_EQ(g_game_window.display_w, 8) << "no visible view";
    EXPECT_EQ(g_game_window.display_h, 8);

    // The second group of four numbers is the port. The ports of views 1 and 4 reach to 120 + 100
    // = 220 across and 10 + 200 = 210 down. View 5 is much larger but invisible, so it must not
    // count.
    Run_Room->view_state[1] = {true, 0, 0, 120, 160, 0, 0, 120, 160, 0, 0, 0, -1, -1, -1, -1, -1};
    Run_Room->view_state[4] = {true, 0, 0, 100, 200, 120, 10, 100, 200, 0, 0, 0, -1, -1, -1, -1, -1};
    Run_Room->view_state[5] = {false, 0, 0, 999, 999, 0, 0, 999, 999, 0, 0, 0, -1, -1, -1, -1, -1};
    room_fit_window();
    EXPECT_EQ(g_game_window.display_w, 220);
    EXPECT_EQ(g_game_window.display_h, 210);
    // Gives the window itself its earlier size back; the fixture's TearDown restores just the
    // stored numbers.
    window_set_client_size(saved_window_.display_w, saved_window_.display_h);
}

TEST_F(RoomDrawTest, AViewWithATargetSurfaceDrawsIntoItInsteadOfItsPort) {
    const int32_t red = int32_t(sprite("spr_red", kRed));
    const size_t deep = object_at("obj_deep", red, 0);
    RoomResource& r = room("rm_target");
    r.width = 240;
    r.height = 320;
    r.colour = 0x000000;
    r.viewsEnabled = true;
    // The view shows 64 by 64 of the room, the same size as the target surface made below, so room
    // positions and surface positions are equal and the instance at 8 covers 8 to 23.
    r.views[0] = {true, 0, 0, 64, 64, 0, 0, 240, 320, 32, 32, -1, -1, -1};
    place(0, int32_t(deep), 8, 8);
    Load();
    Texture_CreateDeviceTextures();
    const int target = surface_create_direct(64, 64, -1);
    ASSERT_GE(target, 0);
    // Set on the room in play after loading, because the surface id exists only at run time.
    Run_Room->view_state[0].surface_id = target;
    application_surface_request_resize(0, 100);  // refused: the surface keeps its size

    DrawRoom();

    EXPECT_EQ(surface_get_width_direct(g_graphics.surfaces.application_surface), 240);
    uint32_t* block =
        device_texture_read_pixels(GR_Texture_GetDevice(surface_get_texture_direct(target)), 12, 12, 1, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(Near(block[0], kRed)) << "the view's room area at the surface's scale";
    MemFree(block);
    EXPECT_EQ(Pixel(12, 12) & 0xFFFFFF, 0u) << "the port shows nothing of the view";
    // The target pushed for the view has been popped again by the time the pass ends.
    EXPECT_EQ(surface_saved_state_depth(), 0);
    surface_free_direct(target, false);
}

TEST_F(RoomDrawTest, TheDisplayIsClearedJustBeforeTheFirstPreDrawEvent) {
    const size_t painter = object_at("obj_painter", -1, 0);
    // The handler finds its sprite by name when it runs, so the sprite can be added to the project
    // after the handler is set.
    on(painter, EV_DRAW, EV_DRAW_PRE, [](CInstance*, CInstance*) {
        SpriteDrawSimple(*Sprite_Get(Sprite_FindByName("spr_white")), 0, 0, 0);
    });
    sprite("spr_white", kWhite);
    RoomResource& r = room("rm_clear");
    r.width = 240;
    r.height = 320;
    place(0, int32_t(painter));
    Load();
    Texture_CreateDeviceTextures();
    application_surface_draw_enable(false);  // the back buffer keeps what Pre-Draw drew
    window_set_colour_direct(0x0000FF);
    // Fills the display with green first, so a place that the pass failed to clear would show it.
    device_clear(0xFF00FF00, 1.0f, 0, 7);

    DrawRoom();

    // The white square survives, so the clear came before the event and not after it. Elsewhere
    // the window colour 0x0000FF shows as red.
    EXPECT_TRUE(Near(Pixel(4, 4), kWhite)) << "drawn after the clear";
    EXPECT_TRUE(Near(Pixel(100, 100), kRed)) << "the window colour";
    window_set_colour_direct(0);
}

// Instances of objects with own and inherited handlers, interleaved at one depth: each runs the
// handler of its own object's chain, in list order.
TEST_F(RoomDrawTest, InterleavedObjectsEachRunTheirOwnChainsDrawHandlers) {
    const size_t base = object_at("obj_base", -1, 0);
    const size_t own = object_at("obj_own", -1, 0);
    const size_t child = object_at("obj_child", -1, 0);
    // The child has no handlers of its own, so its events are found on obj_base, and the log names
    // the object that owns the handler.
    project_.objects[child].parent = int32_t(base);
    on(base, EV_DRAW, EV_DRAW_NORMAL);
    on(base, EV_DRAW, EV_DRAW_BEGIN);
    on(own, EV_DRAW, EV_DRAW_NORMAL);
    RoomResource& r = room("rm_mixed");
    r.width = 240;
    r.height = 320;
    // Even numbers place obj_own and odd ones obj_child, so the object changes with each instance
    // in the list.
    for (int n = 0; n < 4; ++n) place(0, int32_t(n % 2 == 0 ? own : child));
    Load();
    event_log().clear();

    DrawRoom();

    std::vector<std::string> begin, draw;
    // Draw Begin runs for all instances before the first Draw, so the two groups are collected
    // apart and joined afterwards. obj_own has no Draw Begin handler and adds nothing to the first
    // group.
    for (CInstance* i : active()) {
        const std::string id = std::to_string(i->id);
        if (i->object_index == int32_t(own)) {
            draw.push_back("8.0@obj_own:" + id);
        } else {
            begin.push_back("8.72@obj_base:" + id);
            draw.push_back("8.0@obj_base:" + id);
        }
    }
    std::vector<std::string> expected = begin;
    expected.insert(expected.end(), draw.begin(), draw.end());
    EXPECT_EQ(event_log(), expected);
}

// Invisible instances alone, in pairs, in runs shorter and longer than eight and of sixteen, first
// and last: only the visible ones draw, in list order.
TEST_F(RoomDrawTest, OnlyTheVisibleInstancesDrawWhateverRunsOfInvisibleOnesLieBetween) {
    const size_t a = object_at("obj_a", -1, 0);
    on(a, EV_DRAW, EV_DRAW_NORMAL);
    RoomResource& r = room("rm_runs");
    r.width = 240;
    r.height = 320;
    // One character per instance in list order, 1 for visible. The invisible runs include lengths
    // of 1, 2, 7, 8, 12 and 16, and one of 11 that crosses from the first piece into the second.
    // The list begins and ends with invisible instances.
    const std::string shown =
        "0100110100010100"
        "0000000001000000000000000011"
        "00000001000000001000000000000";
    for (size_t n = 0; n < shown.size(); ++n) place(0, int32_t(a));
    Load();
    std::vector<std::string> expected;
    for (size_t n = 0; n < shown.size(); ++n) {
        CInstance* i = active().at(n);
        // Visibility is set on the instances after loading, since they all share one object whose
        // own flag stays visible.
        i->visible() = shown[n] == '1';
        if (shown[n] == '1') expected.push_back("8.0@obj_a:" + std::to_string(i->id));
    }
    event_log().clear();

    DrawRoom();

    EXPECT_EQ(event_log(), expected);
}

}  // namespace
