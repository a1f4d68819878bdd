/*
 * Defines the shared sprite state, constant-initialised so start-up code can use it.
 */
#include "engine/sprite/sprite_state.h"

constinit SpriteState g_sprite;
