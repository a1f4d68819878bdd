// The enemy bullet sprite sets: four bullet kinds, each in the colour the player picked.

#include "game/common/game_code.h"

namespace {

constexpr int32_t kBulletObjects[4] = {obj_bullet1, obj_bullet2, obj_bullet3, obj_bullet4};

// Rows: bullet kinds; columns: DEFAULT, RED, BLUE, AQUA, GREEN, PURPLE, PINK.
constexpr int32_t kSprites[4][7] = {
    {spr_bullet1, spr_bullet1, spr_bullet1_blu, spr_bullet1_aqu, spr_bullet1_grn, spr_bullet1_pur,
     spr_bullet1_pnk},
    {spr_bullet2, spr_bullet2, spr_bullet2_blu, spr_bullet2_aqu, spr_bullet2_grn, spr_bullet2_pur,
     spr_bullet2_pnk},
    {spr_bullet3, spr_bullet3, spr_bullet3_blu, spr_bullet3_aqu, spr_bullet3_grn, spr_bullet3_pur,
     spr_bullet3_pnk},
    {spr_bullet4, spr_bullet4_red, spr_bullet4_blu, spr_bullet4, spr_bullet4_grn, spr_bullet4_pur,
     spr_bullet4_pnk},
};

// The chosen sprite of kind b: bullet_spr[b, bullet_color[b]].
ScriptValue chosen_sprite(int b) {
    const int colour = int(global[var::bullet_color][b].real());
    return global[var::bullet_spr][b * 32000 + colour];
}

}  // namespace

GAME_SCRIPT(scr_bulletspr_init) {
    for (int b = 0; b < 4; ++b)
        for (int c = 0; c < 7; ++c) global[var::bullet_spr][b * 32000 + c] = kSprites[b][c];
    if (room() == rm_init) script(pvl_Script_scr_bulletspr_set);
    return 0;
}

// Applies the choices to the bullet objects and to the bullets that exist.
GAME_SCRIPT(scr_bulletspr_set) {
    for (int b = 0; b < 4; ++b) {
        const ScriptValue sprite = chosen_sprite(b);
        if (call(builtin_fn::object_get_sprite, kBulletObjects[b]) != sprite)
            call(builtin_fn::object_set_sprite, kBulletObjects[b], sprite);
        WITH(kBulletObjects[b]) {
            sprite_index(self) = sprite;
        }
    }
    return 0;
}

// Gives the bullets that exist their chosen sprite; the objects stay as they are.
GAME_SCRIPT(scr_bulletspr_update) {
    for (int b = 0; b < 4; ++b) {
        const ScriptValue sprite = chosen_sprite(b);
        WITH(kBulletObjects[b]) {
            if (sprite_index(self) != sprite) sprite_index(self) = sprite;
        }
    }
    return 0;
}
