/*
 * Checks how audio groups decide which sounds can play. With no groups declared only group 0
 * counts as loaded; with groups, a sound whose group is not loaded has no wave data and starts no
 * voice.
 */
#include "engine/sound/audio_group.h"

#include <gtest/gtest.h>

#include "engine/sound/audio_voice.h"
#include "tests/engine/sound/audio_test_support.h"

namespace soundtest {
namespace {

class AudioGroupTest : public AudioSystemTest {};

TEST_F(AudioGroupTest, WithoutGroupsOnlyGroupZeroIsLoaded) {
    Start(Sounds(1));
    // False does not mean the group is missing: group 0 is loaded already and reports 100, while
    // group 1 does not exist and reports 0.
    EXPECT_FALSE(audio_group_load_direct(0));
    EXPECT_TRUE(audio_group_is_loaded_direct(0));
    EXPECT_EQ(audio_group_load_progress_direct(0), 100);
    EXPECT_FALSE(audio_group_load_direct(1));
    EXPECT_FALSE(audio_group_unload_direct(1));
    EXPECT_FALSE(audio_group_is_loaded_direct(1));
    EXPECT_EQ(audio_group_load_progress_direct(1), 0);
}

TEST_F(AudioGroupTest, SoundOfAnUnloadedGroupDoesNotPlay) {
    ContainerBuilder b = Sounds(3);
    b.groups = {"audiogroup_default", "music"};
    b.sounds[1].group = 1;
    b.sounds[2].group = 1;
    Start(b);
    ASSERT_EQ(AudioGroup_Table().size(), 2u);
    EXPECT_EQ(AudioGroup_Table()[1]->sound_count, 2);
    EXPECT_EQ(AudioGroup_Table()[1]->sounds.size(), 2u);
    EXPECT_EQ(Audio_GetSound(1)->wave_data, nullptr);
    EXPECT_EQ(audio_play_sound_direct(1, 0, false), -1);
    // The refusals differ: the plain call gives -1, the positioned one 0, so only a positive
    // result means a voice.
    EXPECT_EQ(audio_play_sound_at_direct(1, 0, 0, 0, 100, 1000, 1, false, 0), 0);
    EXPECT_GT(audio_play_sound_direct(0, 0, false), 0);
    // No "audiogroup1.dat" in the bundle.
    EXPECT_FALSE(audio_group_load_direct(1));
    EXPECT_EQ(AudioGroup_Table()[1]->state, kAudioGroupUnloaded);
    EXPECT_EQ(audio_group_name_direct(1), "music");
}

}  // namespace
}  // namespace soundtest
