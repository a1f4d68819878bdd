// A ring of the warp tunnel: centred on the view, it grows 0.05 a step, brightens to past its
// double size, then fades and ends; drawn additively.

#include "game/common/game_code.h"

GAME_EVENT(obj_warp, Create, 0) {
    self[var::scale] = 0;
    self[var::alpha] = 0;
    image_angle(self) = random(360);
}

GAME_EVENT(obj_warp, Step, 0) {
    x(self) = global[var::xview] + 120;
    y(self) = global[var::yview] + 160;
    self[var::scale] += 0.05;
    if (self[var::scale] < 2 && self[var::alpha] < 1) self[var::alpha] += 0.015;
    if (self[var::scale] > 2) self[var::alpha] -= 0.05;
    image_angle(self) += 2;
    if (self[var::alpha] <= 0) instance_destroy();
}

GAME_EVENT(obj_warp, Draw, 0) {
    draw_set_blend_mode(bm_add);
    draw_sprite_ext(sprite_index(self), image_index(self), x(self), y(self), self[var::scale],
                    self[var::scale], image_angle(self), image_blend(self), self[var::alpha]);
    draw_set_blend_mode(bm_normal);
}
