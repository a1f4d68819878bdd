#include "engine/sound/sound_builtins.h"

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/sound/audio_buffer_sound.h"
#include "engine/sound/audio_emitter.h"
#include "engine/sound/audio_group.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/audio_recorder.h"
#include "engine/sound/audio_sync_group.h"
#include "engine/sound/audio_tick.h"
#include "engine/sound/audio_voice.h"
#include "engine/sound/cd_audio.h"
#include "engine/sound/sound_legacy.h"

namespace {

// Argument readers of the routines below.
#define I(n) arg_int32(args, n)
#define D(n) arg_real(args, n)
#define F(n) arg_float(args, n)
#define S(n) arg_string(args, n)

// With audio off the audio and legacy routines leave the result as the caller prepared it.
#define SOUND_ROUTINE(name, guard)                                                   \
    void F_##name([[maybe_unused]] ScriptValue& result, CInstance*, CInstance*, int, \
                  [[maybe_unused]] ScriptValue* args) {                              \
        if (guard && Audio_IsOff()) return;

// Legacy rows return at once, leaving the result, while the new system is selected or audio is off.
#define LEGACY_ROUTINE(name)                                                         \
    void F_##name([[maybe_unused]] ScriptValue& result, CInstance*, CInstance*, int, \
                  [[maybe_unused]] ScriptValue* args) {                              \
        if (Audio_IsOff() || Audio_NewSystemSelected()) return;

LEGACY_ROUTINE(sound_play)
sound_play_direct(I(0), false);
}
LEGACY_ROUTINE(sound_loop)
sound_play_direct(I(0), true);
}
LEGACY_ROUTINE(sound_stop)
sound_stop_direct(I(0));
}
LEGACY_ROUTINE(sound_stop_all)
sound_stop_all_direct();
}
LEGACY_ROUTINE(sound_isplaying)
value_set_real(&result, sound_isplaying_direct(I(0)) ? 1 : 0);
}
LEGACY_ROUTINE(sound_volume)
const int32_t sound = I(0);
sound_volume_direct(sound, D(1));
}
LEGACY_ROUTINE(sound_fade)
const int32_t sound = I(0);
const double volume = D(1);
sound_fade_direct(sound, volume, I(2));
}
LEGACY_ROUTINE(sound_pan)
const int32_t sound = I(0);
(void)D(1);
sound_touch_direct(sound);
}
LEGACY_ROUTINE(sound_background_tempo)
(void)D(0);
}
LEGACY_ROUTINE(sound_global_volume)
sound_global_volume_direct(F(0));
}
LEGACY_ROUTINE(sound_set_search_directory)
(void)S(0);
}
// The effect rows and the 3-D position read their arguments after the sound ('r' real, 'i' int)
// and only prepare the sound's slot.
void read_arguments(ScriptValue* args, const char* kinds) {
    for (int i = 1; kinds[i - 1] != 0; ++i) {
        if (kinds[i - 1] == 'r')
            (void)arg_real(args, i);
        else
            (void)arg_int32(args, i);
    }
}

#define EFFECT_ROUTINE(name, kinds) \
    LEGACY_ROUTINE(name)            \
    const int32_t sound = I(0);     \
    read_arguments(args, kinds);     \
    sound_touch_direct(sound);      \
    }

EFFECT_ROUTINE(sound_effect_set, "i")
EFFECT_ROUTINE(sound_effect_chorus, "rrrriri")
EFFECT_ROUTINE(sound_effect_compressor, "rrrrrr")
EFFECT_ROUTINE(sound_effect_echo, "rrrri")
EFFECT_ROUTINE(sound_effect_flanger, "rrrriri")
EFFECT_ROUTINE(sound_effect_gargle, "ii")
EFFECT_ROUTINE(sound_effect_equalizer, "rrr")
EFFECT_ROUTINE(sound_effect_reverb, "rrrr")
EFFECT_ROUTINE(sound_3d_set_sound_position, "rrr")
#undef EFFECT_ROUTINE
#undef LEGACY_ROUTINE

SOUND_ROUTINE(sound_3d_set_sound_velocity, true)
sound_3d_touch_direct(I(0));
}
SOUND_ROUTINE(sound_3d_set_sound_distance, true)
sound_3d_touch_direct(I(0));
}
SOUND_ROUTINE(sound_3d_set_sound_cone, true)
sound_3d_touch_direct(I(0));
}
SOUND_ROUTINE(cd_init, false)
cd_init_direct();
}
SOUND_ROUTINE(cd_present, false)
value_set_real(&result, cd_present_direct() ? 1 : 0);
}
SOUND_ROUTINE(cd_number, false)
value_set_real(&result, cd_number_direct());
}
SOUND_ROUTINE(cd_playing, false)
value_set_real(&result, cd_playing_direct() ? 1 : 0);
}
SOUND_ROUTINE(cd_paused, false)
value_set_real(&result, cd_paused_direct() ? 1 : 0);
}
SOUND_ROUTINE(cd_track, false)
value_set_real(&result, cd_track_direct());
}
SOUND_ROUTINE(cd_length, false)
value_set_real(&result, cd_length_direct());
}
SOUND_ROUTINE(cd_track_length, false)
value_set_real(&result, cd_track_length_direct(I(0)));
}
SOUND_ROUTINE(cd_position, false)
value_set_real(&result, cd_position_direct());
}
SOUND_ROUTINE(cd_track_position, false)
value_set_real(&result, cd_track_position_direct());
}
SOUND_ROUTINE(cd_play, false)
cd_play_direct(I(0), I(1));
}
SOUND_ROUTINE(cd_stop, false)
cd_stop_direct();
}
SOUND_ROUTINE(cd_pause, false)
cd_pause_direct();
}
SOUND_ROUTINE(cd_resume, false)
cd_resume_direct();
}
SOUND_ROUTINE(cd_set_position, false)
cd_set_position_direct(I(0));
}
SOUND_ROUTINE(cd_set_track_position, false)
cd_set_track_position_direct(I(0));
}
SOUND_ROUTINE(cd_open_door, false)
cd_open_door_direct();
}
SOUND_ROUTINE(cd_close_door, false)
cd_close_door_direct();
}
SOUND_ROUTINE(MCI_command, false)
text_set(&result, MCI_command_direct(S(0)).c_str());
}
SOUND_ROUTINE(audio_listener_position, true)
audio_listener_set_position_direct(0, F(0), F(1), F(2));
}
SOUND_ROUTINE(audio_listener_velocity, true)
audio_listener_set_velocity_direct(0, F(0), F(1), F(2));
}
SOUND_ROUTINE(audio_listener_orientation, true)
audio_listener_set_orientation_direct(0, F(0), F(1), F(2), F(3), F(4), F(5));
}
SOUND_ROUTINE(audio_emitter_position, true)
audio_emitter_position_direct(I(0), F(1), F(2), F(3));
}
SOUND_ROUTINE(audio_emitter_velocity, true)
audio_emitter_velocity_direct(I(0), F(1), F(2), F(3));
}
SOUND_ROUTINE(audio_system, true)
value_set_real(&result, audio_system_direct());
}
SOUND_ROUTINE(audio_emitter_create, true)
value_set_real(&result, audio_emitter_create_direct());
}
SOUND_ROUTINE(audio_emitter_free, true)
audio_emitter_free_direct(I(0));
}
SOUND_ROUTINE(audio_play_sound, true)
value_set_real(&result, audio_play_sound_direct(I(0), D(1), I(2) > 0));
}
SOUND_ROUTINE(audio_play_sound_on, true)
value_set_real(&result, audio_play_sound_on_direct(I(0), I(1), I(2) > 0, D(3)));
}
SOUND_ROUTINE(audio_play_sound_at, true)
value_set_real(&result, audio_play_sound_at_direct(I(0), F(1), F(2), F(3), F(4), F(5), F(6), I(7) > 0, D(8)));
}
SOUND_ROUTINE(audio_falloff_set_model, true)
audio_falloff_set_model_direct(I(0));
}
SOUND_ROUTINE(audio_stop_sound, true)
audio_stop_sound_direct(I(0));
}
SOUND_ROUTINE(audio_pause_sound, true)
audio_pause_sound_direct(I(0));
}
SOUND_ROUTINE(audio_resume_sound, true)
audio_resume_sound_direct(I(0));
}
SOUND_ROUTINE(audio_pause_all, true)
audio_pause_all();
}
SOUND_ROUTINE(audio_resume_all, true)
audio_resume_all();
}
SOUND_ROUTINE(audio_is_playing, true)
value_set_real(&result, audio_is_playing_direct(I(0)) ? 1 : 0);
}
SOUND_ROUTINE(audio_is_paused, true)
value_set_real(&result, audio_is_paused_direct(I(0)) ? 1 : 0);
}
SOUND_ROUTINE(audio_exists, true)
value_set_real(&result, audio_exists_direct(I(0)) ? 1 : 0);
}
SOUND_ROUTINE(audio_master_gain, true)
audio_master_gain_direct(0, F(0));
}
SOUND_ROUTINE(audio_emitter_exists, true)
value_set_real(&result, audio_emitter_exists_direct(I(0)) ? 1 : 0);
}
SOUND_ROUTINE(audio_get_type, true)
value_set_real(&result, audio_get_type_direct(I(0)));
}
SOUND_ROUTINE(audio_emitter_gain, true)
audio_emitter_gain_direct(I(0), F(1));
}
SOUND_ROUTINE(audio_emitter_pitch, true)
audio_emitter_pitch_direct(I(0), F(1));
}
SOUND_ROUTINE(audio_emitter_falloff, true)
audio_emitter_falloff_direct(I(0), F(1), F(2), F(3));
}
SOUND_ROUTINE(audio_channel_num, true)
audio_channel_num_direct(I(0));
}
SOUND_ROUTINE(audio_play_music, true)
DebugConsole.Output("audio_play_music :: deprecated function\n");
}
SOUND_ROUTINE(audio_stop_music, true)
DebugConsole.Output("audio_stop_music :: deprecated function\n");
}
SOUND_ROUTINE(audio_pause_music, true)
DebugConsole.Output("audio_pause_music :: deprecated function\n");
}
SOUND_ROUTINE(audio_resume_music, true)
DebugConsole.Output("audio_resume_music :: deprecated function\n");
}
SOUND_ROUTINE(audio_music_is_playing, true)
DebugConsole.Output("audio_music_is_playing :: deprecated function\n");
value_set_real(&result, 0);
}
SOUND_ROUTINE(audio_music_gain, true)
DebugConsole.Output("audio_music_gain :: deprecated function\n");
}
SOUND_ROUTINE(audio_sound_gain, true)
audio_sound_gain_direct(I(0), F(1), I(2));
}
SOUND_ROUTINE(audio_sound_pitch, true)
audio_sound_pitch_direct(I(0), F(1));
}
SOUND_ROUTINE(audio_stop_all, true)
audio_stop_all_direct(false);
}
SOUND_ROUTINE(audio_sound_length, true)
value_set_real(&result, audio_sound_length_direct(I(0)));
}
SOUND_ROUTINE(audio_emitter_get_gain, true)
value_set_real(&result, audio_emitter_get_gain_direct(I(0)));
}
SOUND_ROUTINE(audio_emitter_get_pitch, true)
value_set_real(&result, audio_emitter_get_pitch_direct(I(0)));
}
SOUND_ROUTINE(audio_emitter_get_x, true)
value_set_real(&result, audio_emitter_get_position_direct(I(0)).x);
}
SOUND_ROUTINE(audio_emitter_get_y, true)
value_set_real(&result, audio_emitter_get_position_direct(I(0)).y);
}
SOUND_ROUTINE(audio_emitter_get_z, true)
value_set_real(&result, audio_emitter_get_position_direct(I(0)).z);
}
SOUND_ROUTINE(audio_emitter_get_vx, true)
value_set_real(&result, audio_emitter_get_velocity_direct(I(0)).x);
}
SOUND_ROUTINE(audio_emitter_get_vy, true)
value_set_real(&result, audio_emitter_get_velocity_direct(I(0)).y);
}
SOUND_ROUTINE(audio_emitter_get_vz, true)
value_set_real(&result, audio_emitter_get_velocity_direct(I(0)).z);
}
SOUND_ROUTINE(audio_listener_set_position, true)
audio_listener_set_position_direct(I(0), F(1), F(2), F(3));
}
SOUND_ROUTINE(audio_listener_set_velocity, true)
audio_listener_set_velocity_direct(I(0), F(1), F(2), F(3));
}
SOUND_ROUTINE(audio_listener_set_orientation, true)
audio_listener_set_orientation_direct(I(0), F(1), F(2), F(3), F(4), F(5), F(6));
}
SOUND_ROUTINE(audio_listener_get_data, true)
value_set_real(&result, audio_listener_get_data_direct(I(0)));
}
SOUND_ROUTINE(audio_set_master_gain, true)
audio_master_gain_direct(I(0), F(1));
}
SOUND_ROUTINE(audio_get_master_gain, true)
value_set_real(&result, audio_listener_get_gain_direct(I(0)));
}
SOUND_ROUTINE(audio_sound_get_gain, true)
value_set_real(&result, audio_sound_get_gain_direct(I(0)));
}
SOUND_ROUTINE(audio_sound_get_pitch, true)
value_set_real(&result, audio_sound_get_pitch_direct(I(0)));
}
SOUND_ROUTINE(audio_get_name, true)
text_set(&result, audio_get_name_direct(I(0)).c_str());
}
SOUND_ROUTINE(audio_sound_set_track_position, true)
audio_sound_set_track_position_direct(I(0), F(1));
}
SOUND_ROUTINE(audio_sound_get_track_position, true)
value_set_real(&result, audio_sound_get_track_position_direct(I(0)));
}
SOUND_ROUTINE(audio_group_load, true)
value_set_real(&result, audio_group_load_direct(I(0)) ? 1 : 0);
}
SOUND_ROUTINE(audio_group_unload, true)
value_set_real(&result, audio_group_unload_direct(I(0)) ? 1 : 0);
}
SOUND_ROUTINE(audio_group_is_loaded, true)
value_set_real(&result, audio_group_is_loaded_direct(I(0)) ? 1 : 0);
}
SOUND_ROUTINE(audio_group_load_progress, true)
value_set_real(&result, audio_group_load_progress_direct(I(0)));
}
SOUND_ROUTINE(audio_group_name, true)
text_set(&result, audio_group_name_direct(I(0)).c_str());
}
SOUND_ROUTINE(audio_group_stop_all, true)
audio_group_stop_all_direct(I(0));
}
SOUND_ROUTINE(audio_group_set_gain, true)
audio_group_set_gain_direct(I(0), F(1), I(2));
}
SOUND_ROUTINE(audio_create_buffer_sound, true)
value_set_real(&result, audio_create_buffer_sound_direct(I(0), I(1), I(2), I(3), I(4), I(5)));
}
SOUND_ROUTINE(audio_free_buffer_sound, true)
value_set_real(&result, audio_free_buffer_sound_direct(I(0)));
}
SOUND_ROUTINE(audio_create_play_queue, true)
value_set_real(&result, audio_create_play_queue_direct(I(0), I(1), I(2)));
}
SOUND_ROUTINE(audio_free_play_queue, true)
value_set_real(&result, audio_free_play_queue_direct(I(0)));
}
SOUND_ROUTINE(audio_queue_sound, true)
value_set_real(&result, audio_queue_sound_direct(I(0), I(1), I(2), I(3)));
}
SOUND_ROUTINE(audio_start_recording, true)
value_set_real(&result, audio_start_recording_direct(I(0)));
}
SOUND_ROUTINE(audio_stop_recording, false)
value_set_real(&result, audio_stop_recording_direct(I(0)));
}
SOUND_ROUTINE(audio_get_recorder_count, true)
value_set_real(&result, audio_recorder_enumerate());
}
SOUND_ROUTINE(audio_get_recorder_info, true)
value_set_real(&result, audio_get_recorder_info_direct(I(0)));
}
SOUND_ROUTINE(audio_sound_get_listener_mask, true)
value_set_real(&result, audio_sound_get_listener_mask_direct(I(0)));
}
SOUND_ROUTINE(audio_sound_set_listener_mask, true)
audio_sound_set_listener_mask_direct(I(0), uint32_t(I(1)));
}
SOUND_ROUTINE(audio_emitter_get_listener_mask, true)
value_set_real(&result, audio_emitter_get_listener_mask_direct(I(0)));
}
SOUND_ROUTINE(audio_emitter_set_listener_mask, true)
audio_emitter_set_listener_mask_direct(I(0), uint32_t(I(1)));
}
SOUND_ROUTINE(audio_get_listener_mask, true)
value_set_real(&result, audio_get_listener_mask());
}
SOUND_ROUTINE(audio_set_listener_mask, true)
audio_set_listener_mask(uint32_t(I(0)));
}
SOUND_ROUTINE(audio_get_listener_info, true)
value_set_real(&result, audio_get_listener_info_direct(I(0)));
}
SOUND_ROUTINE(audio_get_listener_count, true)
value_set_real(&result, audio_get_listener_count());
}
SOUND_ROUTINE(audio_create_sync_group, true)
value_set_real(&result, audio_create_sync_group_direct(I(0) > 0));
}
SOUND_ROUTINE(audio_destroy_sync_group, true)
audio_destroy_sync_group_direct(I(0));
}
SOUND_ROUTINE(audio_play_in_sync_group, true)
value_set_real(&result, audio_play_in_sync_group_direct(I(0), I(1)));
}
SOUND_ROUTINE(audio_start_sync_group, true)
audio_start_sync_group_direct(I(0));
}
SOUND_ROUTINE(audio_pause_sync_group, true)
audio_pause_sync_group_direct(I(0));
}
SOUND_ROUTINE(audio_resume_sync_group, true)
audio_resume_sync_group_direct(I(0));
}
SOUND_ROUTINE(audio_stop_sync_group, true)
audio_stop_sync_group_direct(I(0));
}
SOUND_ROUTINE(audio_sync_group_get_track_pos, true)
value_set_real(&result, audio_sync_group_get_track_pos_direct(I(0)));
}
SOUND_ROUTINE(audio_sync_group_debug, true)
audio_sync_group_debug_direct(I(0));
}
SOUND_ROUTINE(audio_sync_group_is_playing, true)
value_set_real(&result, audio_sync_group_is_playing_direct(I(0)) ? 1 : 0);
}
SOUND_ROUTINE(audio_create_stream, true)
value_set_real(&result, audio_create_stream_direct(S(0)));
}
SOUND_ROUTINE(audio_destroy_stream, true)
value_set_real(&result, audio_destroy_stream_direct(I(0)));
}
SOUND_ROUTINE(audio_debug, true)
audio_debug_direct(I(0) > 0);
}

#undef SOUND_ROUTINE
#undef I
#undef D
#undef F
#undef S

}  // namespace

void register_sound_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"sound_play", F_sound_play, 1, 0},
        {"sound_loop", F_sound_loop, 1, 0},
        {"sound_stop", F_sound_stop, 1, 0},
        {"sound_stop_all", F_sound_stop_all, 0, 0},
        {"sound_isplaying", F_sound_isplaying, 1, 0},
        {"sound_volume", F_sound_volume, 2, 0},
        {"sound_fade", F_sound_fade, 3, 0},
        {"sound_pan", F_sound_pan, 2, 0},
        {"sound_background_tempo", F_sound_background_tempo, 1, 0},
        {"sound_global_volume", F_sound_global_volume, 1, 0},
        {"sound_set_search_directory", F_sound_set_search_directory, 1, 0},
        {"sound_effect_set", F_sound_effect_set, 2, 1},
        {"sound_effect_chorus", F_sound_effect_chorus, 8, 1},
        {"sound_effect_compressor", F_sound_effect_compressor, 7, 1},
        {"sound_effect_echo", F_sound_effect_echo, 6, 1},
        {"sound_effect_flanger", F_sound_effect_flanger, 8, 1},
        {"sound_effect_gargle", F_sound_effect_gargle, 3, 1},
        {"sound_effect_equalizer", F_sound_effect_equalizer, 4, 1},
        {"sound_effect_reverb", F_sound_effect_reverb, 5, 1},
        {"sound_3d_set_sound_position", F_sound_3d_set_sound_position, 4, 1},
        {"sound_3d_set_sound_velocity", F_sound_3d_set_sound_velocity, 4, 1},
        {"sound_3d_set_sound_distance", F_sound_3d_set_sound_distance, 3, 1},
        {"sound_3d_set_sound_cone", F_sound_3d_set_sound_cone, 7, 1},
        {"cd_init", F_cd_init, 0, 1},
        {"cd_present", F_cd_present, 0, 1},
        {"cd_number", F_cd_number, 0, 1},
        {"cd_playing", F_cd_playing, 0, 1},
        {"cd_paused", F_cd_paused, 0, 1},
        {"cd_track", F_cd_track, 0, 1},
        {"cd_length", F_cd_length, 0, 1},
        {"cd_track_length", F_cd_track_length, 1, 1},
        {"cd_position", F_cd_position, 0, 1},
        {"cd_track_position", F_cd_track_position, 0, 1},
        {"cd_play", F_cd_play, 2, 1},
        {"cd_stop", F_cd_stop, 0, 1},
        {"cd_pause", F_cd_pause, 0, 1},
        {"cd_resume", F_cd_resume, 0, 1},
        {"cd_set_position", F_cd_set_position, 1, 1},
        {"cd_set_track_position", F_cd_set_track_position, 1, 1},
        {"cd_open_door", F_cd_open_door, 0, 1},
        {"cd_close_door", F_cd_close_door, 0, 1},
        {"MCI_command", F_MCI_command, 1, 1},
        {"audio_listener_position", F_audio_listener_position, 3, 1},
        {"audio_listener_velocity", F_audio_listener_velocity, 3, 1},
        {"audio_listener_orientation", F_audio_listener_orientation, 6, 1},
        {"audio_emitter_position", F_audio_emitter_position, 4, 1},
        {"audio_emitter_velocity", F_audio_emitter_velocity, 4, 1},
        {"audio_system", F_audio_system, 0, 1},
        {"audio_emitter_create", F_audio_emitter_create, 0, 1},
        {"audio_emitter_free", F_audio_emitter_free, 1, 1},
        {"audio_play_sound", F_audio_play_sound, 3, 1},
        {"audio_play_sound_on", F_audio_play_sound_on, 4, 1},
        {"audio_play_sound_at", F_audio_play_sound_at, 9, 1},
        {"audio_falloff_set_model", F_audio_falloff_set_model, 1, 1},
        {"audio_stop_sound", F_audio_stop_sound, 1, 1},
        {"audio_pause_sound", F_audio_pause_sound, 1, 1},
        {"audio_resume_sound", F_audio_resume_sound, 1, 1},
        {"audio_pause_all", F_audio_pause_all, 0, 1},
        {"audio_resume_all", F_audio_resume_all, 0, 1},
        {"audio_is_playing", F_audio_is_playing, 1, 1},
        {"audio_is_paused", F_audio_is_paused, 1, 1},
        {"audio_exists", F_audio_exists, 1, 1},
        {"audio_master_gain", F_audio_master_gain, 1, 1},
        {"audio_emitter_exists", F_audio_emitter_exists, 1, 1},
        {"audio_get_type", F_audio_get_type, 1, 1},
        {"audio_emitter_gain", F_audio_emitter_gain, 2, 1},
        {"audio_emitter_pitch", F_audio_emitter_pitch, 2, 1},
        {"audio_emitter_falloff", F_audio_emitter_falloff, 4, 1},
        {"audio_channel_num", F_audio_channel_num, 1, 1},
        {"audio_play_music", F_audio_play_music, 2, 0},
        {"audio_stop_music", F_audio_stop_music, 0, 1},
        {"audio_pause_music", F_audio_pause_music, 0, 1},
        {"audio_resume_music", F_audio_resume_music, 0, 1},
        {"audio_music_is_playing", F_audio_music_is_playing, 0, 1},
        {"audio_music_gain", F_audio_music_gain, 2, 1},
        {"audio_sound_gain", F_audio_sound_gain, 3, 1},
        {"audio_sound_pitch", F_audio_sound_pitch, 2, 1},
        {"audio_stop_all", F_audio_stop_all, 0, 1},
        {"audio_sound_length", F_audio_sound_length, 1, 1},
        {"audio_emitter_get_gain", F_audio_emitter_get_gain, 1, 1},
        {"audio_emitter_get_pitch", F_audio_emitter_get_pitch, 1, 1},
        {"audio_emitter_get_x", F_audio_emitter_get_x, 1, 1},
        {"audio_emitter_get_y", F_audio_emitter_get_y, 1, 1},
        {"audio_emitter_get_z", F_audio_emitter_get_z, 1, 1},
        {"audio_emitter_get_vx", F_audio_emitter_get_vx, 1, 1},
        {"audio_emitter_get_vy", F_audio_emitter_get_vy, 1, 1},
        {"audio_emitter_get_vz", F_audio_emitter_get_vz, 1, 1},
        {"audio_listener_set_position", F_audio_listener_set_position, 4, 1},
        {"audio_listener_set_velocity", F_audio_listener_set_velocity, 4, 1},
        {"audio_listener_set_orientation", F_audio_listener_set_orientation, 7, 1},
        {"audio_listener_get_data", F_audio_listener_get_data, 1, 1},
        {"audio_set_master_gain", F_audio_set_master_gain, 2, 1},
        {"audio_get_master_gain", F_audio_get_master_gain, 1, 1},
        {"audio_sound_get_gain", F_audio_sound_get_gain, 1, 1},
        {"audio_sound_get_pitch", F_audio_sound_get_pitch, 1, 1},
        {"audio_get_name", F_audio_get_name, 1, 1},
        {"audio_sound_set_track_position", F_audio_sound_set_track_position, 2, 1},
        {"audio_sound_get_track_position", F_audio_sound_get_track_position, 1, 1},
        {"audio_group_load", F_audio_group_load, 1, 0},
        {"audio_group_unload", F_audio_group_unload, 1, 0},
        {"audio_group_is_loaded", F_audio_group_is_loaded, 1, 0},
        {"audio_group_load_progress", F_audio_group_load_progress, 1, 0},
        {"audio_group_name", F_audio_group_name, 1, 0},
        {"audio_group_stop_all", F_audio_group_stop_all, 1, 0},
        {"audio_group_set_gain", F_audio_group_set_gain, 3, 0},
        {"audio_create_buffer_sound", F_audio_create_buffer_sound, 6, 0},
        {"audio_free_buffer_sound", F_audio_free_buffer_sound, 1, 0},
        {"audio_create_play_queue", F_audio_create_play_queue, 3, 0},
        {"audio_free_play_queue", F_audio_free_play_queue, 1, 0},
        {"audio_queue_sound", F_audio_queue_sound, 4, 0},
        {"audio_start_recording", F_audio_start_recording, 1, 0},
        {"audio_stop_recording", F_audio_stop_recording, 1, 0},
        {"audio_get_recorder_count", F_audio_get_recorder_count, 0, 0},
        {"audio_get_recorder_info", F_audio_get_recorder_info, 1, 0},
        {"audio_sound_get_listener_mask", F_audio_sound_get_listener_mask, 1, 1},
        {"audio_sound_set_listener_mask", F_audio_sound_set_listener_mask, 2, 1},
        {"audio_emitter_get_listener_mask", F_audio_emitter_get_listener_mask, 1, 1},
        {"audio_emitter_set_listener_mask", F_audio_emitter_set_listener_mask, 2, 1},
        {"audio_get_listener_mask", F_audio_get_listener_mask, 0, 1},
        {"audio_set_listener_mask", F_audio_set_listener_mask, 1, 1},
        {"audio_get_listener_info", F_audio_get_listener_info, 1, 1},
        {"audio_get_listener_count", F_audio_get_listener_count, 0, 1},
        {"audio_create_sync_group", F_audio_create_sync_group, 1, 0},
        {"audio_destroy_sync_group", F_audio_destroy_sync_group, 1, 0},
        {"audio_play_in_sync_group", F_audio_play_in_sync_group, 4, 0},
        {"audio_start_sync_group", F_audio_start_sync_group, 1, 0},
        {"audio_pause_sync_group", F_audio_pause_sync_group, 1, 0},
        {"audio_resume_sync_group", F_audio_resume_sync_group, 1, 0},
        {"audio_stop_sync_group", F_audio_stop_sync_group, 1, 0},
        {"audio_sync_group_get_track_pos", F_audio_sync_group_get_track_pos, 1, 0},
        {"audio_sync_group_debug", F_audio_sync_group_debug, 1, 0},
        {"audio_sync_group_is_playing", F_audio_sync_group_is_playing, 1, 0},
        {"audio_create_stream", F_audio_create_stream, 1, 0},
        {"audio_destroy_stream", F_audio_destroy_stream, 1, 0},
        {"audio_debug", F_audio_debug, 1, 0},
    };
    add_builtins(builtins, kEntries);
}
