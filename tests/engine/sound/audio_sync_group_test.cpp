/*
 * Checks groups of compressed sounds that play in step on a thread of their own: creating one,
 * adding members, starting, stopping and destroying it. Members are added before the start, which
 * does nothing for an empty group. Group numbers are slots that are used again, so a record
 * fetched by number is good only until that group is destroyed or released.
 */
#include "engine/sound/audio_sync_group.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/sound/audio_tick.h"
#include "tests/engine/harness/bounded_wait.h"
#include "tests/engine/sound/audio_test_support.h"

namespace soundtest {
namespace {

std::vector<uint8_t> SyncToneOgg() {
    std::ifstream in(std::string(TEST_FIXTURES_DIR) + "/sound/tone_mono_8k_1s.ogg", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class SyncGroupTest : public AudioSystemTest {
protected:
    // Sound 0: compressed Ogg in memory; sound 1: WAV.
    void SetUp() override {
        ContainerBuilder b;
        b.sounds.push_back({"snd_tone", 102, "tone.ogg", 1.0f, 0, 0, false});
        b.sounds.push_back({"snd_wav", 0, "beep.wav", 1.0f, 0, 1, false});
        b.audio.push_back(SyncToneOgg());
        b.audio.push_back(MakeWav(800));
        Start(b);
        // The tests use sound 0 as the one a group accepts. If it were decoded on load, their
        // refusals would prove nothing.
        ASSERT_TRUE(Audio_GetSound(0)->compressed);
    }
    static ::testing::AssertionResult TickUntil(const std::string& what, const std::function<bool()>& done) {
        return harness::WaitUntil(what, done, Audio_Tick, harness::kWaitBound, std::chrono::milliseconds(10));
    }
};

TEST_F(SyncGroupTest, MembersPlayStopAndTheThreadIsJoined) {
    int group = audio_create_sync_group_direct(true);
    ASSERT_GE(group, 0);
    CSyncGroup* record = SyncGroup_Get(group);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->capacity, 32);
    EXPECT_TRUE(record->thread.joinable());
    // Starting without members does nothing.
    audio_start_sync_group_direct(group);
    EXPECT_FALSE(audio_sync_group_is_playing_direct(group));
    // The result is the member's index, and one sound may be added twice. The WAV and the unknown
    // sound 77 are refused and take no index.
    EXPECT_EQ(audio_play_in_sync_group_direct(group, 0), 0);
    EXPECT_EQ(audio_play_in_sync_group_direct(group, 0), 1);
    EXPECT_EQ(audio_play_in_sync_group_direct(group, 1), -1);
    EXPECT_EQ(audio_play_in_sync_group_direct(group, 77), -1);
    audio_start_sync_group_direct(group);
    EXPECT_TRUE(audio_sync_group_is_playing_direct(group));
    // The buffers are queued some time after the start returns, so the count is polled until there
    // is one for each member.
    ASSERT_TRUE(TickUntil("the group's two members to be queued", [&] {
        ALint queued = 0;
        alGetSourcei(record->source, AL_BUFFERS_QUEUED, &queued);
        return queued == 2;
    }));
    EXPECT_GE(audio_sync_group_get_track_pos_direct(group), 0.0);
    audio_stop_sync_group_direct(group);
    EXPECT_FALSE(audio_sync_group_is_playing_direct(group));
    audio_destroy_sync_group_direct(group);
    EXPECT_EQ(SyncGroup_Get(group), nullptr);
    // The empty slot is taken by the next group.
    EXPECT_EQ(audio_create_sync_group_direct(false), group);
}

TEST_F(SyncGroupTest, FullGroupRefusesMoreMembers) {
    int group = audio_create_sync_group_direct(false);
    // Fills the group to its capacity with indices 0 to 31. The refused 33rd must leave
    // member_count at 32.
    for (int i = 0; i < 32; ++i) ASSERT_EQ(audio_play_in_sync_group_direct(group, 0), i);
    EXPECT_EQ(audio_play_in_sync_group_direct(group, 0), -1);
    EXPECT_EQ(SyncGroup_Get(group)->member_count, 32);
}

TEST_F(SyncGroupTest, InvalidGroupsAnswerNeutrally) {
    EXPECT_DOUBLE_EQ(audio_sync_group_get_track_pos_direct(5), -1.0);
    EXPECT_FALSE(audio_sync_group_is_playing_direct(-1));
    audio_start_sync_group_direct(9);
    audio_destroy_sync_group_direct(9);
    EXPECT_EQ(audio_play_in_sync_group_direct(9, 0), -1);
}

TEST_F(SyncGroupTest, MemberThatCannotBeOpenedFailsTheGroup) {
    CSoundAsset* sound = Audio_GetSound(0);
    // Truncated Ogg data.
    sound->compressed_size = 20;
    int group = audio_create_sync_group_direct(true);
    ASSERT_EQ(audio_play_in_sync_group_direct(group, 0), 0);
    audio_start_sync_group_direct(group);
    // The group is looked up again on each check instead of through a kept pointer, since its
    // record goes away when the failure is handled.
    EXPECT_TRUE(
        TickUntil("the failed group to be released", [&] { return SyncGroup_Get(group) == nullptr; }));
}

}  // namespace
}  // namespace soundtest
