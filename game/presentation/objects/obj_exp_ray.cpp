// Three rays that turn together around their controller and go with it.

#include "game/common/game_code.h"

GAME_EVENT(obj_exp_ray, Create, 0) {
    self[var::num_rays] = 3;
    self[var::num_angle] = 120;
    for (self[var::i] = 0; self[var::i] < self[var::num_rays]; self[var::i] += 1) {
        const int i = int(self[var::i].real());
        self[var::ray][i] =
            call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_exp_rayb);
        on(self[var::ray][i])[builtin_var::image_angle] = self[var::num_angle] * self[var::i];
    }
}

GAME_EVENT(obj_exp_ray, Step, 0) {
    for (self[var::i] = 0; self[var::i] < self[var::num_rays]; self[var::i] += 1) {
        const ScriptValue x = self[builtin_var::x];
        const ScriptValue y = self[builtin_var::y];
        const ScriptValue turn = self[builtin_var::image_alpha] * 2;
        WITH(self[var::ray][int(self[var::i].real())]) {
            self[builtin_var::x] = x;
            self[builtin_var::y] = y;
            self[builtin_var::image_angle] += turn;
            self[builtin_var::image_alpha] += 0.02;
            if (self[builtin_var::image_yscale] < 1) self[builtin_var::image_yscale] += 0.02;
        }
    }
}

GAME_EVENT(obj_exp_ray, Destroy, 0) {
    for (self[var::i] = 0; self[var::i] < self[var::num_rays]; self[var::i] += 1) {
        WITH(self[var::ray][int(self[var::i].real())]) {
            call(builtin_fn::instance_destroy);
        }
    }
}
