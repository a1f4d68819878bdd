// The stage-4 boss, second form: a saucer in two halves (the lower one, obj_musashi2body, follows
// it), held until the dialogue ends, then on a timeline of two passes between six points, firing
// from its core and three guns below it; killed or timed out, it leaves both halves as wrecks and
// hands over to the third form.

#include <span>

#include "game/combat/boss_kit.h"

namespace {
namespace obj_musashi2_parts {
using namespace boss_kit;
using namespace volley;

constexpr Point kCentreGun{.dx = 0, .dy = 36}, kLeftGun{.dx = -20, .dy = 36}, kRightGun{.dx = 20, .dy = 36};
constexpr Point kLeftAimed{var::left, -20, 36}, kRightAimed{var::right, 20, 36};
constexpr Point kAimPoints[] = {aim, kLeftAimed, kRightAimed};

constexpr Station kStations[] = {{1, 120, 40}, {2, 60, 60}, {3, 180, 60},
                                 {4, 120, 80}, {5, 90, 96}, {6, 150, 96}};
constexpr Rest kDrift{.line = 104, .reach = 6};

// The second pass starts at 180: the reset of the second channel at 120 does not come again.
constexpr Row kTimeline[] = {
    {.at = 1, .set = {{var::timer, 119}}},
    {.at = 120, .set = {{var::atk_phase2, 0}, {var::atk_angle2, 0}, {var::atk_timer2, 0}}},
    {.at = 180, .set = {{var::atk_phase, 1}, {var::atk_angle, 0}, {var::atk_timer, 0}, {var::movement, 1}}},
    {.at = 280, .set = {{var::movement, 2}}},
    {.at = 380, .set = {{var::movement, 3}}},
    {.at = 480, .set = {{var::movement, 2}}},
    {.at = 580, .set = {{var::movement, 3}}},
    {.at = 620, .set = {{var::atk_phase, 0}, {var::atk_angle, 0}, {var::atk_timer, 0}}},
    {.at = 680, .set = {{var::atk_phase, 2}, {var::atk_angle, 0}, {var::atk_timer, 0}, {var::movement, 1}}},
    {.at = 780, .set = {{var::movement, 5}}},
    {.at = 800, .set = {{var::movement, 6}}},
    {.at = 920, .set = {{var::movement, 2}}},
    {.at = 1040, .set = {{var::movement, 3}}},
    {.at = 1160, .set = {{var::atk_phase, 0}, {var::atk_angle, 0}, {var::atk_timer, 0}, {var::movement, 1}}},
    {.at = 1220, .set = {{var::atk_phase, 3}, {var::atk_angle, 0}, {var::atk_timer, 0}}},
    {.at = 1340, .set = {{var::movement, 2}}},
    {.at = 1460, .set = {{var::movement, 3}}},
    {.at = 1580, .set = {{var::movement, 2}}},
    {.at = 1640, .set = {{var::movement, 3}}},
    {.at = 1700, .set = {{var::movement, 2}}},
    {.at = 1760, .set = {{var::atk_phase, 0}, {var::atk_angle, 0}, {var::atk_timer, 0}, {var::movement, 1}}},
    {.at = 1820,
     .set = {{var::atk_phase2, 1}, {var::atk_angle2, 0}, {var::atk_timer2, 0}, {var::movement, 4}}},
    {.at = 1940, .set = {{var::movement, 2}}},
    {.at = 2060, .set = {{var::movement, 3}}},
    {.at = 2180, .set = {{var::atk_phase, 4}, {var::atk_angle, 0}, {var::atk_timer, 0}, {var::movement, 1}}},
    {.at = 2300, .set = {{var::movement, 3}}},
    {.at = 2420, .set = {{var::movement, 2}}},
    {.at = 2600,
     .set = {{var::atk_phase, 0}, {var::atk_angle, 0}, {var::atk_timer, 0}, {var::movement, 1}},
     .then = second_pass_or_time_out},
};

struct Column {
    double triple_speed;
    double triple_turns[3];  // left, centre and right gun
    double fan_step;
    double fan_speeds[6];  // by the fan bullet's distance from the middle, 0 to 5
    double straight_speed, spiral_speed, spiral_step;
    double side_speed, centre_speed;
    double row_speed;
    double cross_speeds[3];
};
constexpr PerDif<Column> kColumns = {{
    {.triple_speed = 1,
     .triple_turns = {270, 270, 270},
     .fan_step = 20,
     .fan_speeds = {4, 3, 3, 2, 2, 1},
     .straight_speed = 1,
     .spiral_speed = 2,
     .spiral_step = 20,
     .side_speed = 3,
     .centre_speed = 2,
     .row_speed = 2,
     .cross_speeds = {3, 2, 1}},
    {.triple_speed = 3,
     .triple_turns = {270, 270, 270},
     .fan_step = 20,
     .fan_speeds = {5, 4, 4, 3, 3, 2},
     .straight_speed = 3,
     .spiral_speed = 4,
     .spiral_step = 20,
     .side_speed = 4,
     .centre_speed = 3,
     .row_speed = 4,
     .cross_speeds = {5, 4, 3}},
    {.triple_speed = 3,
     .triple_turns = {265, 270, 275},
     .fan_step = 10,
     .fan_speeds = {5, 4, 4, 3, 3, 2},
     .straight_speed = 5,
     .spiral_speed = 6,
     .spiral_step = 10,
     .side_speed = 5,
     .centre_speed = 4.5,
     .row_speed = 5,
     .cross_speeds = {5, 4.5, 4}},
}};

// Pattern 1: one bullet from each of the three guns, three times, then a fan about the aim.
void triples_and_fan(Inst self, const Column& c) {
    if (one_of(self[var::atk_timer], {12, 24, 36})) {
        const Point guns[] = {kLeftGun, kCentreGun, kRightGun};
        for (int g = 0; g < 3; ++g)
            fire_one(
                self,
                {.object = obj_bullet4, .speed = c.triple_speed, .turn = c.triple_turns[g], .from = guns[g]});
        shot_sound(snd_en_shot1);
    }
    if (self[var::atk_timer] == 48) {
        for (const int k : {0, 1, 2, 3, 4, 5, -1, -2, -3, -4, -5})
            fire_one(self, {.object = obj_bullet2,
                            .speed = c.fan_speeds[k < 0 ? -k : k],
                            .turn = k * c.fan_step,
                            .from = aim});
        shot_sound(snd_en_shot2);
    }
    if (self[var::atk_timer] >= 50) self[var::atk_timer] = 0;
}

// Pattern 2: a straight shot from the centre gun and the side guns turning outwards.
void spirals(Inst self, const Column& c) {
    if (one_of(self[var::atk_timer], {15, 35})) {
        fire_one(self, {.object = obj_bullet3, .speed = c.straight_speed, .turn = 270, .from = kCentreGun});
        shot_sound(snd_en_shot2);
    }
    if (one_of(self[var::atk_timer], {5, 10, 15, 20, 25, 30, 35, 40})) {
        fire_one(self, {.object = obj_bullet2,
                        .speed = c.spiral_speed,
                        .turn = 270,
                        .from = kLeftGun,
                        .plus = -atk_angle});
        fire_one(self, {.object = obj_bullet2,
                        .speed = c.spiral_speed,
                        .turn = 270,
                        .from = kRightGun,
                        .plus = atk_angle});
        self[var::atk_angle] += c.spiral_step;
        shot_sound(snd_en_shot1);
        // Back to 20, not 0.
        if (self[var::atk_angle] > 120) self[var::atk_angle] = 20;
    }
    if (self[var::atk_timer] >= 40) self[var::atk_timer] = 0;
}

// Pattern 3: fans from the aimed side guns and a spread from the centre gun.
void side_fans(Inst self, const Column& c) {
    if (self[var::atk_timer] != 35) return;
    for (const Point& gun : {kRightAimed, kLeftAimed})
        for (const double turn : {0, 20, 50, 80, -20, -50, -80})
            fire_one(self, {.object = obj_bullet2, .speed = c.side_speed, .turn = turn, .from = gun});
    for (const double turn : {270, 285, 255, 315, 225})
        fire_one(self, {.object = obj_bullet4, .speed = c.centre_speed, .turn = turn, .from = kCentreGun});
    shot_sound(snd_en_shot2);
    self[var::atk_timer] = 0;
}

// Pattern 4: rows straight down from the three guns.
void rows(Inst self, const Column& c) {
    if (one_of(self[var::atk_timer], {5, 10, 15, 20})) {
        for (const Point& gun : {kCentreGun, kLeftGun, kRightGun})
            fire_one(self, {.object = obj_bullet4, .speed = c.row_speed, .turn = 270, .from = gun});
        shot_sound(snd_en_shot1);
    }
    if (self[var::atk_timer] >= 40) self[var::atk_timer] = 0;
}

// Three crosses of four from the core, turned by +atk_angle2 or -atk_angle2, which is never wrapped.
void crosses(Inst self, const Column& c, Turns sense) {
    const int32_t objects[] = {obj_bullet2, obj_bullet4, obj_bullet4};
    for (int k = 0; k < 3; ++k)
        for (const double turn : {270, 360, 450, 540})
            fire_one(self, {.object = objects[k], .speed = c.cross_speeds[k], .turn = turn, .plus = sense});
}

void second_channel(Inst self, const Column& c) {
    if (one_of(self[var::atk_timer2], {15, 45})) {
        crosses(self, c, atk_angle2);
        self[var::atk_angle2] += 22;
        shot_sound(snd_en_shot1);
    }
    if (one_of(self[var::atk_timer2], {30, 60})) {
        crosses(self, c, -atk_angle2);
        self[var::atk_angle2] += 33;
        shot_sound(snd_en_shot1);
    }
    if (self[var::atk_timer2] == 60) self[var::atk_timer2] = 0;
}

void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    if (self[var::atk_phase] == 1) triples_and_fan(self, c);
    if (self[var::atk_phase] == 2) spirals(self, c);
    if (self[var::atk_phase] == 3) side_fans(self, c);
    if (self[var::atk_phase] == 4) rows(self, c);
    if (self[var::atk_phase2] == 1) second_channel(self, c);
}

}  // namespace obj_musashi2_parts
}  // namespace

GAME_EVENT(obj_musashi2, Create, 0) {
    using namespace obj_musashi2_parts;
    self[var::enemyHP] = 4000;
    self[var::rep] = 0;
    self[var::movement] = 1;
    self[var::dif] = global[var::threatlevel];
    for (const int32_t v :
         {var::ready, var::timer, var::atk_timer, var::atk_phase, var::atk_phase2, var::atk_timer2,
          var::atk_angle, var::atk_angle2, var::aim, var::made, var::hover})
        self[v] = 0;
    // The guns' aims start straight down: a volley due before the first hitbox is seen reads them.
    self[var::left] = 270;
    self[var::right] = 270;
    image_angle(self) = 0;
    event_inherited();
}

GAME_EVENT(obj_musashi2, Step, 0) {
    using namespace obj_musashi2_parts;
    if (y(self) >= global[var::yview] - sprite_height(self) && !self[var::made]) {
        self[var::tur1] = instance_create(x(self), y(self), obj_musashi2body);
        self[var::made] = 1;
    }
    count_attacks(self, {slot1, slot2});
    go_to_station(self, kStations, 2);
    take_aim(self, kAimPoints);
    attack(self);
    run_timeline(self, kTimeline, Clock::kWhileReady);
    bob(self, kDrift);
    leave_view(self);
}

// The lower half is put on the boss after the boss's move of the frame.
GAME_EVENT(obj_musashi2, Step, 2) {
    using namespace obj_musashi2_parts;
    event_inherited();
    if (self[var::made] == 1 && instance_exists(self[var::tur1])) {
        const Target body = on(ScriptValue(self[var::tur1]));
        x(body) = x(self);
        y(body) = y(self);
    }
}

// However the form ends, the lower half goes with it.
GAME_EVENT(obj_musashi2, Destroy, 0) {
    using namespace obj_musashi2_parts;
    remove_part(self, var::tur1);
}

BOSS_ATTACK_ROUTINE(obj_musashi2, obj_musashi2_parts::attack_routine)

GAME_EVENT(obj_musashi2, Other, 24) {
    using namespace obj_musashi2_parts;
    death_sound();
    bullets_to_coins();
    place(self, obj_bfo2topfried);
    place(self, obj_bfo2bottomfried);
    make_form(self, obj_musashi3);
    open_dialogue(self, 3);
    instance_destroy();
}

GAME_EVENT(obj_musashi2, Other, 25) {
    using namespace obj_musashi2_parts;
    death_sound();
    bullets_to_coins();
    place(self, obj_bfo2topfried);
    make_form(self, obj_musashi3);
    place(self, obj_bfo2bottomfried);
    open_dialogue(self, 3);
    instance_destroy();
}
