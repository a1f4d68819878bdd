#pragma once
// A started audio system over OpenAL's null output, with sounds loaded from a built container.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/sound/audio_emitter.h"
#include "engine/sound/audio_group.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_hardware.h"
#include "tests/engine/sound/sound_chunk_builder.h"

namespace soundtest {

class AudioSystemTest : public ::testing::Test {
protected:
    // Loads the container's chunks, starts audio and prepares every sound.
    void Start(const ContainerBuilder& builder) {
        built_ = builder.Build();
        const uint8_t* base = built_.bytes.data();
        size_t size = built_.bytes.size();
        Audio_SetNoAudio(false);
        Audio_SetNewAudioSelected(true);
        ASSERT_TRUE(Audio_Load(base + built_.sond, built_.sondLength, base, size));
        if (builder.withAgrp) {
            ASSERT_TRUE(AudioGroup_Load(base + built_.agrp, built_.agrpLength, base, size));
        }
        ASSERT_TRUE(Audio_WAVs(base + built_.audo, built_.audoLength, base, size, 0));
        ASSERT_TRUE(hardware_.Init());
        Audio_Init(&hardware_);
        audio_prepare_all();
    }
    void TearDown() override {
        hardware_.Quit();
        // The fixture's back end goes with the fixture.
        if (Audio_State().back_end == &hardware_) Audio_State().back_end = nullptr;
        for (CAudioEmitter* emitter : Audio_Emitters()) delete emitter;
        Audio_Emitters().clear();
        Audio_DestroyListener();
        AudioState& state = Audio_State();
        state.next_voice_id = kFirstVoiceId;
        state.default_listener_mask = 1;
        Audio_SetNewAudioSelected(false);
    }

    // n looping-friendly WAV sounds of one second, each in its own AUDO entry.
    static ContainerBuilder Sounds(int n, int samples = 8000) {
        ContainerBuilder b;
        for (int i = 0; i < n; ++i) {
            SoundEntry e;
            e.name = "snd_" + std::to_string(i);
            e.fileName = e.name + ".wav";
            e.audoIndex = i;
            b.sounds.push_back(e);
            b.audio.push_back(MakeWav(uint32_t(samples)));
        }
        return b;
    }

    ContainerBuilder::Built built_;
    SoundHardware hardware_;
};

}  // namespace soundtest
