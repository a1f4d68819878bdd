#include "engine/sprite/sprite_reset.h"

#include "engine/sprite/sprite_state.h"
#include "engine/sprite/sprite_table.h"

constinit SpriteState g_sprite;

void sprite_state_reset() {
    // The sprites with their textures and masks, and the name table.
    Sprite_Finish();
    const SpriteSkeletonHooks hooks = g_sprite.skeleton_hooks;
    g_sprite = SpriteState{};
    g_sprite.skeleton_hooks = hooks;
}
