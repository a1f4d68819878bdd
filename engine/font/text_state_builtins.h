#pragma once
// The text-state built-ins of the "Graphic.." group (font and alignments), registered between the
// drawing state and the shapes, and the direct forms the compiled game calls.

#include <cstdint>

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(draw_set_font);
BUILTIN_ROUTINE(draw_set_halign);
BUILTIN_ROUTINE(draw_set_valign);

void draw_set_font_direct(int32_t font);
void draw_set_halign_direct(int32_t alignment);

struct BuiltinContext;
void register_text_state_functions(const BuiltinContext& builtins);
