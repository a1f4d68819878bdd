// Three rays that turn together around their controller and go with it.

#include "game/common/game_code.h"

// Creates three rays 120 degrees apart, carries them along each step while they turn, brighten and
// stretch, and destroys them when it is destroyed itself.
GAME_EVENT(obj_exp_ray, Create, 0) {
    self[var::num_rays] = 3;
    self[var::num_angle] = 120;
    for (self[var::i] = 0; self[var::i] < self[var::num_rays]; self[var::i] += 1) {
        const int i = int(self[var::i].real());
        self[var::ray][i] = instance_create(x(self), y(self), obj_exp_rayb);
        image_angle(on(self[var::ray][i])) = self[var::num_angle] * self[var::i];
    }
}

GAME_EVENT(obj_exp_ray, Step, 0) {
    for (self[var::i] = 0; self[var::i] < self[var::num_rays]; self[var::i] += 1) {
        // Read before WITH, because inside it self is the ray. The controller's alpha sets the
        // turn: 2 degrees a step at alpha 1.
        const ScriptValue centre_x = x(self);
        const ScriptValue centre_y = y(self);
        const ScriptValue turn = image_alpha(self) * 2;
        WITH(self[var::ray][int(self[var::i].real())]) {
            x(self) = centre_x;
            y(self) = centre_y;
            image_angle(self) += turn;
            image_alpha(self) += 0.02;
            // The height starts at 0, so full stretch takes about 50 steps.
            if (image_yscale(self) < 1) image_yscale(self) += 0.02;
        }
    }
}

GAME_EVENT(obj_exp_ray, Destroy, 0) {
    for (self[var::i] = 0; self[var::i] < self[var::num_rays]; self[var::i] += 1) {
        WITH(self[var::ray][int(self[var::i].real())]) {
            instance_destroy();
        }
    }
}
