// The stage-2 boss, first form: a bike that drives down into the view and weaves between five
// points while a timeline of 3900 steps runs five patterns; killed or timed out it leaves its
// wreck, the second form and the dialogue.

#include <array>
#include <span>

#include "game/stage2_boss/genbu.h"

namespace {
namespace obj_genbu_parts {
using namespace boss_kit;
using namespace volley;

// The movement numbers are keys: a timeline row writes one into var::movement, and Step hands this
// table to go_to_station to turn it into a place. Renumbering an entry means changing the rows
// that use it.
constexpr Station kStations[] = {
    {.movement = 1, .dx = 120, .dy = 120}, {.movement = 2, .dx = 90, .dy = 100},
    {.movement = 3, .dx = 150, .dy = 100}, {.movement = 4, .dx = 120, .dy = 80},
    {.movement = 5, .dx = 120, .dy = 140}, {.movement = 6, .dx = 270, .dy = 140}};

// Changes the station and nothing else, so the running pattern keeps its clock and angle. The
// pattern begun at 180 goes on firing through go(270, 2) and the three moves after it.
constexpr Row go(int at, double movement) {
    return {.at = at, .set = {{var::movement, movement}}};
}
// A pattern starts (or, as 0, stops) with its clock at 0 and its angle set.
constexpr Row pattern(int at, double phase, double angle, double movement) {
    // The clock has to restart with the phase, because attack_routine compares it with exact
    // counts. Patterns 3 and 5 rewind only at exactly 62, so a clock of 80 left over from pattern
    // 2 would be past that test.
    return {.at = at,
            .set = {{var::atk_phase, phase},
                    {var::atk_timer, 0},
                    {var::atk_angle, angle},
                    {var::movement, movement}}};
}

// The first row leaves the angle alone and relies on the 0 from Create. Phase 0 rows are pauses,
// as no branch of attack_routine matches 0. Pattern 2, begun again at 3280, has no stopping row
// and lasts until the end. The last row's raise of 14 is user event 14, which arrives as the Other
// 24 handler below.
constexpr Row kTimeline[] = {
    {.at = 180, .set = {{var::atk_phase, 1}, {var::atk_timer, 0}, {var::movement, 4}}},
    go(270, 2),
    go(360, 1),
    go(450, 3),
    go(540, 4),
    pattern(600, 0, 0, 1),
    pattern(690, 2, 0, 2),
    go(810, 3),
    go(930, 2),
    go(1050, 3),
    pattern(1170, 0, 0, 1),
    pattern(1250, 3, 180, 5),
    go(1370, 2),
    go(1490, 5),
    go(1610, 3),
    go(1730, 5),
    pattern(1850, 0, 0, 1),
    pattern(1970, 4, 0, 4),
    go(2090, 3),
    go(2210, 2),
    go(2330, 3),
    pattern(2450, 0, 0, 1),
    pattern(2560, 5, 0, 4),
    go(2680, 2),
    go(2800, 3),
    go(2890, 2),
    go(2980, 3),
    go(3040, 2),
    go(3100, 3),
    pattern(3160, 0, 0, 1),
    pattern(3280, 2, 0, 5),
    go(3350, 2),
    go(3470, 3),
    go(3590, 2),
    go(3610, 2),
    go(3730, 1),
    {.at = 3900, .raise = 14},
};

// The guns: left and right of the origin, and the front gun on the rider aiming at the ship.
constexpr Point kLeft{.dx = -8}, kRight{.dx = 8}, kFront{.aim = var::aim, .dy = -46};

// The double cross: each gun fires at 270, 180, 90 and 0, turned by its own multiple of atk_angle.
constexpr std::array<Shot, 8> cross(int left, int right) {
    // Entries 0 to 3 belong to the left gun and 4 to 7 to the right. Bullet and speed stay unset
    // here and are supplied by the fire call.
    std::array<Shot, 8> shots{};
    for (int k = 0; k < 4; ++k) {
        // The table is a compile-time constant, so plus holds a multiple of atk_angle to be worked
        // out on firing, not a number. With cross(1, -1) and an angle of 15, the left gun's first
        // shot goes to 285 and the right gun's to 255; with cross(1, 1) both go to 285.
        shots[size_t(k)] = {.turn = 270.0 - 90 * k, .from = kLeft, .plus = left * atk_angle};
        shots[size_t(k + 4)] = {.turn = 270.0 - 90 * k, .from = kRight, .plus = right * atk_angle};
    }
    return shots;
}
// The spreads of pattern 2, the outer shots at `slow` and the middle ones at `fast`.
constexpr std::array<Shot, 6> spread_a(double fast, double slow) {
    // The outer shots lie 33 degrees either side of straight down (270 - 33 = 237, 270 + 33 =
    // 303), and both guns fire both sides, so their lines cross below the bike.
    return {{{obj_bullet2, fast, 270, kLeft},
             {obj_bullet2, fast, 270, kRight},
             {obj_bullet2, slow, 237, kLeft},
             {obj_bullet2, slow, 237, kRight},
             {obj_bullet2, slow, 303, kRight},
             {obj_bullet2, slow, 303, kLeft}}};
}
// The left gun's 210 is as slow as the inner four; its mirror on the right is not.
constexpr std::array<Shot, 8> spread_b(double slow, double fast) {
    // The angles are 25 and 60 degrees either side of 270. The parameters come slow first, the
    // reverse of spread_a, and swapping two doubles would compile without complaint.
    return {{{obj_bullet2, slow, 245, kLeft},
             {obj_bullet2, slow, 295, kLeft},
             {obj_bullet2, slow, 295, kRight},
             {obj_bullet2, slow, 245, kRight},
             {obj_bullet2, slow, 210, kLeft},
             {obj_bullet2, fast, 330, kRight},
             {obj_bullet2, fast, 330, kLeft},
             {obj_bullet2, fast, 210, kRight}}};
}
// Middle shots at 3 and outer ones at 2, then 4 and 3.
constexpr auto kSpreadA1 = spread_a(3, 2), kSpreadA2 = spread_a(4, 3);
constexpr auto kSpreadB1 = spread_b(2, 3), kSpreadB2 = spread_b(3, 4);
// Ten shots instead of six: a pair of obj_bullet4 15 degrees off centre fills the gap between the
// middle and the outer shots, which move out to 35 degrees.
constexpr Shot kSpreadA3[] = {{obj_bullet2, 4, 270, kLeft},  {obj_bullet2, 4, 270, kRight},
                              {obj_bullet4, 3, 255, kLeft},  {obj_bullet4, 3, 255, kRight},
                              {obj_bullet4, 3, 285, kRight}, {obj_bullet4, 3, 285, kLeft},
                              {obj_bullet2, 3, 235, kLeft},  {obj_bullet2, 3, 235, kRight},
                              {obj_bullet2, 3, 305, kRight}, {obj_bullet2, 3, 305, kLeft}};
// Twelve shots, with obj_bullet4 at 44 degrees off centre between the inner and outer ones. The
// left gun's 204 is at 3 while the other three outer shots are at 4, the same exception as in
// spread_b.
constexpr Shot kSpreadB3[] = {
    {obj_bullet2, 3, 245, kLeft},  {obj_bullet2, 3, 295, kLeft},  {obj_bullet2, 3, 295, kRight},
    {obj_bullet2, 3, 245, kRight}, {obj_bullet4, 3, 226, kLeft},  {obj_bullet4, 3, 314, kLeft},
    {obj_bullet4, 3, 314, kRight}, {obj_bullet4, 3, 226, kRight}, {obj_bullet2, 3, 204, kLeft},
    {obj_bullet2, 4, 336, kRight}, {obj_bullet2, 4, 336, kLeft},  {obj_bullet2, 4, 204, kRight}};

// The aimed shots of pattern 1 and the fans about the aim of patterns 3 and 5.
constexpr Shot kAimed1[] = {{obj_bullet4, 3, 0, kFront}}, kAimed2[] = {{obj_bullet4, 4, 0, kFront}};
// These turns are added to the aim, so with the ship straight below (270) the shots go to 270, 272
// and 268. Bullet and speed are in the table, which is why pattern 1 calls fire without them.
constexpr Shot kAimed3[] = {
    {obj_bullet4, 5, 0, kFront}, {obj_bullet4, 5, 2, kFront}, {obj_bullet4, 5, -2, kFront}};
// Bullet and speed are left to the caller because patterns 3 and 5 share this fan with different
// bullets. With an aim of 270 it covers 180 to 360, the whole lower half.
constexpr Shot kFanWide[] = {{.turn = 0, .from = kFront},
                             {.turn = 45, .from = kFront},
                             {.turn = 90, .from = kFront},
                             {.turn = -45, .from = kFront},
                             {.turn = -90, .from = kFront}};
// Reaches 99 degrees to each side, so with an aim of 270 the end shots rise slightly above the
// horizontal.
constexpr Shot kFanSeven[] = {{.turn = 0, .from = kFront},   {.turn = 33, .from = kFront},
                              {.turn = 66, .from = kFront},  {.turn = 99, .from = kFront},
                              {.turn = -33, .from = kFront}, {.turn = -66, .from = kFront},
                              {.turn = -99, .from = kFront}};
constexpr Shot kFanNarrow[] = {{.turn = 0, .from = kFront},
                               {.turn = 15, .from = kFront},
                               {.turn = 30, .from = kFront},
                               {.turn = -15, .from = kFront},
                               {.turn = -30, .from = kFront}};
// The twin streams of pattern 3 and the four-way streams of pattern 5.
constexpr Shot kTwin[] = {{.turn = 270, .from = kLeft, .plus = atk_angle},
                          {.turn = 270, .from = kRight, .plus = -atk_angle}};
// Each gun fires a mirrored pair. At angle 0 the two shots of a gun coincide at 270; after one
// turn of 15 they part to 255 and 285.
constexpr Shot kFourWay[] = {{.turn = 270, .from = kLeft, .plus = -atk_angle},
                             {.turn = 270, .from = kLeft, .plus = atk_angle},
                             {.turn = 270, .from = kRight, .plus = -atk_angle},
                             {.turn = 270, .from = kRight, .plus = atk_angle}};

// Contains 24 and 48, the counts of the aimed shots in patterns 1 and 4, so those shots are
// covered by the cross's sound.
constexpr double kCrossAt[] = {12, 18, 24, 30, 36, 42, 48};
// The gaps shrink from 10 to 8 to 5, so the stream quickens within a cycle. The last volley, at
// 61, comes one count before the rewind at 62.
constexpr double kStreamAt[] = {10, 20, 30, 38, 46, 51, 56, 61};

// One difficulty's settings. The spans point at the constant tables above, which live as long as
// the program; the crosses are stored by value because cross() returns a temporary that a span
// would outlive.
struct Column {
    std::array<Shot, 8> cross1;
    double cross1_speed;
    std::span<const Shot> aimed1;
    double aimed1_step;
    // The spreads carry their own bullets and speeds, so pattern 2 has no speed field.
    std::span<const Shot> spread_a, spread_b;
    double twin_speed, twin_step;
    std::span<const Shot> fan3;
    double fan3_speed;
    std::array<Shot, 8> cross4;
    double cross4_speed, aimed4_speed;
    double four_way_speed;
    std::span<const Shot> fan5;
    double fan5_speed;
};
// A field left out of a column would silently become 0 or an empty span, giving motionless bullets
// or no volley, so a new field needs a value in each of the three.
constexpr PerDif<Column> kColumns = {{
    {.cross1 = cross(1, 1),
     .cross1_speed = 2,
     .aimed1 = kAimed1,
     .aimed1_step = 15,
     .spread_a = kSpreadA1,
     .spread_b = kSpreadB1,
     .twin_speed = 2,
     .twin_step = 15,
     .fan3 = kFanWide,
     .fan3_speed = 3,
     .cross4 = cross(1, 1),
     .cross4_speed = 2,
     .aimed4_speed = 3,
     .four_way_speed = 3,
     .fan5 = kFanWide,
     .fan5_speed = 3},
    {.cross1 = cross(-1, -1),
     .cross1_speed = 3,
     .aimed1 = kAimed2,
     .aimed1_step = 15,
     .spread_a = kSpreadA2,
     .spread_b = kSpreadB2,
     .twin_speed = 3,
     .twin_step = 15,
     .fan3 = kFanSeven,
     .fan3_speed = 4,
     .cross4 = cross(1, -1),
     .cross4_speed = 3,
     .aimed4_speed = 4,
     .four_way_speed = 4,
     .fan5 = kFanWide,
     .fan5_speed = 4},
    {.cross1 = cross(1, -1),
     .cross1_speed = 4,
     .aimed1 = kAimed3,
     .aimed1_step = 12,
     .spread_a = kSpreadA3,
     .spread_b = kSpreadB3,
     .twin_speed = 5,
     .twin_step = 10,
     .fan3 = kFanSeven,
     .fan3_speed = 4,
     .cross4 = cross(-1, 1),
     .cross4_speed = 5,
     .aimed4_speed = 4,
     .four_way_speed = 5,
     .fan5 = kFanNarrow,
     .fan5_speed = 5},
}};

void attack_routine(Inst self) {
    const Column& c = of_dif(self, kColumns);
    const Var timer = self[var::atk_timer];
    if (self[var::atk_phase] == 1) {
        // The cross fires before the angle turns. From angle 0 with a step of 15, the crosses at
        // 12, 18 and 24 use 0, those from 30 to 48 use 15, and the next cycle opens at 30.
        if (one_of(timer, kCrossAt)) {
            fire(self, c.cross1, obj_bullet1, c.cross1_speed);
            shot_sound(snd_en_shot1);
        }
        if (one_of(timer, {24, 48})) {
            fire(self, c.aimed1);
            self[var::atk_angle] += c.aimed1_step;
        }
        if (timer >= 50) self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 2) {
        // Five A spreads 8 counts apart, then five B spreads starting 5 counts after the last A.
        // The final one at 77 leaves a rest until 90. Nothing here reads or turns the angle.
        if (one_of(timer, {8, 16, 24, 32, 40})) {
            fire(self, c.spread_a);
            shot_sound(snd_en_shot1);
        }
        if (one_of(timer, {45, 53, 61, 69, 77})) {
            fire(self, c.spread_b);
            shot_sound(snd_en_shot1);
        }
        if (timer >= 90) self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 3) {
        // The stream turns after each volley. The timeline starts this pattern at angle 180, so
        // the first pair goes straight up (270 + 180 is 90) and the two sides then open away from
        // each other.
        if (one_of(timer, kStreamAt)) {
            fire(self, kTwin, obj_bullet2, c.twin_speed);
            self[var::atk_angle] += c.twin_step;
            shot_sound(snd_en_shot1);
        }
        // Keeps its own rhythm beside the stream and follows the aim, not atk_angle. It makes no
        // sound of its own.
        if (one_of(timer, {15, 30, 45, 60})) fire(self, c.fan3, obj_bullet4, c.fan3_speed);
        if (timer == 62) self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 4) {
        // Pattern 1's rhythm with the angle falling by 15 instead of rising, and a single aimed
        // shot at each difficulty.
        if (one_of(timer, kCrossAt)) {
            fire(self, c.cross4, obj_bullet1, c.cross4_speed);
            shot_sound(snd_en_shot1);
        }
        if (one_of(timer, {24, 48})) {
            fire_one(self, {obj_bullet4, c.aimed4_speed, 0, kFront});
            self[var::atk_angle] -= 15;
        }
        if (timer >= 50) self[var::atk_timer] = 0;
    }
    if (self[var::atk_phase] == 5) {
        // Pattern 3's rhythm with the bullets exchanged: the stream uses obj_bullet4 and the fan
        // obj_bullet2. The turn is 15 at each difficulty.
        if (one_of(timer, kStreamAt)) {
            fire(self, kFourWay, obj_bullet4, c.four_way_speed);
            self[var::atk_angle] += 15;
            shot_sound(snd_en_shot1);
        }
        if (one_of(timer, {15, 30, 45, 60})) fire(self, c.fan5, obj_bullet2, c.fan5_speed);
        if (timer == 62) self[var::atk_timer] = 0;
    }
}

// The sprite shows the way the form moved this step: left, right, or the bike at rest (a move
// straight up keeps the one it had).
void show_heading(Inst self) {
    // Strict comparisons leave exactly 90 without a branch, which is how a move straight up keeps
    // its sprite. Exactly 270 means rest, because Step resets the direction to that before moving.
    if (direction(self) > 90 && direction(self) < 270) sprite_index(self) = spr_genbuleft;
    if (direction(self) > 270 || direction(self) < 90) sprite_index(self) = spr_genburight;
    if (direction(self) == 270) sprite_index(self) = spr_genbubike;
}

}  // namespace obj_genbu_parts
}  // namespace

GAME_EVENT(obj_genbu, Create, 0) {
    using namespace obj_genbu_parts;
    self[var::enemyHP] = 4000;
    self[var::dif] = difficulty();
    for (const int32_t v : {var::movement, var::timer, var::atk_timer, var::atk_phase, var::atk_angle})
        self[v] = 0;
    self[var::aim] = 270;
    self[var::made] = 0;
    direction(self) = 270;
    // Together with the direction of 270, this drives the bike down into the view until Step stops
    // it.
    speed(self) = 2.75;
    image_angle(self) = 0;
    image_speed(self) = 0.5;
    // Runs after the fields are set, so the parent's Create sees them and has the last word on any
    // it also writes.
    event_inherited();
}

GAME_EVENT(obj_genbu, Step, 0) {
    using namespace obj_genbu_parts;
    take_aim(self);
    genbu::make_head(self, 46);
    count_attacks(self, {slot1});
    // Must come before go_to_station: a step in which that call sets no new direction then ends at
    // 270, and show_heading picks the resting sprite.
    direction(self) = 270;
    // Holds the stations back during the entry. The movement of 4 from the row at 180 therefore
    // has no effect until timer passes 240.
    if (self[var::timer] > 240) go_to_station(self, kStations, 2);
    attack(self);
    // Comes after attack, so a pattern started by a row is first seen by the routine in the next
    // step.
    run_timeline(self, kTimeline, Clock::kFromCreation);
    // Ends the entry drive. At 2.75 a step the bike can stop up to one step's travel beyond the
    // 104 mark.
    if (y(self) >= global[var::yview] + 104) speed(self) = 0;
    if (speed(self) == 0) show_heading(self);
    leave_view(self);
}

GAME_EVENT(obj_genbu, Step, 2) {
    using namespace obj_genbu_parts;
    event_inherited();
    // Built-in speed moves an instance between Step and End Step, so placing the head here keeps
    // it from trailing the bike by a step.
    genbu::carry_head(self, 46);
}

BOSS_ATTACK_ROUTINE(obj_genbu, obj_genbu_parts::attack_routine)

// Timed out: the wreck keeps its own drop of 0, and the head goes before the second form comes.
GAME_EVENT(obj_genbu, Other, 24) {
    using namespace obj_genbu_parts;
    death_sound();
    bullets_to_coins();
    // Creating the wreck runs its Create, which sets drop to 0; left so, obj_friedbike sheds no
    // coins.
    self[var::ded] = place(self, obj_friedbike);
    remove_part(self, var::head);
    make_form(self, obj_genbujet);
    open_dialogue(self, 2);
    instance_destroy();
}

// Shot down: the wreck rains coins, and the head goes after the dialogue opens.
GAME_EVENT(obj_genbu, Other, 25) {
    using namespace obj_genbu_parts;
    death_sound();
    bullets_to_coins();
    self[var::ded] = place(self, obj_friedbike);
    // Has to follow place, since the wreck's Create would put the mark back to 0. With drop at 1,
    // its Step sheds a coin each time.
    on(ScriptValue(self[var::ded]))[var::drop] = 1;
    make_form(self, obj_genbujet);
    open_dialogue(self, 2);
    remove_part(self, var::head);
    // Last, because the calls before it still work on this instance.
    instance_destroy();
}
