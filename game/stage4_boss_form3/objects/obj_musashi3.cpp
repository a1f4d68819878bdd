// The stage-4 boss, third form: held until the dialogue ends, then on a timeline of two passes
// between five points near the top of the view, firing seven patterns from one gun and a fast
// guard fan at a ship level with it or above; killed or timed out, it leaves its wreck and the
// last page of the dialogue.

#include <span>

#include "game/combat/boss_kit.h"

namespace {
namespace obj_musashi3_parts {
using namespace boss_kit;
using namespace volley;

constexpr Point kGun{var::aim, -9, 0};
constexpr Point kAimPoints[] = {kGun};

constexpr Station kStations[] = {{1, 120, 40}, {2, 60, 60}, {3, 180, 60}, {4, 120, 80}, {5, 90, 96}};
constexpr Rest kDrift{.line = 104, .reach = 6};

// A pattern starts with atk_timer and atk_angle at 0 (phase 2 at 1050 finds them so from 900).
// The second pass starts at 180: pattern 7 is played once.
constexpr Row kTimeline[] = {
    {.at = 1, .set = {{var::timer, 119}}},
    {.at = 120,
     .set = {{var::atk_phase, 7},
             {var::atk_timer, 0},
             {var::atk_angle, 0},
             {var::movement, 1},
             {var::can_collide, 1}}},
    {.at = 240, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 270, .set = {{var::movement, 5}}},
    {.at = 390, .set = {{var::movement, 4}}},
    {.at = 510, .set = {{var::movement, 2}}},
    {.at = 630, .set = {{var::movement, 4}}},
    {.at = 750, .set = {{var::movement, 2}}},
    {.at = 870, .set = {{var::movement, 3}}},
    {.at = 900, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 990, .set = {{var::movement, 5}}},
    {.at = 1050, .set = {{var::atk_phase, 2}}},
    {.at = 1650, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}}},
    {.at = 1770, .set = {{var::atk_phase, 3}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 5}}},
    {.at = 1890, .set = {{var::movement, 4}}},
    {.at = 2010, .set = {{var::movement, 3}}},
    {.at = 2130, .set = {{var::movement, 2}}},
    {.at = 2250, .set = {{var::movement, 5}}},
    {.at = 2370, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}}},
    {.at = 2500, .set = {{var::movement, 5}}},
    {.at = 2515, .set = {{var::atk_phase, 2}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 2815, .set = {{var::atk_phase, 4}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 4}}},
    {.at = 3135, .set = {{var::atk_phase, 5}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}}},
    {.at = 3415, .set = {{var::atk_phase, 6}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 4}}},
    {.at = 3735, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}}},
    {.at = 3920, .then = second_pass_or_time_out},
};

struct Fan {
    double at;
    double speeds[3];  // the rows of four, three and two bullets
    double single;     // phase 1: one more bullet of the other object along aim (0: none)
};
struct Rings {
    double ring_speed, aimed_speed, turn;
};
struct Column {
    Fan phase7[2], phase1[2];
    double burst_speed;
    std::span<const double> burst;
    double spread_speed;
    double phase3_at, ring1_speed, ring2_speed, ring1_turn, ring2_turn;
    Rings phase4, phase5, phase6;
};

constexpr double kBurst5[] = {0, -1, 1, -2, 2}, kBurst3[] = {0, -1, 1};
constexpr PerDif<Column> kColumns = {{
    {.phase7 = {{35, {3, 2, 1}, 0}, {85, {1, 2, 3}, 0}},
     .phase1 = {{35, {4, 3, 2}, 1}, {85, {1, 2, 3}, 4}},
     .burst_speed = 3,
     .burst = kBurst3,
     .spread_speed = 3,
     .phase3_at = 18,
     .ring1_speed = 3,
     .ring2_speed = 2,
     .ring1_turn = 10,
     .ring2_turn = 15,
     .phase4 = {3, 2, 8},
     .phase5 = {4, 3, -12},
     .phase6 = {5, 4, 15}},
    {.phase7 = {{25, {3, 2, 1}, 0}, {55, {1, 2, 3}, 0}},
     .phase1 = {{25, {4, 3, 2}, 1}, {55, {1, 2, 3}, 4}},
     .burst_speed = 4,
     .burst = kBurst5,
     .spread_speed = 4,
     .phase3_at = 12,
     .ring1_speed = 3,
     .ring2_speed = 2,
     .ring1_turn = 10,
     .ring2_turn = 15,
     .phase4 = {4, 3, 8},
     .phase5 = {5, 4, -12},
     .phase6 = {5, 5, 15}},
    {.phase7 = {{25, {4, 3, 2}, 0}, {55, {2, 3, 4}, 0}},
     .phase1 = {{22, {5, 4, 3}, 2}, {44, {2, 3, 4}, 5}},
     .burst_speed = 5,
     .burst = kBurst5,
     .spread_speed = 5,
     .phase3_at = 10,
     .ring1_speed = 4,
     .ring2_speed = 3,
     .ring1_turn = 8,
     .ring2_turn = 12,
     .phase4 = {5, 3, 6},
     .phase5 = {5, 4, -8},
     .phase6 = {5, 4, 10}},
}};

// The beat of phases 2, 4, 5 and 6: 15 steps apart, then 10, 5 and 3.
constexpr double kBeat[] = {15, 30, 45, 55, 65, 70, 75, 80, 83, 86, 89};

// A fan of three rows about aim, all of one object, then (phase 1) a single bullet of the other.
void fan(Inst self, const Fan& f, int32_t object, int32_t single_object) {
    constexpr double kRow1[] = {-40, -10, 10, 40}, kRow2[] = {-25, 0, 25}, kRow3[] = {-10, 10};
    const std::span<const double> rows[] = {kRow1, kRow2, kRow3};
    for (int r = 0; r < 3; ++r)
        for (const double turn : rows[r])
            fire_one(self, {.object = object, .speed = f.speeds[r], .turn = turn, .from = kGun});
    if (f.single > 0) fire_one(self, {.object = single_object, .speed = f.single, .turn = 0, .from = kGun});
    shot_sound(snd_en_shot1);
}

// Two fans, the second one restarting the cycle.
void two_fans(Inst self, const Fan (&fans)[2]) {
    if (self[var::atk_timer] == fans[0].at) fan(self, fans[0], obj_bullet2, obj_bullet4);
    if (self[var::atk_timer] == fans[1].at) {
        fan(self, fans[1], obj_bullet4, obj_bullet2);
        self[var::atk_timer] = 0;
    }
}

// A ring of four arms of three: on the arm, and twice at the arm minus 2. The doubled 268 (not 268
// and 272) is intended: those two bullets fly as one.
constexpr double kRing[] = {270, 268, 268, 180, 178, 178, 90, 88, 88, 0, -2, -2};
void ring(Inst self, int32_t object, double speed, Turns turned) {
    for (const double turn : kRing)
        fire_one(self, {.object = object, .speed = speed, .turn = turn, .from = {.dx = -9}, .plus = turned});
}

// Pattern 2: a burst on the beat and a fixed spread.
void burst_and_spread(Inst self, const Column& c) {
    if (one_of(self[var::atk_timer], kBeat)) {
        for (const double turn : c.burst)
            fire_one(self, {.object = obj_bullet4, .speed = c.burst_speed, .turn = turn, .from = kGun});
        shot_sound(snd_en_shot2);
    }
    // The fixed spread is silent.
    if (one_of(self[var::atk_timer], {30, 60, 90, 120}))
        for (const double turn : {270, 303, 237, 336, 204})
            fire_one(self,
                     {.object = obj_bullet2, .speed = c.spread_speed, .turn = turn, .from = {.dx = -9}});
    if (self[var::atk_timer] >= 135) self[var::atk_timer] = 0;
}

// Pattern 3: two rings turning opposite ways and one slow bullet.
void twin_rings(Inst self, const Column& c) {
    if (self[var::atk_timer] != c.phase3_at) return;
    ring(self, obj_bullet2, c.ring1_speed, atk_angle);
    ring(self, obj_bullet4, c.ring2_speed, -atk_angle2);
    fire_one(self, {.object = obj_bullet2, .speed = 1, .turn = 0, .from = kGun});
    self[var::atk_angle] += c.ring1_turn;
    self[var::atk_angle2] += c.ring2_turn;
    shot_sound(snd_en_shot2);
    self[var::atk_timer] = 0;
}

constexpr double kGroup4[] = {0}, kGroup5[] = {-2, 0, 2}, kGroup6[] = {-3, -1, 1, 3};

// Patterns 4 to 6: a ring turned by atk_angle and an aimed group on the beat.
void ring_and_group(Inst self, const Rings& r, std::span<const double> group) {
    if (one_of(self[var::atk_timer], kBeat)) {
        ring(self, obj_bullet4, r.ring_speed, atk_angle);
        for (const double turn : group)
            fire_one(self, {.object = obj_bullet2, .speed = r.aimed_speed, .turn = turn, .from = kGun});
        self[var::atk_angle] += r.turn;
        shot_sound(snd_en_shot2);
    }
    if (self[var::atk_timer] >= 120) self[var::atk_timer] = 0;
}

void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    if (self[var::atk_phase] == 7) two_fans(self, c.phase7);
    if (self[var::atk_phase] == 1) two_fans(self, c.phase1);
    if (self[var::atk_phase] == 2) burst_and_spread(self, c);
    if (self[var::atk_phase] == 3) twin_rings(self, c);
    if (self[var::atk_phase] == 4) ring_and_group(self, c.phase4, kGroup4);
    if (self[var::atk_phase] == 5) ring_and_group(self, c.phase5, kGroup5);
    if (self[var::atk_phase] == 6) ring_and_group(self, c.phase6, kGroup6);
}

// Every fifth step: five fast bullets at a ship level with the gun or above it.
void guard(Inst self) {
    self[var::atk_timer3] += 1;
    if (self[var::atk_timer3] != 5) return;
    if (instance_exists(obj_hitbox) && y(on(obj_hitbox)) <= y(self)) {
        for (const double turn : {0, 5, 10, -5, -10})
            fire_one(self, {.object = obj_bullet3, .speed = 8, .turn = turn, .from = kGun});
        shot_sound(snd_en_shot1);
    }
    self[var::atk_timer3] = 0;
}

}  // namespace obj_musashi3_parts
}  // namespace

GAME_EVENT(obj_musashi3, Create, 0) {
    using namespace obj_musashi3_parts;
    self[var::enemyHP] = 4000;
    self[var::rep] = 0;
    self[var::movement] = 1;
    for (const int32_t v : {var::timer, var::atk_timer, var::atk_phase, var::atk_timer3, var::atk_angle,
                            var::atk_angle2, var::aim})
        self[v] = 0;
    self[var::dif] = global[var::threatlevel];
    image_angle(self) = 0;
    self[var::hover] = 0;
    event_inherited();
    self[var::ready] = 0;
}

GAME_EVENT(obj_musashi3, Step, 0) {
    using namespace obj_musashi3_parts;
    count_attacks(self, {slot1});
    go_to_station(self, kStations, 2);
    take_aim(self, kAimPoints);
    guard(self);
    attack(self);
    run_timeline(self, kTimeline, Clock::kWhileReady);
    bob(self, kDrift);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_musashi3, obj_musashi3_parts::attack_routine)

// Timed out: a second wreck beside the first.
GAME_EVENT(obj_musashi3, Other, 24) {
    using namespace obj_musashi3_parts;
    death_sound();
    bullets_to_coins();
    place(self, obj_musashifried);
    place(self, obj_bfo2bottomfried);
    open_dialogue(self, 4);
    instance_destroy();
}

GAME_EVENT(obj_musashi3, Other, 25) {
    using namespace obj_musashi3_parts;
    death_sound();
    bullets_to_coins();
    place(self, obj_musashifried);
    open_dialogue(self, 4);
    instance_destroy();
}
