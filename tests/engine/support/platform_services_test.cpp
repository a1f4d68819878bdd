/*
 * Exercises the platform functions that scripts call by name: opening addresses, locale, digests,
 * the pause flag, system information and game change, then GUI and application surface settings. A
 * fixture registers the functions, and the tests call them with ScriptValue arguments and check
 * the result together with the engine state behind it. Launches and error reports go to recorders
 * that write file-level globals, so no browser starts and exact messages can be compared. Much of
 * the state is process-wide and is put back afterwards.
 */
#include "engine/support/platform_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/game_change.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/data/game_header.h"
#include "engine/function/achievement_queue.h"
#include "engine/function/function_platform.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/gui_space.h"
#include "engine/room/room_draw.h"
#include "engine/support/ds_builtins.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "engine/support/support_state.h"
#include "platform/window/game_window.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/io/save_area_fixture.h"

namespace {

std::vector<std::string> g_launched;
bool g_launchWorks = true;
std::string g_platform_reports;

// Notes the address before giving the outcome, so an attempt that is told to fail still counts in
// g_launched.
bool RecordLaunch(const char* address) {
    g_launched.push_back(address);
    return g_launchWorks;
}
void RecordPlatformReport(const char* text, bool) {
    g_platform_reports += text;
    g_platform_reports += "|";
}

// Diverts the launcher, the report handler and the console inside the base class's set-up: the
// base SetUp runs first and its TearDown last.
class PlatformServices : public SaveAreaTest {
protected:
    std::string SavePath(const std::string& name) const { return save_ + "/" + name; }
    void SetUp() override {
        SaveAreaTest::SetUp();
        collect_builtins(register_platform_functions);
        url_set_launcher(RecordLaunch);
        previous_ = error_set_report_handler(RecordPlatformReport);
        g_launched.clear();
        g_platform_reports.clear();
        g_launchWorks = true;
        DebugConsole.CaptureInto(&log_);
    }
    void TearDown() override {
        // The console was given a pointer to log_, a member of this object, so the capture has to
        // end before the object is destroyed.
        DebugConsole.CaptureInto(nullptr);
        error_set_report_handler(previous_);
        url_set_launcher(nullptr);
        AchievementQueue_Clear();
        SaveAreaTest::TearDown();
    }
    double Open(const char* address) { return call_builtin("url_open", {ScriptValue(address)}).real; }
    ErrorReportHandler previous_ = nullptr;
    std::string log_;
};

TEST_F(PlatformServices, AddressNormalisation) {
    // Backslashes turn into slashes and a run of slashes shrinks to one, except right after the
    // scheme, where two remain. So the three slashes before "three" become two, while the leading
    // pair of "//start", which has no scheme, becomes one.
    const std::pair<const char*, const char*> cases[] = {
        {"http://example.com//a//b", "http://example.com/a/b"},
        {"http:///three", "http://three"},
        {"//start", "/start"},
        {"https:\\\\host\\path", "https://host/path"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(url_normalise(in), out) << in;
}

TEST_F(PlatformServices, WebAddressGoesToTheBrowserAsOneArgument) {
    // The double slash shrinks, but the semicolon, dollar sign and brackets reach the launcher
    // unchanged in a single string, neither split nor expanded.
    EXPECT_EQ(Open("http://example.com//x?a=1;b=$(id)"), 0.0);
    ASSERT_EQ(g_launched.size(), 1u);
    EXPECT_EQ(g_launched[0], "http://example.com/x?a=1;b=$(id)");
}

TEST_F(PlatformServices, FileAddressesAreRefusedOrMapped) {
    // The scheme is matched regardless of case: "FILE:" gets the file message, not the one for a
    // missing protocol. A refusal still returns 0, so only the report shows it.
    EXPECT_EQ(Open("FILE:/etc/passwd"), 0.0);
    EXPECT_EQ(Open("nowhere.html"), 0.0);
    EXPECT_TRUE(g_launched.empty());
    EXPECT_EQ(
        g_platform_reports,
        "file URI protocol not support.|Protocol missing from URL. Should start with http, https, mailto etc "
        "or reference a saved or included file.|");
    write_file(SavePath("page.html"), "<p>");
    EXPECT_EQ(Open("page.html"), 0.0);
    ASSERT_EQ(g_launched.size(), 1u);
    EXPECT_EQ(g_launched[0], "file:" + SavePath("page.html"));
}

TEST_F(PlatformServices, FailedLaunchAndBadArguments) {
    g_launchWorks = false;
    EXPECT_EQ(Open("http://example.com"), 1.0);
    EXPECT_EQ(Open("--x:y"), 1.0);
    EXPECT_EQ(g_launched.size(), 1u);  // an option-like address is never handed over
    // A wrong argument type or count returns 0, the same number as a successful launch; the
    // difference shows only in the reports.
    EXPECT_EQ(call_builtin("url_open", {ScriptValue(3)}).real, 0.0);
    EXPECT_EQ(call_builtin("url_open", {ScriptValue("a:b"), ScriptValue(1)}).real, 0.0);
    EXPECT_EQ(
        g_platform_reports,
        "Could not launch openUrl|Could not launch openUrl|Illegal argument type|Illegal argument count|");
}

TEST_F(PlatformServices, LanguageAndRegionFromTheLocale) {
    // The encoding suffix plays no part, and a locale without a known language, such as "C",
    // "xx_YY" or an empty one, gives two dashes.
    const std::pair<const char*, const char*> cases[] = {
        {"da_DK.UTF-8", "da"}, {"en_GB", "en"}, {"hsb_DE", "dsb"}, {"C", "--"}, {"", "--"}, {"xx_YY", "--"},
    };
    for (auto [locale, code] : cases) EXPECT_EQ(os_language_for_locale(locale), code) << locale;
    setenv("LC_ALL", "pt_BR.UTF-8@euro", 1);
    EXPECT_EQ(os_get_language_direct(), "pt");
    EXPECT_EQ(os_get_region_direct(), "BR");
    unsetenv("LC_ALL");
}

TEST_F(PlatformServices, Digests) {
    // The text is hashed as UTF-16 little endian, six bytes for "abc", so the digest differs from
    // the one md5_file gives below for the same three letters stored as single bytes.
    ScriptValue unicode = call_builtin("md5_string_unicode", {ScriptValue("abc")});
    // MD5 of 61 00 62 00 63 00
    EXPECT_STREQ(value_get_text(&unicode), "ce1473cf80c6b3fda8e3dfc006adc315");
    ScriptValue utf8 = call_builtin("sha1_string_utf8", {ScriptValue("abc")});
    EXPECT_STREQ(value_get_text(&utf8), "a9993e364706816aba3e25717850c26c9cd0d89d");
    ScriptValue encoded = call_builtin("base64_encode", {ScriptValue("hello")});
    EXPECT_STREQ(value_get_text(&encoded), "aGVsbG8=");
    ScriptValue decoded = call_builtin("base64_decode", {ScriptValue("aGVsbG8=")});
    EXPECT_STREQ(value_get_text(&decoded), "hello");
    write_file(SavePath("f.txt"), "abc");
    ScriptValue file = call_builtin("md5_file", {ScriptValue("f.txt")});
    EXPECT_STREQ(value_get_text(&file), "900150983cd24fb0d6963f7d28e17f72");
    ScriptValue missing = call_builtin("sha1_file", {ScriptValue("none.txt")});
    EXPECT_EQ(missing.kind_of(), VALUE_STRING);
}

TEST_F(PlatformServices, PauseReadsOneForOneFrame) {
    EXPECT_EQ(call_builtin("os_is_paused").real, 0.0);
    // The first tick after registering makes the flag read 1 and the next one clears it, so the
    // pause is visible between two ticks only.
    pause_event_register();
    platform_services_tick();
    EXPECT_EQ(call_builtin("os_is_paused").real, 1.0);
    platform_services_tick();
    EXPECT_EQ(call_builtin("os_is_paused").real, 0.0);
    EXPECT_EQ(log_, "Pause event has been registered for this frame\nPause event has been unregistered\n");
}

// os_get_info builds its map from the display device's adapter table, so the test swaps in a table
// of two records. Adapter numbers in the keys count from 0: video_adapter_1_name belongs to
// adapters[1].
TEST_F(PlatformServices, InfoMapHasOneEntrySetPerAdapter) {
    AdapterRecord adapters[2];
    std::snprintf(adapters[1].description, sizeof adapters[1].description, "Second");
    AdapterRecord* savedTable = g_graphics.display_device.adapters;
    const int savedCount = g_graphics.display_device.adapter_count;
    g_graphics.display_device.adapters = adapters;
    g_graphics.display_device.adapter_count = 2;
    const int32_t handle = int32_t(call_builtin("os_get_info").real);
    // The array is local, so the global pointer must go back before the function can end, and
    // before a failing ASSERT can leave it early.
    g_graphics.display_device.adapters = savedTable;
    g_graphics.display_device.adapter_count = savedCount;
    // Held to the end of the test, since map and node point into shared storage and are read after
    // the lookup; the slot is freed under the same lock.
    DsLock lock;
    CDS_Map* map = ds_map_lookup(handle);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->size(), 10);
    ScriptValue key("video_adapter_1_name");
    DsMapNode* node = map->find(&key);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(value_get_text(&node->value), "Second");
    ds_map_free_slot(handle);
}

TEST_F(PlatformServices, FixedFacts) {
    EXPECT_EQ(call_builtin("code_is_compiled").real, 1.0);
    EXPECT_EQ(call_builtin("Quoxa_GetDevice").real, -1.0);
    ScriptValue domain = call_builtin("url_get_domain", {ScriptValue(1)});
    EXPECT_STREQ(value_get_text(&domain), "localhost");
    EXPECT_EQ(call_builtin("device_mouse_raw_x", {ScriptValue(10)}).real, 0.0);
    EXPECT_EQ(call_builtin("achievement_available").real, 0.0);
    EXPECT_NE(find_builtin("facebook_status"), nullptr);
    EXPECT_GE(call_builtin("get_timer").real, 0.0);
}

TEST_F(PlatformServices, ConfigurationReleaseModeAndGameChange) {
    GameHeader().config_name = "Default";
    ScriptValue config = call_builtin("os_get_config");
    EXPECT_STREQ(value_get_text(&config), "Default");
    config = call_builtin("Quoxa_GetConfig");
    EXPECT_STREQ(value_get_text(&config), "Default");
    GameHeader_Clear();
    // Shared engine state, so the value is kept and restored around the two calls. Release mode 1
    // turns the checks off and 0 turns them on.
    const bool checking = g_support.ds.grid_check_mode;
    call_builtin("pvl_release_mode", {ScriptValue(1.0)});
    EXPECT_FALSE(g_support.ds.grid_check_mode);
    call_builtin("pvl_release_mode", {ScriptValue(0.0)});
    EXPECT_TRUE(g_support.ds.grid_check_mode);
    g_support.ds.grid_check_mode = checking;
    EXPECT_EQ(find_builtin("pvl_release_mode")->flag, 1);
    EXPECT_EQ(call_builtin("vqg_player_restarted").real, is_first_run() ? 0.0 : 1.0);

    // At first the file exists only under bin_, so the lookup ends there; the save folder is
    // joined onto save_ all the same.
    write_file(bin_ + "/other.game", "x");
    call_builtin("vqg_player_run",
                 {ScriptValue("other.game"), ScriptValue("other_saves"), ScriptValue(0.0), ScriptValue(0.0)});
    GameChangeRequest& request = GameChange_Request();
    EXPECT_TRUE(request.pending);
    EXPECT_EQ(request.path, bin_ + "/other.game");  // in the bundle, not in the save area
    EXPECT_EQ(request.save_prefix, save_ + "/other_saves");
    EXPECT_EQ(request.exit_text, bin_ + "/skyward");
    // Now both places hold a file of that name and the save area wins. The reference taken above
    // shows the second call's path without being fetched again.
    write_file(save_ + "/other.game", "y");
    call_builtin("vqg_player_run",
                 {ScriptValue("other.game"), ScriptValue("s"), ScriptValue(0.0), ScriptValue(0.0)});
    EXPECT_EQ(request.path, save_ + "/other.game");
    // A request left pending would still be set for later tests in this process.
    request = GameChangeRequest{};
}

}  // namespace

namespace {

// Both settings are process-wide, so SetUp copies them and TearDown puts them back. No files are
// needed, hence the plain test base.
class GuiAndApplicationSurface : public ::testing::Test {
protected:
    void SetUp() override {
        collect_builtins(register_platform_functions);
        saved_gui_ = gui_settings();
        saved_surface_ = application_surface_state();
    }
    void TearDown() override {
        g_graphics.gui.settings = saved_gui_;
        application_surface_state() = saved_surface_;
    }
    GuiSpaceSettings saved_gui_;
    ApplicationSurfaceState saved_surface_;
};

TEST_F(GuiAndApplicationSurface, GuiSizeAndMaximiseSettings) {
    call_builtin("display_set_gui_size", {ScriptValue(480), ScriptValue(640)});
    EXPECT_EQ(call_builtin("display_get_gui_width").real, 480);
    EXPECT_EQ(call_builtin("display_get_gui_height").real, 640);
    EXPECT_FALSE(gui_settings().maximise);
    EXPECT_EQ(gui_settings().offset_x, kGuiNoOffset);
    // Two scales and one offset are given; the omitted offset_y stays at the kGuiNoOffset marker.
    // Maximising also drops the 480 by 640 size set above, so the width no longer reads 480.
    call_builtin("display_set_gui_maximise", {ScriptValue(2), ScriptValue(3), ScriptValue(10)});
    EXPECT_TRUE(gui_settings().maximise);
    EXPECT_EQ(gui_settings().scale_x, 2);
    EXPECT_EQ(gui_settings().scale_y, 3);
    EXPECT_EQ(gui_settings().offset_x, 10);
    EXPECT_EQ(gui_settings().offset_y, kGuiNoOffset);
    // No size of its own: the back buffer's.
    EXPECT_EQ(call_builtin("display_get_gui_width").real, display_back_buffer_width());
}

TEST_F(GuiAndApplicationSurface, SurfaceFlagsAndRegistrationFlags) {
    // A fraction such as 0.2 counts as off, so the argument is not simply tested for being
    // nonzero.
    call_builtin("application_surface_enable", {ScriptValue(0.2)});
    EXPECT_EQ(call_builtin("application_surface_is_enabled").real, 0);
    call_builtin("application_surface_enable", {ScriptValue(1)});
    EXPECT_EQ(call_builtin("application_surface_is_enabled").real, 1);
    call_builtin("application_surface_draw_enable", {ScriptValue(0)});
    EXPECT_FALSE(application_surface_state().draw);
    for (const char* name : {"application_surface_draw_enable", "application_surface_enable",
                             "application_surface_is_enabled", "pvl_release_mode"})
        EXPECT_EQ(find_builtin(name)->flag, 1) << name;
    EXPECT_EQ(find_builtin("application_get_position")->flag, 0);
    EXPECT_EQ(call_builtin("device_mouse_x_to_gui", {ScriptValue(10)}).kind_of(), uint32_t(VALUE_UNDEFINED));
}

}  // namespace
