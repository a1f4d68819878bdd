#include "tests/game_code/game_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/base/random_generator.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/function_table.h"
#include "engine/code/value_conversions.h"
#include "engine/code/variable_names.h"
#include "engine/event/game_run.h"
#include "engine/event/step_hooks.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/interpreter/calls.h"
#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/room/instance_create.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/room_table.h"
#include "engine/room/run_command.h"
#include "engine/run/main_loop.h"
#include "engine/runner/command_line_parse.h"
#include "engine/runner/engine_reset.h"
#include "engine/runner/runner.h"
#include "engine/runner/startup.h"
#include "engine/script_object/js_math.h"
#include "engine/variable/global_variables.h"
#include "engine/variable/variable_access.h"
#include "generated/game_variables.h"
#include "platform/input/key_state.h"
#include "platform/window/process_messages.h"

const GameDescriptor& GameDescriptor_Get();

// Ship select's mode choice and room end, which a run's start goes through.
void pvl_Object_obj_shipselect_Other_12(CInstance* self, CInstance* other);
void pvl_Object_obj_shipselect_Other_5(CInstance* self, CInstance* other);

namespace game_test {

const std::filesystem::path& SaveFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("game_tests_" + std::to_string(getpid()));
    return folder;
}

namespace {

bool g_started = false;

// At the end of the test program the game ends and the runner shuts down as the program's own
// loop does it, so nothing of the game outlives it.
class GameEnd : public ::testing::Environment {
public:
    void TearDown() override {
        if (!g_started) return;
        end_game();
        ShutdownRunner();
        Shutdown_FreeStrings();
    }
};
::testing::Environment* const g_gameEnd = ::testing::AddGlobalTestEnvironment(new GameEnd);

// As the program starts, without its outer loop.
void Start() {
    ParseCommandLine("");
    ASSERT_TRUE(Startup_EarlyInit());
    ASSERT_TRUE(StartupSequence(GameDescriptor_Get()));
}

// The smallest window, without a wallpaper, as a player picks them in the options: every frame the
// tests run is drawn by the software driver, whose time goes with the pixels. The tests of the
// window's sizes and of whole-window screenshots set their own.
void SmallWindow() {
    SetGlobal("window_aspect", 0.0);
    SetGlobal("window_size", 0.0);
    SetGlobal("use_wallpaper", 0.0);
}

// A first start's save area: the game's folder empty, and none of the copies the file-access
// library leaves beside the program (settings, scores, unlocks, screenshots) either; the music
// list shipped there stays.
void EmptySaveArea() {
    std::filesystem::remove_all(SaveFolder() / "SkywardBarrage");
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(program)) {
        const std::filesystem::path& path = entry.path();
        const std::string extension = path.extension().string();
        if (entry.is_regular_file() && path.filename() != "music.ini" &&
            (extension == ".ini" || extension == ".qzr" || extension == ".png"))
            copies.push_back(path);
    }
    for (const std::filesystem::path& copy : copies) std::filesystem::remove(copy);
}

// The game's globals as the first start left them.
IBuffer& FirstStartGlobals() {
    static IBuffer globals;
    return globals;
}

// Each room's views as the first start loaded them: the legacy renderer sets every room's first
// view, and a restart keeps what the game changed in its rooms.
struct RoomViews {
    std::vector<RoomViewRecord> views;
    uint32_t flags = 0;
};
std::vector<RoomViews>& FirstStartRoomViews() {
    static std::vector<RoomViews> rooms;
    return rooms;
}

void KeepRoomViews() {
    for (int32_t r = 0; r < Room_Count(); ++r)
        FirstStartRoomViews().push_back({Room_Get(r)->views, Room_Get(r)->flags});
}

void RestoreRoomViews() {
    for (size_t r = 0; r < FirstStartRoomViews().size() && int32_t(r) < Room_Count(); ++r) {
        Room_Get(int32_t(r))->views = FirstStartRoomViews()[r].views;
        Room_Get(int32_t(r))->flags = FirstStartRoomViews()[r].flags;
    }
}

// The save area as the first start left it, the copies beside the program gone.
void FirstStartSaveArea() {
    EmptySaveArea();
    std::filesystem::create_directories(SaveFolder() / "SkywardBarrage");
    for (const auto& entry : std::filesystem::directory_iterator(FirstStartFolder()))
        std::filesystem::copy_file(entry.path(), SaveFolder() / "SkywardBarrage" / entry.path().filename());
}

// The game as the first start left it: restarted as the main loop restarts it (game_restart), its
// rooms and instances, persistent ones among them, gone and the boot run again, on the save area,
// the globals and the rooms' views of the first start, which a restart keeps (the unlocks, the
// run, the settings).
void FreshGame() {
    // Keys a case pushed reach the game, and the restart's first room clears them.
    ProcessMessages();
    pending_room_set(ROOM_NONE);
    end_game();
    FirstStartSaveArea();
    RestoreRoomViews();
    FirstStartGlobals().Seek(0, 0);
    EXPECT_TRUE(globals_load(&FirstStartGlobals()));
    start_game();
    Random_Seed(kRandomGameSeed);
    JS_Math_Seed(kRandomGameSeed);
    SmallWindow();
    // The title room's first steps, drawn as at the first start (its draw events set the view's
    // corner, which cases read), whatever drawing the suite turned off, until the start has settled:
    // the renderer applies the window's size again 11 steps after its creation.
    const bool drawn = draw_events_enabled();
    Call("draw_enable_drawevent", {1.0});
    RunFrames(12);
    Call("draw_enable_drawevent", {drawn ? 1.0 : 0.0});
}

// Each case starts on the game as the first start left it, whatever the cases before it did.
class FreshGameEachCase : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (g_started) FreshGame();
    }
};
const bool g_freshEachCase = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameEachCase);
    return true;
}();

}  // namespace

void StartGame() {
    if (g_started) return;
    g_started = true;
    std::filesystem::remove_all(SaveFolder());
    std::filesystem::create_directories(SaveFolder());
    EmptySaveArea();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(SaveFolder(), ignored);
    });
    setenv("XDG_DATA_HOME", SaveFolder().c_str(), 1);
    Start();
    // The save files as the first start wrote them, before any test (or the ending) rewrites them.
    std::filesystem::create_directories(FirstStartFolder());
    std::error_code absent;
    for (const auto& entry : std::filesystem::directory_iterator(SaveFolder() / "SkywardBarrage", absent))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), FirstStartFolder() / entry.path().filename());
    SmallWindow();
    globals_save(&FirstStartGlobals());
    KeepRoomViews();
}

void RestartGame() {
    engine_reset();
    EmptySaveArea();
    Start();
    SmallWindow();
}

std::filesystem::path FirstStartFolder() {
    return SaveFolder() / "first_start";
}

void RunFrames(int count) {
    main_loop_pacing().sleep_enabled = false;
    for (int i = 0; i < count; ++i) {
        run_main_tick();
        ProcessMessages();
    }
}

void StartRun(double ship) {
    // START on the title, then ship select's own events: its create (the run's coins, rank and
    // continues), the ship chosen, the standard mode, and its room end (the stored state of a fresh
    // run, written for a next room other than the boot's). The caller's next room is left as it was:
    // the music controller loads the tracks of the room it names.
    SetGlobal("stageselect", 0);
    SetGlobal("bossrush", 0);
    const int select = CreateAt("obj_shipselect", 0, 0);
    SetGlobal("shipselect", ship);
    RunScript(pvl_Script_scr_getshipinfo, {ship});
    RunEvent(select, pvl_Object_obj_shipselect_Other_12);
    const ScriptValue next = Global("nextroom");
    SetGlobal("nextroom", AssetIndex("rm_stage1"));
    RunEvent(select, pvl_Object_obj_shipselect_Other_5);
    SetGlobal("nextroom", next);
    RemoveInstance(select);
}

void BeginStage(double ship) {
    RunScript(pvl_Script_scr_getshipinfo, {ship});
    CreateAt("obj_ctrl_st1", 0, 0);
    DestroyAll("obj_ctrl_st1");
}

void EnterRoom(int room) {
    if (Global("lives_stored").kind_of() == VALUE_UNSET) StartRun(1);
    Call("room_goto", {double(room)});
    RunFrames(1);
    Call("instance_deactivate_object", {AssetIndex("obj_en_parent")});
    Call("instance_deactivate_object", {AssetIndex("obj_ctrl_stage")});
}

void RunEvent(double instance, void (*event)(CInstance*, CInstance*)) {
    CInstance* self = InstanceStore::find(int32_t(instance));
    ASSERT_NE(self, nullptr) << instance;
    event(self, self);
}

void Key(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

void Hold(const char* binding, bool down) {
    ASSERT_TRUE(KeyState_Inject(int(Global(binding).real), down)) << binding;
}

void ReleaseAll() {
    for (const char* binding : {"keycode_up", "keycode_down", "keycode_left", "keycode_right",
                                "keycode_button1", "keycode_button2", "keycode_button3"})
        Hold(binding, false);
}

int CurrentRoom() {
    return room_current_index();
}

// The game's globals are user slots; a few (lives, score) are the engine's built-in globals.
ScriptValue Global(const char* name) {
    ScriptValue value;
    const int32_t id = Variable_IdFromName(name);
    if (id >= INSTANCE_ID_BASE)
        global_variable_get(id, ARRAY_INDEX_NONE, &value);
    else
        variable_get(nullptr, id, ARRAY_INDEX_NONE, &value);
    return value;
}

void SetGlobal(const char* name, const ScriptValue& value) {
    const int32_t id = Variable_IdFromName(name);
    ScriptValue copy = value;
    if (id >= INSTANCE_ID_BASE)
        global_variable_set(id, ARRAY_INDEX_NONE, &copy);
    else
        variable_set(nullptr, id, ARRAY_INDEX_NONE, &copy);
}

namespace {

// Argument values and the pointers a callee reads them through.
struct Arguments {
    explicit Arguments(std::initializer_list<ScriptValue> list) {
        for (const ScriptValue& argument : list) {
            values[count] = argument;
            pointers[count] = &values[count];
            ++count;
        }
    }
    ScriptValue values[16];
    ScriptValue* pointers[16] = {};
    int count = 0;
};

ScriptValue RunRoutine(CInstance* self, ScriptRoutine routine, std::initializer_list<ScriptValue> arguments) {
    Arguments list(arguments);
    ScriptValue result;
    routine(self, self, result, list.count, list.pointers);
    return result;
}

}  // namespace

ScriptValue RunScript(ScriptRoutine routine, std::initializer_list<ScriptValue> arguments) {
    // A plain instance of the running room stands in for the caller.
    CInstance* self = create_instance(Object_FindByName("obj_en_dead"), 0, 0);
    const ScriptValue result = RunRoutine(self, routine, arguments);
    if (self != nullptr) destroy_instance(self);
    return result;
}

ScriptValue RunScriptAs(double instance, ScriptRoutine routine,
                        std::initializer_list<ScriptValue> arguments) {
    CInstance* self = instance_find_live(int32_t(instance));
    EXPECT_NE(self, nullptr) << instance;
    return RunRoutine(self, routine, arguments);
}

ScriptValue InstanceVar(double target, const char* name, int index) {
    ScriptValue value;
    EXPECT_TRUE(variable_get_on_target(int32_t(target), Variable_IdFromName(name),
                                       index < 0 ? ARRAY_INDEX_NONE : index, &value))
        << name;
    return value;
}

void SetInstanceVar(double target, const char* name, const ScriptValue& value, int index) {
    ScriptValue copy = value;
    variable_set_on_target(int32_t(target), Variable_IdFromName(name), index < 0 ? ARRAY_INDEX_NONE : index,
                           &copy);
}

void RemoveInstance(double instance) {
    CInstance* found = instance_find_live(int32_t(instance));
    if (found != nullptr) destroy_instance(found);
}

double FirstInstance(int object) {
    return Call("instance_find", {double(object), 0.0}).real;
}

ScriptValue Call(const char* builtin, std::initializer_list<ScriptValue> arguments) {
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(builtin, &id)) << builtin;
    Arguments list(arguments);
    ScriptValue result;
    call_function_by_number(nullptr, nullptr, result, list.count, id, list.pointers);
    return result;
}

double AssetIndex(const char* name) {
    const ScriptValue index = Call("asset_get_index", {name});
    return index.kind_of() == VALUE_REAL ? index.real : -999;
}

bool Truth(ScriptValue value) {
    return value_to_bool(&value);
}

ScriptValue RunScriptAs(int id, ScriptRoutine routine, std::initializer_list<ScriptValue> arguments) {
    CInstance* self = instance_find_live(id);
    ScriptValue values[16];
    ScriptValue* pointers[16];
    int count = 0;
    for (const ScriptValue& argument : arguments) {
        values[count] = argument;
        pointers[count] = &values[count];
        ++count;
    }
    ScriptValue result;
    if (self != nullptr) routine(self, self, result, count, pointers);
    return result;
}

int ObjectIndex(const char* object) {
    return Object_FindByName(object);
}

int CreateAt(const char* object, double x, double y) {
    CInstance* instance = create_instance(Object_FindByName(object), float(x), float(y));
    return instance != nullptr ? instance->id : -1;
}

bool Alive(int id) {
    return instance_find_live(id) != nullptr;
}

ScriptValue Get(int id, const char* variable, int index) {
    ScriptValue value;
    const int32_t var_id = Variable_IdFromName(variable);
    if (CInstance* instance = instance_find_live(id))
        variable_get(instance, var_id, index < 0 ? ARRAY_INDEX_NONE : index, &value);
    return value;
}

double Real(int id, const char* variable, int index) {
    ScriptValue value = Get(id, variable, index);
    return value_to_real(&value);
}

void Set(int id, const char* variable, const ScriptValue& value, int index) {
    ScriptValue copy = value;
    if (CInstance* instance = instance_find_live(id))
        variable_set(instance, Variable_IdFromName(variable), index < 0 ? ARRAY_INDEX_NONE : index, &copy);
}

int Count(const char* object) {
    return count_instances(Object_FindByName(object));
}

void DestroyAll(const char* object) {
    const int32_t index = Object_FindByName(object);
    while (CInstance* instance = find_nearest_instance(0, 0, index)) destroy_instance(instance);
}

std::string Text(const ScriptValue& value) {
    const char* text = value.kind_of() == VALUE_STRING ? value_get_text(&value) : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace game_test
