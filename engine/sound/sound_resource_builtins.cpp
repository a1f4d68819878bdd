/*
 * Connects the script-facing sound resource functions to the legacy sound table. Each routine
 * reads its arguments, calls a worker and writes the result, and register_sound_resource_functions
 * enters the routines under their script names. The existence and name queries ask whichever audio
 * system is selected, the kind and preload queries read the legacy table in either case, and the
 * routines that change a sound return early under the new system.
 */
#include "engine/sound/sound_resource_builtins.h"

#include "engine/code/builtin_registrar.h"

#include "engine/code/argument_getters.h"
#include "engine/sound/audio_main.h"
#include "engine/sound/sound_legacy.h"

BUILTIN_ROUTINE(sound_exists) {
    const int32_t index = arg_int32(args, 0);
    const bool exists = Audio_NewSystemSelected() ? audio_exists_direct(index) : sound_exists_direct(index);
    result_set_real(result, exists ? 1 : 0);
}

BUILTIN_ROUTINE(sound_get_name) {
    const int32_t index = arg_int32(args, 0);
    result_set_text(result,
                    Audio_NewSystemSelected() ? audio_get_name_direct(index) : sound_get_name_direct(index));
}

// A missing sound gives -1, the same value a record has before its kind is set.
BUILTIN_ROUTINE(sound_get_kind) {
    const CLegacySound* sound = Sound_Get(arg_int32(args, 0));
    result_set_real(result, sound != nullptr ? sound->kind : -1);
}

BUILTIN_ROUTINE(sound_get_preload) {
    const CLegacySound* sound = Sound_Get(arg_int32(args, 0));
    result_set_real(result, sound != nullptr && sound->preload ? 1 : 0);
}

BUILTIN_ROUTINE(sound_discard) {
    if (Audio_NewSystemSelected()) return;
    if (CLegacySound* sound = Sound_Get(arg_int32(args, 0))) legacy_sound_discard(sound);
}

BUILTIN_ROUTINE(sound_restore) {
    if (Audio_NewSystemSelected()) return;
    if (CLegacySound* sound = Sound_Get(arg_int32(args, 0))) legacy_sound_prepare(sound);
}

BUILTIN_ROUTINE(sound_add) {
    if (Audio_NewSystemSelected()) return;
    const char* name = arg_string(args, 0);
    // A null name returns before a result is written, so no sound is added and the result stays as
    // the caller set it.
    if (name == nullptr) return;
    result_set_real(result, sound_add_direct(name, arg_int32(args, 1), arg_bool(args, 2)));
}

BUILTIN_ROUTINE(sound_replace) {
    if (Audio_NewSystemSelected()) return;
    const int32_t index = arg_int32(args, 0);
    const char* name = arg_string(args, 1);
    // The existence test is needed because sound_replace_direct checks the range alone and would
    // fill an index emptied by sound_delete. The tests run from left to right, so the table is
    // untouched if either fails.
    const bool replaced = name != nullptr && sound_exists_direct(index) &&
                          sound_replace_direct(index, name, arg_int32(args, 2), arg_bool(args, 3));
    result_set_real(result, replaced ? 1 : 0);
}

BUILTIN_ROUTINE(sound_delete) {
    if (Audio_NewSystemSelected()) return;
    const int32_t index = arg_int32(args, 0);
    // Tested here so that a missing sound is reported; sound_delete_direct would accept an index
    // already emptied.
    if (!sound_exists_direct(index)) {
        builtin_error("Trying to delete non-existing sound.");
        result_set_real(result, 0);
        return;
    }
    result_set_real(result, sound_delete_direct(index) ? 1 : 0);
}

void register_sound_resource_functions(const BuiltinContext& builtins) {
    // The first number matches the arguments a routine reads: sound_replace reads 0 to 3 and has
    // 4. The names sound_name and audio_delete share the routines of sound_get_name and
    // sound_delete, so a change there affects both names.
    static constexpr BuiltinEntry kEntries[] = {
        {"sound_exists", F_sound_exists, 1, 0},           {"sound_get_name", F_sound_get_name, 1, 0},
        {"sound_name", F_sound_get_name, 1, 0},           {"sound_get_kind", F_sound_get_kind, 1, 0},
        {"sound_get_preload", F_sound_get_preload, 1, 0}, {"sound_discard", F_sound_discard, 1, 0},
        {"sound_restore", F_sound_restore, 1, 0},         {"sound_add", F_sound_add, 3, 1},
        {"sound_replace", F_sound_replace, 4, 1},         {"sound_delete", F_sound_delete, 1, 1},
        {"audio_delete", F_sound_delete, 1, 1},
    };
    add_builtins(builtins, kEntries);
}
