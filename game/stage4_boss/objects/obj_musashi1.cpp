// The stage-4 boss, first form: a great saucer that sinks to a rest line near the top of the view
// and bobs there, travels between six points on a timeline of two passes, and fires from its
// centre, four orbs and two engines; killed or timed out, it hands over to the second form.

#include <span>

#include "game/combat/boss_kit.h"

namespace {
namespace obj_musashi1_parts {
using namespace boss_kit;
using namespace volley;

// The points are mirrored pairs: orbs 40 to either side, orbs 58 out and 16 down, engines 48 out
// and 70 down. Each has its own aim variable, so the two fans of a pair turn from separate aims
// and need not fly parallel.
constexpr Point kOrb1{var::orb1, -40, 0}, kOrb2{var::orb2, 40, 0}, kOrb3{var::orb3, -58, 16},
    kOrb4{var::orb4, 58, 16}, kEngine1{var::engine1, -48, 70}, kEngine2{var::engine2, 48, 70};
// Step hands this list to take_aim. An orb or engine left out of it would keep the 270 that Create
// gave its variable.
constexpr Point kAimPoints[] = {aim, kOrb1, kOrb2, kOrb3, kOrb4, kEngine1, kEngine2};

// The first number is the value a timeline row writes to movement: a row setting 4 sends the
// saucer to 120, 48. The rows below use these six numbers and no others, so a new one needs a
// station here.
constexpr Station kStations[] = {{1, 120, 24}, {2, 90, 24}, {3, 150, 24},
                                 {4, 120, 48}, {5, 90, 32}, {6, 150, 32}};
// brake and bob both get this constant, so the line where the sinking ends and the line of the
// bobbing cannot drift apart.
constexpr Rest kRest{.line = 32, .reach = 6};

// A main pattern sets atk_phase with its counter and angle at 0; the second, atk_phase2 and its
// counter.
constexpr Row kTimeline[] = {
    {.at = 180, .set = {{var::atk_phase, 2}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 4}}},
    {.at = 280, .set = {{var::movement, 2}}},
    {.at = 380, .set = {{var::movement, 3}}},
    {.at = 480, .set = {{var::movement, 4}}},
    {.at = 580, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}}},
    {.at = 680, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 5}}},
    {.at = 780, .set = {{var::movement, 6}}},
    {.at = 880, .set = {{var::movement, 2}}},
    {.at = 980, .set = {{var::movement, 3}}},
    {.at = 1080, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}}},
    {.at = 1180, .set = {{var::atk_phase, 3}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 4}}},
    {.at = 1280, .set = {{var::movement, 1}}},
    {.at = 1380, .set = {{var::movement, 4}}},
    {.at = 1480, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}}},
    {.at = 1580, .set = {{var::atk_phase2, 1}, {var::atk_timer2, 0}, {var::movement, 2}}},
    {.at = 1680, .set = {{var::movement, 3}}},
    {.at = 1780, .set = {{var::movement, 2}}},
    {.at = 1880, .set = {{var::movement, 3}}},
    {.at = 1980, .set = {{var::movement, 1}}},
    {.at = 2080, .set = {{var::atk_phase, 4}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 3}}},
    {.at = 2180, .set = {{var::movement, 2}}},
    {.at = 2280, .set = {{var::movement, 6}}},
    {.at = 2380, .set = {{var::movement, 5}}},
    {.at = 2480, .set = {{var::movement, 3}}},
    {.at = 2580,
     .set = {{var::atk_phase, 0},
             {var::atk_timer, 0},
             {var::atk_angle, 0},
             {var::atk_phase2, 0},
             {var::atk_timer2, 0},
             {var::movement, 1}},
     .then = second_pass_or_time_out},
};

// The engine volleys of patterns 2 and 4: each turn fired by engine 1 then engine 2 from their own
// aims; then the rings, four bullets from each engine 90 degrees apart, 45 off its aim.
struct Engines {
    // The spans own nothing; they view the constant arrays below. The times are values of
    // atk_timer, which is put back at 60, so an entry above 60 would not be reached.
    std::span<const double> at, turns;
    int32_t object;
    double speed;
    std::span<const double> rings_at;
    int32_t ring_object;
    double ring_speed;
};

// What changes with the difficulty. Values common to the three columns, such as the lower orbs'
// turns and the ring angles, stay outside it.
struct Column {
    std::span<const double> orb_fan;  // orbs 1 and 2, in pattern 1 and the burst
    double orb_speed, lower_orb_speed;
    Engines pattern2;
    double fan_speeds[3];  // pattern 3: the obj_bullet2, obj_bullet4 and obj_bullet1 fans
    double fan_turn;
    Engines pattern4;
    double burst_engine_speed;
};

// The three fans all reach 44 to either side; the fuller ones put their extra bullets near the
// aim. The gaps differ: nine bullets leave 26 degrees open between 4 and 30, seven leave 36
// between 8 and 44, and five are spaced evenly by 22.
constexpr double kOrbFan3[] = {-44, -30, -4, -2, 0, 2, 4, 30, 44}, kOrbFan2[] = {-44, -8, -4, 0, 4, 8, 44},
                 kOrbFan1[] = {-44, -22, 0, 22, 44};
// No bullet flies on the aim itself: these turns lie halfway between the 22-degree steps of
// kOrbFan1.
constexpr double kLowerOrbFan[] = {-33, -11, 11, 33};
constexpr double kFiveStepped[] = {8, 16, 24, 32, 48}, kEveryEighth[] = {8, 16, 24, 32, 40, 48, 56},
                 kThreeStepped[] = {8, 24, 40};
constexpr double kFiveTurns[] = {0, -33, 33, -55, 55}, kAimOnly[] = {0};
constexpr double kRingsAt30And60[] = {30, 60}, kRingsAt60[] = {60}, kRingsThrice[] = {15, 30, 45};

// The Engines values are positional and must follow the member order. In the first column, pattern
// 2 reads: obj_bullet3 at speed 3 on counts 8, 24 and 40, then rings of obj_bullet4 at speed 2 on
// count 60.
constexpr PerDif<Column> kColumns = {{
    {.orb_fan = kOrbFan1,
     .orb_speed = 3,
     .lower_orb_speed = 2,
     .pattern2 = {kThreeStepped, kAimOnly, obj_bullet3, 3, kRingsAt60, obj_bullet4, 2},
     .fan_speeds = {3, 2, 3},
     .fan_turn = 22,
     .pattern4 = {kThreeStepped, kAimOnly, obj_bullet4, 1, kRingsAt60, obj_bullet3, 2},
     .burst_engine_speed = 2},
    {.orb_fan = kOrbFan2,
     .orb_speed = 4,
     .lower_orb_speed = 3,
     .pattern2 = {kFiveStepped, kAimOnly, obj_bullet3, 4, kRingsAt60, obj_bullet4, 3},
     .fan_speeds = {4, 3, 4},
     .fan_turn = 15,
     .pattern4 = {kThreeStepped, kAimOnly, obj_bullet4, 3, kRingsAt60, obj_bullet3, 4},
     .burst_engine_speed = 3},
    {.orb_fan = kOrbFan3,
     .orb_speed = 5,
     .lower_orb_speed = 4,
     .pattern2 = {kFiveStepped, kFiveTurns, obj_bullet3, 5, kRingsAt30And60, obj_bullet4, 3},
     .fan_speeds = {5, 4, 5},
     .fan_turn = 12,
     .pattern4 = {kEveryEighth, kFiveTurns, obj_bullet3, 4, kRingsThrice, obj_bullet4, 3},
     .burst_engine_speed = 5},
}};

// Plays no sound: both callers add their own bullets and then sound once for the whole volley.
void upper_orb_fans(Inst self, const Column& c) {
    for (const Point& orb : {kOrb1, kOrb2})
        for (const double turn : c.orb_fan)
            fire_one(self, {.object = obj_bullet2, .speed = c.orb_speed, .turn = turn, .from = orb});
}

// Patterns 2 and 4 can share atk_timer because atk_phase holds one value at a time. With the third
// column, pattern 2 fires 10 bullets (five turns, two engines) at each of 8, 16, 24, 32 and 48,
// and 8 ring bullets at 30 and at 60.
void engines(Inst self, const Engines& e) {
    if (one_of(self[var::atk_timer], e.at)) {
        for (const double turn : e.turns)
            for (const Point& engine : {kEngine1, kEngine2})
                fire_one(self, {.object = e.object, .speed = e.speed, .turn = turn, .from = engine});
        shot_sound(snd_en_shot1);
    }
    // The rings are silent.
    if (one_of(self[var::atk_timer], e.rings_at))
        for (const double turn : {45.0, 135.0, 225.0, 315.0})
            for (const Point& engine : {kEngine1, kEngine2})
                fire_one(self,
                         {.object = e.ring_object, .speed = e.ring_speed, .turn = turn, .from = engine});
    // Must stay below both tests: reset any earlier, count 60 would be lost and with it the rings
    // due then.
    if (self[var::atk_timer] >= 60) self[var::atk_timer] = 0;
}

// The main pattern and the burst have separate phases and counters, so they can overlap: the
// timeline runs the burst alone from 1580 and together with pattern 4 from 2080 until 2580 clears
// both.
void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    if (self[var::atk_phase] == 1) {
        // With the restart at 90, the volleys are 40, 30 and then 20 counts apart. In the third
        // column one volley is 26 bullets: nine turns from two orbs and four from the other two.
        if (one_of(self[var::atk_timer], {15, 55, 85})) {
            upper_orb_fans(self, c);
            for (const Point& orb : {kOrb3, kOrb4})
                for (const double turn : kLowerOrbFan)
                    fire_one(self,
                             {.object = obj_bullet2, .speed = c.lower_orb_speed, .turn = turn, .from = orb});
            shot_sound(snd_en_shot1);
        }
        if (self[var::atk_timer] >= 90) self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 2) engines(self, c.pattern2);
    // An exact match, so the phase must begin with the counter below 8, as the row at 1180
    // ensures; from a higher count the pattern would stay silent.
    if (self[var::atk_phase] == 3 && self[var::atk_timer] == 8) {
        // Three fans from the centre turning +1, -1 and +2 times atk_angle.
        for (const double turn : {0.0, -22.0, -44.0})
            fire_one(self, {.object = obj_bullet2,
                            .speed = c.fan_speeds[0],
                            .turn = turn,
                            .from = aim,
                            .plus = atk_angle});
        for (const double turn : {-11.0, 33.0, 55.0})
            fire_one(self, {.object = obj_bullet4,
                            .speed = c.fan_speeds[1],
                            .turn = turn,
                            .from = aim,
                            .plus = -atk_angle});
        // Same turns and speed as the first fan, so at atk_angle 0 the two fly together. They part
        // from the next volley: with a fan_turn of 12, one is turned by 12 and the other by 24.
        for (const double turn : {0.0, -22.0, -44.0})
            fire_one(self, {.object = obj_bullet1,
                            .speed = c.fan_speeds[2],
                            .turn = turn,
                            .from = aim,
                            .plus = 2 * atk_angle});
        // Added after the three fans, so that one volley uses a single angle. It is not wrapped
        // here; the timeline zeroes it when the pattern changes.
        self[var::atk_angle] += c.fan_turn;
        shot_sound(snd_en_shot1);
        self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 4) engines(self, c.pattern4);
    if (self[var::atk_phase2] == 1) {
        // The volley and the reset both test for exactly 60, so the row that starts this channel
        // has to zero atk_timer2 too.
        if (self[var::atk_timer2] == 60) {
            upper_orb_fans(self, c);
            // Engine 1 fans out on the decreasing side of its aim, engine 2 on the increasing side.
            for (int k = 1; k <= 5; ++k) {
                // With both aims at 270, engine 1 covers 237 down to 105 and engine 2 covers 303
                // up to 435, which is 75. Neither engine fires along its own aim.
                fire_one(self, {.object = obj_bullet3,
                                .speed = c.burst_engine_speed,
                                .turn = -33.0 * k,
                                .from = kEngine1});
                fire_one(self, {.object = obj_bullet3,
                                .speed = c.burst_engine_speed,
                                .turn = 33.0 * k,
                                .from = kEngine2});
            }
            shot_sound(snd_en_shot1);
        }
        if (self[var::atk_timer2] == 60) self[var::atk_timer2] = 0;
    }
}

}  // namespace obj_musashi1_parts
}  // namespace

GAME_EVENT(obj_musashi1, Create, 0) {
    using namespace obj_musashi1_parts;
    self[var::enemyHP] = 4800;
    for (const int32_t v : {var::rep, var::timer, var::atk_phase, var::atk_timer, var::atk_angle,
                            var::atk_phase2, var::atk_timer2, var::aim})
        self[v] = 0;
    // The six other aims start straight down: a volley due before the first hitbox is seen reads them.
    for (const int32_t v : {var::orb1, var::orb2, var::orb3, var::orb4, var::engine1, var::engine2})
        self[v] = 270;
    self[var::movement] = 1;
    // Ready from the start, unlike the two later forms, which begin at 0 and are held until the
    // dialogue ends.
    self[var::ready] = 1;
    self[var::dif] = global[var::threatlevel];
    image_angle(self) = 0;
    // The entry sink, which brake ends at the rest line.
    vspeed(self) = 2.75;
    self[var::hover] = 0;
    event_inherited();
}

GAME_EVENT(obj_musashi1, Step, 0) {
    using namespace obj_musashi1_parts;
    // The order matters: aims are taken before attack, so volleys use this step's aims, and the
    // timeline runs after it, so a row's new phase is first played in the next step.
    count_attacks(self, {slot1, slot2});
    // The row at 180 already sets movement 4, but the saucer sets off for it only once the timer
    // has passed 240.
    if (self[var::timer] > 240) go_to_station(self, kStations, 3);
    take_aim(self, kAimPoints);
    attack(self);
    run_timeline(self, kTimeline, Clock::kWhileReady);
    brake(self, kRest);
    bob(self, kRest);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_musashi1, obj_musashi1_parts::attack_routine)

// Timed out: the dialogue comes before the second form, so it does not hold it.
GAME_EVENT(obj_musashi1, Other, 24) {
    using namespace obj_musashi1_parts;
    death_sound();
    bullets_to_coins();
    place(self, obj_bossufofried);
    open_dialogue(self, 2);
    make_form(self, obj_musashi2);
    instance_destroy();
}

// Killed: here the second form is made before the dialogue opens, so the dialogue does hold it.
// Keep these two calls in this order.
GAME_EVENT(obj_musashi1, Other, 25) {
    using namespace obj_musashi1_parts;
    death_sound();
    bullets_to_coins();
    place(self, obj_bossufofried);
    make_form(self, obj_musashi2);
    open_dialogue(self, 2);
    instance_destroy();
}
