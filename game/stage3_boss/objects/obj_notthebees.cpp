// The stage-3 boss, second form: held by the dialogue, then moving between six points on its
// timeline (twice, from 180 the second time) with twin fans at the player, aimed pairs with a ring,
// and mirrored rotating crosses; its end leaves its wreck, the dialogue and the third form.

#include "game/stage3_boss/chain.h"

namespace {
namespace obj_notthebees_parts {
using namespace boss_kit;
using namespace volley;

constexpr Station kStations[] = {{.movement = 1, .dx = 120, .dy = 60}, {.movement = 2, .dx = 90, .dy = 60},
                                 {.movement = 3, .dx = 150, .dy = 60}, {.movement = 4, .dx = 120, .dy = 100},
                                 {.movement = 5, .dx = 90, .dy = 80},  {.movement = 6, .dx = 150, .dy = 80}};

// The left and right muzzles, aiming along orb1 and orb2, and the same points unaimed.
constexpr Point kLeft{var::orb1, -27, 8}, kRight{var::orb2, 27, 8};
constexpr Point kLeftPort{-1, -27, 8}, kRightPort{-1, 27, 8};
constexpr Point kAimPoints[] = {volley::aim, kLeft, kRight};

constexpr Row kTimeline[] = {
    {.at = 1, .set = {{var::timer, 119}}},
    {.at = 120, .set = {{var::atk_timer2, 0}}},
    {.at = 180, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 360, .set = {{var::movement, 5}}},
    {.at = 540, .set = {{var::movement, 6}}},
    {.at = 720, .set = {{var::movement, 4}}},
    {.at = 900, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}}},
    {.at = 1020, .set = {{var::atk_phase, 2}, {var::atk_timer, 0}, {var::movement, 2}}},
    {.at = 1140, .set = {{var::movement, 3}}},
    {.at = 1260, .set = {{var::movement, 2}}},
    {.at = 1380, .set = {{var::movement, 3}}},
    {.at = 1500, .set = {{var::movement, 2}}},
    {.at = 1620, .set = {{var::movement, 1}}},
    {.at = 1680, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 1740, .set = {{var::atk_phase, 3}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 1860, .set = {{var::movement, 5}}},
    {.at = 1980, .set = {{var::movement, 6}}},
    {.at = 2100, .set = {{var::movement, 2}}},
    {.at = 2220, .set = {{var::movement, 3}}},
    {.at = 2340, .set = {{var::movement, 1}}},
    {.at = 2580,
     .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}},
     .then = chain::repeat_or_time_out},
};

// ---- The attack routine ----

// One muzzle's fan: the object, speed and turn of each shot about the muzzle's aim.
struct FanShot {
    int32_t object;
    double speed, turn;
};
constexpr FanShot kFan1[] = {{obj_bullet4, 3, -35},
                             {obj_bullet1, 4, -25},
                             {obj_bullet4, 3, 0},
                             {obj_bullet1, 4, 25},
                             {obj_bullet4, 3, 35}};
constexpr FanShot kFan2[] = {{obj_bullet4, 4, -25},
                             {obj_bullet1, 5, -5},
                             {obj_bullet4, 4, 0},
                             {obj_bullet1, 5, 5},
                             {obj_bullet4, 4, 25}};
constexpr FanShot kFan3[] = {{obj_bullet4, 4, -30}, {obj_bullet4, 4, -10}, {obj_bullet1, 5, -5},
                             {obj_bullet4, 4, 0},   {obj_bullet1, 5, 5},   {obj_bullet4, 4, 10},
                             {obj_bullet4, 4, 30}};

struct Column {
    std::span<const FanShot> fan;
    double pair_speed;
    double ring_speeds[3];  // the cross, then the two mirrored crosses
    double ring_bases[2];   // the mirrored crosses' first headings
    double cross_speed, cross_turn;
};
const PerDif<Column> kColumns = {{
    {.fan = kFan1,
     .pair_speed = 2,
     .ring_speeds = {3, 2, 1},
     .ring_bases = {248, 202},
     .cross_speed = 3,
     .cross_turn = 15},
    {.fan = kFan2,
     .pair_speed = 3,
     .ring_speeds = {4, 3, 2},
     .ring_bases = {237, 212},
     .cross_speed = 4,
     .cross_turn = 13},
    {.fan = kFan3,
     .pair_speed = 3,
     .ring_speeds = {5, 4, 3},
     .ring_bases = {255, 225},
     .cross_speed = 5,
     .cross_turn = 10},
}};

void twin_fans(Inst self, const Column& c) {
    for (const Point& muzzle : {kLeft, kRight})
        for (const FanShot& s : c.fan)
            fire_one(self, {.object = s.object, .speed = s.speed, .turn = s.turn, .from = muzzle});
}

// From the centre: a cross along the axes, then two crosses b, b - 90, b - 180, b - 270 each
// followed by its mirror image about the vertical.
void ring(Inst self, const Column& c) {
    for (const double heading : {270.0, 180.0, 90.0, 0.0})
        fire_one(self, {.object = obj_bullet3, .speed = c.ring_speeds[0], .turn = heading});
    for (int group = 0; group < 2; ++group) {
        const double b = c.ring_bases[group];
        for (const double heading : {b, b - 90, b - 180, b - 270, 540 - b, 450 - b, 360 - b, 270 - b})
            fire_one(self, {.object = obj_bullet3, .speed = c.ring_speeds[group + 1], .turn = heading});
    }
}

// The left muzzle's cross turns with atk_angle, the right one's against it, shot by shot.
void crosses(Inst self, const Column& c) {
    for (const double base : {270.0, 180.0, 90.0, 0.0}) {
        fire_one(self, {.object = obj_bullet2,
                        .speed = c.cross_speed,
                        .turn = base,
                        .from = kLeftPort,
                        .plus = atk_angle});
        fire_one(self, {.object = obj_bullet2,
                        .speed = c.cross_speed,
                        .turn = base,
                        .from = kRightPort,
                        .plus = -atk_angle});
    }
}

void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    const Var timer = self[var::atk_timer];
    if (self[var::atk_phase] == 1) {
        if (one_of(timer, {12, 24, 30})) {
            twin_fans(self, c);
            shot_sound(snd_en_shot1);
        }
        if (timer >= 50) self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 2) {
        if (one_of(timer, {8, 24, 40, 48, 56})) {
            fire_one(self, {.object = obj_bullet4, .speed = c.pair_speed, .from = kLeft});
            fire_one(self, {.object = obj_bullet4, .speed = c.pair_speed, .from = kRight});
            shot_sound(snd_en_shot1);
        }
        if (timer == 56) ring(self, c);
        if (timer >= 56) self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 3 && timer == 8) {
        crosses(self, c);
        self[var::atk_angle] += c.cross_turn;
        shot_sound(snd_en_shot1);
        self[var::atk_timer] = 0;
    }
}

// Shot down: the wreck (marked), the third form, then the dialogue that holds it. Timed out: the
// dialogue comes before the third form.
void end_form(Inst self, bool shot_down) {
    death_sound();
    bullets_to_coins();
    const ScriptValue wreck = place(self, obj_beefried);
    if (shot_down) {
        self[var::ded] = wreck;
        on(ScriptValue(self[var::ded]))[var::drop] = 1;
        make_form(self, obj_yamada);
        open_dialogue(self, 3);
    } else {
        open_dialogue(self, 3);
        make_form(self, obj_yamada);
    }
    instance_destroy();
}

}  // namespace obj_notthebees_parts
}  // namespace

GAME_EVENT(obj_notthebees, Create, 0) {
    using namespace obj_notthebees_parts;
    self[var::enemyHP] = 6000;
    self[var::rep] = 0;
    self[var::movement] = 1;
    self[var::dif] = difficulty();
    self[var::timer] = 0;
    for (const int32_t v : {var::atk_timer, var::atk_phase, var::atk_phase2, var::atk_timer2, var::atk_angle,
                            var::aim, var::ready})
        self[v] = 0;
    // The muzzles aim straight down until a hitbox is first seen.
    self[var::orb1] = 270;
    self[var::orb2] = 270;
    image_angle(self) = 0;
    self[var::hover] = 0;
    event_inherited();
}

GAME_EVENT(obj_notthebees, Step, 0) {
    using namespace obj_notthebees_parts;
    count_attacks(self, {slot1, slot2});
    go_to_station(self, kStations, 2);
    take_aim(self, kAimPoints);
    attack(self);
    run_timeline(self, kTimeline, Clock::kFromRelease);
    brake(self, chain::kRest);
    bob(self, chain::kRest);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_notthebees, obj_notthebees_parts::attack_routine)

GAME_EVENT(obj_notthebees, Other, 24) {
    using namespace obj_notthebees_parts;
    end_form(self, false);
}

GAME_EVENT(obj_notthebees, Other, 25) {
    using namespace obj_notthebees_parts;
    end_form(self, true);
}
