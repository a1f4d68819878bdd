// Making shots, bullets and anything else that is launched with a speed and a direction.

#include "game/common/game_code.h"

namespace {

// Creates the object at (x, y) and keeps its id in the caller's `bullet`.
ScriptValue launch(Inst self, const Args& argument) {
    const ScriptValue shot = call(builtin_fn::instance_create, argument[0], argument[1], argument[2]);
    self[var::bullet] = shot;
    return shot;
}

}  // namespace

// scr_basicshot(x, y, object, speed, direction): a negative rank slows every moving shot.
GAME_SCRIPT(scr_basicshot) {
    const ScriptValue shot = launch(self, argument);
    ScriptValue speed = argument[3];
    if (global[var::rank] < 0 && speed != 0) speed = speed + global[var::rank];
    on(shot)[builtin_var::speed] = speed;
    on(shot)[builtin_var::direction] = argument[4];
    on(shot)[builtin_var::image_angle] = argument[4];
    return shot;
}

// scr_basicshot_nia(x, y, object, speed, direction): no rank, the image angle left to the object.
GAME_SCRIPT(scr_basicshot_nia) {
    const ScriptValue shot = launch(self, argument);
    on(shot)[builtin_var::speed] = argument[3];
    on(shot)[builtin_var::direction] = argument[4];
    return shot;
}

// scr_basicshot_new(x, y, object, speed, direction): no rank; the angle follows the direction.
GAME_SCRIPT(scr_basicshot_new) {
    const ScriptValue shot = launch(self, argument);
    on(shot)[builtin_var::speed] = argument[3];
    on(shot)[builtin_var::direction] = argument[4];
    on(shot)[builtin_var::image_angle] = argument[4];
    return shot;
}
