// The stage-6 mid-boss: flies down to a rest line and bobs there, travels four stations on a
// single timeline of 1440 steps from its creation, and fires from one gun below its body; killed or
// timed out, it leaves its wreck.

#include "game/stage6_boss/stage6.h"

namespace {
namespace obj_brannic_parts {
using namespace boss_kit;
using namespace volley;

constexpr Point kGun{var::gun, -7, 12};
constexpr Point kAimPoints[] = {kGun};

constexpr Station kStations[] = {{1, 120, 80}, {2, 60, 100}, {3, 180, 100}, {4, 120, 120}};
constexpr Rest kRest{.line = 104, .reach = 6};

// atk_phase -1 closes the firing animation; the animation then clears it.
constexpr Row kTimeline[] = {
    {.at = 90, .set = {{var::movement, 1}}},
    {.at = 180, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}}},
    {.at = 270, .set = {{var::movement, 2}}},
    {.at = 360, .set = {{var::movement, 1}}},
    {.at = 450, .set = {{var::movement, 3}}},
    {.at = 540, .set = {{var::atk_phase, -1}, {var::atk_timer, 0}, {var::movement, 2}}},
    {.at = 600,
     .set = {{var::atk_phase, 2},
             {var::atk_timer, 0},
             {var::atk_angle, 0},
             {var::atk_angle2, 0},
             {var::movement, 4}}},
    {.at = 660, .set = {{var::movement, 4}}},
    {.at = 750, .set = {{var::movement, 2}}},
    {.at = 860, .set = {{var::movement, 1}}},
    {.at = 950, .set = {{var::atk_phase, -1}, {var::atk_timer, 0}, {var::movement, 3}}},
    {.at = 1040, .set = {{var::movement, 4}}},
    {.at = 1070, .set = {{var::atk_phase, 3}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 4}}},
    {.at = 1130, .set = {{var::movement, 3}}},
    {.at = 1190, .set = {{var::movement, 2}}},
    {.at = 1250, .set = {{var::movement, 1}}},
    {.at = 1310, .set = {{var::movement, 4}}},
    {.at = 1370, .set = {{var::movement, 2}}},
    {.at = 1440, .raise = 14},
};

struct Column {
    double side1;  // the aimed bullet's side shots in pattern 1, degrees off (0: none)
    double fan_speed;
    double cross1_speed, cross2_speed, aimed_speed;
    double side2;  // the same in pattern 2
    double triple_at, triple_speed, triple_turn;
};
constexpr PerDif<Column> kColumns = {{
    {.side1 = 0,
     .fan_speed = 3,
     .cross1_speed = 3,
     .cross2_speed = 3,
     .aimed_speed = 4,
     .side2 = 0,
     .triple_at = 15,
     .triple_speed = 4,
     .triple_turn = 15},
    {.side1 = 1,
     .fan_speed = 3,
     .cross1_speed = 4,
     .cross2_speed = 3,
     .aimed_speed = 4,
     .side2 = 1,
     .triple_at = 15,
     .triple_speed = 4,
     .triple_turn = 15},
    {.side1 = 2,
     .fan_speed = 5,
     .cross1_speed = 5,
     .cross2_speed = 4,
     .aimed_speed = 5,
     .side2 = 2,
     .triple_at = 12,
     .triple_speed = 5,
     .triple_turn = 20},
}};

constexpr double kArms[] = {270, 180, 90, 0};

// Along gun, then (when side is not 0) side degrees either side of it.
void aimed(Inst self, int32_t object, double speed, double side) {
    fire_one(self, {.object = object, .speed = speed, .from = kGun});
    if (side == 0) return;
    fire_one(self, {.object = object, .speed = speed, .turn = -side, .from = kGun});
    fire_one(self, {.object = object, .speed = speed, .turn = side, .from = kGun});
}

// A cross: one bullet on each arm, turned by atk_angle.
void cross(Inst self, int32_t object, double speed) {
    for (const double arm : kArms)
        fire_one(
            self,
            {.object = object, .speed = speed, .turn = arm, .from = {.dx = -7, .dy = 12}, .plus = atk_angle});
}

// An aimed bullet with a fan of six about it, 1, 2 and 3 times atk_angle either side.
void burst(Inst self, const Column& c) {
    aimed(self, obj_bullet3, 3, c.side1);
    for (int k = 1; k <= 3; ++k) {
        fire_one(self, {.object = obj_bullet2, .speed = c.fan_speed, .from = kGun, .plus = -k * atk_angle});
        fire_one(self, {.object = obj_bullet2, .speed = c.fan_speed, .from = kGun, .plus = k * atk_angle});
    }
    shot_sound(snd_en_shot1);
}

void attack_routine(Inst self) {
    const ScriptValue phase = self[var::atk_phase];
    if (phase == 0) self[var::animstate] = 1;
    if (phase > 0) self[var::animstate] = 2;
    if (phase < 0) self[var::animstate] = 3;
    const Column& c = of_dif(self, kColumns);
    const Var timer = self[var::atk_timer];
    if (phase == 1) {
        if (one_of(timer, {12, 24, 36})) burst(self, c);
        if (one_of(timer, {12, 24, 36, 48})) self[var::atk_angle] += 5;
        if (timer >= 50) self[var::atk_timer] = 0;
    }
    if (phase == 2) {
        if (one_of(timer, {5, 10, 15, 20})) {
            cross(self, obj_bullet2, c.cross1_speed);
            self[var::atk_angle] += 10;
            shot_sound(snd_en_shot1);
        }
        if (one_of(timer, {45, 50, 55, 60})) {
            cross(self, obj_bullet4, c.cross2_speed);
            self[var::atk_angle2] -= 5;
            shot_sound(snd_en_shot1);
        }
        if (one_of(timer, {30, 70})) {
            aimed(self, obj_bullet3, c.aimed_speed, c.side2);
            shot_sound(snd_en_shot2);
        }
        if (timer > 70) self[var::atk_timer] = 0;
    }
    if (phase == 3 && timer == c.triple_at) {
        for (const double arm : kArms)
            for (const double side : {0, 5, -5})
                fire_one(self, {.object = obj_bullet3,
                                .speed = c.triple_speed,
                                .turn = arm + side,
                                .from = {.dx = -7, .dy = 12},
                                .plus = atk_angle});
        self[var::atk_angle] += c.triple_turn;
        shot_sound(snd_en_shot1);
        self[var::atk_timer] = 0;
    }
}

// Frames 0 to 5 while quiet, 8 to 10 while firing (through 6 and 7); closing runs them backwards
// and, below frame 6, ends the pattern.
void animate(Inst self) {
    const ScriptValue state = self[var::animstate];
    if (state == 1) {
        image_speed(self) = 0.25;
        if (image_index(self) > 5) image_index(self) = 0;
    } else if (state == 2) {
        if (image_index(self) > 10) image_index(self) = 8;
    } else if (state == 3) {
        image_speed(self) = -0.25;
        if (image_index(self) < 6) {
            image_index(self) = 0;
            image_speed(self) = 0.25;
            self[var::animstate] = 1;
            self[var::atk_phase] = 0;
        }
    }
}

}  // namespace obj_brannic_parts
}  // namespace

GAME_EVENT(obj_brannic, Create, 0) {
    using namespace obj_brannic_parts;
    self[var::enemyHP] = 1500;
    image_speed(self) = 0.25;
    self[var::animstate] = 0;
    self[var::movement] = 0;
    self[var::dif] = global[var::threatlevel];
    self[var::timer] = 0;
    self[var::atk_timer] = 0;
    self[var::atk_phase] = 1;
    self[var::atk_angle] = 0;
    self[var::atk_angle2] = 0;
    image_angle(self) = 0;
    vspeed(self) = 2.75;
    self[var::hover] = 0;
    // Pattern 1 runs from the first step: its aim starts straight down until a hitbox is seen.
    self[var::gun] = 270;
    global[var::deathcount] = 0;
    global[var::bombtimes] = 0;
    event_inherited();
}

GAME_EVENT(obj_brannic, Step, 0) {
    using namespace obj_brannic_parts;
    count_attacks(self, {slot1});
    if (self[var::timer] > 240) go_to_station(self, kStations, 1);
    take_aim(self, kAimPoints);
    animate(self);
    attack(self);
    run_timeline(self, kTimeline, Clock::kFromCreation);
    brake(self, kRest);
    bob(self, kRest);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_brannic, obj_brannic_parts::attack_routine)

GAME_EVENT(obj_brannic, Other, 24) {
    using namespace obj_brannic_parts;
    death_sound();
    bullets_to_coins();
    place(self, obj_brannicfried);
    instance_destroy();
}

GAME_EVENT(obj_brannic, Other, 25) {
    using namespace obj_brannic_parts;
    death_sound();
    bullets_to_coins();
    self[var::ded] = place(self, obj_brannicfried);
    on(ScriptValue(self[var::ded]))[var::drop] = 1;
    instance_destroy();
}
