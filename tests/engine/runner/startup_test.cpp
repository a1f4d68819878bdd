/*
 * Tests the start of a game from packed data to a running loop: loading, preparation, the options
 * file, the binding of compiled code and names, and the hooks that connect engine areas. Small
 * games are packed in memory and handed over through a descriptor, then loaded and unloaded by the
 * engine's own calls. Nearly all the state involved is global, so the tests put back what later
 * ones could trip over. The hook tests empty the tables first, so an entry found set must come
 * from the call under test.
 */
#include "engine/runner/startup.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/base/random_generator.h"
#include "engine/code/argument_conversion.h"
#include "engine/code/argument_getters.h"
#include "engine/code/bytecode_entries.h"
#include "engine/code/code_object.h"
#include "engine/code/error_channel.h"
#include "engine/code/error_report_hooks.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/variable_names.h"
#include "engine/data/game_header.h"
#include "engine/event/game_run.h"
#include "engine/event/step_hooks.h"
#include "engine/graphics/frame_overlay_hooks.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/io/display_hooks.h"
#include "engine/object/script_object.h"
#include "engine/particle/particle_layer_hooks.h"
#include "engine/particle/particle_system.h"
#include "engine/room/layer_model.h"
#include "engine/room/particle_layer_wiring.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/run/main_loop.h"
#include "engine/runner/command_line_parse.h"
#include "engine/runner/engine_reset.h"
#include "engine/runner/game_loader.h"
#include "engine/skeleton/skeleton_instance_hooks.h"
#include "engine/sound/sound_hardware.h"
#include "engine/sprite/sprite_room_hooks.h"
#include "engine/sprite/sprite_skeleton_hooks.h"
#include "engine/support/runner_paths.h"
#include "engine/variable/global_variables.h"
#include "platform/window/game_window.h"
#include "tests/engine/harness/child_test_run.h"
#include "tests/engine/run/quit_request.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

namespace {

// A project with a single extension package and no rooms or objects of its own, the smallest input
// the loading tests here share.
GameProject OnePackageGame() {
    GameProject p;
    p.header.projectName = "StartupTest";
    ExtensionPackage package;
    package.name = package.tag = "nsfs";
    p.extensions.push_back(package);
    return p;
}

// The descriptor points into the byte vector without copying it, so the vector must outlive its
// use. The name lists end at a record with a null name; the shared static one is therefore an
// empty list that stays valid after the return.
GameDescriptor DescriptorOf(const std::vector<uint8_t>& bytes) {
    static NameRecord none[] = {{nullptr, 0}};
    return GameDescriptor{bytes.data(), uint32_t(bytes.size()), 0, 0, 0, none, none, nullptr};
}

TEST(Startup, PrepareGameSeedsBeforeLoadingAndThePackageTakesOneDraw) {
    const std::vector<uint8_t> bytes = PackGame(OnePackageGame());
    const GameDescriptor descriptor = DescriptorOf(bytes);
    RunnerLoadGame(descriptor);
    // A quit message left by an earlier test of this process would end the run at once.
    clear_quit_requests();
    // An arbitrary state that preparation must replace. The next number has to equal the one after
    // seeding with kRandomGameSeed and drawing once, so a missing seed, seeding after the load or
    // an extra draw would each show as a difference.
    Random_Seed(12345);
    ASSERT_TRUE(PrepareGame());
    const uint32_t next = Random_Next();
    Random_Seed(kRandomGameSeed);
    Random_Int(999);
    EXPECT_EQ(next, Random_Next());
    EXPECT_EQ(game_running(), 1);
    // Preparation set the running flag; clear it and unload so that the next test does not start
    // inside this game.
    game_running_set(0);
    GameData_Unload();
    sound_quit();  // the preparation opened the sound back end
}

// The file beside the executable would be read by every test process started from the same one
// (the other shards): the test runs in a process of its own, started from a link to this program
// in a folder of its own.
TEST(Startup, OptionsIniIsReadFromBesideTheExecutable) {
    // The same test body serves both processes. Without the variable it is the parent, which
    // prepares the folder and starts the child; with it, the child runs the real checks below.
    if (std::getenv("STARTUP_OPTIONS_CHILD") == nullptr) {
        namespace fs = std::filesystem;
        const fs::path program = ExecutablePath_Get();
        const fs::path folder = program.parent_path() / ("startup_options_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directory(folder);
        const fs::path link = folder / program.filename();
        std::error_code error;
        // With a hard link the child's program path lies in the new folder, whereas a symbolic
        // link could be resolved back to the original one. Hard links need a single file system,
        // which a folder beside the program normally gives.
        fs::create_hard_link(program, link, error);
        ASSERT_FALSE(error) << error.message();
        const harness::ChildTestRun run = harness::RunTestInChild(
            link, "Startup.OptionsIniIsReadFromBesideTheExecutable", "STARTUP_OPTIONS_CHILD");
        EXPECT_EQ(run.status, 0) << run.output;
        // A clean exit alone is not enough, since a filter that matches no test can also end with
        // status 0; this line proves that the one test ran.
        EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
        fs::remove_all(folder);
        return;
    }
    std::string exe = ExecutablePath_Get();
    // Keeps the path up to and including the last slash: "/a/b/prog" gives "/a/b/options.ini".
    const std::string ini = exe.substr(0, exe.rfind('/') + 1) + "options.ini";
    FILE* file = std::fopen(ini.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The values mix True, 0 and 1, so both the word and the number forms are read. The key for
    // the flipped landscape is left out on purpose.
    std::fputs("[DEFAULT]\nOrientPortrait=True\nOrientLandscape=0\nDebug=1\n", file);
    std::fclose(file);
    ParseCommandLine("");
    Orientation_Settings() = OrientationSettings{};
    // Set explicitly, so the check below does not hang on the default of the structure.
    Orientation_Settings().landscape_flipped = false;
    const std::vector<uint8_t> bytes = PackGame(OnePackageGame());
    RunnerLoadGame(DescriptorOf(bytes));
    // The file is needed only during the load, and removing it before the checks keeps it from
    // staying behind if one fails.
    std::remove(ini.c_str());
    EXPECT_TRUE(CommandLine_Options().debug_mode);
    EXPECT_TRUE(Orientation_Settings().portrait);
    EXPECT_FALSE(Orientation_Settings().landscape);
    EXPECT_FALSE(Orientation_Settings().landscape_flipped);  // absent key: unchanged
    // A game loaded from memory has no file of its own, and the executable's path stands in for
    // it.
    EXPECT_STREQ(GameFilePath_Get(), ExecutablePath_Get());
    GameData_Unload();
    CommandLine_Options().debug_mode = false;
}

// Does nothing; it only gives the compiled function table an address to hold.
void NoEvent(CInstance*, CInstance*) {}

// Follows a descriptor with names and compiled code through both stages: RunnerLoadGame makes the
// compiled functions reachable by index, and LoadGameData resolves the variable and function
// names. Unloading must drop the function table again.
TEST(Startup, LoadingBindsTheDescriptorsCodeAndNames) {
    const std::vector<uint8_t> bytes = PackGame(OnePackageGame());
    static const CompiledFunction compiled[] = {{"pvl_Object_obj_a_Create_0", &NoEvent, nullptr}};
    NameRecord variables[] = {{"hp", 0}, {"score", 1}, {nullptr, 0}};
    // The load writes the resolved id into the record itself, so the array cannot be const. The
    // starting 7 makes the later -1 recognisable as written by the load.
    NameRecord functions[] = {{"not_a_function", 7}, {nullptr, 0}};
    const GameDescriptor descriptor{bytes.data(), uint32_t(bytes.size()), 2, 2, 1, variables, functions,
                                    compiled};
    // Drops a global object left by an earlier test, so the one checked below was made by this
    // load.
    global_object_free();
    // A name no built-in has is a fatal error of the load (caught here instead of ending the run).
    static std::vector<std::string> reports;
    reports.clear();
    // A non-fatal report is stored as empty text, so it too would break the comparison with the
    // single expected message.
    const ErrorReportHandler previous =
        error_set_report_handler([](const char* text, bool fatal) { reports.push_back(fatal ? text : ""); });
    RunnerLoadGame(descriptor);
    EXPECT_EQ(Code_CompiledFunction(0), &compiled[0]);
    EXPECT_EQ(Code_CompiledFunction(1), nullptr);
    ASSERT_TRUE(LoadGameData());
    // Restored before the checks, so later errors go to the usual handler again.
    error_set_report_handler(previous);
    EXPECT_EQ(reports,
              std::vector<std::string>{
                  "The compiled code names built-ins the engine does not have: function not_a_function"});
    // Ids follow the position in the list: "hp" is 0 and "score" is 1.
    EXPECT_EQ(Variable_FindInstance("score"), 1);
    EXPECT_EQ(Variable_FindGlobal("hp"), 0);
    ASSERT_NE(g_hot.code.global_object(), nullptr);
    EXPECT_NE(g_hot.code.global_object()->get_slot(1), nullptr);
    // The id that code uses is the index plus 100000, so index 1 gives 100001.
    EXPECT_EQ(code::variable_id(1), 100001);
    EXPECT_EQ(functions[0].id, -1);  // no such built-in
    GameData_Unload();
    EXPECT_EQ(Code_CompiledFunction(0), nullptr);
    global_object_free();
    Variable_NamesFree();
}

// Pending room requests are handled within one pass of the loop. An abort clears the running flag,
// while a restart leaves it at 1 and is used up, so the pending room is back at ROOM_NONE.
TEST(Startup, TheMainLoopEndsOnAnAbortAfterAnError) {
    CommandLine_Options().alternate_sync_method = true;  // no waiting in the pass
    game_running_set(1);
    pending_room_set(ROOM_ABORT);
    run_main_tick();
    EXPECT_EQ(game_running(), 0);
    // The abort cleared the flag; without setting it again the restart would not be tested on a
    // running game.
    game_running_set(1);
    pending_room_set(ROOM_RESTART);
    run_main_tick();
    EXPECT_EQ(game_running(), 1);
    EXPECT_EQ(pending_room(), ROOM_NONE);
    end_game();  // the restart entered the first room of whatever game is loaded
    game_running_set(0);
    CommandLine_Options().alternate_sync_method = false;
}

// The early start releases the particle systems while the header still names the layer model, so
// a system's element leaves the room's layer before the header is cleared for the next game.
TEST(Startup, EarlyStartTakesParticleSystemsOffTheLayersBeforeClearingTheHeader) {
    particle_layer_hooks_install();  // as the start before this one left them
    CRoom room;
    // The room is a local object, so the global pointer must be put back before the test returns
    // or it would dangle.
    CRoom* const before = Run_Room;
    Run_Room = &room;
    // Layer mode has to be on when the system is created, since the test relies on the system
    // getting an element in the room.
    GameHeader().layer_mode = true;
    const int32_t system = part_system_create_direct(-1, false);
    const int32_t element = ParticleSystem_Get(system)->element_id;
    // Proves the element was there beforehand; otherwise its absence after the early start would
    // mean nothing.
    ASSERT_NE(room_find_element(&room, element), nullptr);

    ASSERT_TRUE(Startup_EarlyInit());
    EXPECT_EQ(room_find_element(&room, element), nullptr) << "the released system left its element behind";
    EXPECT_FALSE(part_system_exists_direct(system));
    EXPECT_FALSE(GameHeader().layer_mode);
    Run_Room = before;
}

// Assigning a value-initialised structure empties each table. The number conversion has no table
// here and is cleared through its setter.
void EmptyEveryHookTable() {
    bytecode_entries() = BytecodeEntries{};
    error_report_hooks() = ErrorReportHooks{};
    sprite_skeleton_hooks() = SpriteSkeletonHooks{};
    sprite_room_hooks() = SpriteRoomHooks{};
    skeleton_instance_hooks() = SkeletonInstanceHooks{};
    particle_layer_hooks() = ParticleLayerHooks{};
    display_hooks() = DisplayHooks{};
    frame_overlay_hooks() = FrameOverlayHooks{};
    frame_step_hooks() = FrameStepHooks{};
    arg_set_number_conversion(nullptr);
}

void ExpectEveryHookTableFilled() {
    const FrameStepHooks& step = frame_step_hooks();
    // Each row pairs a readable name with whether the hook is set, so a failure names the missing
    // hook. A hook added to a table is checked only once it has a row here.
    const struct {
        const char* name;
        bool set;
    } entries[] = {
        {"bytecode execute", bytecode_entries().execute != nullptr},
        {"bytecode function call", bytecode_entries().call_function != nullptr},
        {"bytecode locals", bytecode_entries().capture_locals != nullptr},
        {"error event name", error_report_hooks().event_name != nullptr},
        {"error end game", error_report_hooks().end_game != nullptr},
        {"error abort game", error_report_hooks().abort_game != nullptr},
        {"skeleton sprite load", sprite_skeleton_hooks().load_data != nullptr},
        {"skeleton sprite draw", sprite_skeleton_hooks().draw_frame != nullptr},
        {"skeleton sprite release", sprite_skeleton_hooks().release != nullptr},
        {"sprite room", sprite_room_hooks().sprite_changed != nullptr},
        {"skeleton instance state", skeleton_instance_hooks().state_of != nullptr},
        {"skeleton other event", skeleton_instance_hooks().perform_other_event != nullptr},
        {"particle layer", particle_layer_hooks().find_target_layer != nullptr},
        {"particle element removal", particle_layer_hooks().remove != nullptr},
        {"display device", display_hooks().device != nullptr},
        {"overlay frame end", frame_overlay_hooks().frame_end != nullptr},
        {"step input", step.input_state != nullptr},
        {"step motion", step.motion != nullptr},
        {"step collisions", step.collisions != nullptr},
        {"step drawing", step.draw_room != nullptr},
        {"step freeze check", step.frozen != nullptr},
        {"step particles", step.particles != nullptr},
    };
    for (const auto& entry : entries) EXPECT_TRUE(entry.set) << entry.name;
    // The number conversion is tested by its effect, as no pointer is at hand to look at. The text
    // " 0x1F " must ignore the spaces and read as hexadecimal: 1 * 16 + 15 = 31.
    ScriptValue text(" 0x1F ");
    EXPECT_EQ(arg_real(&text, 0), 31.0) << "string arguments read through the object runtime";
}

// Every hook table a lower area declares is filled by the early start alone: emptied first, each
// entry is set again, and code, scripts and arguments run through what it set.
TEST(Startup, TheEarlyStartFillsEveryHookTable) {
    EmptyEveryHookTable();
    // If this fails the test stops at once, as the entries say little after a start that did not
    // finish.
    ASSERT_TRUE(Startup_EarlyInit());
    ExpectEveryHookTableFilled();
}

// The engine reset leaves the areas wired as the early start does, whatever the tables held.
TEST(Startup, TheEngineResetFillsEveryHookTableAgain) {
    // Emptied here too, so the reset has to fill the tables itself and cannot pass on what an
    // earlier start left in them.
    EmptyEveryHookTable();
    engine_reset();
    ExpectEveryHookTableFilled();
}

}  // namespace
