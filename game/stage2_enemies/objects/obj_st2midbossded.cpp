// The mid-boss's wreck: sinks, turning a little to one side, trails small smoke puffs, shrinks and
// fades, and after 75 steps gives way to a medal blink; after a kill it rains a coin every step.

#include "game/combat/view_band.h"
#include "game/combat/wreck.h"

GAME_EVENT(obj_st2midbossded, Create, 0) {
    event_inherited();
    direction(self) = 270;
    image_speed(self) = 0;
    self[var::timer] = 0;
    self[var::scale] = 1;
    wreck::set_scale(self, self[var::scale]);
    self[var::drop] = 0;
    self[var::flip] = choose(0, 1);
}

GAME_EVENT(obj_st2midbossded, Step, 0) {
    image_angle(self) = direction(self) + 90;
    direction(self) += self[var::flip] == 1 ? 0.03 : -0.03;
    self[var::timer] += 1;
    if (self[var::timer] == 10) {
        const ScriptValue heading = direction(self) + irandom_range(-10, 10) - 180;
        self[var::a] = script(pvl_Script_scr_basicshot, x(self), y(self), obj_emitsmokesmall,
                              choose(2, 3, 4, 5), heading);
        wreck::set_scale(on(ScriptValue(self[var::a])), self[var::scale]);
        self[var::timer] = 0;
    }
    speed(self) += 0.01;
    self[var::scale] -= 0.01;
    wreck::set_scale(self, self[var::scale]);
    if (self[var::scale] == 0.25) event_user(15);
    if (self[var::drop] == 1) wreck::shed_coin(self);
    if (script(pvl_Script_scr_isonscreen_inline) == 0 && y(self) > global[var::yview] + sprite_width(self))
        instance_destroy();
}

GAME_EVENT(obj_st2midbossded, Other, 25) {
    wreck::end(self);
}
