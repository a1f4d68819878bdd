// The stage-6 boss, first form: sinks into the view shielded from shots, then travels four
// stations on a timeline of 4800 steps played twice (the second time from 100), firing fifteen
// patterns from the guns on its two arms; the guns move with the arm swing. Killed or timed out, it
// leaves its wreck and brings on the second form under the dialogue.

#include "game/stage6_boss/onishin_guns.h"
#include "game/stage6_boss/stage6.h"

namespace {
namespace obj_onishin_parts {
using namespace boss_kit;
using namespace volley;

constexpr Station kStations[] = {{1, 120, 80}, {2, 80, 100}, {3, 160, 100}, {4, 120, 120}};
constexpr Rest kRest{.line = 120, .reach = 6};

void repeat_or_time_out(Inst self) {
    if (self[var::rep] == 1) {
        event_user(14);
        return;
    }
    for (const int32_t v : {var::atk_timer, var::atk_angle, var::atk_angle2}) self[v] = 0;
    self[var::rep] = 1;
    self[var::timer] = 100;
}

// A pattern with its counters and angles back to 0, then the station.
constexpr Row fresh(int at, double phase, double movement) {
    return {.at = at,
            .set = {{var::atk_phase, phase},
                    {var::atk_timer, 0},
                    {var::atk_angle, 0},
                    {var::atk_angle2, 0},
                    {var::movement, movement}}};
}
constexpr Row station(int at, double movement) {
    return {.at = at, .set = {{var::movement, movement}}};
}
// A pattern that carries its counter and angles on from the one before.
constexpr Row carried(int at, double phase, double movement) {
    return {.at = at, .set = {{var::atk_phase, phase}, {var::movement, movement}}};
}
constexpr Row pattern(int at, double phase) {
    return {.at = at,
            .set = {{var::atk_phase, phase}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::atk_angle2, 0}}};
}

constexpr Row kTimeline[] = {
    station(120, 1),
    pattern(240, 1),
    station(300, 2),
    pattern(420, 2),
    station(480, 3),
    pattern(600, 3),
    station(660, 2),
    fresh(1000, 0, 1),
    fresh(1100, 4, 2),
    station(1180, 3),
    station(1260, 1),
    station(1340, 3),
    station(1420, 2),
    fresh(1500, 0, 1),
    fresh(1600, 5, 3),
    station(1700, 2),
    station(1800, 3),
    station(1900, 2),
    station(2000, 3),
    fresh(2100, 0, 1),
    fresh(2200, 6, 3),
    fresh(2440, 7, 2),
    fresh(2680, 8, 3),
    fresh(2840, 6, 2),
    fresh(3100, 0, 1),
    fresh(3200, 9, 4),
    fresh(3350, 10, 1),
    fresh(3530, 11, 2),
    fresh(3710, 12, 3),
    carried(3900, 13, 2),
    carried(4080, 12, 3),
    fresh(4260, 14, 2),
    carried(4440, 15, 3),
    carried(4620, 14, 3),
    {.at = 4800, .then = repeat_or_time_out},
};

// ---- The attack routine ----

struct Column {
    double fan_at[3], fan_speed[3], fan_step[3];  // patterns 1 to 3
    double rings_at, left_ring_speed, left_turn, right_turn;
    double pair_speed, wide_at, wide_speed;  // pattern 5
    int32_t spread_object;                   // patterns 6 to 8
    double spread_speed, spread6_at, spread7_at, spread8_at;
    bool spread8_narrow;           // false: the rows 5 degrees off out
    double lines_at, lines_speed;  // pattern 9
    double twin_at[6];             // patterns 10 to 15
    double twin_speed;
};
constexpr PerDif<Column> kColumns = {{
    {.fan_at = {30, 25, 20},
     .fan_speed = {3, 4, 5},
     .fan_step = {30, 25, 20},
     .rings_at = 12,
     .left_ring_speed = 3,
     .left_turn = 10,
     .right_turn = 15,
     .pair_speed = 4,
     .wide_at = 60,
     .wide_speed = 3,
     .spread_object = obj_bullet4,
     .spread_speed = 4,
     .spread6_at = 40,
     .spread7_at = 30,
     .spread8_at = 20,
     .spread8_narrow = true,
     .lines_at = 15,
     .lines_speed = 3,
     .twin_at = {12, 10, 10, 10, 8, 8},
     .twin_speed = 3},
    {.fan_at = {24, 21, 18},
     .fan_speed = {3, 4, 5},
     .fan_step = {30, 25, 20},
     .rings_at = 12,
     .left_ring_speed = 3,
     .left_turn = 10,
     .right_turn = 15,
     .pair_speed = 4,
     .wide_at = 45,
     .wide_speed = 3,
     .spread_object = obj_bullet4,
     .spread_speed = 4,
     .spread6_at = 40,
     .spread7_at = 30,
     .spread8_at = 20,
     .spread8_narrow = true,
     .lines_at = 15,
     .lines_speed = 4,
     .twin_at = {12, 10, 10, 10, 8, 8},
     .twin_speed = 4},
    {.fan_at = {21, 18, 16},
     .fan_speed = {4, 5, 5},
     .fan_step = {30, 25, 20},
     .rings_at = 10,
     .left_ring_speed = 5,
     .left_turn = 12,
     .right_turn = 8,
     .pair_speed = 5,
     .wide_at = 48,
     .wide_speed = 4,
     .spread_object = obj_bullet2,
     .spread_speed = 5,
     .spread6_at = 35,
     .spread7_at = 25,
     .spread8_at = 20,
     .spread8_narrow = false,
     .lines_at = 13,
     .lines_speed = 5,
     .twin_at = {11, 9, 8, 7, 6, 5},
     .twin_speed = 5},
}};

enum Arm { kLeft, kRight };
// One bullet from an arm's gun along the heading.
void shoot(Inst self, Arm arm, int32_t object, double speed, double heading) {
    const bool left = arm == kLeft;
    script(pvl_Script_scr_basicshot, self[left ? var::x1 : var::x2], self[left ? var::y1 : var::y2], object,
           speed, heading);
}
double aim_of(Inst self, Arm arm) {
    return game::real_of(self[arm == kLeft ? var::arm1 : var::arm2]);
}
double angle(Inst self) {
    return game::real_of(self[var::atk_angle]);
}

// Patterns 1 to 3: a five-way fan from each arm about its aim, left and right bullets in turn.
void twin_fans(Inst self, double step, double speed) {
    for (const int k : {0, -1, 1, -2, 2})
        for (const Arm arm : {kLeft, kRight})
            shoot(self, arm, obj_bullet2, speed, aim_of(self, arm) + k * step);
    shot_sound(snd_en_shot1);
    self[var::atk_timer] = 0;
}

// Pattern 4: a ring of eight from each gun, turned by atk_angle (left) and atk_angle2 (right).
void turning_rings(Inst self, const Column& c) {
    for (int k = 0; k < 8; ++k)
        shoot(self, kLeft, obj_bullet2, c.left_ring_speed, 270 + 45 * k + angle(self));
    for (int k = 0; k < 8; ++k)
        shoot(self, kRight, obj_bullet4, 4, 270 + 45 * k + game::real_of(self[var::atk_angle2]));
    shot_sound(snd_en_shot1);
    self[var::atk_angle] += c.left_turn;
    self[var::atk_angle2] += c.right_turn;
    self[var::atk_timer] = 0;
}

// Pattern 5: aimed pairs, then a fan of thirteen from each gun, 20 degrees apart.
void pairs_and_fan(Inst self, const Column& c) {
    if (one_of(self[var::atk_timer], {8, 16, 24})) {
        for (const Arm arm : {kLeft, kRight}) shoot(self, arm, obj_bullet2, c.pair_speed, aim_of(self, arm));
        shot_sound(snd_en_shot1);
    }
    if (self[var::atk_timer] == c.wide_at) {
        for (const double d : {0, -20, -40, -60, -80, -100, -120, 20, 40, 60, 80, 100, 120})
            for (const Arm arm : {kLeft, kRight})
                shoot(self, arm, obj_bullet4, c.wide_speed, aim_of(self, arm) + d);
        shot_sound(snd_en_shot2);
        self[var::atk_timer] = 0;
    }
}

// Patterns 6 to 8: nine bullets about an arm's aim, slower by 0.5 each row outward; `narrow` false
// leaves the row 5 degrees off out.
void spread(Inst self, Arm arm, const Column& c, bool narrow = true) {
    struct Ray {
        double turn, slower;
    };
    static constexpr Ray kRays[] = {{0, 0},     {-5, 0.5}, {5, 0.5}, {-10, 1}, {10, 1},
                                    {-25, 1.5}, {25, 1.5}, {-45, 2}, {45, 2}};
    for (const Ray& r : kRays) {
        if (!narrow && (r.turn == -5 || r.turn == 5)) continue;
        shoot(self, arm, c.spread_object, c.spread_speed - r.slower, aim_of(self, arm) + r.turn);
    }
    shot_sound(snd_en_shot2);
}
// Left at `at`, right at twice `at`, which ends the cycle.
void alternating(Inst self, const Column& c, double at, bool narrow = true) {
    if (self[var::atk_timer] == at) spread(self, kLeft, c, narrow);
    if (self[var::atk_timer] == 2 * at) {
        spread(self, kRight, c, narrow);
        self[var::atk_timer] = 0;
    }
}

// Pattern 9: from each gun a line down and up, the two lines turning apart by 20 a volley.
void twin_lines(Inst self, const Column& c) {
    for (const double base : {270, 90})
        for (const Arm arm : {kLeft, kRight})
            shoot(self, arm, obj_bullet2, c.lines_speed, base + (arm == kLeft ? -angle(self) : angle(self)));
    shot_sound(snd_en_shot1);
    self[var::atk_angle] += 20;
    self[var::atk_timer] = 0;
}

// Patterns 10 to 15: a ring from each gun, the left one turned by -atk_angle, the right by +.
struct TwinRing {
    std::span<const double> bases;
    double turn;
};
constexpr double kThree[] = {270, 150, 390}, kFour[] = {270, 180, 90, 0},
                 kSix[] = {270, 330, 210, 150, 90, 30}, kEight[] = {270, 225, 180, 135, 90, 45, 0, 315};
constexpr TwinRing kTwinRings[] = {{kThree, -15}, {kFour, 10},  {kSix, -8},
                                   {kSix, 8},     {kEight, -5}, {kEight, 5}};

void twin_ring(Inst self, const TwinRing& ring, double speed) {
    for (const double base : ring.bases) {
        shoot(self, kLeft, obj_bullet2, speed, base - angle(self));
        shoot(self, kRight, obj_bullet2, speed, base + angle(self));
    }
    shot_sound(snd_en_shot1);
    self[var::atk_angle] += ring.turn;
    self[var::atk_timer] = 0;
}

void attack_routine(Inst self) {
    const ScriptValue phase = self[var::atk_phase];
    if (phase == 0) self[var::animstate] = 1;
    if (phase > 0) self[var::animstate] = 2;
    const Column& c = of_dif(self, kColumns);
    const Var timer = self[var::atk_timer];
    for (int p = 1; p <= 3; ++p)
        if (phase == p && timer == c.fan_at[p - 1]) twin_fans(self, c.fan_step[p - 1], c.fan_speed[p - 1]);
    if (phase == 4 && timer == c.rings_at) turning_rings(self, c);
    if (phase == 5) pairs_and_fan(self, c);
    if (phase == 6) alternating(self, c, c.spread6_at);
    if (phase == 7) alternating(self, c, c.spread7_at);
    if (phase == 8) alternating(self, c, c.spread8_at, c.spread8_narrow);
    if (phase == 9 && timer == c.lines_at) twin_lines(self, c);
    for (int p = 10; p <= 15; ++p)
        if (phase == p && timer == c.twin_at[p - 10]) twin_ring(self, kTwinRings[p - 10], c.twin_speed);
}

}  // namespace obj_onishin_parts
}  // namespace

GAME_EVENT(obj_onishin, Create, 0) {
    using namespace obj_onishin_parts;
    self[var::enemyHP] = 8000;
    self[var::rep] = 0;
    image_speed(self) = 0.25;
    self[var::animstate] = 0;
    self[var::movement] = 1;
    self[var::dif] = global[var::threatlevel];
    for (const int32_t v : {var::timer, var::atk_timer, var::atk_phase, var::atk_angle, var::atk_angle2,
                            var::x1, var::y1, var::x2, var::y2})
        self[v] = 0;
    // The arms aim straight down until a hitbox is seen.
    self[var::arm1] = 270;
    self[var::arm2] = 270;
    image_angle(self) = 0;
    vspeed(self) = 2.75;
    self[var::hover] = 0;
    global[var::deathcount] = 0;
    global[var::bombtimes] = 0;
    event_inherited();
    self[var::ready] = 1;
}

GAME_EVENT(obj_onishin, Step, 0) {
    using namespace obj_onishin_parts;
    count_attacks(self, {slot1});
    if (self[var::timer] > 240) go_to_station(self, kStations, 1);
    const stage6::Guns g = stage6::guns_of(int(game::real_of(image_index(self))));
    const Point arms[] = {{var::arm1, -g.dx, g.dy}, {var::arm2, g.dx, g.dy}};
    take_aim(self, arms);
    self[var::x1] = x(self) - g.dx;
    self[var::x2] = x(self) + g.dx;
    self[var::y1] = y(self) + g.dy;
    self[var::y2] = y(self) + g.dy;
    // Idle frames 0 to 6; the swing loops frames 7 to 13.
    if (self[var::animstate] == 1) {
        image_speed(self) = 0.25;
        if (image_index(self) > 6) image_index(self) = 0;
    } else if (self[var::animstate] == 2) {
        if (image_index(self) > 13) image_index(self) = 7;
    }
    attack(self);
    run_timeline(self, kTimeline, Clock::kWhileReady);
    // Shielded for the first 240 steps of the first pass, held by a dialogue or not.
    self[var::can_damage] = self[var::timer] < 240 && self[var::rep] == 0 ? 0 : 1;
    brake(self, kRest);
    bob(self, kRest);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_onishin, obj_onishin_parts::attack_routine)

GAME_EVENT(obj_onishin, Other, 24) {
    using namespace obj_onishin_parts;
    death_sound();
    bullets_to_coins();
    place(self, obj_onishinfried);
    make_form(self, obj_onishin2, in_view(120, -41));
    open_dialogue(self, 2);
    instance_destroy();
}

GAME_EVENT(obj_onishin, Other, 25) {
    using namespace obj_onishin_parts;
    death_sound();
    bullets_to_coins();
    self[var::ded] = place(self, obj_onishinfried);
    on(ScriptValue(self[var::ded]))[var::drop] = 1;
    make_form(self, obj_onishin2, in_view(120, -41));
    open_dialogue(self, 2);
    instance_destroy();
}
