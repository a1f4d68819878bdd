// The stage-5 boss, first form: a walker that sinks to a rest line and drifts on it, shielded for
// its first 180 steps, then on a timeline of two passes between four points near the top of the
// view, firing from its two guns, its head and its centre; killed or timed out, it leaves its
// wreck and a power-up and hands over to the second form.

#include <span>

#include "game/combat/boss_kit.h"
#include "game/stage5_boss/attack_slots.h"

namespace {
namespace obj_st5boss1_parts {
using namespace boss_kit;
using namespace volley;

constexpr Point kCentre{var::center, 0, 0}, kHead{var::head, 0, -24}, kLeftGun{var::left, -44, 4},
    kRightGun{var::right, 44, 4};
constexpr Point kAimPoints[] = {aim, kCentre, kHead, kLeftGun, kRightGun};
constexpr Point kMiddle{};

constexpr Station kStations[] = {{1, 120, 40}, {2, 60, 60}, {3, 180, 60}, {4, 120, 80}};
constexpr Rest kRest{.line = 104, .reach = 6};

constexpr Row kTimeline[] = {
    {.at = 180, .set = {SLOT1(0), {var::movement, 1}}},
    {.at = 300, .set = {SLOT1(1), {var::movement, 1}}},
    {.at = 360, .set = {{var::movement, 2}}},
    {.at = 420, .set = {{var::movement, 3}}},
    {.at = 480, .set = {{var::movement, 2}}},
    {.at = 540, .set = {{var::movement, 3}}},
    {.at = 600, .set = {SLOT1(0), {var::movement, 1}}},
    {.at = 700, .set = {SLOT1(2)}},
    {.at = 820, .set = {{var::movement, 4}}},
    {.at = 940, .set = {{var::movement, 1}}},
    {.at = 1060, .set = {SLOT1(0)}},
    {.at = 1120, .set = {SLOT1(3)}},
    {.at = 1300, .set = {{var::movement, 2}}},
    {.at = 1420, .set = {{var::movement, 3}}},
    {.at = 1560, .set = {{var::movement, 1}}},
    {.at = 1680, .set = {{var::movement, 3}}},
    {.at = 1800, .set = {{var::movement, 2}}},
    {.at = 1920, .set = {SLOT1(0)}},
    {.at = 1980, .set = {{var::movement, 2}}},
    {.at = 2000, .set = {{var::atk_phase2, 1}, {var::atk_timer2, 0}, SLOT1(4)}},
    {.at = 2060, .set = {{var::movement, 3}}},
    {.at = 2180, .set = {SLOT1(5)}},
    {.at = 2240, .set = {{var::movement, 2}}},
    {.at = 2360, .set = {SLOT1(6)}},
    {.at = 2420, .set = {{var::movement, 3}}},
    {.at = 2480, .set = {SLOT1(7)}},
    {.at = 2540, .set = {{var::movement, 2}}},
    {.at = 2600, .set = {SLOT1(8)}},
    {.at = 2660, .set = {{var::movement, 3}}},
    {.at = 2720, .set = {SLOT1(9)}},
    {.at = 2780, .set = {{var::movement, 2}}},
    {.at = 2840, .set = {SLOT1(10)}},
    {.at = 2900, .set = {{var::movement, 3}}},
    {.at = 3000,
     .set = {{var::atk_phase2, 0}, {var::atk_timer2, 0}, SLOT1(0), {var::movement, 1}},
     .then = second_pass_or_time_out},
};

// Pattern 2: from each gun a row of five, a row of three and one more, each row at its speed.
struct Wheel {
    double at;
    double left[3], right[3];
    double step;
};
struct Column {
    double fan_speed, fan_offsets[5];
    Wheel wheel;
    double rings_at[3];
    bool both_rings;
    double star_at;
    double spread_at, slow_spread_speed, spread_speed;  // the slow speed in patterns 4 and 5
    double head_fan_at;
};
constexpr PerDif<Column> kColumns = {{
    {.fan_speed = 3,
     .fan_offsets = {0, -1, 1, -2, 2},
     .wheel = {15, {2, 1, 3}, {2, 3, 3}, 20},
     .rings_at = {10, 20, 30},
     .both_rings = false,
     .star_at = 40,
     .spread_at = 10,
     .slow_spread_speed = 3,
     .spread_speed = 4,
     .head_fan_at = 60},
    {.fan_speed = 4,
     .fan_offsets = {0, -1, 1, -2, 2},
     .wheel = {10, {2, 1, 3}, {2, 3, 3}, 20},
     .rings_at = {8, 16, 24},
     .both_rings = false,
     .star_at = 30,
     .spread_at = 4,
     .slow_spread_speed = 5,
     .spread_speed = 5,
     .head_fan_at = 40},
    {.fan_speed = 5,
     .fan_offsets = {0, -2, 2, -4, 4},
     .wheel = {10, {4, 3, 2}, {3, 4, 5}, 12},
     .rings_at = {8, 16, 24},
     .both_rings = true,
     .star_at = 30,
     .spread_at = 4,
     .slow_spread_speed = 7,
     .spread_speed = 7,
     .head_fan_at = 40},
}};

// Patterns 4 to 10: the spreads from the centre, widening.
constexpr double kSpread4[] = {270}, kSpread5[] = {245, 295}, kSpread6[] = {226, 270, 314},
                 kSpread7[] = {204, 248, 292, 336}, kSpread8[] = {160, 226, 270, 314, 380},
                 kSpread9[] = {105, 204, 314, 226, 336, 435}, kSpread10[] = {0, 160, 303, 237, 380, 540};
constexpr std::span<const double> kSpreads[] = {kSpread4, kSpread5, kSpread6, kSpread7,
                                                kSpread8, kSpread9, kSpread10};

void aimed_fan(Inst self, const Column& c, const Point& gun) {
    for (const double offset : c.fan_offsets)
        fire_one(self, {.object = obj_bullet3, .speed = c.fan_speed, .turn = offset, .from = gun});
    shot_sound(snd_en_shot1);
}

// Pattern 1: aimed fans from the left gun and the right gun in turn.
void alternating_fans(Inst self, const Column& c) {
    if (one_of(self[var::atk_timer], {12, 36, 56})) aimed_fan(self, c, kLeftGun);
    if (one_of(self[var::atk_timer], {24, 48, 64})) aimed_fan(self, c, kRightGun);
    if (self[var::atk_timer] >= 88) self[var::atk_timer] = 0;
}

// The left gun turns from 270 by -atk_angle, the right by +atk_angle; both put the same offsets
// in the same rows.
void wheel_gun(Inst self, const Point& gun, const double speeds[3], Turns sense) {
    const Point from{.dx = gun.dx, .dy = gun.dy};
    for (const double offset : {0, -15, -60, 15, 60})
        fire_one(
            self,
            {.object = obj_bullet2, .speed = speeds[0], .turn = 270 + offset, .from = from, .plus = sense});
    for (const double offset : {0, -15, -60})
        fire_one(
            self,
            {.object = obj_bullet2, .speed = speeds[1], .turn = 270 + offset, .from = from, .plus = sense});
    fire_one(self, {.object = obj_bullet2, .speed = speeds[2], .turn = 270, .from = from, .plus = sense});
}

void wheels(Inst self, const Column& c) {
    if (self[var::atk_timer] != c.wheel.at) return;
    wheel_gun(self, kLeftGun, c.wheel.left, -atk_angle);
    wheel_gun(self, kRightGun, c.wheel.right, atk_angle);
    shot_sound(snd_en_shot2);
    self[var::atk_angle] += c.wheel.step;
    self[var::atk_timer] = 0;
}

void ring(Inst self, Turns sense) {
    for (int k = 0; k < 12; ++k)
        fire_one(self, {.object = obj_bullet4, .speed = 3, .turn = 270.0 + 30 * k, .plus = sense});
}

// Pattern 3: turning rings, then a star from the head that ends the round.
void rings_and_star(Inst self, const Column& c) {
    if (one_of(self[var::atk_timer], c.rings_at)) {
        ring(self, atk_angle);
        if (c.both_rings) ring(self, -atk_angle);
        shot_sound(snd_en_shot1);
        self[var::atk_angle] += 5;
    }
    if (self[var::atk_timer] == c.star_at) {
        for (int k = 0; k < 8; ++k)
            fire_one(self, {.object = obj_bullet3, .speed = 4, .turn = 45.0 * k, .from = kHead});
        shot_sound(snd_en_shot2);
        self[var::atk_angle] += 20;
        self[var::atk_timer] = 0;
    }
}

void spread(Inst self, const Column& c, int pattern) {
    if (self[var::atk_timer] != c.spread_at) return;
    const double speed = pattern <= 5 ? c.slow_spread_speed : c.spread_speed;
    for (const double heading : kSpreads[pattern - 4])
        fire_one(self, {.object = obj_bullet3, .speed = speed, .turn = heading, .from = kMiddle});
    shot_sound(snd_en_shot1);
    self[var::atk_timer] = 0;
}

void head_fan(Inst self, const Column& c) {
    if (self[var::atk_timer2] != c.head_fan_at) return;
    for (const double offset : {0, -15, -30, 15, 30})
        fire_one(self, {.object = obj_bullet2, .speed = 3, .turn = offset, .from = kHead});
    shot_sound(snd_en_shot2);
    self[var::atk_timer2] = 0;
}

void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    if (self[var::atk_phase] == 1) alternating_fans(self, c);
    if (self[var::atk_phase] == 2) wheels(self, c);
    if (self[var::atk_phase] == 3) rings_and_star(self, c);
    for (int pattern = 4; pattern <= 10; ++pattern)
        if (self[var::atk_phase] == pattern) spread(self, c, pattern);
    if (self[var::atk_phase2] == 1) head_fan(self, c);
}

void end_form(Inst self) {
    death_sound();
    bullets_to_coins();
    place(self, obj_st5boss1fried);
    make_form(self, obj_st5boss2, in_view(120, -100));
    place(self, obj_powerup);
    open_dialogue(self, 2);
    instance_destroy();
}

}  // namespace obj_st5boss1_parts
}  // namespace

GAME_EVENT(obj_st5boss1, Create, 0) {
    using namespace obj_st5boss1_parts;
    self[var::enemyHP] = 6000;
    self[var::rep] = 0;
    self[var::movement] = 1;
    self[var::dif] = global[var::threatlevel];
    for (const int32_t v : {var::timer, var::atk_phase, var::atk_timer, var::atk_angle, var::atk_phase2,
                            var::atk_timer2, var::atk_phase3, var::atk_timer3, var::aim})
        self[v] = 0;
    // The guns' and the head's aims start straight down, for a volley before any hitbox is seen.
    for (const int32_t v : {var::center, var::head, var::left, var::right}) self[v] = 270;
    image_angle(self) = 0;
    vspeed(self) = 2.75;
    self[var::hover] = 0;
    event_inherited();
    self[var::ready] = 1;
}

// While a dialogue holds the form (ready 0) its clock stands, and the row it stands on applies
// again in every step; it still counts, moves, fires and keeps its shield rule.
GAME_EVENT(obj_st5boss1, Step, 0) {
    using namespace obj_st5boss1_parts;
    count_attacks(self, {slot1, slot2});
    if (self[var::timer] > 240) go_to_station(self, kStations, 2);
    take_aim(self, kAimPoints);
    attack(self);
    run_timeline(self, kTimeline, Clock::kWhileReady);
    // Shielded until the clock reaches 180 on the first pass. A boss-rush controller, which steps
    // after every boss form (higher object index), opens it from the start.
    self[var::can_damage] = self[var::timer] < 180 && self[var::rep] == 0 ? 0 : 1;
    brake(self, kRest);
    bob(self, kRest);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_st5boss1, obj_st5boss1_parts::attack_routine)

GAME_EVENT(obj_st5boss1, Other, 24) {
    using namespace obj_st5boss1_parts;
    end_form(self);
}

GAME_EVENT(obj_st5boss1, Other, 25) {
    using namespace obj_st5boss1_parts;
    end_form(self);
}
