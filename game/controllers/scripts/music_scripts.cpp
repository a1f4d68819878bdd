// The music vocabulary: tracks looked up in the music list, loaded with their loop point, played,
// paused, faded, stopped and freed, and the choice of another music list. Loop points are kept in
// the list as fractions of the track; the library counts in positions of its own.

#include "game/common/game_code.h"

namespace {

// music_info elements.
constexpr int32_t kPath = 1, kLoopStart = 2, kLoopEnd = 3, kTitle = 4, kGame = 5, kArtist = 6;

Var music_info(int32_t element) {
    return global[var::music_info][element];
}

// The music list and the tracks it names are bundled beside the executable, as the music library
// is: a relative name is taken from the program's folder whatever folder the game was started in
// (the save area still comes first, as for every file the game reads). A full path stays.
ScriptValue beside_program(const ScriptValue& name) {
    const ScriptValue first = string_char_at(name, 1);
    if (first == ScriptValue("/") || first == ScriptValue("\\")) return name;
    return program_directory() + "\\" + name;
}

}  // namespace

// scr_loadmusic(section): the track's source with its loop point, or -1.
GAME_SCRIPT(scr_loadmusic) {
    const ScriptValue list = beside_program(global[var::music_ini]);
    if (!file_exists(list)) {
        show_debug_message("scr_loadmusic(" + argument[0] + "): " + global[var::music_ini] + " not found.");
        music_info(kPath) = "NONE";
        return -1;
    }
    call(builtin_fn::ini_open, list);
    music_info(kPath) = ini_read_string(argument[0], "Path", "NONE");
    music_info(kLoopStart) = real(ini_read_string(argument[0], "LoopStart", 0));
    music_info(kLoopEnd) = real(ini_read_string(argument[0], "LoopEnd", 1));
    call(builtin_fn::ini_close);
    const ScriptValue name = music_info(kPath);
    if (name == ScriptValue("NONE")) return -1;
    const ScriptValue path = beside_program(name);
    if (!file_exists(path)) {
        show_message("Could not locate " + name);
        return -1;
    }
    const ScriptValue source = script(pvl_Script_ASourceLoad, path);
    if (source == -1) {
        show_message("Error loading " + name);
        return -1;
    }
    const ScriptValue length = script(pvl_Script_ASourceGetLength, source);
    const ScriptValue loop_start = call(builtin_fn::round, length * music_info(kLoopStart));
    const ScriptValue loop_end = call(builtin_fn::round, length * music_info(kLoopEnd));
    if (!(loop_start == 0 && loop_end == length))
        script(pvl_Script_ASourceAddLoopPoint, source, loop_start, loop_end, -1);
    return source;
}

// scr_loadmusicinfo(file, section): title, game and artist of the track; 0, or -1.
GAME_SCRIPT(scr_loadmusicinfo) {
    if (music_info(kPath) == ScriptValue("NONE")) return -1;
    const ScriptValue list = beside_program(argument[0]);
    if (!file_exists(list)) return -1;
    call(builtin_fn::ini_open, list);
    music_info(kTitle) = ini_read_string(argument[1], "Title", "");
    music_info(kGame) = ini_read_string(argument[1], "Game", "");
    music_info(kArtist) = ini_read_string(argument[1], "Artist", "");
    call(builtin_fn::ini_close);
    return 0;
}

// scr_playmusic(source, repeat): the new stream; 0 for a track that is not loaded. The library's
// sources count from 1: a freed track reads 0, a failed load -1, a track never loaded is unset.
GAME_SCRIPT(scr_playmusic) {
    if (!game::is_number(argument[0]) || !(argument[0] > 0)) return 0;
    const ScriptValue stream = script(pvl_Script_AStreamPlay, argument[0], 1);
    script(pvl_Script_AStreamSetRepeat, stream, argument[1]);
    if (stream == -1)
        show_message(
            "AStreamPlay() error. Check your file is in correct location and your music INI isn't "
            "corrupted.");
    return stream;
}

// scr_pausemusic(stream, pause): pause 1 pauses a playing stream; anything else resumes it.
GAME_SCRIPT(scr_pausemusic) {
    if (game::is_number(argument[1]) && argument[1] == 1) {
        if (script(pvl_Script_AStreamIsPlaying, argument[0])) script(pvl_Script_AStreamPause, argument[0]);
    } else {
        script(pvl_Script_AStreamResume, argument[0]);
    }
    return 0;
}

// scr_setvolmusic(stream): the music setting as the stream's volume, silent under 10 percent.
GAME_SCRIPT(scr_setvolmusic) {
    ScriptValue volume = global[var::music_volume] / 100.0;
    if (volume < 0.1) volume = 0;
    script(pvl_Script_AStreamSetVolume, argument[0], volume);
    return 0;
}

// scr_fademusic(level, step): fades the music out from level percent, unless a fade runs.
GAME_SCRIPT(scr_fademusic) {
    if (instance_exists(obj_fade)) return 0;
    self[var::o] = instance_create(0, 0, obj_fade);
    on(self[var::o])[var::fade] = argument[0] / 100.0;
    on(self[var::o])[var::fade_amount] = argument[1];
    return 0;
}

GAME_SCRIPT(scr_stopmusic) {
    if (script(pvl_Script_AStreamIsPlaying, argument[0])) script(pvl_Script_AStreamStop, argument[0]);
    return 0;
}

GAME_SCRIPT(scr_stopallmusic) {
    script(pvl_Script_AStreamStopAll);
    return 0;
}

GAME_SCRIPT(scr_freemusic) {
    if (argument[0] > -1) script(pvl_Script_ASourceFree, argument[0]);
    return 0;
}

GAME_SCRIPT(scr_freeallmusic) {
    script(pvl_Script_ASourceFreeAll);
    return 0;
}

// scr_pickmusicini(name): another music list, chosen from the game's in-game list of the ".ini"
// files of the game and save folders. Only a plain file name that lies there is taken, so the
// music player never opens a path from elsewhere: 1 when taken, else 0 and the list unchanged.
GAME_SCRIPT(scr_pickmusicini) {
    if (argument.count < 1 || !call(builtin_fn::is_string, argument[0])) return 0;
    const ScriptValue name = argument[0];
    for (const char* outside : {"/", "\\", ":", ".."})
        if (call(builtin_fn::string_pos, outside, name) > 0) return 0;
    if (call(builtin_fn::string_lower, call(builtin_fn::filename_ext, name)) != ScriptValue(".ini")) return 0;
    if (!file_exists(beside_program(name))) return 0;
    global[var::music_ini] = name;
    return 1;
}
