// The engine as the program starts it: a small packed game goes through the real start-up sequence
// and main-loop passes, and input arrives as window events. Nothing here installs a hook of its own.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/code/value_conversions.h"
#include "engine/event/game_run.h"
#include "engine/extension/extension_package.h"
#include "engine/extension/external_call.h"
#include "engine/graphics/frame_rate.h"
#include "engine/graphics/gui_space.h"
#include "engine/interpreter/calls.h"
#include "engine/io/async_request.h"
#include "engine/io/gamepad.h"
#include "engine/io/gamepad_builtins.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/run/main_loop.h"
#include "engine/runner/command_line_parse.h"
#include "engine/runner/startup.h"
#include "engine/sound/audio_hooks.h"
#include "engine/sound/sound_hardware.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_tables.h"
#include "platform/dialog/dialog_window.h"
#include "platform/input/legacy_joysticks.h"
#include "platform/window/process_messages.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/io/virtual_pad.h"
#include "tests/engine/run/quit_request.h"
#include "tests/engine/run/room_flow_fixture.h"

namespace {

// What the last asynchronous event's map held under a key ("" when absent or not a text).
std::string async_text(const char* key) {
    // The map is looked up again on each call, because every asynchronous event can bring its own.
    // A missing map, a missing key and a value that is not text all give the same empty result.
    CDS_Map* map = ds_map_lookup(async_load_get());
    if (map == nullptr) return "";
    const ScriptValue k(key);
    DsMapNode* node = map->find(&k);
    if (node == nullptr || node->value.kind_of() != VALUE_STRING) return "";
    return value_get_text(&node->value);
}

// Logs the event with the asynchronous map's "event_type" or "type" text.
void LogAsync(CInstance* self, CInstance* other) {
    // LogEvent must run first: it adds the line to which the type is then appended.
    LogEvent(self, other);
    const std::string type = async_text("event_type");
    // A map with neither key leaves a line that ends in a single space, so tests for such events
    // match the start of the line and not all of it.
    event_log().back() += " " + (type.empty() ? async_text("type") : type);
}

// Script routines return a reference to the result they were handed, so this passes it through
// untouched and the two scripts below differ only in the word they log.
ScriptValue& LogScript(const char* what, ScriptValue& result) {
    event_log().push_back(what);
    return result;
}
ScriptValue& InitScript(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    return LogScript("init", result);
}
ScriptValue& FinalScript(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    return LogScript("final", result);
}

// Calls a built-in by name with no instance as self or other, so it suits only routines that need
// neither. The arguments are taken by value because the routine gets a pointer to them. An unknown
// name records a failure and returns a default value, since a fatal assertion cannot be used in a
// function that returns something.
ScriptValue CallBuiltin(const char* name, std::vector<ScriptValue> args) {
    int32_t index = -1;
    ScriptValue result;
    if (!Function_Find(name, &index)) {
        ADD_FAILURE() << "no built-in " << name;
        return result;
    }
    Function_Entry(index)->routine(result, nullptr, nullptr, int(args.size()), args.data());
    return result;
}

class GameWiringTest : public RoomFlowTest {
protected:
    void SetUp() override {
        // Skipping leaves SetUp at once, but the framework still calls TearDown; ready_ stays
        // false and tells it that there is nothing to undo.
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        RoomFlowTest::SetUp();
        ready_ = true;
        // What a new process starts with; earlier tests of this process may have changed it.
        gui_settings_reset();
        async_requests_clear();
        // Input left in the queue by an earlier test would otherwise reach the first pass of this
        // one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void TearDown() override {
        if (!ready_) return;
        // The run is marked as stopped before the base fixture takes its rooms and objects down.
        game_running_set(0);
        RoomFlowTest::TearDown();
        // The steps below undo what Start brought up, so a test that never called it leaves here.
        if (!started_) return;
        async_requests_clear();
        IO_End();
        sound_quit();
    }

    // A script bound by name (its code entry is "pvl_Script_<name>").
    void script(const std::string& name, ScriptRoutine fn) {
        project_.scripts.push_back({name, -1});
        // The key is the name of the code entry and not of the script, because Start looks
        // routines up by entry name.
        scripts_["pvl_Script_" + name] = fn;
    }

    // Packs the game and runs the program's start-up sequence on it; the run is on unless told
    // otherwise.
    void Start(bool expect_running = true) {
        // Rooms the size of the test window: window and room positions agree, and the window
        // the other tests share keeps its size.
        for (RoomResource& r : project_.roomResources) {
            r.width = 240;
            r.height = 320;
        }
        // The order matters: things are numbered, the room order is copied from the rooms, and
        // code indices are assigned last. The loop below reads the list of code entries, so it
        // must come after that.
        NumberPlacedIds(project_);
        project_.header.roomOrder = project_.rooms;
        AssignCodeIndices(project_);
        compiled_.clear();
        for (const CodeEntry& entry : project_.code) {
            auto event = routines_.find(entry.name);
            auto fn = scripts_.find(entry.name);
            // An entry can be an event, a script or neither; what was not registered stays null.
            // The name is a pointer into project_.code, so that list must not change while the
            // game runs.
            compiled_.push_back({entry.name.c_str(), event != routines_.end() ? event->second : nullptr,
                                 fn != scripts_.end() ? fn->second : nullptr});
        }
        // Packed after the indices are assigned, so that code index n in the bytes and element n
        // of compiled_ mean the same entry.
        bytes_ = PackGame(project_);
        // One list with only its null end mark serves as both name tables. It is static so that it
        // outlives this call.
        static NameRecord none[] = {{nullptr, 0}};
        const GameDescriptor descriptor{
            bytes_.data(), uint32_t(bytes_.size()), 0, 0, int32_t(compiled_.size()), none,
            none,          compiled_.data()};
        // Set before the start-up runs, so TearDown cleans up even when one of the assertions
        // below fails.
        started_ = true;
        ParseCommandLine("");
        ASSERT_TRUE(Startup_EarlyInit());
        StartupSequence(descriptor);
        if (expect_running) {
            // A fatal assertion leaves only this function; the calling test carries on.
            ASSERT_EQ(game_running(), 1);
        }
    }

    // Start, and one pass so that the run's first input latch (which takes the step state as the
    // starting point) is behind.
    void StartAndSettle() {
        Start();
        Tick();
        // Drops what the start and the first pass logged, such as create events, so a test counts
        // only what it causes itself.
        event_log().clear();
    }

    // One pass of the program's outer loop, from the event pump that ends the pass before: the
    // events queued so far reach this pass's step.
    static void Tick() {
        // The pump has to come first: events pushed before a Tick would otherwise be seen one pass
        // late.
        ProcessMessages();
        run_main_tick();
    }

    static void Push(SDL_Event event) {
        // The event is a union, and window, motion and button events all keep the window id in the
        // same place, so writing it through the button member serves all three.
        event.button.windowID = SDL_GetWindowID(g_game_window.handle);
        SDL_PushEvent(&event);
    }
    static void MouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    static void MouseButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }

    // Needs the whole line, instance id included; Count below takes only the start of a line.
    bool Logged(const std::string& line) const {
        for (const std::string& entry : event_log())
            if (entry == line) return true;
        return false;
    }
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        // Searching backwards from position 0 can match only at the very start, so "9.37" is not
        // found inside "19.37".
        for (const std::string& entry : event_log()) n += entry.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    std::map<std::string, ScriptRoutine> scripts_;
    bool ready_ = false;
    bool started_ = false;
};

TEST_F(GameWiringTest, AVirtualKeyHeldByThePointerActsAsItsKey) {
    const size_t o = 0;
    object("obj_pad");
    on(o, EV_KEYPRESS, 37);
    on(o, EV_KEYRELEASE, 37);
    room("rm_a");
    place(0, 0);
    StartAndSettle();
    // The key area starts at 0, 0 and reaches 100 both ways, so the pointer at 20, 30 is inside
    // it. Key 37 is the one the object listens to.
    CallBuiltin("virtual_key_add", {ScriptValue(0.0), ScriptValue(0.0), ScriptValue(100.0),
                                    ScriptValue(100.0), ScriptValue(37.0)});
    MouseMove(20, 30);
    MouseButton(true, 20, 30);
    Tick();
    EXPECT_TRUE(IO_KeyPressed(37));
    // No new event is queued for this pass: the key must stay down by itself and must not count as
    // pressed again.
    Tick();
    EXPECT_TRUE(IO_KeyDown(37)) << "the key stays down while the pointer is held";
    MouseButton(false, 20, 30);
    Tick();
    EXPECT_TRUE(IO_KeyReleased(37));
    // One press and one release over three passes, although the key was held in between.
    EXPECT_EQ(Count("9.37@obj_pad"), 1u);
    EXPECT_EQ(Count("10.37@obj_pad"), 1u);
}

TEST_F(GameWiringTest, MouseEventsReachTheInstanceUnderThePointerAndEnterAndLeave) {
    SpriteResource s;
    s.name = "spr_box";
    s.width = s.height = 16;
    s.bboxRight = s.bboxBottom = 15;
    s.bboxMode = 1;
    Image frame;
    frame.width = frame.height = 16;
    frame.rgba.assign(16 * 16 * 4, 0xFF);
    s.frames.push_back(frame);
    project_.sprites.push_back(s);
    for (const char* name : {"obj_here", "obj_there"}) {
        ObjectResource& o = object(name);
        o.sprite = 0;
        // The object just added is the last in the list, which gives on() its index.
        const size_t n = project_.objects.size() - 1;
        on(n, EV_MOUSE, 4);   // left press under the pointer
        on(n, EV_MOUSE, 10);  // enter
        on(n, EV_MOUSE, 11);  // leave
    }
    room("rm_a");
    // With a sprite 16 pixels wide and high the first instance covers 10 to 25 and the second 100
    // to 115. The pointer at 15, 15 is over the first only, and at 60, 60 over neither.
    place(0, 0, 10, 10);
    place(0, 1, 100, 100);
    StartAndSettle();
    MouseMove(15, 15);
    // Moving and pressing get a pass each, so the enter event is seen on its own before the press.
    Tick();
    MouseButton(true, 15, 15);
    Tick();
    MouseButton(false, 15, 15);
    MouseMove(60, 60);
    Tick();
    const std::string here = "@obj_here:" + std::to_string(active()[0]->id);
    EXPECT_TRUE(Logged("6.10" + here));
    EXPECT_TRUE(Logged("6.4" + here));
    EXPECT_TRUE(Logged("6.11" + here));
    EXPECT_EQ(Count("6.10@obj_here"), 1u);
    EXPECT_EQ(Count("6.4@obj_here"), 1u);
    EXPECT_EQ(Count("6.10@obj_there") + Count("6.4@obj_there") + Count("6.11@obj_there"), 0u);
}

TEST_F(GameWiringTest, AWindowCloseRequestEndsTheRun) {
    object("obj_a");
    room("rm_a");
    place(0, 0);
    StartAndSettle();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(e);
    // The pump alone ends the run; no main-loop pass is needed for it.
    ProcessMessages();
    EXPECT_EQ(game_running(), 0);
    // The request would otherwise still be pending for the tests that follow.
    clear_quit_requests();
}

TEST_F(GameWiringTest, ExtensionInitialisationRunsBeforeTheFirstRoomAndFinalisationAtEveryEnd) {
    ExtensionPackage package;
    package.name = package.tag = "nsfs";
    ExtensionFile file;
    file.fileName = "nsfs.pvl";
    file.kind = 2;
    file.initFunction = "ext_init";
    file.finalFunction = "ext_final";
    package.files.push_back(file);
    project_.extensions.push_back(package);
    script("ext_init", InitScript);
    script("ext_final", FinalScript);
    object("obj_a");
    on(0, EV_CREATE, 0);
    room("rm_a");
    place(0, 0);
    // Plain Start, because the lines logged during the start are what this test checks and
    // StartAndSettle would clear them.
    Start();
    ASSERT_GE(event_log().size(), 2u);
    EXPECT_EQ(event_log()[0], "init");
    // Only the start of the line is compared, since the instance id follows it.
    EXPECT_EQ(event_log()[1].rfind("0.0@obj_a", 0), 0u);

    event_log().clear();
    // The restart is only requested here and happens in the next pass: the old run is finalised,
    // then the package is initialised again, and only then are instances created.
    pending_room_set(ROOM_RESTART);
    Tick();
    ASSERT_GE(event_log().size(), 3u);
    EXPECT_EQ(event_log()[0], "final");
    EXPECT_EQ(event_log()[1], "init");
    EXPECT_EQ(event_log()[2].rfind("0.0@obj_a", 0), 0u);

    event_log().clear();
    end_game();
    EXPECT_EQ(event_log(), std::vector<std::string>{"final"});
    project_.extensions.clear();  // the teardown's game end finds the packages gone
    Extension_Reset();
}

// An initialisation or finalisation name that no script has is the package's own function, called
// in its library.
TEST_F(GameWiringTest, ExtensionFunctionsOfALibraryServeAsInitialisationAndFinalisation) {
    DLL_SetLibraryFolder(TEST_EXTENSION_DIR);
    ExtensionPackage package;
    package.name = package.tag = "sample";
    ExtensionFile file;
    file.fileName = "ext_sample.dll";
    file.initFunction = "sample_init";
    file.finalFunction = "sample_final";
    int32_t id = 0;
    for (const char* name : {"sample_init", "sample_final", "sample_calls"}) {
        ExtensionFunction f;
        f.name = name;
        // Initialisation and finalisation share one exported function, and the third asks the
        // library for its call count, which is how the test sees calls that leave no trace in the
        // log.
        f.externalName = std::string(name) == "sample_calls" ? "ext_calls" : "ext_nothing";
        f.id = ++id;
        f.resultType = std::string(name) == "sample_calls" ? 2 : 1;
        file.functions.push_back(f);
    }
    package.files.push_back(file);
    project_.extensions.push_back(package);
    room("rm_a");
    const auto calls = [] {
        ScriptValue result;
        // Looked up by name each time, so it can be used only while the package is loaded; that is
        // why the reset comes after the last reading.
        EXPECT_TRUE(Extension_Call(Extension_FindFunction("sample_calls"), 0, nullptr, &result));
        return result.real;
    };
    Start();
    const double afterStart = calls();
    EXPECT_GE(afterStart, 1.0);
    end_game();
    // The count rises by exactly one across the end of the game, which is the finalisation call.
    EXPECT_EQ(calls(), afterStart + 1);
    Extension_Reset();
    DLL_SetLibraryFolder(nullptr);
}

TEST_F(GameWiringTest, AMissingInitialisationFunctionStopsTheGameBeforeTheFirstRoom) {
    ExtensionPackage package;
    package.name = package.tag = "nsfs";
    ExtensionFile file;
    file.fileName = "nsfs.pvl";
    file.kind = 2;
    // The package declares no function and the game no script of this name, so neither way of
    // resolving it succeeds.
    file.initFunction = "nowhere_init";
    package.files.push_back(file);
    project_.extensions.push_back(package);
    object("obj_a");
    on(0, EV_CREATE, 0);
    room("rm_a");
    place(0, 0);
    // The run must not be on after this start, so the usual check is turned off.
    Start(false);
    EXPECT_STREQ(error_last_text(), "Could not locate initialization function nowhere_init");
    EXPECT_EQ(pending_room(), ROOM_ABORT);
    // No room was entered and the log is empty, so not even a create event ran before the stop.
    EXPECT_EQ(Run_Room, nullptr);
    EXPECT_TRUE(event_log().empty());
    EXPECT_EQ(game_running(), 0);
    Extension_Reset();
    clear_quit_requests();
}

TEST_F(GameWiringTest, AudioResultsArriveAsAsynchronousEventsAndTheirBuffersGoAfterwards) {
    object("obj_a");
    on(0, EV_OTHER, 72, LogAsync);
    on(0, EV_OTHER, 73, LogAsync);
    room("rm_a");
    place(0, 0);
    Start();
    // A field is a key, a number and a text. Where the text is null the number is used.
    const AudioAsyncField loaded[] = {{"type", 0, "audiogroup_load"}, {"group_id", 1, nullptr}};
    Audio_PostAsync(72, loaded, 2);
    const int buffer = buffer_new(16, 0, 1);
    ASSERT_GE(buffer, 0);
    const AudioAsyncField recorded[] = {{"buffer_id", double(buffer), nullptr}, {"channels", 1, nullptr}};
    // Hands the buffer over together with the event. It must still exist when the handler runs and
    // is gone after that pass.
    Audio_PostAsyncWithBuffer(73, recorded, 2, buffer);
    EXPECT_NE(buffer_get(buffer), nullptr) << "the buffer lives until its event has run";
    Tick();
    EXPECT_EQ(Count("7.72@obj_a"), 1u);
    EXPECT_TRUE(Logged("7.72@obj_a:" + std::to_string(active()[0]->id) + " audiogroup_load"));
    // These fields include no type text, so only the start of the line is checked.
    EXPECT_EQ(Count("7.73@obj_a"), 1u);
    EXPECT_EQ(buffer_get(buffer), nullptr);
    EXPECT_EQ(async_request_count(), 0);
}

TEST_F(GameWiringTest, EveryFrameEndsWithTheDebugOverlayWhichCountsIt) {
    room("rm_a");
    StartAndSettle();
    // The counter may already have moved on, so the test measures the difference and not the
    // total.
    const int64_t frames = frame_rate_stats().frames;
    Tick();
    Tick();
    EXPECT_EQ(frame_rate_stats().frames, frames + 2) << "the overlay records each frame the display ends";
}

TEST_F(GameWiringTest, AudioFadesCountInTheRoomSpeed) {
    room("rm_a").speed = 50;
    Start();
    EXPECT_EQ(Audio_StepRate(), 50);
    // 1000 milliseconds at 50 steps a second are 1000 * 50 / 1000 = 50 frames.
    EXPECT_EQ(Audio_MillisecondsToFrames(1000), 50);
    // Changing the running room is enough: the rate is read at each conversion, so the same second
    // now makes 25 frames.
    Run_Room->speed = 25;
    EXPECT_EQ(Audio_MillisecondsToFrames(1000), 25);
}

TEST_F(GameWiringTest, GamepadRangeErrorsReachTheErrorReportAndTheGameGoesOn) {
    room("rm_a");
    Start();
    gamepad_create_directinput_slots();
    directinput_init();
    // The value 2 is out of range on purpose. The error must be reported while no room change is
    // pending, so the game can go on.
    CallBuiltin("gamepad_set_axis_deadzone", {ScriptValue(0.0), ScriptValue(2.0)});
    EXPECT_STREQ(error_last_text(), "Axis dead zone is outside the accepted range");
    EXPECT_EQ(pending_room(), ROOM_NONE);
    Tick();
    EXPECT_EQ(game_running(), 1);
}

// An asynchronous question stays open while the game steps on; its answer arrives through the
// dialog event.
TEST_F(GameWiringTest, AnAsynchronousQuestionLetsTheGameRunAndAnswersThroughTheDialogEvent) {
    object("obj_a");
    on(0, EV_STEP, 0);
    on(0, EV_OTHER, 63, [](CInstance* self, CInstance* other) {
        LogEvent(self, other);
        CDS_Map* map = ds_map_lookup(async_load_get());
        const ScriptValue key("status");
        DsMapNode* node = map != nullptr ? map->find(&key) : nullptr;
        // A missing map or status is logged as -1, which cannot be mistaken for the expected
        // answer of 1.
        event_log().back() +=
            " status " + std::to_string(node != nullptr ? int(value_to_real(&node->value)) : -1);
    });
    room("rm_a");
    place(0, 0);
    Start();
    // Allowed only around the call that opens the dialog, so later tests are not affected.
    dialog_window_allow_offscreen(true);
    CallBuiltin("show_question_async", {ScriptValue("Quit the game?")});
    dialog_window_allow_offscreen(false);
    ASSERT_EQ(dialog_windows_open_count(), 1);
    // Five passes give five step events and no dialog event, which shows that the open question
    // does not hold up the game.
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(Count("3.0@obj_a"), 5u);
    EXPECT_EQ(Count("7.63@obj_a"), 0u);
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    // SDL numbers windows in the order they are created, so the id just below that of the new
    // probe belongs to the dialog. This holds only while no other window is made in between.
    const uint32_t dialog = SDL_GetWindowID(probe) - 1;
    SDL_DestroyWindow(probe);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.windowID = dialog;
    // Pushed directly because the helper Push would address the event to the game window.
    SDL_PushEvent(&e);
    Tick();
    Tick();
    EXPECT_EQ(dialog_windows_open_count(), 0);
    EXPECT_TRUE(Logged("7.63@obj_a:" + std::to_string(active()[0]->id) + " status 1"));
    // The five passes before the answer plus the two after it.
    EXPECT_EQ(Count("3.0@obj_a"), 7u);
}

TEST_F(GameWiringTest, JoystickEventsReachTheObjectsThatHaveThem) {
    object("obj_a");
    on(0, EV_MOUSE, 16);  // joystick 1 left
    on(0, EV_MOUSE, 21);  // joystick 1 button 1
    room("rm_a");
    place(0, 0);
    // Both skips come before Start, so a machine without joystick support leaves no running game
    // to take down.
    if (!gamepad_init_library()) GTEST_SKIP() << "no joystick support: " << SDL_GetError();
    const int index = AttachVirtualPad();
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    Start();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    // The lowest value of the axis, which is the stick pushed fully to the left.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // A virtual pad takes over its new values only on an update, so this must come before the pass
    // that reads them.
    SDL_JoystickUpdate();
    Tick();
    const std::string id = std::to_string(active()[0]->id);
    EXPECT_TRUE(Logged("6.16@obj_a:" + id));
    EXPECT_TRUE(Logged("6.21@obj_a:" + id));
    // The engine's handles and the test's own are closed before the device is detached.
    LegacyJoystick_CloseAll();
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
}

// The pads are made with the game window, after the built-ins (whose registration starts the pad
// library); a pad plugged in by then is announced to the first room.
TEST_F(GameWiringTest, PadsConnectedAtStartAreAnnouncedAndAgainOnRestart) {
    object("obj_a");
    on(0, EV_OTHER, 75, LogAsync);
    room("rm_a");
    place(0, 0);
    if (!gamepad_init_library()) GTEST_SKIP() << "no joystick support: " << SDL_GetError();
    const int index = AttachVirtualPad();
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    gamepad_create_directinput_slots();
    directinput_init();
    Start();
    Tick();
    // The whole log is compared, so the pad must be announced exactly once by the end of the first
    // pass.
    EXPECT_EQ(event_log(), std::vector<std::string>{"7.75@obj_a:" + std::to_string(active()[0]->id) +
                                                    " gamepad discovered"});
    event_log().clear();
    pending_room_set(ROOM_RESTART);
    // Two passes follow the request: the restart itself and one for the announcement. The count
    // then shows that the restarted game hears of the pad once more and not twice.
    Tick();
    Tick();
    EXPECT_EQ(Count("7.75@obj_a"), 1u);
    EXPECT_NE(event_log().back().find("gamepad discovered"), std::string::npos);
    event_log().clear();
    SDL_JoystickDetachVirtual(index);
    // Gives the loss several passes to come through; the count of one shows that it is not
    // reported again while the pad stays away.
    for (int i = 0; i < 3; ++i) Tick();
    ASSERT_EQ(Count("7.75@obj_a"), 1u);
    EXPECT_NE(event_log().back().find("gamepad lost"), std::string::npos);
}

}  // namespace
