// Turning an angle toward a target by a step, the short way round.

#include <cmath>

#include "game/common/game_code.h"

namespace {

// The angle after one step toward target. Across 0/360 the target is compared one turn away;
// within a step it lands on the target exactly. A negative step turns away from the target.
ScriptValue turned(const ScriptValue& angle, const ScriptValue& target, const ScriptValue& step) {
    const double a = game::real_of(angle);
    const double t = game::real_of(target);
    if (std::abs(t - a) > 180.0) {
        const bool over = target > 180;
        const ScriptValue far = over ? target - 360 : target + 360;
        if (std::abs(game::real_of(far) - a) <= game::real_of(step)) return target;
        return over ? angle - step : angle + step;
    }
    if (std::abs(t - a) <= game::real_of(step)) return target;
    return target > angle ? angle + step : angle - step;
}

}  // namespace

// scr_turntoangle(target, step): turns the caller's direction.
GAME_SCRIPT(scr_turntoangle) {
    direction(self) = turned(direction(self), argument[0], argument[1]);
    return 0;
}

// scr_turntoimageangle(target, step): turns the caller's image_angle.
GAME_SCRIPT(scr_turntoimageangle) {
    image_angle(self) = turned(image_angle(self), argument[0], argument[1]);
    return 0;
}
