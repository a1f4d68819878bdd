#pragma once
// Sync groups: compressed sounds decoded in lockstep on one thread per group, each scaled by its
// sound's gain and mixed into one stream of 16 KB blocks on the group's own OpenAL source.

#include <cstdint>

#include "engine/sound/audio_ogg.h"

struct CSyncGroup : OggStreamThread {
    bool failed = false;
    bool thread_made = false;
    int32_t capacity = 0;
    int32_t member_count = 0;
    int64_t played_samples = 0;
    int64_t decoded_samples = 0;
    int32_t restart_count = 0;
    bool thread_alive = false;
    bool request_stop = false;
    bool request_play = false;
    bool request_pause = false;
    bool request_resume = false;
    bool looping = false;
    bool is_playing = false;
    uint8_t* mix_block = nullptr;
    int16_t* mix[2] = {nullptr, nullptr};
    uint32_t buffers[2] = {0, 0};
    uint32_t source = 0;
    int32_t current_half = 0;
    // Thread side: channels up to the last one that has a sound.
    int32_t decoding_members = 0;
};

// The group's record, or null for an index outside the table or an empty slot.
CSyncGroup* SyncGroup_Get(int group);
int SyncGroup_Count();
// The member's channel index, the capacity when the group is full, -1 without a group.
int SyncGroup_AddMember(int group, CSoundAsset* sound);
// Frame step: writes out each group's log and destroys groups whose thread failed.
void SyncGroup_Tick();
void SyncGroup_DestroyAll();

int Audio_CreateSyncGroup(bool looping);
int audio_create_sync_group_direct(bool looping);
void audio_destroy_sync_group_direct(int group);
int audio_play_in_sync_group_direct(int group, int soundId);
void audio_start_sync_group_direct(int group);
void audio_stop_sync_group_direct(int group);
void audio_pause_sync_group_direct(int group);
void audio_resume_sync_group_direct(int group);
double audio_sync_group_get_track_pos_direct(int group);
bool audio_sync_group_is_playing_direct(int group);
