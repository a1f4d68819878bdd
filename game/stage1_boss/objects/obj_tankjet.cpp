// The stage-1 boss, second form: drops the falling hull, waits at its upper station while the
// dialogue holds it, then runs a timeline from 180 to 2400 between four stations, turning its body
// toward the ship, and hands over to the third form.

#include <array>

#include "game/combat/boss_kit.h"
#include "game/stage1_boss/tank_forms.h"

namespace {
namespace obj_tankjet_parts {
using namespace boss_kit;
using namespace volley;

// Stations 2 and 3 lie 30 to either side of the middle and 20 lower than station 1; station 4 is
// straight below station 1.
constexpr Station kStations[] = {{.movement = 1, .dx = 120, .dy = 80},
                                 {.movement = 2, .dx = 90, .dy = 100},
                                 {.movement = 3, .dx = 150, .dy = 100},
                                 {.movement = 4, .dx = 120, .dy = 140}};
// The line equals the dy of station 1, the station the form starts with.
constexpr Rest kRest{.line = 80, .reach = 3};
constexpr tank_forms::Next kNext{.form = obj_shigeru, .page = 3};

// Row 1 skips to 179 and the 2400 row returns there, which gives a loop of 2400 - 179 = 2221
// counts. atk_angle is shared by both patterns of channel 2, so it is zeroed before each begins:
// at 850 and again at 1800 and 1860. Every pass therefore starts its fans from the same angle even
// though the last row does not clear it. From 1980 on, choose_station takes over from fixed
// movement values.
constexpr Row kTimeline[] = {
    {.at = 1, .set = {{var::timer, 179}}},
    {.at = 180, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}}},
    {.at = 420, .set = {{var::atk_phase3, 1}, {var::atk_timer3, 0}, {var::movement, 3}}},
    {.at = 500, .set = {{var::movement, 2}}},
    {.at = 580, .set = {{var::movement, 3}}},
    {.at = 660, .set = {{var::movement, 2}}},
    {.at = 740, .set = {{var::movement, 3}}},
    {.at = 800, .set = {{var::movement, 1}}},
    {.at = 850,
     .set = {{var::atk_phase, 0},
             {var::atk_timer, 0},
             {var::atk_angle, 0},
             {var::atk_phase3, 0},
             {var::atk_timer3, 0},
             {var::movement, 4}}},
    {.at = 910, .set = {{var::atk_phase, 2}, {var::atk_timer, 0}, {var::movement, 1}}},
    {.at = 1000, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::movement, 1}}},
    {.at = 1060, .set = {{var::atk_phase2, 1}, {var::atk_timer2, 0}, {var::atk_timer, 0}}},
    {.at = 1120, .set = {{var::movement, 2}}},
    {.at = 1180, .set = {{var::movement, 3}}},
    {.at = 1300, .set = {{var::movement, 2}}},
    {.at = 1420, .set = {{var::movement, 3}}},
    {.at = 1560, .set = {{var::movement, 1}}},
    {.at = 1680, .set = {{var::movement, 4}}},
    {.at = 1800,
     .set = {{var::atk_angle, 0},
             {var::atk_phase, 0},
             {var::atk_timer, 0},
             {var::atk_phase2, 0},
             {var::atk_timer2, 0},
             {var::atk_phase3, 0},
             {var::atk_timer3, 0},
             {var::movement, 1}}},
    {.at = 1860, .set = {{var::atk_phase2, 2}, {var::atk_timer2, 0}, {var::atk_angle, 0}}},
    {.at = 1980, .set = {{var::atk_phase, 5}, {var::atk_timer, 0}}, .then = choose_station},
    {.at = 2100, .then = choose_station},
    {.at = 2200, .then = choose_station},
    {.at = 2300, .then = choose_station},
    {.at = 2400,
     .set = {{var::atk_phase, 0},
             {var::atk_timer, 0},
             {var::atk_phase2, 0},
             {var::atk_timer2, 0},
             {var::atk_phase3, 0},
             {var::atk_timer3, 0},
             {var::timer, 179},
             {var::movement, 1}}},
};

// Channel 1 fires from the body, channel 2 from 25 pixels above it, channel 3 from two guns.
constexpr Point kTop{.dy = -25}, kLeftGun{.dx = -48, .dy = -48}, kRightGun{.dx = 48, .dy = -48};

// Five three-way fans about aim, aim + 45, aim - 45, aim + 90 and aim - 90.
constexpr Shot kFiveFans[] = {
    {.object = obj_bullet2, .speed = 4, .turn = 0, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = 5, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = -5, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = 45, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = 50, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = 40, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = -45, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = -40, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = -50, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = 90, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = 95, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = 85, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = -90, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = -85, .from = aim},
    {.object = obj_bullet2, .speed = 4, .turn = -95, .from = aim},
};
// Four fans on the diagonals: those about 315 and 135 turn with +atk_angle, those about 225 and
// 45 with -atk_angle, so the volley is its own mirror image. Object and speed come with the gun.
constexpr Shot kFourFans[] = {
    {.turn = 315, .from = kTop, .plus = atk_angle},  {.turn = 300, .from = kTop, .plus = atk_angle},
    {.turn = 330, .from = kTop, .plus = atk_angle},  {.turn = 135, .from = kTop, .plus = atk_angle},
    {.turn = 120, .from = kTop, .plus = atk_angle},  {.turn = 150, .from = kTop, .plus = atk_angle},
    {.turn = 210, .from = kTop, .plus = -atk_angle}, {.turn = 225, .from = kTop, .plus = -atk_angle},
    {.turn = 240, .from = kTop, .plus = -atk_angle}, {.turn = 30, .from = kTop, .plus = -atk_angle},
    {.turn = 45, .from = kTop, .plus = -atk_angle},  {.turn = 60, .from = kTop, .plus = -atk_angle},
};
// The two directions add up to 540 at any angle, which mirrors them about 270, straight down. They
// start at 340 and 200, cross at 270 when atk_angle is 70, and end at 160 and 380 (the same as 20)
// when it is 180.
constexpr Shot kSweepingPair[] = {
    {.object = obj_bullet2, .speed = 2, .turn = 340, .from = kTop, .plus = -atk_angle},
    {.object = obj_bullet2, .speed = 2, .turn = 200, .from = kTop, .plus = atk_angle},
};
// Both guns fire the same five directions, symmetric about straight down. The middle shot is the
// fastest and the outermost ones the slowest, so each volley spreads into a wedge.
constexpr Shot kTwinSalvo[] = {
    {.object = obj_bullet2, .speed = 5, .turn = 270, .from = kLeftGun},
    {.object = obj_bullet2, .speed = 4, .turn = 225, .from = kLeftGun},
    {.object = obj_bullet2, .speed = 4, .turn = 315, .from = kLeftGun},
    {.object = obj_bullet2, .speed = 3, .turn = 200, .from = kLeftGun},
    {.object = obj_bullet2, .speed = 3, .turn = 340, .from = kLeftGun},
    {.object = obj_bullet2, .speed = 5, .turn = 270, .from = kRightGun},
    {.object = obj_bullet2, .speed = 4, .turn = 225, .from = kRightGun},
    {.object = obj_bullet2, .speed = 4, .turn = 315, .from = kRightGun},
    {.object = obj_bullet2, .speed = 3, .turn = 200, .from = kRightGun},
    {.object = obj_bullet2, .speed = 3, .turn = 340, .from = kRightGun},
};

// Only timings, speeds and angle steps differ between the columns; the shot tables are shared.
struct Column {
    double burst_speed;                  // channel 1, pattern 1
    double stream_speed;                 // channel 1, pattern 2
    double fans_every;                   // channel 1, pattern 5
    // Keep these in rising order: the timer rewinds at the last entry, so a larger count placed
    // before it would never be reached.
    std::array<double, 3> four_fans_at;  // channel 2, pattern 1: the last one rewinds
    double four_fans_speed;
    // Must not be above 10, or the rewind would come first and the pair would never fire. At 6 the
    // pair fires earlier in the cycle, but the period is still 10.
    double pair_at;      // channel 2, pattern 2 (the rewind stays at 10)
    // Chosen together with the limit of 180 in attack_routine. Steps of 15 give 13 volleys from 0
    // to 180 and steps of 12 give 16, after which the sweep starts over.
    double pair_step;    // its turn of atk_angle
    double salvo_every;  // channel 3, pattern 1
};
// No spans are held here, unlike in the other two forms, so the whole table can be constexpr.
constexpr PerDif<Column> kColumns = {{
    {.burst_speed = 3,
     .stream_speed = 4,
     .fans_every = 30,
     .four_fans_at = {30, 60, 90},
     .four_fans_speed = 4,
     .pair_at = 10,
     .pair_step = 15,
     .salvo_every = 40},
    {.burst_speed = 4,
     .stream_speed = 5,
     .fans_every = 30,
     .four_fans_at = {30, 60, 90},
     .four_fans_speed = 5,
     .pair_at = 10,
     .pair_step = 15,
     .salvo_every = 40},
    {.burst_speed = 4,
     .stream_speed = 5,
     .fans_every = 15,
     .four_fans_at = {15, 30, 45},
     .four_fans_speed = 5,
     .pair_at = 6,
     .pair_step = 12,
     .salvo_every = 20},
}};

// Each channel tests its own phase and timer, so a body shot, a top volley and a gun salvo can
// fall in the same call. Within one channel the phase allows a single pattern at a time.
void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    if (self[var::atk_phase] == 1) {
        // Three aimed shots 5 counts apart, then a rest: the rewind at 60 puts the next burst 50
        // counts after the last shot.
        if (one_of(self[var::atk_timer], {30, 35, 40})) {
            fire_one(self, {.object = obj_bullet2, .speed = c.burst_speed, .from = aim});
            shot_sound(snd_en_shot1);
        }
        if (self[var::atk_timer] == 60) self[var::atk_timer] = 0;
    }
    // Firing and rewinding share one test, so this is a steady stream with a shot every 10 counts.
    if (self[var::atk_phase] == 2 && self[var::atk_timer] == 10) {
        fire_one(self, {.object = obj_bullet3, .speed = c.stream_speed, .from = aim});
        shot_sound(snd_en_shot1);
        self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 5 && self[var::atk_timer] == c.fans_every) {
        // Fifteen bullets, three around each of five directions, cover from aim - 95 to aim + 95
        // and leave the far side open.
        fire(self, kFiveFans);
        shot_sound(snd_en_shot1);
        self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase2] == 1) {
        if (one_of(self[var::atk_timer2], c.four_fans_at)) {
            // kFourFans gives neither object nor speed, so both are passed here and one table
            // serves all columns.
            fire(self, kFourFans, obj_bullet2, c.four_fans_speed);
            // Turned after firing. From 0 the second volley uses -20, which moves the fan about
            // 315 to 295 and the one about 225 to 245, so the lower fans close in on straight down
            // while the upper ones close in on straight up.
            self[var::atk_angle] -= 20;
            shot_sound(snd_en_shot1);
        }
        // Runs after the firing test, so the last count still fires before it is cleared. With 30,
        // 60 and 90 the volleys stay 30 counts apart across the rewind.
        if (self[var::atk_timer2] == c.four_fans_at.back()) self[var::atk_timer2] = 0;
    }
    if (self[var::atk_phase2] == 2) {
        if (self[var::atk_timer2] == c.pair_at) {
            fire(self, kSweepingPair);
            self[var::atk_angle] += c.pair_step;
            // 180 itself is still fired; only a larger angle returns to 0. With steps of 15, the
            // volley at 180 raises it to 195 and the next one starts at 0.
            if (self[var::atk_angle] > 180) self[var::atk_angle] = 0;
            shot_sound(snd_en_shot1);
        }
        // Kept out of the firing test because pair_at can be lower than 10.
        if (self[var::atk_timer2] == 10) self[var::atk_timer2] = 0;
    }
    // Uses its own timer, so the salvo keeps its rhythm whatever the other two channels do.
    if (self[var::atk_phase3] == 1 && self[var::atk_timer3] == c.salvo_every) {
        fire(self, kTwinSalvo);
        shot_sound(snd_en_shot2);
        self[var::atk_timer3] = 0;
    }
}

}  // namespace obj_tankjet_parts
}  // namespace

GAME_EVENT(obj_tankjet, Create, 0) {
    using namespace obj_tankjet_parts;
    self[var::enemyHP] = 4800;
    self[var::ready] = 0;
    self[var::dif] = difficulty();
    // The falling hull is dropped as soon as this form is created. It is a separate instance that
    // runs its own Step and is not stored in a field here.
    place(self, obj_tankhull2);
    self[var::movement] = 0;
    direction(self) = 270;
    image_angle(self) = direction(self);
    speed(self) = 2.75;
    self[var::hover] = 0;
    for (const int32_t v : {var::timer, var::atk_timer, var::atk_phase, var::atk_phase2, var::atk_phase3,
                            var::atk_timer2, var::atk_timer3, var::atk_angle})
        self[v] = 0;
    // Selects station 1, so go_to_station has a target from the first step, while obj_tankboss
    // starts with no station.
    self[var::movement] = 1;
    self[var::aim] = 0;
    // The inherited Create runs once the fields above have their values; shadow_ok follows so that
    // it keeps the value given here.
    event_inherited();
    self[var::shadow_ok] = global[var::drawshadow] > 0.5 ? 1 : 0;
}

GAME_EVENT(obj_tankjet, Step, 0) {
    using namespace obj_tankjet_parts;
    take_aim(self);
    // Takes the aim just measured, so it has to come after take_aim. The shots read aim directly
    // and do not wait for the body to finish turning.
    script(pvl_Script_scr_turntoimageangle, self[var::aim], 2);
    // No slot list is passed, while obj_shigeru names slot1; this routine depends on three timers.
    count_attacks(self);
    go_to_station(self, kStations, 2);
    attack(self);
    // After attack, so a row that clears a timer or changes a phase acts on the next step's shots.
    // brake and bob follow with the movement value the timeline has just set.
    run_timeline(self, kTimeline, Clock::kFromRelease);
    brake(self, kRest);
    bob(self, kRest);
    leave_view(self);
}

BOSS_ATTACK_ROUTINE(obj_tankjet, obj_tankjet_parts::attack_routine)

GAME_EVENT(obj_tankjet, Other, 24) {
    using namespace obj_tankjet_parts;
    tank_forms::end_form(self, false, kNext);
}

GAME_EVENT(obj_tankjet, Other, 25) {
    using namespace obj_tankjet_parts;
    // Hands over to obj_shigeru through the same kNext as the time-out; only the flag differs.
    tank_forms::end_form(self, true, kNext);
}
