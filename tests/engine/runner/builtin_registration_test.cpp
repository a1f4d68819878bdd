/*
 * Checks what InitPVLFunctions puts into the process-wide function table: which names it holds, in
 * what order, with which argument counts and flags, and what happens on a repeated call or a clash
 * of names. The fixture empties the table and the game header around each test, because both keep
 * their contents between calls. A test first sets the header or adds rows of its own, then
 * registers, then reads the table back by index or through Function_Find.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/code/consoles.h"
#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/interpreter/calls.h"
#include "engine/runner/builtin_registration.h"

namespace {

// Finds the first row with this name by walking the table itself, so the result can be compared
// with what Function_Find reports. An absent name gives -1.
int32_t BuiltinIndexOf(const char* name) {
    for (int32_t i = 0; i < Function_Count(); ++i)
        if (std::strcmp(Function_Entry(i)->name, name) == 0) return i;
    return -1;
}

// Adds up the comparisons as 1 or 0. A count is needed because a lookup by name stops at one row
// and would hide a duplicate.
int32_t BuiltinOccurrences(const char* name) {
    int32_t n = 0;
    for (int32_t i = 0; i < Function_Count(); ++i) n += std::strcmp(Function_Entry(i)->name, name) == 0;
    return n;
}

class BuiltinRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        Function_Free();
        GameHeader_Clear();
    }
    void TearDown() override {
        Function_Free();
        GameHeader_Clear();
    }
};

// One name of every wired group, in group order.
const char* const kGroupNames[] = {"camera_create",
                                   "view_set_surface_id",
                                   "point_in_rectangle",
                                   "random",
                                   "string_length",
                                   "file_text_open_read",
                                   "json_encode",
                                   "path_exists",
                                   "timeline_exists",
                                   "sound_exists",
                                   "show_message",
                                   "keyboard_check",
                                   "mouse_check_button",
                                   "F_GPIO_Set_Function",
                                   "d3d_set_fog",
                                   "event_inherited",
                                   "variable_instance_get_names",
                                   "ds_list_create",
                                   "ds_map_secure_save",
                                   "audio_play_sound",
                                   "gamepad_button_check",
                                   "buffer_create",
                                   "buffer_save_async",
                                   "shader_set",
                                   "steam_initialised",
                                   "push_local_notification",
                                   "url_open",
                                   "win8_appbar_enable"};

TEST_F(BuiltinRegistration, EveryWiredGroupIsFoundInGroupOrder) {
    InitPVLFunctions();
    // Starting at -1 lets the first name sit at index 0 and still pass the strictly increasing
    // check below.
    int32_t previous = -1;
    for (const char* name : kGroupNames) {
        int32_t number = -1;
        ASSERT_TRUE(Function_Find(name, &number)) << name;
        EXPECT_EQ(number, BuiltinIndexOf(name)) << name;
        EXPECT_GT(number, previous) << name;
        previous = number;
    }
}

// These are absolute positions, so a row added or removed ahead of them shifts them and fails
// here, even where the relative order of the groups still holds.
TEST_F(BuiltinRegistration, TheCameraAndViewGroupOpensTheTable) {
    InitPVLFunctions();
    EXPECT_EQ(BuiltinIndexOf("camera_create"), 0);
    EXPECT_EQ(BuiltinIndexOf("view_get_camera"), 33);
    EXPECT_EQ(BuiltinIndexOf("view_set_surface_id"), 46);
}

TEST_F(BuiltinRegistration, ArgumentCountsAndFlagsAreThoseOfTheGroups) {
    InitPVLFunctions();
    const struct {
        const char* name;
        int32_t argc;
        uint8_t flag;
    } kCases[] = {
        {"ds_list_add", -1, 1},
        {"ds_grid_set_grid_region", 8, 1},
        {"buffer_load_partial", 5, 1},
        {"gamepad_set_vibration", 3, 1},
        {"mouse_check_button_released", 1, 0},
        {"d3d_set_fog", 4, 1},
        {"keyboard_check_pressed", 1, 0},
        {"splash_show_text", 2, 1},
        {"point_in_triangle", 8, 1},
        {"event_user", 1, 0},
        {"os_get_config", 0, 0},
    };
    for (const auto& c : kCases) {
        const RFunction* entry = Function_Entry(BuiltinIndexOf(c.name));
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->argument_count, c.argc) << c.name;
        EXPECT_EQ(entry->flag, c.flag) << c.name;
        EXPECT_NE(entry->routine, nullptr) << c.name;
    }
}

TEST_F(BuiltinRegistration, ASecondCallAddsNothing) {
    InitPVLFunctions();
    const int32_t count = Function_Count();
    // Without this an empty table would pass the count comparison, as zero rows before and after
    // are equal too.
    ASSERT_GT(count, 0);
    InitPVLFunctions();
    EXPECT_EQ(Function_Count(), count);
    for (const char* name : kGroupNames) EXPECT_EQ(BuiltinOccurrences(name), 1) << name;
}

TEST_F(BuiltinRegistration, AFreedTableIsFilledAgain) {
    InitPVLFunctions();
    const int32_t count = Function_Count();
    // Registering after a free has to give the full table again, so whatever keeps a second call
    // from adding rows must not outlast the table.
    Function_Free();
    InitPVLFunctions();
    EXPECT_EQ(Function_Count(), count);
    EXPECT_EQ(BuiltinOccurrences("ds_map_create"), 1);
}

// What the registration says on the diagnostics console.
std::string RegistrationLog() {
    std::string log;
    DebugConsole.CaptureInto(&log);
    InitPVLFunctions();
    // The console was handed the address of a local string, so the capture ends before the string
    // leaves this function.
    DebugConsole.CaptureInto(nullptr);
    return log;
}

TEST_F(BuiltinRegistration, NoFamilyThatOwnsItsNamesListsANameTwice) {
    for (const bool layerMode : {false, true}) {
        // Registering over a filled table adds no rows, so without this the second model would go
        // untested. The layer mode is set before registration because it decides which groups are
        // registered.
        Function_Free();
        GameHeader().layer_mode = layerMode;
        const std::string log = RegistrationLog();
        EXPECT_EQ(log.find("listed by two families"), std::string::npos)
            << (layerMode ? "layer" : "room") << " model:\n"
            << log;
    }
}

// Does nothing when called; its address marks the rows that a test added itself.
void Placeholder(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}

TEST_F(BuiltinRegistration, ANameListedAgainKeepsItsFirstRowUnlessItsFamilyMerges) {
    // random's family owns its names; audio_play_sound's may take over an earlier row.
    Function_Add("random", Placeholder, 7, 0);
    Function_Add("audio_play_sound", Placeholder, 7, 0);
    const std::string log = RegistrationLog();
    EXPECT_NE(log.find("The built-in random is listed by two families"), std::string::npos) << log;
    EXPECT_EQ(log.find("audio_play_sound"), std::string::npos) << log;
    const struct {
        const char* name;
        bool placeholder_stays;
    } kCases[] = {{"random", true}, {"audio_play_sound", false}};
    for (const auto& c : kCases) {
        EXPECT_EQ(BuiltinOccurrences(c.name), 1) << c.name;
        const RFunction* entry = Function_Entry(BuiltinIndexOf(c.name));
        ASSERT_NE(entry, nullptr) << c.name;
        // The routine tells who won the row: random keeps Placeholder, while audio_play_sound has
        // a different routine in its single row.
        EXPECT_EQ(entry->routine == Placeholder, c.placeholder_stays) << c.name;
    }
}

TEST_F(BuiltinRegistration, TheLayerModelLeavesTheD3dSetOut) {
    GameHeader().layer_mode = true;
    InitPVLFunctions();
    int32_t number = -1;
    EXPECT_FALSE(Function_Find("d3d_set_fog", &number));
    // Shows that registration did run, so the missing d3d_set_fog is not just the sign of an empty
    // table.
    EXPECT_TRUE(Function_Find("buffer_create", &number));
}

}  // namespace
