// The plainest saucer (no stage creates it): five volleys in quick succession, each a cross of
// bullets along its aim and at right angles to it, denser at the higher threat levels.

#include "game/stage456_enemies/saucer.h"

namespace {

using saucer::Group;

// Each group fires one bullet along each arm of the cross: aim, aim + 90, aim + 180, aim + 270.
constexpr double kArmsLess2[] = {-2, 88, 178, 268}, kArmsMore2[] = {2, 92, 182, 272},
                 kArms[] = {0, 90, 180, 270};
constexpr Group kCross1[] = {
    {obj_bullet1, 2, kArmsLess2}, {obj_bullet1, 2, kArmsMore2}, {obj_bullet2, 3, kArms}};
// At levels 2 and 3 the aimed arm keeps its 2 degrees in every group while the other three take 1
// and then 31 (level 3: 21), so two pairs fly along aim - 2 and aim + 2, each pair as one.
constexpr double kLess1[] = {-2, 89, 179, 269}, kMore1[] = {2, 91, 181, 271};
constexpr double kLess31[] = {-2, 59, 149, 239}, kMore31[] = {2, 121, 211, 301};
constexpr double kLess21[] = {-2, 69, 159, 249}, kMore21[] = {2, 111, 201, 291};
constexpr Group kCross2[] = {{obj_bullet1, 2, kLess1},
                             {obj_bullet1, 2, kMore1},
                             {obj_bullet1, 2, kLess31},
                             {obj_bullet1, 2, kMore31},
                             {obj_bullet2, 3, kArms}};
constexpr Group kCross3[] = {{obj_bullet1, 2, kLess1},
                             {obj_bullet1, 2, kMore1},
                             {obj_bullet1, 2, kLess21},
                             {obj_bullet1, 2, kMore21},
                             {obj_bullet2, 3, kArms}};

// No bullet at any other threat level; the volley still counts.
void cross(Inst self) {
    if (global[var::threatlevel] == 1) saucer::fire(self, kCross1, volley::aim);
    if (global[var::threatlevel] == 2) saucer::fire(self, kCross2, volley::aim);
    if (global[var::threatlevel] == 3) saucer::fire(self, kCross3, volley::aim);
}

}  // namespace

GAME_EVENT(obj_popufo, Create, 0) {
    saucer::create(self, 40, 2.5);
    self[var::num_of_shots] = 5;
    for (const int32_t v : {var::shot_timer, var::lock, var::movement, var::thr_timer}) self[v] = 0;
    self[var::mode] = 1;
}

GAME_EVENT(obj_popufo, Step, 0) {
    saucer::small_step(self, cross);
}

GAME_EVENT(obj_popufo, Other, 25) {
    saucer::small_air_death(self, obj_popufofried);
}
