#pragma once
// The resources' texture built-ins (group "Graphic.."): the texture handles and UV records of
// sprite frames, backgrounds and fonts. A sprite's frame below 0 is the calling instance's.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(sprite_get_texture);
BUILTIN_ROUTINE(sprite_get_uvs);
BUILTIN_ROUTINE(background_get_texture);
BUILTIN_ROUTINE(background_get_uvs);
BUILTIN_ROUTINE(font_get_texture);
BUILTIN_ROUTINE(font_get_uvs);

struct BuiltinContext;
// Adds the resources' texture built-ins; the texture built-ins follow them in the group.
void register_resource_texture_functions(const BuiltinContext& builtins);
