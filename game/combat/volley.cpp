// Volleys (see volley.h).

#include "game/combat/volley.h"

#include <cmath>

namespace volley {

// The sum is not wrapped to a full circle: a turn of 270 with an aim of 100 gives 370.
double heading_of(Inst self, const Shot& shot) {
    double heading = shot.turn;
    if (shot.from.aim >= 0) heading += game::real_of(self[shot.from.aim]);
    // A zero multiple skips the read, so a shooter needs atk_angle only when the shot uses it; the
    // lines below work alike.
    if (shot.plus.atk_angle != 0) heading += shot.plus.atk_angle * game::real_of(self[var::atk_angle]);
    if (shot.plus.atk_angle2 != 0) heading += shot.plus.atk_angle2 * game::real_of(self[var::atk_angle2]);
    if (shot.plus.atk_angle3 != 0) heading += shot.plus.atk_angle3 * game::real_of(self[var::atk_angle3]);
    if (shot.plus.heading != 0) heading += shot.plus.heading * game::real_of(direction(self));
    return heading;
}

namespace {
void launch(Inst self, const Shot& shot, int32_t object, double speed) {
    script(pvl_Script_scr_basicshot, x(self) + shot.from.dx, y(self) + shot.from.dy, object, speed,
           heading_of(self, shot));
}
}  // namespace

void fire_one(Inst self, const Shot& shot) {
    launch(self, shot, shot.object, shot.speed);
}

void fire(Inst self, std::span<const Shot> shots) {
    for (const Shot& shot : shots) launch(self, shot, shot.object, shot.speed);
}

void fire(Inst self, std::span<const Shot> shots, int32_t object, double speed) {
    // The object and speed held in each shot are ignored here, so a gun's table can leave them at
    // their defaults.
    for (const Shot& shot : shots) launch(self, shot, object, speed);
}

void shot_sound(int32_t sound) {
    script(pvl_Script_scr_playsnd, sound, 1);
}

int power_row() {
    const double level = std::trunc(global[var::poweruplevel].real());
    // Fractions are already dropped: 2.9 becomes 2 and gives row 1, while 0 and 5 both give row 3.
    return level == 1 || level == 2 || level == 3 ? int(level) - 1 : 3;
}

}  // namespace volley
