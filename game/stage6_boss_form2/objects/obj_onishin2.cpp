// The stage-6 boss, second form: a small fast figure that glides between four points of the view
// leaving afterimages, held by the dialogue until it ends; then a timeline of two passes with
// sixteen patterns, all fired from one gun just above it. Killed or timed out, it leaves its wreck
// and the last page of the dialogue.

#include "game/stage6_boss/stage6.h"

namespace {
namespace obj_onishin2_parts {
using namespace boss_kit;
using namespace volley;

constexpr Point kGun{var::core, -2, -10};
constexpr Point kAimPoints[] = {kGun};

constexpr Station kStations[] = {{1, 120, 80}, {2, 80, 100}, {3, 160, 100}, {4, 120, 120}};
constexpr Rest kHover{.line = 120, .reach = 6};

void second_pass_or_time_out(Inst self) {
    if (self[var::rep] == 1) {
        event_user(14);
        return;
    }
    self[var::timer] = 60;
    self[var::rep] = 1;
}

// A pattern with its counter and angle back to 0.
constexpr Row fresh(int at, double movement, double phase) {
    return {
        .at = at,
        .set = {
            {var::movement, movement}, {var::atk_phase, phase}, {var::atk_timer, 0}, {var::atk_angle, 0}}};
}
constexpr Row station(int at, double movement) {
    return {.at = at, .set = {{var::movement, movement}}};
}
// A pattern that runs on with the counter and angle of the one before.
constexpr Row carried(int at, double phase) {
    return {.at = at, .set = {{var::atk_phase, phase}}};
}

// The first pass skips to 119; the second starts at 60.
constexpr Row kTimeline[] = {
    {.at = 1, .set = {{var::timer, 119}}},
    station(120, 1),
    {.at = 240, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    fresh(420, 2, 2),
    fresh(600, 3, 3),
    fresh(780, 2, 4),
    // Asks for the closing animation, which a running pattern does not let end.
    {.at = 960, .set = {{var::movement, 1}, {var::animstate, 3}}},
    fresh(1140, 4, 5),
    station(1260, 1),
    carried(1380, 6),
    station(1560, 2),
    carried(1620, 7),
    station(1800, 3),
    carried(1860, 8),
    station(2040, 2),
    carried(2100, 9),
    station(2280, 3),
    carried(2340, 10),
    fresh(2520, 1, 0),
    {.at = 2580, .set = {{var::atk_phase, 11}, {var::movement, 2}}},
    station(2700, 3),
    station(2820, 2),
    fresh(2940, 1, 12),
    station(3000, 3),
    station(3120, 2),
    station(3240, 3),
    fresh(3360, 1, 0),
    fresh(3450, 2, 13),
    {.at = 3790, .set = {{var::movement, 1}, {var::atk_phase, 14}}},
    {.at = 4030, .set = {{var::movement, 3}, {var::atk_phase, 15}}},
    {.at = 4330, .set = {{var::movement, 1}, {var::atk_phase, 16}}},
    {.at = 4800, .then = second_pass_or_time_out},
};

// ---- The attack routine ----

struct Column {
    double star_at[3], star_speed;                // patterns 1 to 3
    double ring_at, ring_speed;                   // pattern 4
    double turning_speed;                         // patterns 5 to 10
    double fan1_speed[2], fan2_speed[2];          // patterns 11 and 12: obj_bullet1, obj_bullet4
    double burst_at, burst_speed, counter_speed;  // patterns 13 to 16
};
constexpr PerDif<Column> kColumns = {{
    {.star_at = {12, 10, 8},
     .star_speed = 3,
     .ring_at = 6,
     .ring_speed = 3,
     .turning_speed = 4,
     .fan1_speed = {3, 2},
     .fan2_speed = {3, 2},
     .burst_at = 10,
     .burst_speed = 2,
     .counter_speed = 3},
    {.star_at = {12, 10, 8},
     .star_speed = 3,
     .ring_at = 6,
     .ring_speed = 3,
     .turning_speed = 4,
     .fan1_speed = {4, 3},
     .fan2_speed = {4, 3},
     .burst_at = 10,
     .burst_speed = 3,
     .counter_speed = 4},
    {.star_at = {10, 8, 6},
     .star_speed = 4,
     .ring_at = 5,
     .ring_speed = 4,
     .turning_speed = 5,
     .fan1_speed = {3, 4},
     .fan2_speed = {5, 4},
     .burst_at = 8,
     .burst_speed = 5,
     .counter_speed = 4},
}};

// One bullet from the gun along the heading.
void shoot(Inst self, int32_t object, double speed, double heading) {
    script(pvl_Script_scr_basicshot, x(self) + kGun.dx, y(self) + kGun.dy, object, speed, heading);
}
double core(Inst self) {
    return game::real_of(self[var::core]);
}
double angle(Inst self) {
    return game::real_of(self[var::atk_angle]);
}
void volley_done(Inst self) {
    shot_sound(snd_en_shot1);
    self[var::atk_timer] = 0;
}

// Patterns 1 to 3: bullets evenly about the aim, turned by atk_angle (added, or taken off).
void star(Inst self, std::initializer_list<double> turns, double sign, double speed, double turn) {
    for (const double t : turns) shoot(self, obj_bullet2, speed, core(self) + t + sign * angle(self));
    self[var::atk_angle] += turn;
    volley_done(self);
}

// Patterns 5 to 10: a ring every 4 steps up to 56, a turn of the angle with the sound at every 15,
// the cycle 60 steps.
void turning(Inst self, int32_t object, double speed, std::initializer_list<double> bases, double sign,
             double turn) {
    if (one_of(self[var::atk_timer], {4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56}))
        for (const double base : bases) shoot(self, object, speed, base + sign * angle(self));
    if (one_of(self[var::atk_timer], {15, 30, 45, 60})) {
        self[var::atk_angle] += turn;
        shot_sound(snd_en_shot1);
    }
    if (self[var::atk_timer] == 60) self[var::atk_timer] = 0;
}

// Patterns 11 and 12: one obj_bullet1 on the aim and ten about the aim turned by atk_angle.
void fan(Inst self, const double (&speeds)[2]) {
    shoot(self, obj_bullet1, speeds[0], core(self));
    for (const double d : {-10, -30, 10, 30})
        shoot(self, obj_bullet1, speeds[0], core(self) + angle(self) + d);
    for (const double d : {-5, -15, -25, 5, 15, 25})
        shoot(self, obj_bullet4, speeds[1], core(self) + angle(self) + d);
    shot_sound(snd_en_shot1);
}

// Patterns 13 to 16: three bullets on each diagonal turned by atk_angle; the angle turns; then a
// counter ring of `ring` bullets (none in pattern 13) turned the other way.
void burst(Inst self, const Column& c, double turn, int ring) {
    for (const double b : {45, 135, 225, 315})
        for (const double d : {0, 25, -25}) shoot(self, obj_bullet3, c.burst_speed, angle(self) + b + d);
    self[var::atk_angle] += turn;
    for (int k = ring - 1; k >= 0; --k)
        shoot(self, obj_bullet4, c.counter_speed, k * (360.0 / ring) - angle(self));
    volley_done(self);
}

void attack_routine(Inst self) {
    const ScriptValue phase = self[var::atk_phase];
    if (phase == 0) self[var::animstate] = 1;
    if (phase > 0) self[var::animstate] = 2;
    if (phase < 0) self[var::animstate] = 3;
    // Held by a dialogue, it fires nothing.
    if (!self[var::ready]) return;
    const Column& c = of_dif(self, kColumns);
    const Var timer = self[var::atk_timer];
    if (phase == 1 && timer == c.star_at[0]) star(self, {0, 240, 120}, 1, c.star_speed, 20);
    if (phase == 2 && timer == c.star_at[1]) star(self, {0, 90, 180, 270}, -1, c.star_speed, -15);
    if (phase == 3 && timer == c.star_at[2]) star(self, {0, 60, 120, 180, 240, 300}, 1, c.star_speed, -10);
    if (phase == 4 && timer == c.ring_at)
        star(self, {0, 45, 90, 135, 180, 225, 270, 315}, -1, c.ring_speed, -8);
    if (phase == 5) turning(self, obj_bullet3, c.turning_speed, {90, 210, 330}, 1, 20);
    if (phase == 6) turning(self, obj_bullet3, c.turning_speed, {90, 270, 180, 0}, -1, 10);
    if (phase == 7) turning(self, obj_bullet3, c.turning_speed, {0, 72, 144, 216, 288}, 1, 10);
    if (phase == 8) turning(self, obj_bullet3, c.turning_speed, {0, 60, 120, 180, 240, 300}, -1, 10);
    for (const double p : {9, 10})
        if (phase == p)
            turning(self, obj_bullet3, c.turning_speed, {0, 45, 90, 135, 180, 225, 270, 315}, 1, 10);
    if (phase == 11 && timer == 21) {
        fan(self, c.fan1_speed);
        self[var::atk_angle] += 12;
        if (self[var::atk_angle] > 50) self[var::atk_angle] = 0;
        self[var::atk_timer] = 0;
    }
    if (phase == 12 && timer == 21) {
        fan(self, c.fan2_speed);
        self[var::atk_angle] -= 10;
        if (self[var::atk_angle] < -50) self[var::atk_angle] = 50;
        self[var::atk_timer] = 0;
    }
    if (phase == 13 && timer == c.burst_at) burst(self, c, 10, 0);
    if (phase == 14 && timer == c.burst_at) burst(self, c, -10, 4);
    if (phase == 15 && timer == c.burst_at) burst(self, c, 10, 6);
    if (phase == 16 && timer == c.burst_at) burst(self, c, -10, 8);
}

}  // namespace obj_onishin2_parts
}  // namespace

GAME_EVENT(obj_onishin2, Create, 0) {
    using namespace obj_onishin2_parts;
    self[var::enemyHP] = 9999;
    self[var::rep] = 0;
    image_speed(self) = 0.25;
    self[var::animstate] = 0;
    self[var::movement] = 1;
    self[var::dif] = global[var::threatlevel];
    for (const int32_t v : {var::timer, var::atk_timer, var::atk_phase, var::atk_angle}) self[v] = 0;
    image_angle(self) = 0;
    self[var::hover] = 0;
    // Aimed straight down until a hitbox is seen; held until a dialogue releases it.
    self[var::core] = 270;
    event_inherited();
    self[var::ready] = 0;
}

GAME_EVENT(obj_onishin2, Step, 0) {
    using namespace obj_onishin2_parts;
    count_attacks(self, {slot1});
    go_to_station(self, kStations, 1);
    take_aim(self, kAimPoints);
    stage6::leave_afterimage(self);
    const ScriptValue state = self[var::animstate];
    if (state == 1) {
        image_speed(self) = 0;
    } else if (state == 2) {
        image_speed(self) = 0.25;
        if (image_index(self) > 5) image_index(self) = 3;
    } else if (state == 3) {
        image_speed(self) = -0.25;
        if (image_index(self) < 1) {
            image_index(self) = 0;
            image_speed(self) = 0;
            for (const int32_t v : {var::atk_phase, var::atk_timer, var::atk_angle}) self[v] = 0;
            self[var::animstate] = 1;
        }
    }
    attack(self);
    run_timeline(self, kTimeline, Clock::kFromRelease);
    bob(self, kHover);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_onishin2, obj_onishin2_parts::attack_routine)

GAME_EVENT(obj_onishin2, Other, 24) {
    using namespace obj_onishin2_parts;
    death_sound();
    bullets_to_coins();
    place(self, obj_onishin2fried);
    open_dialogue(self, 3);
    instance_destroy();
}

GAME_EVENT(obj_onishin2, Other, 25) {
    using namespace obj_onishin2_parts;
    death_sound();
    bullets_to_coins();
    self[var::ded] = place(self, obj_onishin2fried);
    on(ScriptValue(self[var::ded]))[var::drop] = 1;
    open_dialogue(self, 3);
    instance_destroy();
}
