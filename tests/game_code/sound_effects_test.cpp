// Sound effects of the game data, found by name and played through the game's own scripts.

#include <gtest/gtest.h>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace sound_effects_test {
using namespace game_test;

namespace {

class SoundEffects : public GameTest {};

TEST_F(SoundEffects, SoundsResolveByNameAndPlay) {
    EXPECT_EQ(RunScript(pvl_Script_scr_checkstages).kind_of(), VALUE_STRING);
    ASSERT_EQ(AssetIndex("snd_click"), 27);
    ASSERT_EQ(AssetIndex("snd_en_shot1"), 7);
    const ScriptValue voice = RunScript(pvl_Script_scr_playsnd, {double(res::snd_click), 1.0});
    EXPECT_GE(voice.real, 400001.0);
    EXPECT_TRUE(Truth(Call("audio_is_playing", {voice})));
    // Restart 1 stops the earlier voice; 0 lets it play on.
    const ScriptValue second = RunScript(pvl_Script_scr_playsnd, {double(res::snd_click), 0.0});
    EXPECT_TRUE(Truth(Call("audio_is_playing", {voice})));
    RunScript(pvl_Script_scr_playsnd, {double(res::snd_click), 1.0});
    EXPECT_FALSE(Truth(Call("audio_is_playing", {second})));
    RunScript(pvl_Script_scr_stopallsnd);
}

}  // namespace

}  // namespace sound_effects_test
}  // namespace
