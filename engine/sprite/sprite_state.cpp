#include "engine/sprite/sprite_state.h"

constinit SpriteState g_sprite;

void sprite_state_reset() {
    delete g_sprite.names;
    const SpriteSkeletonHooks hooks = g_sprite.skeleton_hooks;
    g_sprite = SpriteState{};
    g_sprite.skeleton_hooks = hooks;
}
