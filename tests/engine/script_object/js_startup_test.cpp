// Start-up in the runtime's full mode, chosen by the data's header: the library and the
// "resource" object are built while the game data loads, and not at all without the mode.

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/gc_collect.h"
#include "engine/data/game_header.h"
#include "engine/runner/game_loader.h"
#include "engine/script_object/js_object.h"
#include "engine/sound/audio_main.h"
#include "engine/variable/global_variables.h"
#include "tests/engine/script_object/js_fixture.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

namespace {

// Bit of the header's info flags that switches the mode on; the tests add it to 0x894, giving
// 0x8894, and leave it out for the opposite case.
constexpr uint32_t kFullMode = 0x8000;

// Builds a small game in memory with named resources of many kinds, so the names in the "resource"
// object can be compared with known indexes. Only info_flags differs between the tests.
GameProject ResourceGame(uint32_t info_flags) {
    GameProject p;
    p.header.projectName = "StartupTest";
    p.header.windowWidth = 240;
    p.header.windowHeight = 320;
    p.header.infoFlags = info_flags;
    p.audioGroups = {"audiogroup_default"};
    p.audio.push_back({'R', 'I', 'F', 'F', 1, 2, 3});
    SoundResource sound;
    sound.name = "thing";  // also a sprite: the sound comes later and wins
    sound.fileName = "thing.wav";
    sound.audioIndex = 0;
    p.sounds.push_back(sound);
    // The order fixes the indexes: "spr_first" is sprite 0 and "thing" is sprite 1. The sound
    // "thing" is sound 0, so an entry of 0 for that name shows that the sound replaced the sprite.
    for (const char* name : {"spr_first", "thing"}) {
        SpriteResource sprite;
        sprite.name = name;
        sprite.width = 1;
        sprite.height = 1;
        Image frame;
        frame.width = 1;
        frame.height = 1;
        // Four bytes are the single RGBA pixel of a 1 by 1 frame.
        frame.rgba.assign(4, 255);
        sprite.frames = {frame};
        p.sprites.push_back(sprite);
    }
    BackgroundResource background;
    background.name = "bg_sky";
    p.backgrounds.push_back(background);
    PathResource path;
    path.name = "pth_loop";
    path.points = {{1, 2, 100}};
    p.paths.push_back(path);
    p.scripts = {{"scr_first", -1}, {"scr_second", -1}};
    TimelineResource timeline;
    timeline.name = "tl_wave";
    p.timelines.push_back(timeline);
    ShaderResource shader;
    shader.name = "sh_flash";
    shader.sources[2] = "void main(){}";
    p.shaders.push_back(shader);
    ObjectResource object;
    object.name = "obj_ship";
    ObjectResource other;
    other.name = "obj_rock";
    // obj_ship gets index 0 and obj_rock index 1 from their places here.
    p.objects = {object, other};
    RoomResource room;
    room.name = "rm_start";
    room.width = 240;
    room.height = 320;
    room.speed = 60;
    p.rooms = {"rm_start"};
    p.roomResources.push_back(room);
    p.header.roomOrder = {"rm_start"};
    NumberPlacedIds(p);
    AssignCodeIndices(p);
    return p;
}

// Runs the real loader on a packed game, so each test has to begin with no script objects and
// leave the process-wide mode switched off.
class JsStartupTest : public JsRuntimeTest {
protected:
    void SetUp() override {
        JsRuntimeTest::SetUp();
        // Drops what the base set-up made, so that a load without the mode can be checked against
        // an object count of 0.
        JS_FreeObjects();
        // The loader makes the global-variables object from the program's descriptor.
        global_object_create();
    }
    // Header flag, mode switch and audio are shared by the whole process; a test that ran later
    // would otherwise start in the mode this one loaded.
    void TearDown() override {
        JsRuntimeTest::TearDown();
        global_object_free();
        GameHeader().script_object_mode = false;
        script_object_mode_set(false);
        Audio_Shutdown();  // the loaded sound assets
    }
    // Packs the project and hands the same bytes to both loader passes, the first pass before the
    // dispatch. The result is that of the dispatch.
    static bool Load(uint32_t info_flags) {
        const std::vector<uint8_t> bytes = PackGame(ResourceGame(info_flags));
        chunk_first_pass(bytes.data(), bytes.size());
        return chunk_dispatch(bytes.data(), bytes.size());
    }
    static const ScriptValue* GlobalEntry(const char* name) {
        // Without the mode the global object may have no variables at all; that case and an
        // unknown name both answer nullptr, so callers need only one check.
        if (g_hot.code.global_object() == nullptr || g_hot.code.global_object()->variables() == nullptr)
            return nullptr;
        return JS_FindOwnValue(g_hot.code.global_object(), name);
    }
};

TEST_F(JsStartupTest, FullModeBuildsTheLibraryAndTheResourceObject) {
    ASSERT_TRUE(Load(0x894 | kFullMode));
    EXPECT_TRUE(GameHeader().script_object_mode);
    EXPECT_TRUE(script_object_mode());
    for (const char* name : {"Function", "Object", "Array", "String", "Math", "Boolean", "Error", "TypeError",
                             "Number", "Date", "RegExp", "JSON", "parseInt", "pv", "global"}) {
        EXPECT_NE(GlobalEntry(name), nullptr) << name;
    }
    EXPECT_NE(js_realm().date_prototype, nullptr);
    EXPECT_NE(js_realm().regexp_prototype, nullptr);
    const ScriptValue* resource = GlobalEntry("resource");
    ASSERT_NE(resource, nullptr);
    // Enumerable alone: scripts can list "resource" but neither overwrite nor delete it.
    EXPECT_EQ(resource->flags & JS_ATTRIBUTES, JS_ENUMERABLE);
    ASSERT_TRUE(JS_IsObjectValue(resource));
    // The index column has the form attributes, colon, value: "1:0" is an enumerable entry holding
    // index 0. Indexes count per kind, so many names share 0. The last name belongs to no resource
    // and must be absent.
    struct Case {
        const char* name;
        const char* index;
    } cases[] = {
        {"obj_ship", "1:0"}, {"obj_rock", "1:1"}, {"spr_first", "1:0"}, {"thing", "1:0"},
        {"bg_sky", "1:0"},   {"pth_loop", "1:0"}, {"scr_first", "1:0"}, {"scr_second", "1:1"},
        {"tl_wave", "1:0"},  {"rm_start", "1:0"}, {"sh_flash", "1:0"},  {"nothing", "absent"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(resource->object, c.name), c.index) << c.name;
}

TEST_F(JsStartupTest, WithoutTheModeNothingIsBuilt) {
    ASSERT_TRUE(Load(0x894));
    EXPECT_FALSE(GameHeader().script_object_mode);
    EXPECT_FALSE(script_object_mode());
    for (const char* name : {"resource", "Date", "RegExp", "Object", "pv"})
        EXPECT_EQ(GlobalEntry(name), nullptr) << name;
    // The realm's pointers are checked as well, since a library could be built without being
    // entered among the globals.
    EXPECT_EQ(js_realm().date_prototype, nullptr);
    EXPECT_EQ(js_realm().builtins, nullptr);
    EXPECT_EQ(JS_ObjectCount(), 0);
}

// A second load in the mode builds everything again and the resource names follow the new data.
TEST_F(JsStartupTest, ReloadRebuilds) {
    ASSERT_TRUE(Load(0x894 | kFullMode));
    // Kept only for comparing addresses; after the second load it must not be followed.
    VQObjectBase* first = js_realm().date_prototype;
    ASSERT_TRUE(Load(0x894 | kFullMode));
    EXPECT_NE(js_realm().date_prototype, first);
    // Looked up again after the reload, because the entry belongs to the rebuilt globals.
    const ScriptValue* resource = GlobalEntry("resource");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(Describe(resource->object, "rm_start"), "1:0");
}

}  // namespace
