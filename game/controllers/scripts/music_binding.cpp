// The music library ("PVALP.dll") bound at run time: AInit defines its 31 functions, AFree
// releases it, and every other script forwards its arguments to one of them. A script whose
// function was never bound (no library) answers -1 and calls nothing, so the game plays on
// silently.

#include <string>
#include <string_view>

#include "engine/extension/external_call.h"
#include "engine/io/load_save.h"
#include "game/common/game_code.h"

namespace {

constexpr double kTyReal = 0;
constexpr double kTyString = 1;
constexpr double kDllCdecl = 0;

struct Definition {
    const char* name;
    int32_t handle;  // the global (or, for AStreamIsSeekable, instance variable) keeping it
    int arguments;
};

// In the order AInit defines them.
constexpr Definition kDefinitions[] = {
    {"AInit", var::PVALP_Init, 0},
    {"AUpdate", var::PVALP_Update, 1},
    {"AFree", var::PVALP_Free, 0},
    {"AVersion", var::PVALP_Version, 0},
    {"ASourceLoad", var::PVALP_SourceLoad, 1},
    {"ASourceFree", var::PVALP_SourceFree, 1},
    {"ASourceFreeAll", var::PVALP_SourceFreeAll, 0},
    {"ASourceGetFormatData", var::PVALP_SourceGetFormatData, 2},
    {"ASourceAddLoopPoint", var::PVALP_SourceAddLoopPoint, 4},
    {"ASourceClearLoopPoint", var::PVALP_SourceClearLoopPoint, 2},
    {"ASourceGetLoopPointData", var::PVALP_SourceGetLoopPointData, 3},
    {"ASourceGetNumLoopPoints", var::PVALP_SourceGetNumLoopPoints, 1},
    {"ASourceGetLength", var::PVALP_SourceGetLength, 1},
    {"AStreamPlay", var::PVALP_StreamPlay, 2},
    {"AStreamStop", var::PVALP_StreamStop, 1},
    {"AStreamStopAll", var::PVALP_StreamStopAll, 0},
    {"AStreamPause", var::PVALP_StreamPause, 1},
    {"AStreamResume", var::PVALP_StreamResume, 1},
    {"AStreamIsPlaying", var::PVALP_StreamIsPlaying, 1},
    {"AStreamIsSeekable", var::PVALP_StreamIsSeekable, 1},
    {"AStreamGetLength", var::PVALP_StreamGetLength, 1},
    {"AStreamGetPosition", var::PVALP_StreamGetPosition, 1},
    {"AStreamGetVolume", var::PVALP_StreamGetVolume, 1},
    {"AStreamGetRepeat", var::PVALP_StreamGetRepeat, 1},
    {"AStreamGetPan", var::PVALP_StreamGetPan, 1},
    {"AStreamGetPitch", var::PVALP_StreamGetPitch, 1},
    {"AStreamSetPosition", var::PVALP_StreamSetPosition, 2},
    {"AStreamSetVolume", var::PVALP_StreamSetVolume, 2},
    {"AStreamSetRepeat", var::PVALP_StreamSetRepeat, 2},
    {"AStreamSetPan", var::PVALP_StreamSetPan, 2},
    {"AStreamSetPitch", var::PVALP_StreamSetPitch, 2},
};

// external_call on a kept handle; -1 while the handle has no value (the library was never bound).
template <class... A>
ScriptValue forward(const ScriptValue& handle, const A&... arguments) {
    if (!game::is_number(handle)) return -1;
    return call(builtin_fn::external_call, handle, arguments...);
}
template <class... A>
ScriptValue forward_global(int32_t handle, const A&... arguments) {
    return forward(global[handle], arguments...);
}

// The file a name stands for as the game reads it: the save area first, then the game's folder.
ScriptValue readable_path(const ScriptValue& name) {
    const char* text = value_get_text(&name);
    const std::string path = SaveFile_Exists(text) ? SavePath_Map(text) : BundlePath_Map(text);
    return path.c_str();
}

}  // namespace

// AInit(): binds the library when it lies beside the executable; its start result, or -1.
GAME_SCRIPT(AInit) {
    global[var::PVALP_DLL] = "PVALP.dll";
    global[var::PVALP_Call] = kDllCdecl;
    // The test asks the loader itself, so it answers for exactly the file that would be loaded:
    // the executable's folder only, never the save area.
    const ScriptValue library = global[var::PVALP_DLL];
    if (DLL_ResolveLibrary(value_get_text(&library)).empty()) return -1;
    for (const Definition& definition : kDefinitions) {
        ScriptValue arguments[5 + 4] = {library, definition.name, global[var::PVALP_Call],
                                        std::string_view(definition.name) == "AVersion" ? kTyString : kTyReal,
                                        definition.arguments};
        for (int i = 0; i < definition.arguments; ++i)
            arguments[5 + i] = std::string_view(definition.name) == "ASourceLoad" ? kTyString : kTyReal;
        const ScriptValue handle =
            call_values(builtin_fn::external_define, 5 + definition.arguments, arguments);
        if (definition.handle == var::PVALP_StreamIsSeekable)
            self[definition.handle] = handle;
        else
            global[definition.handle] = handle;
    }
    return call(builtin_fn::external_call, global[var::PVALP_Init]);
}

// AFree(): ends the library and releases it; 0.
GAME_SCRIPT(AFree) {
    forward_global(var::PVALP_Free);
    call(builtin_fn::external_free, global[var::PVALP_DLL]);
    return 0;
}

// AUpdate(): pumps the library with the room's steps per second.
GAME_SCRIPT(AUpdate) {
    return forward_global(var::PVALP_Update, self[builtin_var::room_speed]);
}

GAME_SCRIPT(AVersion) {
    return forward_global(var::PVALP_Version);
}

// ASourceLoad(name): the library sees only names the game's file layer finds, and gets them as
// that layer resolves them (the save area first, then the game's folder).
GAME_SCRIPT(ASourceLoad) {
    if (!file_exists(argument[0])) return -1;
    return forward_global(var::PVALP_SourceLoad, readable_path(argument[0]));
}

GAME_SCRIPT(ASourceFree) {
    return forward_global(var::PVALP_SourceFree, argument[0]);
}

GAME_SCRIPT(ASourceFreeAll) {
    return forward_global(var::PVALP_SourceFreeAll);
}

GAME_SCRIPT(ASourceGetFormatData) {
    return forward_global(var::PVALP_SourceGetFormatData, argument[0], argument[1]);
}

GAME_SCRIPT(ASourceAddLoopPoint) {
    return forward_global(var::PVALP_SourceAddLoopPoint, argument[0], argument[1], argument[2], argument[3]);
}

// ASourceClearLoopPoint(source, index): -1 without calling when the source has no loop point.
GAME_SCRIPT(ASourceClearLoopPoint) {
    const ScriptValue count = script(pvl_Script_ASourceGetNumLoopPoints, argument[0]);
    if (game::is_number(count) && count == 0) return -1;
    return forward_global(var::PVALP_SourceClearLoopPoint, argument[0], argument[1]);
}

GAME_SCRIPT(ASourceGetLoopPointData) {
    return forward_global(var::PVALP_SourceGetLoopPointData, argument[0], argument[1], argument[2]);
}

GAME_SCRIPT(ASourceGetNumLoopPoints) {
    return forward_global(var::PVALP_SourceGetNumLoopPoints, argument[0]);
}

GAME_SCRIPT(ASourceGetLength) {
    return forward_global(var::PVALP_SourceGetLength, argument[0]);
}

GAME_SCRIPT(AStreamPlay) {
    return forward_global(var::PVALP_StreamPlay, argument[0], argument[1]);
}

GAME_SCRIPT(AStreamStop) {
    return forward_global(var::PVALP_StreamStop, argument[0]);
}

GAME_SCRIPT(AStreamStopAll) {
    return forward_global(var::PVALP_StreamStopAll);
}

GAME_SCRIPT(AStreamPause) {
    return forward_global(var::PVALP_StreamPause, argument[0]);
}

GAME_SCRIPT(AStreamResume) {
    return forward_global(var::PVALP_StreamResume, argument[0]);
}

GAME_SCRIPT(AStreamIsPlaying) {
    return forward_global(var::PVALP_StreamIsPlaying, argument[0]);
}

// The handle lives in the instance that ran AInit (the music controller).
GAME_SCRIPT(AStreamIsSeekable) {
    return forward(self[var::PVALP_StreamIsSeekable], argument[0]);
}

GAME_SCRIPT(AStreamGetLength) {
    return forward_global(var::PVALP_StreamGetLength, argument[0]);
}

GAME_SCRIPT(AStreamGetPosition) {
    return forward_global(var::PVALP_StreamGetPosition, argument[0]);
}

GAME_SCRIPT(AStreamGetVolume) {
    return forward_global(var::PVALP_StreamGetVolume, argument[0]);
}

GAME_SCRIPT(AStreamGetRepeat) {
    return forward_global(var::PVALP_StreamGetRepeat, argument[0]);
}

GAME_SCRIPT(AStreamGetPan) {
    return forward_global(var::PVALP_StreamGetPan, argument[0]);
}

GAME_SCRIPT(AStreamGetPitch) {
    return forward_global(var::PVALP_StreamGetPitch, argument[0]);
}

GAME_SCRIPT(AStreamSetPosition) {
    return forward_global(var::PVALP_StreamSetPosition, argument[0], argument[1]);
}

GAME_SCRIPT(AStreamSetVolume) {
    return forward_global(var::PVALP_StreamSetVolume, argument[0], argument[1]);
}

GAME_SCRIPT(AStreamSetRepeat) {
    return forward_global(var::PVALP_StreamSetRepeat, argument[0], argument[1]);
}

GAME_SCRIPT(AStreamSetPan) {
    return forward_global(var::PVALP_StreamSetPan, argument[0], argument[1]);
}

GAME_SCRIPT(AStreamSetPitch) {
    return forward_global(var::PVALP_StreamSetPitch, argument[0], argument[1]);
}
