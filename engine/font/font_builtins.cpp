/*
 * Exposes the font table to scripts as built-in routines. Each routine reads its arguments by
 * position, and the reading ones answer from Font_Get or the table while the changing ones hand
 * over to the font_..._direct workers. A sprite or font index is checked here first, so that the
 * script gets a message, and the worker's outcome then becomes the script's number.
 * register_font_functions ties the routines to their script names.
 */
#include "engine/font/font_builtins.h"

#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_common.h"
#include "engine/font/font_state.h"
#include "engine/font/font_table.h"
#include "engine/sprite/sprite_table.h"

namespace {

// Shared body of the numeric getters: looks the font up from argument 0 and applies get to it, or
// answers neutral when there is no such font. Callers pass 0 for size, bold and italic, and -1 for
// the first and last character, where 0 would be a possible character.
template <typename Get>
void Query(ScriptValue& result, ScriptValue* args, double neutral, Get get) {
    CFontPV* font = Font_Get(arg_int32(args, 0));
    result_set_real(result, font != nullptr ? double(get(*font)) : neutral);
}

BUILTIN_ROUTINE(font_exists) {
    result_set_real(result, Font_IsValid(arg_int32(args, 0)) ? 1 : 0);
}
// Gives the name the font has in the table, such as "__newfont3" for one added at run time;
// font_get_fontname gives the face stored in the font itself.
BUILTIN_ROUTINE(font_get_name) {
    result_set_text(result, Font_GetName(arg_int32(args, 0)));
}
// The text is empty both for a missing font and for a sprite font, which has no face name.
BUILTIN_ROUTINE(font_get_fontname) {
    const CFontPV* font = Font_Get(arg_int32(args, 0));
    result_set_text(result, font != nullptr ? font->get_name() : "");
}
BUILTIN_ROUTINE(font_get_size) {
    Query(result, args, 0, [](const CFontPV& f) { return f.get_size(); });
}
BUILTIN_ROUTINE(font_get_bold) {
    Query(result, args, 0, [](const CFontPV& f) { return f.get_bold() ? 1 : 0; });
}
BUILTIN_ROUTINE(font_get_italic) {
    Query(result, args, 0, [](const CFontPV& f) { return f.get_italic() ? 1 : 0; });
}
BUILTIN_ROUTINE(font_get_first) {
    Query(result, args, -1, [](const CFontPV& f) { return f.get_first(); });
}
BUILTIN_ROUTINE(font_get_last) {
    Query(result, args, -1, [](const CFontPV& f) { return f.get_last(); });
}

// The six arguments are file, size, bold, italic, first and last character; the result is the new
// font's index in the table.
BUILTIN_ROUTINE(font_add) {
    result_set_real(result, font_add_direct(arg_string(args, 0), arg_int32(args, 1), arg_bool(args, 2),
                                            arg_bool(args, 3), arg_int32(args, 4), arg_int32(args, 5)));
}

BUILTIN_ROUTINE(font_add_sprite) {
    const int32_t sprite = arg_int32(args, 0);
    // Checked before the worker so that a missing sprite gives a message as well as -1. The result
    // is set after the message because control continues past ShowRuntimeError.
    if (!Sprite_IsValid(sprite)) {
        ShowRuntimeError("Trying to create font from non-existing sprite.", false);
        result_set_real(result, -1);
        return;
    }
    // Can still be -1 with a valid sprite: the worker refuses a range of frames that leaves the
    // character code table.
    result_set_real(
        result, font_add_sprite_direct(sprite, arg_int32(args, 1), arg_bool(args, 2), arg_int32(args, 3)));
}

BUILTIN_ROUTINE(font_add_sprite_ext) {
    const int32_t sprite = arg_int32(args, 0);
    if (!Sprite_IsValid(sprite)) {
        ShowRuntimeError("Trying to create font from non-existing sprite.", false);
        result_set_real(result, -1);
        return;
    }
    result_set_real(result, font_add_sprite_ext_direct(sprite, arg_string(args, 1), arg_bool(args, 2),
                                                       arg_int32(args, 3)));
}

// The checks of both replace forms: a bad font index is reported and the work goes on; a missing
// sprite ends it with 0.
bool check_replace(ScriptValue& result, int32_t font, int32_t sprite) {
    // No return here on purpose: the worker decides. In a table of 5 fonts, index 7 is reported
    // and then refused, giving 0, while an empty slot 2 is reported and then filled, giving 1.
    if (!Font_IsValid(font)) ShowRuntimeError("Trying to replace non-existing font.", false);
    if (Sprite_IsValid(sprite)) return true;
    ShowRuntimeError("Trying to replace font from non-existing sprite.", false);
    result_set_real(result, 0);
    return false;
}

BUILTIN_ROUTINE(font_replace_sprite) {
    const int32_t font = arg_int32(args, 0), sprite = arg_int32(args, 1);
    // On false, check_replace has already stored the result, so the routine must leave without
    // touching it.
    if (!check_replace(result, font, sprite)) return;
    result_set_real(result, font_replace_sprite_direct(font, sprite, arg_int32(args, 2), arg_bool(args, 3),
                                                       arg_int32(args, 4))
                                ? 1
                                : 0);
}

BUILTIN_ROUTINE(font_replace_sprite_ext) {
    const int32_t font = arg_int32(args, 0), sprite = arg_int32(args, 1);
    if (!check_replace(result, font, sprite)) return;
    result_set_real(result, font_replace_sprite_ext_direct(font, sprite, arg_string(args, 2),
                                                           arg_bool(args, 3), arg_int32(args, 4))
                                ? 1
                                : 0);
}

// Reports a missing font and answers 0; otherwise the answer is whether the table deleted the
// entry.
BUILTIN_ROUTINE(font_delete) {
    const int32_t font = arg_int32(args, 0);
    if (!Font_IsValid(font)) {
        ShowRuntimeError("Trying to delete non-existing font.", false);
        result_set_real(result, 0);
        return;
    }
    result_set_real(result, font_delete_direct(font) ? 1 : 0);
}

BUILTIN_ROUTINE(font_set_dynamic_texture_size) {
    // Read as 64 bits so that the range check sees the script's whole number. Cut to 32 bits
    // first, 4294968320 would pass as 1024.
    font_set_texture_page_size(arg_int64(args, 0));
}
BUILTIN_ROUTINE(font_get_dynamic_texture_size) {
    result_set_real(result, g_font.table.texture_page_size);
}
BUILTIN_ROUTINE(font_set_cache_size) {
    result_set_real(result, 0);
}

}  // namespace

void register_font_functions(const BuiltinContext& builtins) {
    // The number after each routine is its argument count and has to cover the positions the
    // routine reads: font_add reads args 0 to 5, hence 6. font_name and font_get_name share one
    // routine.
    static constexpr BuiltinEntry kEntries[] = {
        {"font_exists", F_font_exists, 1, 0},
        {"font_get_name", F_font_get_name, 1, 0},
        {"font_name", F_font_get_name, 1, 0},
        {"font_get_fontname", F_font_get_fontname, 1, 0},
        {"font_get_size", F_font_get_size, 1, 0},
        {"font_get_bold", F_font_get_bold, 1, 0},
        {"font_get_italic", F_font_get_italic, 1, 0},
        {"font_get_first", F_font_get_first, 1, 0},
        {"font_get_last", F_font_get_last, 1, 0},
        {"font_add", F_font_add, 6, 1},
        {"font_add_sprite", F_font_add_sprite, 4, 1},
        {"font_add_sprite_ext", F_font_add_sprite_ext, 4, 1},
        {"font_replace_sprite", F_font_replace_sprite, 5, 1},
        {"font_replace_sprite_ext", F_font_replace_sprite_ext, 5, 1},
        {"font_delete", F_font_delete, 1, 1},
        {"font_set_dynamic_texture_size", F_font_set_dynamic_texture_size, 1, 1},
        {"font_get_dynamic_texture_size", F_font_get_dynamic_texture_size, 0, 1},
        {"font_set_cache_size", F_font_set_cache_size, 2, 0},
    };
    add_builtins(builtins, kEntries);
}
