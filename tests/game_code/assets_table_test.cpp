// The game's resource tables as the real start-up loads them from the packed game data: names at
// the indices the game code uses as numbers, and sprites with the sizes, frames, origins and
// collision boxes the game's design gives.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/code/function_table.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/script_value.h"
#include "engine/extension/extension_package.h"
#include "engine/interpreter/calls.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/runner/game_loader.h"
#include "engine/sound/sound_chunks.h"
#include "engine/sound/sound_hardware.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/game_code/game_fixture.h"

namespace {

// Starts the game once for the whole suite and then questions its loaded resource tables. The
// fixture's helpers form a chain: Call finds a function by name and runs its routine, Real turns
// the answer into a plain number, and IndexOf turns a resource name into its index. The sprite,
// background and shader tests feed such an index back into the getters and compare the answers
// with expected values. The sound test reads the loader's records directly, and the extension test
// calls through a function number. The tests share one running game, and none relies on another
// having run first.
class AssetsTableTest : public ::testing::Test {
protected:
    // The running game: its start-up loaded and prepared every resource.
    static void SetUpTestSuite() {
        // GoogleTest calls this once before the suite's first test, so the cost of starting the
        // game is paid once. Whatever a test changes in the game stays changed for the tests after
        // it.
        game_test::StartGame();
        // Taken after the start-up and kept for the suite. Only the shader test looks at it; the
        // others run with or without a window.
        deviceReady_() = g_game_window.handle != nullptr;
    }

    // A static inside a function gives the suite one shared flag without a definition outside the
    // class. It is false until SetUpTestSuite sets it.
    static bool& deviceReady_() {
        static bool ready = false;
        return ready;
    }

    // Calls a function of the function table by name, as compiled game code does.
    static ScriptValue Call(const char* name, std::vector<ScriptValue> args) {
        // Starts at -1 because a failed lookup does not stop this helper: Function_Get is still
        // reached, and must not be given an uninitialized number.
        int32_t number = -1;
        // GoogleTest's ASSERT macros return without a value, so they cannot be used in a function
        // that returns a ScriptValue. EXPECT records the failure and goes on.
        EXPECT_TRUE(Function_Find(name, &number)) << name;
        const char* found = nullptr;
        // Null until Function_Get fills it in, which is what lets the check below notice that no
        // routine came back.
        TRoutine routine = nullptr;
        int32_t count = 0;
        uint8_t flag = 0;
        // Of the four answers only the routine is used. The count is not compared with the
        // arguments given, so each caller must pass the right number of them itself.
        Function_Get(number, &found, &routine, &count, &flag);
        ScriptValue result;
        if (routine == nullptr) {
            // Calling a null routine would bring down the whole test program, so this fails the
            // one test and hands back a default result. ADD_FAILURE, unlike FAIL, does not return
            // by itself.
            ADD_FAILURE() << name << " has no routine";
            return result;
        }
        // Both instance pointers are null, so only functions that work without a calling instance
        // can be tested this way. The arguments lie side by side in a vector that belongs to this
        // call.
        routine(result, nullptr, nullptr, int32_t(args.size()), args.data());
        return result;
    }

    // Accepts reals and booleans alike, so a yes or no answer can be compared with 1 or 0. Any
    // other kind becomes -999, which no test here expects, so a wrong kind fails the comparison
    // instead of passing by chance.
    static double Real(const char* name, std::vector<ScriptValue> args) {
        const ScriptValue value = Call(name, std::move(args));
        return value.kind_of() == VALUE_REAL || value.kind_of() == VALUE_BOOL ? value.real : -999;
    }

    // -1 for a name no resource has (asset_get_index answers false then).
    static double IndexOf(const char* asset) {
        // Goes through Call rather than Real, because Real also accepts booleans: the false for an
        // unknown name could then pass for index 0, which bkg_scanline1 and shd_wave really have.
        const ScriptValue value = Call("asset_get_index", {ScriptValue(asset)});
        return value.kind_of() == VALUE_REAL ? value.real : -1;
    }
};

// One expected pair of name and index, used for the resource table and for the sound table.
struct Named {
    const char* name;
    int index;
};

// Code that uses a bare number gets whatever resource sits there, so a resource added or removed
// in front of these would shift them without any error at build time. Pinning the names at their
// numbers makes such a shift visible.
TEST_F(AssetsTableTest, NamesTheGameCodeUsesAsNumbersSitAtTheirIndices) {
    // Numbers are counted separately for each kind of resource, so they repeat in this table: 1 is
    // both spr_en1b and bkg_scanline2, and 0 is both bkg_scanline1 and shd_wave.
    const Named table[] = {
        {"spr_en1b", 1},
        {"spr_genbuhead1", 26},
        {"spr_genbuleft", 28},
        {"spr_genburight", 29},
        {"spr_genbubike", 30},
        {"spr_genbufried", 37},
        {"spr_friedbike", 38},
        {"spr_box1", 43},
        {"spr_hovertankfried", 44},
        {"spr_friedflytank", 45},
        {"spr_sailorfried", 49},
        {"spr_st5boss3", 82},
        {"spr_rakugafinal", 98},
        {"spr_rakugafried2", 99},
        {"spr_rakugafried", 100},
        {"spr_flash", 138},
        {"spr_pthr", 139},
        {"spr_shipselect", 230},
        {"spr_trans", 246},
        {"spr_warp2", 252},
        {"spr_g85", 287},
        {"spr_arvold", 297},
        {"spr_newmelee", 301},
        {"spr_xopg", 302},
        {"spr_faship", 308},
        {"spr_faship2", 309},
        {"bkg_scanline1", 0},
        {"bkg_scanline2", 1},
        {"bkg_black", 2},
        {"bkg_wallpaper1", 35},
        {"bkg_wallpaper2", 36},
        {"bkg_wallpaper3", 37},
        {"bkg_wallpaper4", 38},
        {"bkg_wallpaper5", 39},
        {"bkg_wallpapersecret", 40},
        {"bkg_newkarin", 41},
        {"bkg_newmakoto", 42},
        {"bkg_newamelia", 43},
        {"bkg_newaxel", 44},
        {"bkg_newarashi", 45},
        {"bkg_bossbkg", 51},
        {"bkg_cloud", 71},
        {"bkg_st5bosslayer", 86},
        {"shd_wave", 0},
    };
    // The index is a double and the expected value an int; whole numbers this small compare
    // exactly. A missing name gives -1, which no row holds, and the loop still goes on to the
    // remaining rows.
    for (const Named& row : table) EXPECT_EQ(IndexOf(row.name), row.index) << row.name;
}

// The sound records as the loader reads them from the game data: the sound table answers
// asset_get_index once the audio system takes its assets from these records.
TEST_F(AssetsTableTest, FortySoundsOfEmbeddedWavesWithTheEffectsAtTheirIndices) {
    // A reference to the loader's own records, not a copy; the test only reads them.
    const std::vector<SoundRecord>& sounds = Sound_Records();
    // Has to stop the test when it fails, since the table below indexes the vector without a
    // bounds check, up to 39, the last of the 40 places.
    ASSERT_EQ(sounds.size(), 40u);
    // Every record must satisfy the same conditions, so a sound that was loaded differently is
    // reported by its name.
    for (const SoundRecord& sound : sounds) {
        EXPECT_TRUE(sound.present);
        EXPECT_EQ(sound.kind, 101) << sound.name;
        // The file name follows from the record's own name: snd_click must have snd_click.wav.
        EXPECT_EQ(sound.file, sound.name + ".wav");
        EXPECT_EQ(sound.group, 0) << sound.name;
        // Only the sign is checked, so the records may refer to their audio in any order.
        EXPECT_GE(sound.audio_index, 0) << sound.name;
    }
    // Only some of the forty sounds are pinned. The gaps, such as 3 and 6, are places this test
    // says nothing about beyond the general conditions above.
    const Named table[] = {
        {"snd_player_shot", 2},     {"snd_player_bomb", 4},
        {"snd_drx_laser", 5},       {"snd_en_shot1", 7},
        {"snd_en_shot2", 8},        {"snd_en_shot4", 10},
        {"snd_en_airdeath", 11},    {"snd_en_airdeath2", 12},
        {"snd_en_grounddeath", 13}, {"snd_en_groundbossdeath", 14},
        {"snd_warp_exit2", 26},     {"snd_click", 27},
        {"snd_fyouboom", 39},
    };
    // Looks from the number to the name, the reverse of the resource test, because the position in
    // the vector is the sound's index.
    for (const Named& row : table) EXPECT_EQ(sounds[size_t(row.index)].name, row.name);
}

// Setting a uniform needs its handle, looked up by name, so a renamed uniform in the shader would
// show here as a negative handle.
TEST_F(AssetsTableTest, WaveShaderCompilesWithTheUniformsTheCloudLayerSets) {
    // Compiling a shader needs an OpenGL context. Without a window the test is reported as
    // skipped, so the report shows that the shader was not checked.
    if (!deviceReady_()) GTEST_SKIP() << "no OpenGL device";
    // Looked up once and reused as the first argument of each call below.
    const ScriptValue shader(IndexOf("shd_wave"));
    // Comes before the uniforms, because a shader that did not compile has none to find; this
    // failure then explains the ones after it.
    EXPECT_EQ(Real("shader_is_compiled", {shader}), 1);
    // Zero is a valid handle, so the test is for 0 or more. Both the -1 of a missing uniform and
    // the -999 of Real fail it.
    for (const char* name : {"time", "wave_amount", "wave_distortion", "wave_speed"})
        EXPECT_GE(Real("shader_get_uniform", {shader, ScriptValue(name)}), 0) << name;
    // Declared but never read, so the compiled shader has no such uniform.
    EXPECT_EQ(Real("shader_get_uniform", {shader, ScriptValue("resolution")}), -1);
}

// The edges are pixel positions inside the frame, with right and bottom included. The box of
// spr_ufo1 runs from 0 to 88 and from 0 to 71, which covers its whole 89 by 72 frame.
struct Box {
    int left, top, right, bottom;
};
// Only the left edge is tested for this mark, so a row with a real box must have a left edge of 0
// or more, as all rows here do.
constexpr Box kNoBox{-1, -1, -1, -1};

// Rows are filled in by position, and most fields are plain ints. Two swapped columns would still
// compile, so new rows must keep this order: index, width, height, frames, origin, box.
struct SpriteRow {
    const char* name;
    int index;  // -1: the index is free
    int width, height, frames, xorigin, yorigin;
    Box box;  // kNoBox: taken from the opaque pixels
};

// Origins are written out because the size does not give them: spr_bullet4 is 15 wide with its
// origin at 8, spr_bullet2 is 19 wide with its origin at 9, and spr_player_portrait has its origin
// at 48, its full width. Prefixes are no guide to the kind either, as obj_1up is checked as a
// sprite like the rest.
const SpriteRow kSprites[] = {
    {"spr_en1", -1, 48, 48, 3, 24, 24, kNoBox},
    {"spr_en1b", 1, 48, 48, 3, 24, 24, kNoBox},
    {"spr_en1fried", -1, 48, 48, 1, 24, 24, kNoBox},
    {"spr_otaku", -1, 42, 42, 3, 21, 21, kNoBox},
    {"spr_otakufried", -1, 42, 42, 1, 21, 21, kNoBox},
    {"spr_en7", -1, 59, 76, 1, 54, 38, kNoBox},
    {"spr_dragonfried", -1, 59, 76, 1, 36, 38, kNoBox},
    {"spr_tank", -1, 24, 24, 2, 12, 12, kNoBox},
    {"spr_bigtank", -1, 48, 48, 2, 24, 24, kNoBox},
    {"spr_bossbldg", -1, 256, 384, 1, 128, 192, kNoBox},
    {"spr_bosshull", -1, 240, 320, 1, 120, 80, {11, 18, 234, 297}},
    {"spr_bossbody", -1, 107, 129, 1, 53, 64, kNoBox},
    {"spr_groundcrater", -1, 32, 32, 5, 16, 16, kNoBox},
    {"spr_en1c", -1, 48, 48, 3, 24, 24, kNoBox},
    {"spr_tank2", -1, 24, 24, 2, 12, 12, kNoBox},
    {"spr_bigtank2", -1, 48, 48, 2, 24, 24, kNoBox},
    {"spr_bosozoku1", -1, 42, 50, 2, 21, 25, kNoBox},
    {"spr_bosozoku2", -1, 42, 50, 2, 21, 25, kNoBox},
    {"spr_bosozokuded", -1, 42, 50, 1, 21, 25, kNoBox},
    {"spr_st2midboss", -1, 160, 80, 1, 80, 32, kNoBox},
    {"spr_st2midbossfried", -1, 160, 80, 1, 80, 32, kNoBox},
    {"spr_genbuhead1", 26, 36, 30, 2, 18, 15, kNoBox},
    {"spr_genbuleft", 28, 98, 119, 1, 49, 63, kNoBox},
    {"spr_genburight", 29, 98, 119, 1, 49, 63, kNoBox},
    {"spr_genbubike", 30, 98, 122, 2, 49, 66, kNoBox},
    {"spr_genbufried", 37, 80, 98, 1, 40, 49, kNoBox},
    {"spr_friedbike", 38, 64, 69, 1, 32, 34, kNoBox},
    {"spr_hovertank", -1, 50, 60, 1, 25, 30, kNoBox},
    {"spr_flytank", -1, 74, 94, 1, 37, 49, kNoBox},
    {"spr_airturret", -1, 33, 20, 1, 8, 10, kNoBox},
    {"spr_sailor", -1, 27, 44, 1, 13, 22, kNoBox},
    {"spr_box1", 43, 24, 24, 1, 12, 12, kNoBox},
    {"spr_hovertankfried", 44, 50, 60, 1, 25, 30, kNoBox},
    {"spr_friedflytank", 45, 74, 94, 1, 37, 49, kNoBox},
    {"spr_batfake", -1, 178, 355, 1, 89, 120, kNoBox},
    {"spr_battleship", -1, 178, 355, 1, 89, 120, kNoBox},
    {"spr_sailorfried", 49, 27, 44, 1, 13, 22, kNoBox},
    {"spr_bathitbox", -1, 178, 355, 1, 89, 120, {65, 82, 113, 165}},
    {"spr_notthebees", -1, 84, 58, 1, 42, 29, kNoBox},
    {"spr_yamada", -1, 42, 50, 3, 21, 25, kNoBox},
    {"spr_popufo", -1, 32, 32, 1, 16, 16, {0, 1, 31, 29}},
    {"spr_popufo2", -1, 32, 32, 1, 16, 16, {0, 1, 31, 29}},
    {"spr_popufo3", -1, 32, 32, 1, 16, 16, {0, 1, 31, 29}},
    {"spr_popufo4", -1, 32, 32, 1, 16, 16, {0, 1, 31, 29}},
    {"spr_popufo5", -1, 32, 32, 1, 16, 16, {0, 1, 31, 29}},
    {"spr_ufo3", -1, 48, 48, 1, 24, 24, kNoBox},
    {"spr_ufo1", -1, 89, 72, 1, 44, 36, {0, 0, 88, 71}},
    {"spr_ufo2", -1, 100, 100, 1, 50, 50, {1, 1, 99, 91}},
    {"spr_st4f1", -1, 32, 32, 1, 16, 16, kNoBox},
    {"spr_st4f4", -1, 48, 48, 1, 24, 24, kNoBox},
    {"spr_st4f2", -1, 89, 72, 1, 44, 36, kNoBox},
    {"spr_st4f3", -1, 100, 100, 1, 50, 50, kNoBox},
    {"spr_bigufo", -1, 208, 160, 1, 104, 24, {72, 0, 136, 88}},
    {"spr_bigufofried", -1, 208, 160, 1, 104, 20, kNoBox},
    {"spr_ufo2top", -1, 68, 56, 1, 34, 16, kNoBox},
    {"spr_ufo2bottom", -1, 96, 96, 1, 48, 28, kNoBox},
    {"spr_bfo2dedb", -1, 68, 56, 1, 34, 16, kNoBox},
    {"spr_bfo2ded", -1, 96, 96, 1, 48, 28, kNoBox},
    {"spr_musashi", -1, 42, 42, 1, 21, 25, {8, 0, 34, 38}},
    {"spr_musashifried", -1, 42, 42, 1, 21, 21, kNoBox},
    {"spr_bigtank3", -1, 48, 48, 2, 24, 24, {0, 0, 46, 47}},
    {"spr_bigtank2b", -1, 48, 48, 2, 24, 24, {0, 0, 46, 47}},
    {"spr_littlemecha", -1, 53, 55, 1, 26, 27, kNoBox},
    {"spr_littlemechafried", -1, 53, 55, 1, 26, 27, kNoBox},
    {"spr_st5boss1", -1, 121, 154, 1, 60, 48, {16, 0, 104, 48}},
    {"spr_st5boss3", 82, 143, 166, 1, 71, 83, kNoBox},
    {"spr_st5boss1fried", -1, 154, 121, 1, 77, 60, kNoBox},
    {"spr_st5boss2fried", -1, 137, 117, 1, 68, 58, kNoBox},
    {"spr_st5boss3fried", -1, 143, 166, 1, 71, 83, kNoBox},
    {"spr_brannic", -1, 42, 60, 12, 21, 30, kNoBox},
    {"spr_brannicfired", -1, 42, 60, 1, 21, 30, kNoBox},
    {"spr_onishin1", -1, 152, 160, 14, 76, 80, {48, 0, 103, 72}},
    {"spr_onishinfried", -1, 152, 160, 1, 76, 80, kNoBox},
    {"spr_onishin2", -1, 42, 42, 8, 21, 21, kNoBox},
    {"spr_onishin2fried", -1, 42, 42, 1, 21, 21, kNoBox},
    {"spr_onishinafter", -1, 42, 42, 11, 21, 21, kNoBox},
    {"spr_rakuga1", -1, 130, 134, 16, 65, 67, kNoBox},
    {"spr_rakuga2", -1, 42, 50, 17, 21, 25, kNoBox},
    {"spr_rakugafinal", 98, 42, 60, 6, 21, 30, kNoBox},
    {"spr_rakugafried2", 99, 42, 60, 1, 21, 30, kNoBox},
    {"spr_rakugafried", 100, 130, 134, 1, 65, 67, kNoBox},
    {"spr_aurashot", -1, 27, 44, 8, 13, 22, kNoBox},
    {"spr_bombcircle", -1, 40, 40, 1, 20, 20, kNoBox},
    {"spr_coin", -1, 20, 22, 1, 10, 11, kNoBox},
    {"spr_medal", -1, 24, 24, 1, 12, 12, {2, 2, 21, 21}},
    {"spr_medal2", -1, 30, 20, 1, 15, 10, kNoBox},
    {"spr_medal3", -1, 30, 29, 1, 15, 14, kNoBox},
    {"spr_medal4", -1, 30, 30, 1, 15, 15, kNoBox},
    {"spr_medal5", -1, 30, 30, 1, 15, 15, kNoBox},
    {"spr_medal6", -1, 30, 30, 1, 15, 15, kNoBox},
    {"spr_medal7", -1, 30, 30, 1, 15, 15, kNoBox},
    {"spr_medal8", -1, 32, 32, 1, 16, 16, kNoBox},
    {"spr_medal9", -1, 32, 32, 1, 16, 16, kNoBox},
    {"spr_medal10", -1, 34, 34, 1, 17, 17, kNoBox},
    {"spr_medalmagnet", -1, 112, 112, 1, 56, 56, {4, 4, 107, 107}},
    {"spr_medalgen", -1, 16, 16, 1, 8, 8, kNoBox},
    {"spr_medalgen2", -1, 24, 24, 1, 12, 12, kNoBox},
    {"spr_bombs", -1, 24, 24, 10, 12, 12, kNoBox},
    {"spr_powerup", -1, 40, 40, 4, 20, 24, kNoBox},
    {"obj_1up", -1, 32, 32, 1, 16, 16, kNoBox},
    {"spr_flash", 138, 10, 14, 5, 5, 9, kNoBox},
    {"spr_pthr", 139, 10, 14, 5, 5, 3, kNoBox},
    {"spr_bullet2", -1, 19, 19, 6, 9, 9, kNoBox},
    {"spr_bullet2_blu", -1, 19, 19, 6, 9, 9, kNoBox},
    {"spr_bullet2_aqu", -1, 19, 19, 6, 9, 9, kNoBox},
    {"spr_bullet2_grn", -1, 19, 19, 6, 9, 9, kNoBox},
    {"spr_bullet2_pur", -1, 19, 19, 6, 9, 9, kNoBox},
    {"spr_bullet2_pnk", -1, 19, 19, 6, 9, 9, kNoBox},
    {"spr_bullet3", -1, 32, 16, 1, 16, 8, kNoBox},
    {"spr_bullet3_blu", -1, 32, 16, 1, 16, 8, kNoBox},
    {"spr_bullet3_aqu", -1, 32, 16, 1, 16, 8, kNoBox},
    {"spr_bullet3_grn", -1, 32, 16, 1, 16, 8, kNoBox},
    {"spr_bullet3_pur", -1, 32, 16, 1, 16, 8, kNoBox},
    {"spr_bullet3_pnk", -1, 32, 16, 1, 16, 8, kNoBox},
    {"spr_bullet4", -1, 15, 15, 4, 8, 8, kNoBox},
    {"spr_bullet4_red", -1, 15, 15, 4, 8, 8, kNoBox},
    {"spr_bullet4_blu", -1, 15, 15, 4, 8, 8, kNoBox},
    {"spr_bullet4_grn", -1, 15, 15, 4, 8, 8, kNoBox},
    {"spr_bullet4_pur", -1, 15, 15, 4, 8, 8, kNoBox},
    {"spr_bullet4_pnk", -1, 15, 15, 4, 8, 8, kNoBox},
    {"spr_newexplosion", -1, 90, 90, 11, 45, 45, kNoBox},
    {"spr_explosion_purple", -1, 40, 40, 7, 20, 20, kNoBox},
    {"spr_explosion", -1, 40, 40, 7, 20, 20, kNoBox},
    {"spr_bigsmoke", -1, 90, 90, 11, 45, 45, kNoBox},
    {"spr_smoke", -1, 40, 40, 7, 20, 20, kNoBox},
    {"spr_zboom", -1, 78, 80, 11, 39, 40, kNoBox},
    {"spr_debr", -1, 25, 5, 6, 12, 2, kNoBox},
    {"spr_debr2", -1, 9, 5, 6, 4, 2, kNoBox},
    {"spr_debr3", -1, 19, 5, 6, 9, 2, kNoBox},
    {"spr_debr4", -1, 28, 4, 6, 14, 2, kNoBox},
    {"spr_shotdead", -1, 16, 16, 5, 8, 8, kNoBox},
    {"spr_circle", -1, 48, 48, 1, 24, 24, kNoBox},
    {"spr_whitepixel", -1, 2, 2, 1, 1, 1, kNoBox},
    {"spr_dbluepixel", -1, 2, 2, 1, 0, 0, kNoBox},
    {"spr_ray", -1, 120, 30, 1, 0, 15, kNoBox},
    {"spr_en_thr", -1, 8, 8, 4, 4, 4, kNoBox},
    {"spr_en_thrb", -1, 8, 8, 5, 4, 4, kNoBox},
    {"spr_lives", -1, 20, 20, 5, 0, 0, kNoBox},
    {"spr_bombmeter", -1, 80, 24, 6, 0, 0, kNoBox},
    {"spr_medalmeter", -1, 127, 30, 11, 0, 0, kNoBox},
    {"spr_chainmeter", -1, 64, 21, 1, 0, 0, kNoBox},
    {"spr_bossmeter", -1, 240, 13, 1, 0, 0, kNoBox},
    {"spr_scorechart", -1, 224, 240, 1, 0, 0, kNoBox},
    {"spr_led_back", -1, 23, 50, 1, 11, 25, kNoBox},
    {"spr_led_num", -1, 19, 48, 10, 9, 24, kNoBox},
    {"spr_led_num2", -1, 19, 48, 10, 9, 24, kNoBox},
    {"spr_led_clear", -1, 19, 48, 10, 9, 24, kNoBox},
    {"spr_led_gameover", -1, 19, 48, 8, 9, 24, kNoBox},
    {"spr_clearbox", -1, 192, 64, 1, 96, 32, kNoBox},
    {"spr_clearbox2", -1, 200, 17, 1, 100, 8, kNoBox},
    {"spr_outline", -1, 258, 338, 1, 129, 169, kNoBox},
    {"spr_dialoguebox", -1, 234, 48, 1, 0, 0, kNoBox},
    {"spr_dialoguebox2", -1, 232, 48, 1, 232, 0, kNoBox},
    {"spr_boss_portrait", -1, 48, 48, 11, 0, 0, kNoBox},
    {"spr_player_portrait", -1, 48, 48, 6, 48, 0, kNoBox},
    {"spr_portraits", -1, 32, 32, 4, 0, 0, kNoBox},
    {"spr_messagebox", -1, 240, 80, 1, 0, 0, kNoBox},
    {"spr_endimage", -1, 240, 240, 7, 0, 0, kNoBox},
    {"spr_fnt_default", -1, 10, 11, 95, 0, 0, kNoBox},
    {"spr_fnt_little", -1, 8, 10, 95, 0, 0, kNoBox},
    {"spr_fnt_newscore", -1, 16, 20, 25, 0, 0, kNoBox},
    {"spr_menugraphic", -1, 128, 28, 2, 64, 14, kNoBox},
    {"spr_difficulty", -1, 160, 160, 1, 0, 0, kNoBox},
    {"spr_upcursor", -1, 48, 32, 1, 24, 16, kNoBox},
    {"spr_charselect", -1, 240, 320, 1, 0, 0, kNoBox},
    {"spr_makotochar", -1, 201, 320, 1, 100, 160, kNoBox},
    {"spr_axelchar", -1, 176, 320, 1, 88, 160, kNoBox},
    {"spr_arashichar", -1, 200, 300, 1, 100, 150, kNoBox},
    {"spr_karinchar", -1, 242, 315, 1, 121, 157, kNoBox},
    {"spr_ameliachar", -1, 200, 300, 1, 100, 150, kNoBox},
    {"spr_qmark", -1, 32, 48, 1, 16, 24, kNoBox},
    {"spr_bar1", -1, 1, 4, 1, 0, 0, kNoBox},
    {"spr_bar2", -1, 1, 4, 1, 0, 0, kNoBox},
    {"spr_bar3", -1, 1, 4, 1, 0, 0, kNoBox},
    {"spr_shipselect", 230, 16, 8, 8, 8, 4, kNoBox},
    {"spr_shipselect2", -1, 16, 8, 8, 8, 4, kNoBox},
    {"ttlogsect_img", -1, 261, 265, 1, 130, 132, kNoBox},
    {"ttlogfull_img", -1, 240, 320, 1, 120, 160, kNoBox},
    {"ttmech2_img", -1, 128, 144, 1, 64, 72, kNoBox},
    {"ttmech2fl_img", -1, 128, 144, 9, 64, 72, kNoBox},
    {"ttbrick_img", -1, 88, 91, 3, 44, 45, kNoBox},
    {"qztile_img", -1, 24, 32, 1, 12, 16, kNoBox},
    {"qztile2_img", -1, 24, 32, 1, 12, 16, kNoBox},
    {"qztile4_img", -1, 24, 32, 1, 12, 16, kNoBox},
    {"qztile_c_img", -1, 24, 32, 1, 12, 16, kNoBox},
    {"qztile_d_img", -1, 24, 32, 1, 12, 16, kNoBox},
    {"qztile4a_img", -1, 24, 32, 7, 12, 16, kNoBox},
    {"spr_trans", 246, 240, 320, 10, 0, 0, kNoBox},
    {"spr_warp2", 252, 320, 320, 1, 160, 160, kNoBox},
    {"spr_g85", 287, 32, 35, 5, 16, 19, {0, 3, 31, 32}},
    {"spr_g85shotnew", -1, 40, 17, 6, 20, 8, kNoBox},
    {"spr_g85plasmanew", -1, 24, 17, 6, 12, 8, kNoBox},
    {"spr_arvold", 297, 32, 35, 5, 16, 17, {2, 2, 29, 33}},
    {"spr_arvshot", -1, 56, 17, 1, 14, 8, {2, 1, 39, 15}},
    {"spr_newmelee", 301, 59, 15, 7, 13, 7, {1, 1, 58, 13}},
    {"spr_xopg", 302, 24, 32, 5, 12, 16, {0, 4, 23, 31}},
    {"spr_xopshot", -1, 48, 19, 6, 24, 9, kNoBox},
    {"spr_fashot1", -1, 21, 19, 1, 10, 9, kNoBox},
    {"spr_fashot2", -1, 21, 19, 1, 10, 9, kNoBox},
    {"spr_fashot3", -1, 26, 29, 1, 13, 14, kNoBox},
    {"spr_fashot4", -1, 45, 29, 1, 22, 14, kNoBox},
    {"spr_faship", 308, 26, 33, 5, 13, 16, {0, 1, 25, 31}},
    {"spr_faship2", 309, 28, 32, 5, 14, 16, {1, 0, 26, 30}},
    {"spr_blshot1", -1, 28, 17, 1, 14, 8, kNoBox},
    {"spr_blshot2", -1, 28, 15, 1, 14, 7, kNoBox},
    {"spr_blshot3", -1, 38, 21, 1, 19, 10, kNoBox},
    {"spr_blshot4", -1, 60, 21, 1, 30, 10, kNoBox},
};

// Each row is found by name first, and its index is then used for every getter, so most sprites
// can move in the table without breaking the test. A failed EXPECT lets the other rows run.
TEST_F(AssetsTableTest, SpritesHaveTheSizesFramesOriginsAndBoxesOfTheDesign) {
    for (const SpriteRow& row : kSprites) {
        // Adds the sprite's name to any failure until the end of this pass of the loop, so the
        // checks below need no message of their own.
        SCOPED_TRACE(row.name);
        const double index = IndexOf(row.name);
        // An unknown name gives -1, which must not be passed on to the getters as if it were a
        // sprite. This ends the whole test, so later rows are not looked at until the missing one
        // is back.
        ASSERT_GE(index, 0);
        // A row with -1 only has to exist. For spr_flash the index must also be exactly 138.
        if (row.index >= 0) {
            EXPECT_EQ(index, row.index);
        }
        const ScriptValue sprite(index);
        EXPECT_EQ(Real("sprite_get_width", {sprite}), row.width);
        EXPECT_EQ(Real("sprite_get_height", {sprite}), row.height);
        EXPECT_EQ(Real("sprite_get_number", {sprite}), row.frames);
        // The getters say offset where the table says origin; both are measured in pixels from the
        // left and top of the frame.
        EXPECT_EQ(Real("sprite_get_xoffset", {sprite}), row.xorigin);
        EXPECT_EQ(Real("sprite_get_yoffset", {sprite}), row.yorigin);
        // Leaves out only the four box checks, which is why they have to stay last in the loop.
        // For spr_en1 the pass ends here, while spr_bosshull goes on to compare 11, 18, 234 and
        // 297.
        if (row.box.left < 0) continue;
        EXPECT_EQ(Real("sprite_get_bbox_left", {sprite}), row.box.left);
        EXPECT_EQ(Real("sprite_get_bbox_top", {sprite}), row.box.top);
        EXPECT_EQ(Real("sprite_get_bbox_right", {sprite}), row.box.right);
        EXPECT_EQ(Real("sprite_get_bbox_bottom", {sprite}), row.box.bottom);
    }
}

// Backgrounds have their own getters, so they cannot be rows of the sprite table; only name, width
// and height are compared.
TEST_F(AssetsTableTest, FilterTilesAndTheCloudLayerHaveTheirSizes) {
    struct Row {
        const char* name;
        int width, height;
    };
    // Each element names its type because a loop over a braced list cannot work out the type of
    // bare braces. The list lives until the loop ends, so the reference stays valid.
    for (const Row& row : {Row{"bkg_scanline1", 32, 32}, Row{"bkg_scanline2", 32, 32},
                           Row{"bkg_black", 32, 32}, Row{"bkg_cloud", 240, 320}}) {
        const ScriptValue background(IndexOf(row.name));
        EXPECT_EQ(Real("background_get_width", {background}), row.width) << row.name;
        EXPECT_EQ(Real("background_get_height", {background}), row.height) << row.name;
    }
}

// Checks the extension from three sides: the numbers its functions have in the function table, a
// real call into it, and the package record behind them.
TEST_F(AssetsTableTest, FileAccessPackageIsBoundToItsLibraryBesideTheProgram) {
    int32_t number = -1;
    // Every lookup here must end the test on failure, because number is reused and would otherwise
    // still hold the result of the lookup before.
    ASSERT_TRUE(Function_Find("nsfs_get_status", &number));
    // This and the check of string_codepage fit the package record below: numbers from base + 1 to
    // base + 33 make up the 33 functions of its first file.
    EXPECT_EQ(number, CALL_EXTENSION_BASE + 1);
    ASSERT_TRUE(Function_Find("string_codepage", &number));
    EXPECT_EQ(number, CALL_EXTENSION_BASE + 33);
    // The library beside the executable is ready, so the game mirrors its files there.
    ScriptValue result;
    // The call takes a pointer to an array of argument pointers. With a count of 0 there is
    // nothing to read, but this still gives it a real address to point at.
    ScriptValue* none = nullptr;
    ASSERT_TRUE(Function_Find("nsfs_init_raw", &number));
    // Goes by number instead of through Call, which would run the routine from the function table
    // and so would not test this way into the extension.
    call_extension_by_id(nullptr, nullptr, result, 0, number, &none);
    // Stricter than Real: a boolean would fail here, since the answer has to be a number. The kind
    // is checked before the value that depends on it.
    EXPECT_EQ(result.kind_of(), VALUE_REAL);
    EXPECT_EQ(result.real, 1);
    // The checks from here on are ordered so that each guards the next: the count before taking
    // package 0, the pointer before following it, and the number of files before reaching
    // files[1].
    ASSERT_EQ(Extension_PackageCount(), 1);
    const CExtensionPackage* package = Extension_Package(0);
    ASSERT_NE(package, nullptr);
    ASSERT_EQ(package->files.size(), 2u);
    EXPECT_EQ(package->files[0].functions.size(), 33u);
    // The function that starts the package belongs to the second file and is a different name from
    // the nsfs_init_raw called above.
    EXPECT_EQ(package->files[1].init_function, "nsfs_init");
}

}  // namespace
