#pragma once
// The boss's hull pictures: drawn at frame 0, unturned and opaque; the falling ones sink faster
// each step, puff smoke and throw coins on a fixed count, and go far below the view.

#include <initializer_list>

#include "game/common/game_code.h"

namespace hull {

inline void draw(Inst self) {
    call(builtin_fn::draw_set_alpha, 1);
    call(builtin_fn::draw_sprite, self[builtin_var::sprite_index], 0, self[builtin_var::x],
         self[builtin_var::y]);
    call(builtin_fn::draw_set_alpha, 1);
}

inline void fall(Inst self, double every, std::initializer_list<double> coin_directions) {
    if (self[builtin_var::y] > global[var::yview] + 600) call(builtin_fn::instance_destroy);
    self[var::timer] += 1;
    self[builtin_var::vspeed] += 0.01;
    if (self[var::timer] == every) {
        const ScriptValue x = self[builtin_var::x], y = self[builtin_var::y];
        call(builtin_fn::instance_create, x, y, obj_emitsmoke);
        for (int k = 0; k < 2; ++k) {
            const ScriptValue dy = call(builtin_fn::irandom_range, 20, 20);
            const ScriptValue dx = call(builtin_fn::irandom_range, -80, 80);
            call(builtin_fn::instance_create, x - dx, y + dy, obj_emitsmoke);
        }
        for (const double direction : coin_directions)
            script(pvl_Script_scr_basicshot, x, y, obj_coin, 2, direction);
        self[var::timer] = 0;
    }
}

}  // namespace hull
