// Sound effects: play, loop, stop and the effect volume. Music does not pass through here.

#include "game/common/game_code.h"

namespace {

// Sounds played quieter than the game data gives them, as a share of the effect volume.
struct Balance {
    int32_t sound;
    double factor;
};
constexpr Balance kBalance[] = {
    {snd_click, 0.75},   {snd_en_shot4, 0.9},  {snd_player_shot, 0.34},
    {snd_fyouboom, 0.6}, {snd_drx_laser, 0.5},
};

}  // namespace

// scr_playsnd(sound, restart): restart 1 stops the sound's earlier voices first.
GAME_SCRIPT(scr_playsnd) {
    if (game::is_number(argument[1]) && argument[1] == 1) script(pvl_Script_scr_stopsnd, argument[0]);
    return call(builtin_fn::audio_play_sound, argument[0], 1, 0);
}

// scr_loopsnd(sound, restart): as scr_playsnd, looping.
GAME_SCRIPT(scr_loopsnd) {
    if (game::is_number(argument[1]) && argument[1] == 1) script(pvl_Script_scr_stopsnd, argument[0]);
    return call(builtin_fn::audio_play_sound, argument[0], 1, 1);
}

GAME_SCRIPT(scr_stopsnd) {
    if (call(builtin_fn::audio_is_playing, argument[0])) call(builtin_fn::audio_stop_sound, argument[0]);
    return 0;
}

GAME_SCRIPT(scr_stopallsnd) {
    call(builtin_fn::audio_stop_all);
    return 0;
}

// scr_setvolsnd(): the effect volume as the master gain. The balanced sounds get their factor
// alone: the master gain already carries the volume, once.
GAME_SCRIPT(scr_setvolsnd) {
    const ScriptValue volume = global[var::sfx_volume] / 100.0;
    call(builtin_fn::audio_master_gain, volume);
    for (const Balance& balance : kBalance)
        call(builtin_fn::audio_sound_gain, balance.sound, balance.factor, 0);
    return 0;
}
