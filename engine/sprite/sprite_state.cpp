#include "engine/sprite/sprite_state.h"

constinit SpriteState g_sprite;

void sprite_state_reset() {
    delete g_sprite.names;
    g_sprite = SpriteState{};
}
