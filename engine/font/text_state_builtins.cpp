/*
 * Passes the script built-ins and the direct forms on to the same text-state setters, so an
 * invalid font or alignment is treated alike on both paths.
 */
#include "engine/font/text_state_builtins.h"

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/function_table.h"
#include "engine/font/graphics_text.h"

void draw_set_font_direct(int32_t font) {
    text_set_font(font);
}

void draw_set_halign_direct(int32_t alignment) {
    text_set_halign(alignment);
}

BUILTIN_ROUTINE(draw_set_font) {
    text_set_font(arg_int32(args, 0));
}

BUILTIN_ROUTINE(draw_set_halign) {
    text_set_halign(arg_int32(args, 0));
}

BUILTIN_ROUTINE(draw_set_valign) {
    text_set_valign(arg_int32(args, 0));
}

void register_text_state_functions(const BuiltinContext& builtins) {
    // The 1 in each entry matches the single argument, at index 0, that its routine reads.
    static constexpr BuiltinEntry kEntries[] = {
        {"draw_set_font", F_draw_set_font, 1},
        {"draw_set_halign", F_draw_set_halign, 1},
        {"draw_set_valign", F_draw_set_valign, 1},
    };
    add_builtins(builtins, kEntries);
}
