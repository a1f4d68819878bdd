// The hover tank: flies down bending as its movement says, trailing exhaust, and fires four
// double rings aimed at the player on the 5th, 10th and 20th counted step of each 50.

#include "game/stage1_enemies/fighter.h"
#include "game/stage3_enemies/regular.h"

namespace {

using volley::aim;
using volley::Shot;

// Eight obj_bullet2 around aim, then eight obj_bullet1 each 22 degrees further on.
constexpr Shot kRings[] = {
    {.object = obj_bullet2, .turn = 0, .from = aim},
    {.object = obj_bullet2, .turn = 45, .from = aim},
    {.object = obj_bullet2, .turn = 90, .from = aim},
    {.object = obj_bullet2, .turn = 135, .from = aim},
    {.object = obj_bullet2, .turn = 180, .from = aim},
    {.object = obj_bullet2, .turn = 225, .from = aim},
    {.object = obj_bullet2, .turn = 270, .from = aim},
    {.object = obj_bullet2, .turn = 315, .from = aim},
    {.object = obj_bullet1, .turn = 22, .from = aim},
    {.object = obj_bullet1, .turn = 45 + 22, .from = aim},
    {.object = obj_bullet1, .turn = 90 + 22, .from = aim},
    {.object = obj_bullet1, .turn = 135 + 22, .from = aim},
    {.object = obj_bullet1, .turn = 180 + 22, .from = aim},
    {.object = obj_bullet1, .turn = 225 + 22, .from = aim},
    {.object = obj_bullet1, .turn = 270 + 22, .from = aim},
    {.object = obj_bullet1, .turn = 315 + 22, .from = aim},
};
// The rings' speeds (obj_bullet2, obj_bullet1) by threat level.
constexpr double kSpeeds[3][2] = {{2, 1}, {4, 2}, {5, 3}};

// kRings holds no speeds, as they depend on the threat level; each shot is completed here just
// before it is fired.
void hovertank_rings(Inst self) {
    const int row = regular::threat_row();
    if (row < 0) return;
    for (const Shot& shot : kRings) {
        // The table is constant, so the speed goes into a copy. In row 1 the obj_bullet2 ring gets
        // 4 and the obj_bullet1 ring 2, so the slower ring follows in the gaps of the faster, 22
        // being about half of 45.
        Shot s = shot;
        s.speed = kSpeeds[row][shot.object == obj_bullet2 ? 0 : 1];
        volley::fire_one(self, s);
    }
}

}  // namespace

GAME_EVENT(obj_hovertank, Create, 0) {
    self[var::enemyHP] = 50;
    event_inherited();
    // Reduced to exactly 1 or 0, whatever else drawshadow may hold, and set after the inherited
    // Create so that this value stands.
    self[var::shadow_ok] = global[var::drawshadow] == 1 ? 1 : 0;
    speed(self) = 2;
    direction(self) = 270;
    image_speed(self) = 0;
    for (const int32_t v : {var::shot_timer, var::movement, var::thr_timer}) self[v] = 0;
    // Four volleys against three firing steps in each 50, so the last one falls on the 5th step of
    // the second round.
    self[var::num_of_shots] = 4;
    self[var::mode] = 1;
}

GAME_EVENT(obj_hovertank, Step, 0) {
    regular::face(self);
    fighter::exhaust(self);
    regular::leave(self);
    regular::steer(self, 0.01);
    // Facing, exhaust, leaving and steering above go on in every mode; counting, targeting and
    // firing below need mode 1.
    if (!regular::mode_is(self, 1)) return;
    // The clock stands still while the tank is off screen or not yet past the line, so firing
    // steps are counted from its arrival and not from its creation.
    if (regular::on_screen() && regular::below_line(self, 1)) self[var::shot_timer] += 1;
    regular::take_target(self);
    regular::volley_clock(self, hovertank_rings);
}

// Three coins, left, right and above, then the tank's own wreck and one sailor's. The position is
// read throughout, so the tank is destroyed last.
GAME_EVENT(obj_hovertank, Other, 25) {
    script(pvl_Script_scr_addscore, 100, 180, 1);
    instance_create(x(self), y(self), obj_explosion);
    instance_create(x(self) - 16, y(self), obj_coin);
    instance_create(x(self) + 16, y(self), obj_coin);
    instance_create(x(self), y(self) - 16, obj_coin);
    regular::death_sound(self);
    regular::throw_wreck(self, obj_hovertankfried);
    regular::throw_wreck(self, obj_sailorfried);
    instance_destroy();
}
