// The stage-3 boss, first form: the battleship descends with its hull to a rest line, runs its
// timeline from its first step (twice, from 180 the second time) steering between six points,
// and fires from its centre and its two orbs; its end leaves its wreck, the second form and the
// dialogue.

#include "game/stage3_boss/chain.h"

namespace {
namespace obj_battleship_parts {
using namespace boss_kit;
using namespace volley;

// Stations 1 to 4 lie between 40 and 60 down, 5 and 6 higher at 32. Movement 0, the value from
// Create, matches none of them.
constexpr Station kStations[] = {{.movement = 1, .dx = 120, .dy = 60}, {.movement = 2, .dx = 90, .dy = 60},
                                 {.movement = 3, .dx = 150, .dy = 60}, {.movement = 4, .dx = 120, .dy = 40},
                                 {.movement = 5, .dx = 90, .dy = 32},  {.movement = 6, .dx = 150, .dy = 32}};

// The orbs, aiming along orb1 and orb2, and the same points firing along fixed headings.
constexpr Point kLeftOrb{var::orb1, -52, 90}, kRightOrb{var::orb2, 52, 90};
// The -1 stands where the orbs name an angle variable, so a shot from a port takes its turn as the
// whole heading and not as an offset from an aim.
constexpr Point kLeftPort{-1, -52, 90}, kRightPort{-1, 52, 90};
// Step hands this list to take_aim, so each point gets an angle of its own. A point that fires
// along an aim must be listed here, or its angle would stay at the value set in Create.
constexpr Point kAimPoints[] = {volley::aim, kLeftOrb, kRightOrb};

// Phase 0 rows at 1520 and 1700 give a pause before the last patterns. Row 2480 clears both attack
// slots; without that the fans of atk_phase2 would still be running when the last row sends the
// clock back to 179 for the second pass. Row 120 lies before that point, so it runs only once.
constexpr Row kTimeline[] = {
    {.at = 120, .set = {{var::atk_timer2, 0}}},
    {.at = 180, .set = {{var::atk_phase, 1}, {var::atk_angle, 0}, {var::atk_timer, 0}, {var::movement, 4}}},
    {.at = 360, .set = {{var::atk_timer, 0}, {var::movement, 2}}},
    {.at = 540, .set = {{var::atk_timer, 0}, {var::movement, 3}}},
    {.at = 720, .set = {{var::atk_timer, 0}, {var::movement, 2}}},
    {.at = 900, .set = {{var::atk_timer, 0}, {var::atk_phase, 2}, {var::atk_angle, 0}, {var::movement, 1}}},
    {.at = 1080, .set = {{var::atk_timer, 0}, {var::movement, 5}}},
    {.at = 1260, .set = {{var::atk_timer, 0}, {var::movement, 6}}},
    {.at = 1520, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 1}}},
    {.at = 1700, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}, {var::atk_angle, 0}, {var::movement, 4}}},
    {.at = 1760, .set = {{var::atk_phase, 3}, {var::atk_timer, 0}, {var::atk_angle, 0}}},
    {.at = 1880, .set = {{var::atk_phase2, 1}, {var::atk_timer2, 0}}},
    {.at = 2000, .set = {{var::movement, 5}}},
    {.at = 2120, .set = {{var::movement, 6}}},
    {.at = 2240, .set = {{var::movement, 5}}},
    {.at = 2360, .set = {{var::movement, 6}}},
    {.at = 2480,
     .set = {{var::atk_phase, 0},
             {var::atk_timer, 0},
             {var::atk_angle, 0},
             {var::atk_phase2, 0},
             {var::atk_timer2, 0},
             {var::movement, 4}}},
    {.at = 2600, .then = chain::repeat_or_time_out},
};

// ---- The attack routine ----

// Each orb port along 270 + a, 180 + a, 90 - a and -a, the right port first.
constexpr Shot kRing[] = {{.turn = 270, .from = kRightPort, .plus = atk_angle},
                          {.turn = 180, .from = kRightPort, .plus = atk_angle},
                          {.turn = 90, .from = kRightPort, .plus = -atk_angle},
                          {.turn = 0, .from = kRightPort, .plus = -atk_angle},
                          {.turn = 270, .from = kLeftPort, .plus = atk_angle},
                          {.turn = 180, .from = kLeftPort, .plus = atk_angle},
                          {.turn = 90, .from = kLeftPort, .plus = -atk_angle},
                          {.turn = 0, .from = kLeftPort, .plus = -atk_angle}};
constexpr double kFan[] = {0, -20, -40, 20, 40};
// A tight group of five within 6 degrees of the aim and a group of three around 45 on each side,
// with open gaps between 6 and 42.
constexpr double kFanHard[] = {0, -3, -6, 3, 6, -42, -45, -48, 42, 45, 48};
// The cross: four obj_bullet2 turning with atk_angle, then three crosses of four turning against it.
constexpr double kCrossBases[] = {270, 180, 90, 0};
constexpr double kFanA[] = {10, -10, -20, -30, -40, -50, -60, -70, -80, -90};
// Mirrors the long side of kFanA. With aim at 270, kFanA reaches round to 180, straight left, and
// this one to 360, straight right.
constexpr double kFanB[] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
constexpr double kBurst[] = {0, -2, 2, -4, 4};

// One column holds everything that changes with dif, so the routines below share their code and
// read only speeds, turns and step numbers from it.
struct Column {
    double ring_speed;
    // A view of kFan or kFanHard, which differ in length (5 and 11). The array behind it must
    // outlive the table, as the file-level constants do.
    std::span<const double> fan;
    double fan_speed;
    double cross2_speed, cross4_speed, cross1_speed, cross_turn;
    double orb_speed;
    double sweep2_speed, sweep4_speed;
    // The steps of atk_timer2 at which each fan fires. A step above 60 would never be reached,
    // because the timer restarts there.
    double fan_a_at[2], fan_b_at[2];
    bool burst;  // the aimed burst at 60
};
const PerDif<Column> kColumns = {{
    {.ring_speed = 2,
     .fan = kFan,
     .fan_speed = 4,
     .cross2_speed = 3.5,
     .cross4_speed = 3,
     .cross1_speed = 2,
     .cross_turn = 10,
     .orb_speed = 4,
     .sweep2_speed = 2,
     .sweep4_speed = 3,
     .fan_a_at = {15, 45},
     .fan_b_at = {30, 60},
     .burst = false},
    {.ring_speed = 4,
     .fan = kFan,
     .fan_speed = 5,
     .cross2_speed = 4.5,
     .cross4_speed = 4,
     .cross1_speed = 3,
     .cross_turn = 10,
     .orb_speed = 5,
     .sweep2_speed = 4,
     .sweep4_speed = 5,
     .fan_a_at = {15, 45},
     .fan_b_at = {30, 60},
     .burst = false},
    {.ring_speed = 5,
     .fan = kFanHard,
     .fan_speed = 5,
     .cross2_speed = 5.5,
     .cross4_speed = 5,
     .cross1_speed = 4,
     .cross_turn = 5,
     .orb_speed = 5,
     .sweep2_speed = 4,
     .sweep4_speed = 5,
     .fan_a_at = {12, 36},
     .fan_b_at = {24, 48},
     .burst = true},
}};

// Every heading is fixed and ignores the ship. At atk_angle 10 the first four leave at 280, 190,
// 100 and 10, while the obj_bullet4 set, turning the other way, leaves at 305, 215, 125 and 35.
void cross(Inst self, const Column& c) {
    for (const double base : kCrossBases)
        fire_one(self, {.object = obj_bullet2, .speed = c.cross2_speed, .turn = base, .plus = atk_angle});
    for (const double base : kCrossBases)
        fire_one(self,
                 {.object = obj_bullet4, .speed = c.cross4_speed, .turn = base + 45, .plus = -atk_angle});
    for (const double base : kCrossBases)
        fire_one(self,
                 {.object = obj_bullet1, .speed = c.cross1_speed, .turn = base + 22, .plus = -atk_angle});
    for (const double base : kCrossBases)
        fire_one(
            self,
            {.object = obj_bullet1, .speed = c.cross1_speed, .turn = base + 22 + 180, .plus = -atk_angle});
}

// Each orb fires 33 degrees to either side of its own aim, so no shot goes along the aim itself.
// The array is built on each call because the speed comes from the column.
void orb_pairs(Inst self, const Column& c) {
    const Shot pairs[] = {{.object = obj_bullet3, .speed = c.orb_speed, .turn = 33, .from = kLeftOrb},
                          {.object = obj_bullet3, .speed = c.orb_speed, .turn = 33, .from = kRightOrb},
                          {.object = obj_bullet3, .speed = c.orb_speed, .turn = -33, .from = kLeftOrb},
                          {.object = obj_bullet3, .speed = c.orb_speed, .turn = -33, .from = kRightOrb}};
    fire(self, pairs);
}

void fan_a(Inst self, const Column& c) {
    for (const double turn : kFanA)
        fire_one(self, {.object = obj_bullet2, .speed = c.sweep2_speed, .turn = turn, .from = aim});
}

void fan_b(Inst self, const Column& c) {
    fire_one(self, {.object = obj_bullet2, .speed = c.sweep2_speed, .turn = -10, .from = aim});
    // The one shot straight along the aim in either fan, and the only use of sweep4_speed; fan_a
    // leaves its centre open.
    fire_one(self, {.object = obj_bullet4, .speed = c.sweep4_speed, .turn = 0, .from = aim});
    for (const double turn : kFanB)
        fire_one(self, {.object = obj_bullet2, .speed = c.sweep2_speed, .turn = turn, .from = aim});
}

// The first slot is a chain of phases of which at most one runs, with phase 0 matching none. The
// second slot follows on its own timer, so during phase 3 its fans overlap the orb pairs. Both
// timers are compared with exact steps, so they have to be counted before this runs.
void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    const Var timer = self[var::atk_timer];
    if (self[var::atk_phase] == 1) {
        if (one_of(timer, {12, 24, 36})) {
            // Row 180 zeroes atk_angle and this phase does not change it, so each port fires along
            // 270, 180, 90 and 0.
            fire(self, kRing, obj_bullet4, c.ring_speed);
            shot_sound(snd_en_shot1);
        }
        if (timer == 48) {
            for (const double turn : c.fan)
                fire_one(self, {.object = obj_bullet3, .speed = c.fan_speed, .turn = turn, .from = aim});
            shot_sound(snd_en_shot2);
        }
        // Closes a round of 50 steps: three port volleys, then the aimed fan at 48.
        if (timer >= 50) self[var::atk_timer] = 0;
    } else if (self[var::atk_phase] == 2) {
        if (one_of(timer, {5, 10, 15, 20})) {
            cross(self, c);
            shot_sound(snd_en_shot1);
        }
        // Turning goes on for 20 steps after the last cross. With a cross_turn of 10 a round fires
        // at 0, 10, 20 and 30 and ends at 80, so the next round starts from there. This has to
        // stay above the reset, since both act at step 40.
        if (one_of(timer, {5, 10, 15, 20, 25, 30, 35, 40})) self[var::atk_angle] += c.cross_turn;
        if (timer >= 40) self[var::atk_timer] = 0;
    } else if (self[var::atk_phase] == 3) {
        if (timer == 8) {
            orb_pairs(self, c);
            // The reset makes the pairs repeat every 8 steps for as long as the phase lasts.
            self[var::atk_timer] = 0;
        }
    }
    // Leaves early when the second slot is off, so code added below this line runs only with
    // atk_phase2 at 1.
    if (self[var::atk_phase2] != 1) return;
    const Var timer2 = self[var::atk_timer2];
    if (one_of(timer2, c.fan_a_at)) {
        fan_a(self, c);
        shot_sound(snd_en_shot1);
    }
    // In the first two columns the second of these falls on 60, the same step that restarts the
    // timer, so the fans must be tested before the reset below.
    if (one_of(timer2, c.fan_b_at)) {
        fan_b(self, c);
        shot_sound(snd_en_shot1);
    }
    // The column with the burst has its last fan at 48, which leaves step 60 to the burst; the
    // reset comes after it so that the burst is not skipped.
    if (c.burst) {
        if (timer2 == 60) {
            for (const double turn : kBurst)
                fire_one(self, {.object = obj_bullet4, .speed = 5, .turn = turn, .from = aim});
            shot_sound(snd_en_shot1);
        }
        if (timer2 == 60) self[var::atk_timer2] = 0;
    } else if (timer2 >= 60) {
        self[var::atk_timer2] = 0;
    }
}

// Both ends: the wreck (marked when shot down), the second form, then the dialogue on page 2.
void end_form(Inst self, bool shot_down) {
    // Everything placed here takes its position from the boss, so instance_destroy comes last. The
    // wreck and the second form appear after either ending, and only the drop mark depends on how
    // the fight ended.
    death_sound();
    bullets_to_coins();
    const ScriptValue wreck = place(self, obj_batfried);
    if (shot_down) {
        self[var::ded] = wreck;
        on(ScriptValue(self[var::ded]))[var::drop] = 1;
    }
    make_form(self, obj_notthebees);
    open_dialogue(self, 2);
    instance_destroy();
}

}  // namespace obj_battleship_parts
}  // namespace

GAME_EVENT(obj_battleship, Create, 0) {
    using namespace obj_battleship_parts;
    // Health is tested in the Step 2 event through event_inherited, not in this object's own Step.
    self[var::enemyHP] = 6000;
    self[var::rep] = 0;
    self[var::movement] = 0;
    self[var::dif] = difficulty();
    self[var::timer] = 0;
    // With made at 0 the hull has yet to be created. The head field gets no value here, so it must
    // not be read until made is 1.
    for (const int32_t v : {var::atk_timer, var::atk_phase, var::atk_phase2, var::atk_timer2, var::atk_angle,
                            var::aim, var::made})
        self[v] = 0;
    // The orbs aim straight down until a hitbox is first seen.
    self[var::orb1] = 270;
    self[var::orb2] = 270;
    image_angle(self) = 0;
    vspeed(self) = 2.75;
    self[var::hover] = 0;
    // Runs last, so the parent's Create finds the fields above already set.
    event_inherited();
}

GAME_EVENT(obj_battleship, Step, 0) {
    using namespace obj_battleship_parts;
    count_attacks(self, {slot1, slot2});
    // Movement is 4 from row 180, but steering waits until the clock passes 240, which leaves the
    // descent to vspeed and brake.
    if (self[var::timer] > 240) go_to_station(self, kStations, 1);
    // True once the boss is within one sprite height above the top of the view, and still true on
    // later steps; made turns it into a single creation.
    if (y(self) >= global[var::yview] - sprite_height(self) && self[var::made] == 0) {
        self[var::head] = instance_create(x(self), y(self), obj_battleshipbody);
        on(ScriptValue(self[var::head]))[var::parent] = self[builtin_var::id];
        self[var::made] = 1;
    }
    // Has to come before attack, which fires along the aim and orb angles written here.
    take_aim(self, kAimPoints);
    attack(self);
    // Runs after the attack, so a row that zeroes a timer or changes the phase is first seen by
    // the attack routine on the next step.
    run_timeline(self, kTimeline, Clock::kFromCreation);
    brake(self, chain::kRest);
    bob(self, chain::kRest);
    leave_view(self);
}

// The health bar, flash and death test first; then the hull takes the boss's place.
GAME_EVENT(obj_battleship, Step, 2) {
    using namespace obj_battleship_parts;
    event_inherited();
    // The made test comes first so that head is read only after it has been assigned; the second
    // test covers a hull that has since gone.
    if (self[var::made] == 1 && instance_exists(self[var::head])) {
        const Target hull = on(ScriptValue(self[var::head]));
        // GameMaker applies speed between Step and End Step, so copying the position here gives
        // the hull the boss's place after this step's movement and keeps it from trailing one step
        // behind.
        x(hull) = x(self);
        y(hull) = y(self);
    }
}

BOSS_ATTACK_ROUTINE(obj_battleship, obj_battleship_parts::attack_routine)

GAME_EVENT(obj_battleship, Other, 24) {
    using namespace obj_battleship_parts;
    // Reached by event_user(14), which the timeline's last row raises on the second pass.
    end_form(self, false);
}

GAME_EVENT(obj_battleship, Other, 25) {
    using namespace obj_battleship_parts;
    end_form(self, true);
}
