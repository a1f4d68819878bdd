// Making shots, bullets and anything else that is launched with a speed and a direction.

#include "game/common/game_code.h"

namespace {

// Creates the object at (x, y) and keeps its id in the caller's `bullet`.
ScriptValue launch(Inst self, const Args& argument) {
    const ScriptValue shot = instance_create(argument[0], argument[1], argument[2]);
    self[var::bullet] = shot;
    return shot;
}

}  // namespace

// scr_basicshot(x, y, object, speed, direction): a negative rank slows every moving shot.
GAME_SCRIPT(scr_basicshot) {
    const ScriptValue shot = launch(self, argument);
    ScriptValue launch_speed = argument[3];
    if (global[var::rank] < 0 && launch_speed != 0) launch_speed = launch_speed + global[var::rank];
    speed(on(shot)) = launch_speed;
    direction(on(shot)) = argument[4];
    image_angle(on(shot)) = argument[4];
    return shot;
}

// scr_basicshot_nia(x, y, object, speed, direction): no rank, the image angle left to the object.
GAME_SCRIPT(scr_basicshot_nia) {
    const ScriptValue shot = launch(self, argument);
    speed(on(shot)) = argument[3];
    direction(on(shot)) = argument[4];
    return shot;
}

// scr_basicshot_new(x, y, object, speed, direction): no rank; the angle follows the direction.
GAME_SCRIPT(scr_basicshot_new) {
    const ScriptValue shot = launch(self, argument);
    speed(on(shot)) = argument[3];
    direction(on(shot)) = argument[4];
    image_angle(on(shot)) = argument[4];
    return shot;
}

// scr_circleshot02(density, origin_x, origin_y, obj_dist, b_type, b_speed, imageaim): a ring of
// b_type every density degrees from 0, obj_dist out from the origin; the arguments stay in the
// caller's variables and the speed grows a little with the medals collected.
GAME_SCRIPT(scr_circleshot02) {
    self[var::density] = argument[0];
    self[var::origin_x] = argument[1];
    self[var::origin_y] = argument[2];
    self[var::obj_dist] = argument[3];
    self[var::b_type] = argument[4];
    self[var::b_speed] = argument[5] + global[var::medalcounter] * 0.002;
    self[var::imageaim] = argument[6];
    for (self[var::i] = 0; self[var::i] < 360; self[var::i] += self[var::density]) {
        const ScriptValue angle = self[var::i];
        self[var::_bullet] =
            instance_create(self[var::origin_x] + lengthdir_x(self[var::obj_dist], angle),
                            self[var::origin_y] + lengthdir_y(self[var::obj_dist], angle), self[var::b_type]);
        const Target piece = on(self[var::_bullet]);
        speed(piece) = self[var::b_speed];
        direction(piece) = angle;
        if (self[var::imageaim] == 1) image_angle(piece) = angle;
    }
    return 0;
}
