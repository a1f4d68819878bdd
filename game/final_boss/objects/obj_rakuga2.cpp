// The final boss, second form: held until the dialogue ends, then on a timeline of two passes
// between four places, firing twelve patterns from one muzzle that follows its frame; killed or
// timed out, it drops a bomb item and brings in the last form with its dialogue. No wreck.

#include <cmath>

#include "game/final_boss/final_boss.h"

namespace {
namespace obj_rakuga2_parts {
using namespace boss_kit;
using namespace final_boss;

constexpr Loops kLoops{.idle_last = 3, .attack_first = 5, .attack_last = 10};
constexpr Muzzle kMuzzle{var::x1, var::y1};

// A pattern starts with atk_timer and atk_angle at 0; within a row the pattern comes before the
// movement.
#define PATTERN(n)                              \
    {var::atk_phase, n}, {var::atk_timer, 0}, { \
        var::atk_angle, 0                       \
    }
constexpr Row kTimeline[] = {
    {.at = 1, .set = {{var::timer, 119}}},
    {.at = 120, .set = {{var::movement, 1}}},
    {.at = 240, .set = {PATTERN(1)}},
    {.at = 360, .set = {{var::movement, 2}}},
    {.at = 480, .set = {{var::movement, 3}}},
    {.at = 540, .set = {PATTERN(2)}},
    {.at = 600, .set = {{var::movement, 2}}},
    {.at = 720, .set = {{var::movement, 3}}},
    {.at = 840, .set = {{var::movement, 2}}},
    {.at = 841, .set = {PATTERN(3)}},
    {.at = 960, .set = {{var::movement, 3}}},
    {.at = 1100, .set = {PATTERN(0), {var::movement, 1}}},
    {.at = 1160, .set = {PATTERN(5), {var::movement, 4}}},
    {.at = 1280, .set = {{var::movement, 3}}},
    {.at = 1400, .set = {{var::movement, 2}}},
    {.at = 1460, .set = {PATTERN(6), {var::movement, 4}}},
    {.at = 1520, .set = {{var::movement, 3}}},
    {.at = 1640, .set = {{var::movement, 2}}},
    {.at = 1800, .set = {PATTERN(0), {var::movement, 1}}},
    {.at = 1900, .set = {PATTERN(7), {var::movement, 2}}},
    {.at = 2020, .set = {{var::movement, 3}}},
    {.at = 2140, .set = {PATTERN(8), {var::movement, 2}}},
    {.at = 2260, .set = {{var::movement, 3}}},
    {.at = 2380, .set = {PATTERN(9), {var::movement, 2}}},
    {.at = 2500, .set = {{var::movement, 3}}},
    {.at = 2620, .set = {{var::movement, 2}}},
    {.at = 2740, .set = {{var::movement, 1}}},
    {.at = 2900, .set = {PATTERN(0)}},
    {.at = 3000, .set = {PATTERN(10), {var::movement, 1}}},
    {.at = 3180, .set = {PATTERN(11), {var::movement, 2}}},
    {.at = 3360, .set = {PATTERN(12), {var::movement, 3}}},
    {.at = 3520, .set = {PATTERN(11), {var::movement, 2}}},
    {.at = 3700, .set = {PATTERN(13), {var::movement, 2}}},
    {.at = 3880, .set = {{var::movement, 3}}},
    {.at = 4040, .set = {{var::movement, 2}}},
    {.at = 4160, .set = {{var::movement, 3}}},
    {.at = 4280, .set = {{var::movement, 2}}},
    {.at = 4440, .set = {PATTERN(0), {var::movement, 1}}},
    {.at = 4500, .then = again_or_time_out<60>},
};
#undef PATTERN

// The muzzle's offset by frame: the arm swings down while firing.
struct Offset {
    double dx, dy;
};
Offset muzzle_of(double frame) {
    if (frame == 5) return {-10, 10};
    if (frame == 6 || frame == 7 || frame == 10) return {-9, frame == 6 ? 13.0 : 14.0};
    if (frame == 8 || frame == 9) return {-9, 17};
    return {-12, 10};
}

void take_aim_and_muzzle(Inst self) {
    const Offset o = muzzle_of(std::trunc(game::real_of(image_index(self))));
    if (instance_exists(obj_hitbox)) {
        const Point muzzle[] = {{var::arm, o.dx, o.dy}};
        take_aim(self, muzzle);
    }
    self[var::x1] = x(self) + o.dx;
    self[var::y1] = y(self) + o.dy;
}

void shoot(Inst self, int32_t object, double speed, double direction) {
    final_boss::shoot(self, kMuzzle, object, speed, direction);
}
double arm(Inst self) {
    return game::real_of(self[var::arm]);
}
double angle(Inst self) {
    return game::real_of(self[var::atk_angle]);
}

// Patterns 1 to 3: one bullet along the aim and two arms of three about it, opening 20 degrees a
// volley; two volleys a period.
struct Spread {
    double first, second, speed;
};
constexpr Spread kSpreads[] = {{15, 30, 5}, {12, 24, 5}, {11, 22, 6}};

void spread(Inst self, const Spread& s) {
    if (!one_of(self[var::atk_timer], {s.first, s.second})) return;
    image_index(self) = 6;
    shoot(self, obj_bullet4, s.speed, arm(self));
    for (int k = 1; k <= 3; ++k) shoot(self, obj_bullet2, 2 + k, arm(self) + angle(self) * k);
    for (int k = 1; k <= 3; ++k) shoot(self, obj_bullet2, 2 + k, arm(self) - angle(self) * k);
    self[var::atk_angle] += 20;
    volley::shot_sound(snd_en_shot1);
    if (self[var::atk_timer] == s.second) self[var::atk_timer] = 0;
}

// Patterns 5 and 6: a chevron of eleven about the aim, slower by 1 every 20 degrees out.
void chevron(Inst self, double period) {
    if (self[var::atk_timer] != period) return;
    image_index(self) = 6;
    shoot(self, obj_bullet2, 7, arm(self));
    for (int k = 1; k <= 5; ++k) shoot(self, obj_bullet2, 7 - k, arm(self) - 20 * k);
    for (int k = 1; k <= 5; ++k) shoot(self, obj_bullet2, 7 - k, arm(self) + 20 * k);
    volley::shot_sound(snd_en_shot1);
    self[var::atk_timer] = 0;
}

// Patterns 7 to 9: a pair, a three-way spread and two six-way rings, turning against each other.
struct Burst {
    double period, pair_speed, spread_speed, ring_speed;
};
constexpr Burst kBursts[] = {{10, 5, 4, 3}, {8, 6, 5, 4}, {6, 7, 6, 5}};

void burst(Inst self, const Burst& b) {
    if (self[var::atk_timer] != b.period) return;
    image_index(self) = 6;
    const double a = angle(self);
    for (const double base : {270, 90}) shoot(self, obj_bullet3, b.pair_speed, base + a);
    for (const double base : {270, 150, 390}) shoot(self, obj_bullet2, b.spread_speed, base - a);
    constexpr double kRing[] = {270, 210, 330, 150, 90, 30};
    for (const double base : kRing) shoot(self, obj_bullet4, b.ring_speed, base + a + 45);
    for (const double base : kRing) shoot(self, obj_bullet4, b.ring_speed, base - a + 45);
    self[var::atk_angle] += 20;
    volley::shot_sound(snd_en_shot1);
    self[var::atk_timer] = 0;
}

// Patterns 10 to 13: three fast fans of five about the aim and 33 degrees either side, two slow
// fans 16 degrees either side.
struct Aimed {
    double period, slow_step;
    int32_t slow_object;
};
constexpr Aimed kAimed[] = {
    {30, 1, obj_bullet4}, {25, 2, obj_bullet4}, {18, 2, obj_bullet4}, {18, 2, obj_bullet3}};

void aimed(Inst self, const Aimed& v) {
    if (self[var::atk_timer] != v.period) return;
    constexpr double kSteps[] = {0, 1, 2, -1, -2};
    for (const double side : {0, 33, -33})
        for (const double k : kSteps) shoot(self, obj_bullet3, 7, arm(self) + 2 * k + side);
    for (const double side : {16, -16})
        for (const double k : kSteps) shoot(self, v.slow_object, 4, arm(self) + v.slow_step * k + side);
    volley::shot_sound(snd_en_shot1);
    self[var::atk_timer] = 0;
}

}  // namespace obj_rakuga2_parts
}  // namespace

GAME_EVENT(obj_rakuga2, Create, 0) {
    using namespace obj_rakuga2_parts;
    self[var::enemyHP] = 7000;
    image_speed(self) = 0.25;
    self[var::animstate] = 0;
    self[var::movement] = 1;
    for (const int32_t v : {var::timer, var::rep, var::ready, var::atk_phase, var::atk_timer, var::atk_angle,
                            var::x1, var::y1, var::hover})
        self[v] = 0;
    // Until a hitbox is first seen the muzzle aims straight down.
    self[var::arm] = 270;
    event_inherited();
}

GAME_EVENT(obj_rakuga2, Step, 0) {
    using namespace obj_rakuga2_parts;
    count_attacks(self, {slot1});
    go_to_station(self, kStations, 1);
    take_aim_and_muzzle(self);
    loop_frames(self, kLoops);
    event_user(3);
    run_timeline(self, kTimeline, Clock::kFromRelease);
    bob(self, kRest);
    leave_view(self);
}

GAME_EVENT(obj_rakuga2, Other, 13) {
    using namespace obj_rakuga2_parts;
    choose_loop(self);
    for (int p = 1; p <= 3; ++p)
        if (self[var::atk_phase] == p) spread(self, kSpreads[p - 1]);
    if (self[var::atk_phase] == 5) chevron(self, 20);
    if (self[var::atk_phase] == 6) chevron(self, 10);
    for (int p = 7; p <= 9; ++p)
        if (self[var::atk_phase] == p) burst(self, kBursts[p - 7]);
    for (int p = 10; p <= 13; ++p)
        if (self[var::atk_phase] == p) aimed(self, kAimed[p - 10]);
}

namespace {
namespace obj_rakuga2_parts {
void drop_bomb(Inst self) {
    script(pvl_Script_scr_basicshot, x(self), y(self), obj_stock_bomb, 0, 90);
}
}  // namespace obj_rakuga2_parts
}  // namespace

GAME_EVENT(obj_rakuga2, Other, 24) {
    using namespace obj_rakuga2_parts;
    death_sound();
    bullets_to_coins();
    drop_bomb(self);
    make_form(self, obj_rakugafinal);
    open_dialogue(self, 4);
    instance_destroy();
}

GAME_EVENT(obj_rakuga2, Other, 25) {
    using namespace obj_rakuga2_parts;
    drop_bomb(self);
    death_sound();
    bullets_to_coins();
    make_form(self, obj_rakugafinal);
    open_dialogue(self, 4);
    instance_destroy();
}
