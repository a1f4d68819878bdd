// The large saucer of stages 4 and 6: twelve volleys, an aimed fan along its locked aim and a
// three-way spray about its heading that turns after every volley.

#include "game/stage456_enemies/large_saucer.h"

namespace {

using volley::atk_angle;
using volley::heading;

constexpr double kFan1[] = {0, -2, 2}, kFan2[] = {0, -1, 1, -4, 4}, kFan3[] = {0, -1, 1, -4, 4, -7, 7};
// Indexed by threat level minus 1; spans let the rows differ in length, 3, 5 and 7 bullets.
constexpr std::span<const double> kFans[3] = {kFan1, kFan2, kFan3};
constexpr double kTurn[3] = {30, 20, 10};
constexpr volley::Shot kSpray[] = {
    {.object = obj_bullet2, .speed = 3, .turn = 45, .plus = heading + atk_angle},
    {.object = obj_bullet2, .speed = 3, .turn = 180, .plus = heading + atk_angle},
    {.object = obj_bullet2, .speed = 3, .turn = 315, .plus = heading + atk_angle}};

// `level` must be 1 to 3, since it indexes both tables unchecked; `large_saucer::step` passes no
// other. The fan reads `made`, which `tick` has locked just before this call.
void fan_and_spray(Inst self, int level) {
    for (const double turn : kFans[level - 1])
        volley::fire_one(self, {.object = obj_bullet4, .speed = 4, .turn = turn, .from = {.aim = var::made}});
    volley::fire(self, kSpray);
    // Added after the spray, so the first one leaves unturned. At a steady level 2 the twelfth is
    // turned by 11 * 20 = 220 degrees.
    self[var::atk_angle] += kTurn[level - 1];
}

constexpr large_saucer::Design kBigufoDesign{
    .fire_volley = fan_and_spray, .wreck = obj_largeufofried, .coin_passes = 2};

}  // namespace

GAME_EVENT(obj_bigufo, Create, 0) {
    saucer::create(self, 140, 1.25);
    self[var::shot_timer] = 0;
    self[var::num_of_shots] = 12;
    self[var::mode] = 1;
    for (const int32_t v : {var::lock, var::movement, var::made, var::thr_timer, var::atk_angle}) self[v] = 0;
}

GAME_EVENT(obj_bigufo, Step, 0) {
    large_saucer::step(self, kBigufoDesign);
}

GAME_EVENT(obj_bigufo, Other, 25) {
    // User event 15, which `large_saucer::step` raises once the hit points are spent.
    large_saucer::die(self, kBigufoDesign);
}
