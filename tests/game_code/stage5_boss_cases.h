/*
 * Builds tables of expected bullet volleys, with no shared mutable state: each table function
 * returns a fresh vector by value. Heading lists go through Fixed or Turns into an AimedVolley,
 * small builders join those with + into the volley of one step, and the table rows set such
 * volleys beside the step they belong to. The order in which pieces are joined is the order of the
 * bullets, so swapping two operands of a + changes what a row expects. A row's starting values
 * come from Released, and its headings are computed from the angle the form has reached at that
 * step, starting from those values.
 */
#pragma once
// Pattern cases of the stage-5 boss forms, one table per form: each pattern at each difficulty, the
// steps it fires on with the bullets of each, and chosen volleys bullet by bullet, a bullet's
// heading written as an aim variable of the form plus a turn, or as a fixed heading. The forms
// fire only while released, so every case runs a released form whose clock stands past its last
// row and which keeps to its place.

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/game_code/stage4_boss_cases.h"

namespace game_test::stage5 {

// The pointers themselves are not const, so without inline each source file that includes this
// header would define them again and the link would fail.
inline const char *b1 = "obj_bullet1", *b2 = "obj_bullet2", *b3 = "obj_bullet3", *b4 = "obj_bullet4";

// A released form past its timeline, at rest, with the pattern's variables.
inline std::vector<std::pair<const char*, double>> Released(std::vector<std::pair<const char*, double>> set) {
    // The four resting values go in front and the row's own values follow: {{"atk_phase", 2}}
    // becomes ready 1, timer 5000, movement 0, vspeed 0, atk_phase 2. The parameter is taken by
    // value, so the insertion touches only this function's own list.
    set.insert(set.begin(), {{"ready", 1}, {"timer", 5000}, {"movement", 0}, {"vspeed", 0}});
    return set;
}

// One bullet per heading, in the order given, with one speed and one muzzle offset (dx, dy) from
// the form for the whole group. A positive dy lies below the form's origin. Use Turns in place of
// this for bullets that follow an aim variable.
inline AimedVolley Fixed(const char* object, double speed, const std::vector<double>& headings, double dx = 0,
                         double dy = 0) {
    AimedVolley v;
    // Headings are stored as they come, not brought back into 0 to 360. Crosses at 345, for
    // example, gives 270 + 345 = 615 here, while the shape of the same row says 255; both name one
    // direction.
    for (const double h : headings) v.push_back({object, speed, "", h, dx, dy});
    return v;
}
// Turns a whole pattern by moving its base: Plus(258, {0, -15, -60}) gives 258, 243, 198. The
// order of the offsets is kept, and the result may be negative or above 360.
inline std::vector<double> Plus(double base, std::initializer_list<double> offsets) {
    std::vector<double> h;
    for (const double o : offsets) h.push_back(base + o);
    return h;
}

// ---- The first form ----

// Pattern 2: from each gun a row of five, a row of three and one more, turned from 270 by -a on
// the left gun and +a on the right.
inline AimedVolley Wheel(double a, std::vector<double> left, std::vector<double> right) {
    // Nine bullets a gun, eighteen in all, left gun first. Each speed list needs at least three
    // entries, for the row of five, the row of three and the single bullet in turn, as they are
    // indexed without a check. With a = 12 the left gun's base is 258 and the right gun's 282.
    AimedVolley v;
    // The three groups share their base heading, so three bullets leave along it at once and part
    // only where their speeds differ. With left speeds 4, 3, 2, five bullets leave at 4, three at
    // 3 and one at 2.
    for (const auto& [base, speeds, dx] :
         {std::tuple{270 - a, left, -44.0}, std::tuple{270 + a, right, 44.0}})
        v = v + Fixed(b2, speeds[0], Plus(base, {0, -15, -60, 15, 60}), dx, 4) +
            Fixed(b2, speeds[1], Plus(base, {0, -15, -60}), dx, 4) + Fixed(b2, speeds[2], {base}, dx, 4);
    return v;
}
// Twelve bullets 30 degrees apart, starting at 270 + a for a sense of 1 and at 270 - a for -1.
// Sense moves only the starting point; the bullets are listed by rising heading either way. Level
// 3 joins both senses for 24 bullets, and at a = 5 these start from 275 and 265.
inline AimedVolley Ring(double a, int sense) {
    std::vector<double> h;
    for (int k = 0; k < 12; ++k) h.push_back(270 + sense * a + 30 * k);
    return Fixed(b4, 3, h);
}
// Eight bullets 45 degrees apart make a full circle, so the aim decides only how the circle is
// turned. The muzzle is 24 above the form's origin, the same point HeadFan1 uses.
inline AimedVolley Star() {
    return Turns(b3, 4, "head", {0, 45, 90, 135, 180, 225, 270, 315}, 0, -24);
}
// Speed and turns are the same at the three difficulties; only the wait changes, 40 steps at
// levels 3 and 2 and 60 at level 1. The middle bullet comes first, so the shape's range about the
// first bullet is an even -30 to 30.
inline AimedVolley HeadFan1() {
    return Turns(b2, 3, "head", {0, -15, -30, 15, 30}, 0, -24);
}

// A row reads: form object, difficulty, starting values, steps to run, steps that fire, bullets of
// each firing step, shape, chosen volleys by step, and optionally variables expected at the end.
// The firing steps and the counts run in parallel, so they must stay equally long. Patterns 1 to 3
// and the head fan are written out, while patterns 4 to 10 are appended by the loop below.
inline std::vector<FormCase> FirstFormCases() {
    const char* f = "obj_st5boss1";
    // Patterns 4 to 10's headings from the centre, and the lowest and highest of them about the
    // first (-180 to 180).
    struct Spread {
        // In firing order, not sorted: the first entry is the one that low and high are measured
        // from.
        std::vector<double> headings;
        // Differences are wrapped before they are compared. For the row that starts at 160, the
        // heading 380 is 220 further on, which wraps to -140 and so becomes the low end, while 314
        // gives the high end, 154.
        double low, high;
    };
    // The position is the pattern number less 4, so the rows must stay in pattern order and number
    // seven. In the last row 540 lies 540 degrees from the first heading, a half turn, which is
    // written as -180 and not 180.
    const std::vector<Spread> spreads = {{{270}, 0, 0},
                                         {{245, 295}, 0, 50},
                                         {{226, 270, 314}, 0, 88},
                                         {{204, 248, 292, 336}, 0, 132},
                                         {{160, 226, 270, 314, 380}, -140, 154},
                                         {{105, 204, 314, 226, 336, 435}, -151, 121},
                                         {{0, 160, 303, 237, 380, 540}, -180, 160}};
    // A shape holds the distinct speeds in order of first appearance, the first bullet's heading
    // in the first volley, the lowest and highest turn about it in that volley, and the first
    // bullet's heading in the last volley. Pattern 2 at level 1 starts with atk_angle 280, so its
    // first bullet heads 270 - 280 = -10, or 350. The angle then grows by 20, the volley at step
    // 30 starts at 270 - 300 = -30, or 330, and 320 is left over.
    std::vector<FormCase> cases = {
        // Pattern 1: aimed fans of five from the left gun at 12, 36, 56 and the right at 24, 48,
        // 64 of an 88-step loop.
        {f,
         3,
         Released({{"atk_phase", 1}}),
         100,
         {12, 24, 36, 48, 56, 64, 100},
         {5, 5, 5, 5, 5, 5, 5},
         {{5}, 315.2003784, -4, 4, 315.2364502},
         {{12, Turns(b3, 5, "left", {0, -2, 2, -4, 4}, -44, 4)},
          {64, Turns(b3, 5, "right", {0, -2, 2, -4, 4}, 44, 4)}},
         {{"atk_timer", 12}}},
        {f,
         2,
         Released({{"atk_phase", 1}}),
         88,
         {12, 24, 36, 48, 56, 64},
         {5, 5, 5, 5, 5, 5},
         {{4}, 315.2003784, -2, 2, 314.8615417},
         {{24, Turns(b3, 4, "right", {0, -1, 1, -2, 2}, 44, 4)}},
         {{"atk_timer", 0}}},
        {f,
         1,
         Released({{"atk_phase", 1}}),
         88,
         {12, 24, 36, 48, 56, 64},
         {5, 5, 5, 5, 5, 5},
         {{3}, 315.2003784, -2, 2, 314.8615417},
         {{56, Turns(b3, 3, "left", {0, -1, 1, -2, 2}, -44, 4)}}},
        // Past 88 the counter goes back to 0 at once: the next fan comes 13 steps on.
        {f,
         3,
         Released({{"atk_phase", 1}, {"atk_timer", 95}}),
         13,
         {13},
         {5},
         {{5}, 315.2008057, -4, 4, 315.2008057},
         {}},
        // Pattern 2: the two guns' rows, turning apart by the level's step.
        {f,
         3,
         Released({{"atk_phase", 2}}),
         20,
         {10, 20},
         {18, 18},
         {{4, 3, 2, 5}, 270, -60, 60, 258},
         {{10, Wheel(0, {4, 3, 2}, {3, 4, 5})}, {20, Wheel(12, {4, 3, 2}, {3, 4, 5})}},
         {{"atk_angle", 24}}},
        {f,
         2,
         Released({{"atk_phase", 2}}),
         20,
         {10, 20},
         {18, 18},
         {{2, 1, 3}, 270, -60, 60, 250},
         {{20, Wheel(20, {2, 1, 3}, {2, 3, 3})}}},
        {f,
         1,
         Released({{"atk_phase", 2}, {"atk_angle", 280}}),
         30,
         {15, 30},
         {18, 18},
         {{2, 1, 3}, 350, -175, 140, 330},
         {{15, Wheel(280, {2, 1, 3}, {2, 3, 3})}},
         {{"atk_angle", 320}}},
        // Pattern 3: rings at 8, 16, 24 (both ways at level 3), the head's star at 30.
        {f,
         3,
         Released({{"atk_phase", 3}}),
         38,
         {8, 16, 24, 30, 38},
         {24, 24, 24, 8, 24},
         {{3, 4}, 270, -180, 150, 305},
         {{8, Ring(0, 1) + Ring(0, -1)},
          {16, Ring(5, 1) + Ring(5, -1)},
          {30, Star()},
          {38, Ring(35, 1) + Ring(35, -1)}},
         {{"atk_angle", 40}}},
        {f,
         2,
         Released({{"atk_phase", 3}}),
         30,
         {8, 16, 24, 30},
         {12, 12, 12, 8},
         {{3, 4}, 270, -180, 150, 314.9137878},
         {{24, Ring(10, 1)}, {30, Star()}}},
        {f,
         1,
         Released({{"atk_phase", 3}}),
         40,
         {10, 20, 30, 40},
         {12, 12, 12, 8},
         {{3, 4}, 270, -180, 150, 314.9178467},
         {{10, Ring(0, 1)}, {40, Star()}},
         {{"atk_angle", 35}, {"atk_timer", 0}}},
        // The head fan, and a spread and the head fan in one step: the spread first.
        {f,
         3,
         Released({{"atk_phase2", 1}}),
         80,
         {40, 80},
         {5, 5},
         {{3}, 314.9178467, -30, 30, 314.9342041},
         {{40, HeadFan1()}},
         {{"atk_timer2", 0}}},
        {f,
         2,
         Released({{"atk_phase2", 1}}),
         40,
         {40},
         {5},
         {{3}, 314.9178467, -30, 30, 314.9178467},
         {{40, HeadFan1()}}},
        {f,
         1,
         Released({{"atk_phase2", 1}}),
         60,
         {60},
         {5},
         {{3}, 314.9260254, -30, 30, 314.9260254},
         {{60, HeadFan1()}}},
        {f,
         3,
         Released({{"atk_phase", 10}, {"atk_phase2", 1}, {"atk_timer2", 32}}),
         8,
         {4, 8},
         {6, 11},
         {{7, 3}, 0, -180, 160, 0},
         {{8, Fixed(b3, 7, spreads[6].headings) + HeadFan1()}}},
    };
    // Patterns 4 to 10: the widening spreads from the centre.
    for (int p = 4; p <= 10; ++p) {
        // The last spread is also used by the written-out row that joins pattern 10 with the head
        // fan, so a change to it moves both.
        const Spread& spread = spreads[size_t(p - 4)];
        const std::vector<double>& h = spread.headings;
        const size_t n = h.size();
        // The first heading is given twice, for the first and for the last volley, because these
        // spreads do not turn between volleys. The lambda captures by reference and is used only
        // within the same pass of the loop.
        const auto shape = [&](double speed) { return Shape{{speed}, h[0], spread.low, spread.high, h[0]}; };
        // Only level 1 uses this: 3 for patterns 4 and 5, 4 for patterns 6 to 10. Levels 3 and 2
        // keep 7 and 5 throughout.
        const double slow = p <= 5 ? 3 : 4;
        // Two intervals are run so that the repeat is covered too. Both volleys must have n
        // bullets, while the bullet-by-bullet check is placed on one of them.
        cases.push_back(
            {f, 3, Released({{"atk_phase", p}}), 8, {4, 8}, {n, n}, shape(7), {{4, Fixed(b3, 7, h)}}});
        cases.push_back(
            {f, 2, Released({{"atk_phase", p}}), 8, {4, 8}, {n, n}, shape(5), {{8, Fixed(b3, 5, h)}}});
        // Level 1 waits 10 steps between volleys where the other two levels wait 4, so the run is
        // 20 steps long for the same two volleys.
        cases.push_back({f,
                         1,
                         Released({{"atk_phase", p}}),
                         20,
                         {10, 20},
                         {n, n},
                         shape(slow),
                         {{10, Fixed(b3, slow, h)}}});
    }
    return cases;
}

// ---- The second form ----

// Two crosses of four from an orb about its aim, turned by +a and by -a.
inline AimedVolley OrbCrosses(const char* orb, double speed, double a) {
    // The conversion to std::string makes this compare the text; == on two char pointers would
    // compare addresses. Any name other than orbleft gets the right orb's offset.
    const double dx = std::string(orb) == "orbleft" ? -30 : 30;
    // At a = 0 the two crosses coincide and each of the four headings carries two bullets. At
    // level 3 the angle grows by 15 after the left orb's volley and by 12 after the right's, so
    // the volleys at 8, 16, 25 and 33 use 0, 15, 27 and 42, and 54 remains.
    return Turns(b3, speed, orb, {a, a + 90, a + 180, a + 270}, dx, 50) +
           Turns(b3, speed, orb, {-a, -a + 90, -a + 180, -a + 270}, dx, 50);
}
// Eleven from each side gun, the middle one fastest.
inline AimedVolley Spreads(double top) {
    AimedVolley v;
    // A bullet k degrees off the aim is 0.1 slower per degree: with top 5, k = 0 flies at 5 and k
    // = -5 at 4.5. The list starts at k = 1, so a shape measures from there: the left gun's k = 5
    // is the high end, 4, and the right gun's k = -5, with the small difference between the two
    // aims, gives about -6.34. The cast is needed because braces refuse an int variable where a
    // double is expected.
    for (const auto& [aim, dx] : {std::pair{"left", -42.0}, std::pair{"right", 42.0}})
        for (const int k : {1, 2, 3, 4, 5, 0, -1, -2, -3, -4, -5})
            v.push_back({b2, top - 0.1 * (k < 0 ? -k : k), aim, double(k), dx, 8});
    return v;
}
// Two fans of five back to back, both turned the same way by a2. The first offset is -10, so the
// volley starts at 260 and not 270 when a2 is 0. At level 2 the angle grows by 40 a volley, which
// puts the first bullet of the second volley at 300.
inline AimedVolley TwinFans(double speed, double a2) {
    return Fixed(b4, speed, Plus(270 + a2, {-10, -20, 0, 20, 10}), 0, -36) +
           Fixed(b4, speed, Plus(90 + a2, {-10, -20, 0, 20, 10}), 0, -36);
}
// Three bullets 120 degrees apart from each orb, the right orb (dx 30) first and turning by -a,
// the left by +a. That order is why the shape's last heading falls as the angle grows: 270 - 16 =
// 254 at level 3 and 270 - 33 = 237 at level 2.
inline AimedVolley Streams(double speed, double a) {
    return Fixed(b4, speed, {270 - a, 150 - a, 30 - a}, 30, 50) +
           Fixed(b4, speed, {270 + a, 150 + a, 30 + a}, -30, 50);
}

// The two slots run side by side: atk_phase goes with atk_timer and atk_angle, atk_phase2 with
// atk_timer2 and atk_angle2. Most rows set one slot; the last sets both, and at step 20 the eleven
// bullets of the fan and the six of the streams make a volley of 17.
inline std::vector<FormCase> SecondFormCases() {
    const char* f = "obj_st5boss2";
    // auto with braces deduces std::initializer_list<double> only if the elements are of one type,
    // so 0 in place of 0.0 would not compile. The -8, -5, 8 and 5 are what level 3 adds to the
    // plain fan, kept in firing order.
    const auto wide3 = {-90.0, -60.0, -30.0, -8.0, -5.0, 0.0, 8.0, 5.0, 30.0, 60.0, 90.0};
    // Used by the wide fan at levels 2 and 1 and by the faster half of the head's double fan at
    // the same levels. It starts at -90, so a shape begins 90 below the aim, and the +90 bullet, a
    // half turn away, counts as -180.
    const auto wide = {-90.0, -60.0, -30.0, 0.0, 30.0, 60.0, 90.0};
    // Firing steps past the first cycle follow from its length: with 17 steps, the crosses at 8
    // and 16 come again at 25 and 33, and a run of 34 ends with atk_timer at 0. Headings with
    // decimals contain the aim at that step, so they change if the length of the wait does.
    return {
        // Slot 1, pattern 1: the left orb's crosses at 8, the right's at 16, a 17-step cycle.
        {f,
         3,
         Released({{"atk_phase", 1}}),
         34,
         {8, 16, 25, 33},
         {8, 8, 8, 8},
         {{4, 5}, 315.3307495, -180, 90, 357.09552},
         {{8, OrbCrosses("orbleft", 4, 0)},
          {16, OrbCrosses("orbright", 5, 15)},
          {25, OrbCrosses("orbleft", 4, 27)}},
         {{"atk_angle", 54}, {"atk_timer", 0}}},
        {f,
         2,
         Released({{"atk_phase", 1}}),
         17,
         {8, 16},
         {8, 8},
         {{4}, 315.3307495, -180, 90, 335.088501},
         {{16, OrbCrosses("orbright", 4, 20)}},
         {{"atk_angle", 40}}},
        {f,
         1,
         Released({{"atk_phase", 1}}),
         25,
         {8, 16, 25},
         {8, 8, 8},
         {{3}, 315.3307495, -180, 90, 355.3377686},
         {{25, OrbCrosses("orbleft", 3, 40)}}},
        // Past 16 the counter goes back to 0 at once: the next crosses come 9 steps on.
        {f,
         3,
         Released({{"atk_phase", 1}, {"atk_timer", 40}}),
         9,
         {9},
         {8},
         {{4}, 315.3311768, -180, 90, 315.3311768},
         {}},
        // Slot 1, pattern 2: the side pair, the same at every level.
        {f,
         3,
         Released({{"atk_phase", 2}}),
         30,
         {15, 30},
         {2, 2},
         {{5}, 260, 0, 20, 260},
         {{15, AimedVolley{{b3, 5, "", 260, -42, 8}, {b3, 5, "", 280, 42, 8}}}}},
        {f,
         1,
         Released({{"atk_phase", 2}}),
         15,
         {15},
         {2},
         {{5}, 260, 0, 20, 260},
         {{15, AimedVolley{{b3, 5, "", 260, -42, 8}, {b3, 5, "", 280, 42, 8}}}}},
        // Slot 2, pattern 1: the head's double fan.
        {f,
         3,
         Released({{"atk_phase2", 1}}),
         30,
         {15, 30},
         {13, 13},
         {{4, 3}, 269.8587646, -15, 105, 269.8648682},
         {{15, Turns(b2, 4, "head", {-45, -30, -10, 0, 10, 30, 45}, 0, -36) +
                   Turns(b4, 3, "head", {-15, -38, -60, 15, 38, 60}, 0, -36)}}},
        {f,
         2,
         Released({{"atk_phase2", 1}}),
         15,
         {15},
         {13},
         {{4, 3}, 224.8587646, -180, 165, 224.8587646},
         {{15,
           Turns(b2, 4, "head", wide, 0, -36) + Turns(b4, 3, "head", {-15, -45, -75, 15, 45, 75}, 0, -36)}}},
        {f,
         1,
         Released({{"atk_phase2", 1}}),
         15,
         {15},
         {13},
         {{3, 2}, 224.8587646, -180, 165, 224.8587646},
         {{15,
           Turns(b2, 3, "head", wide, 0, -36) + Turns(b4, 2, "head", {-15, -45, -75, 15, 45, 75}, 0, -36)}}},
        // Slot 1, pattern 3: the graded spreads from the side guns.
        {f,
         3,
         Released({{"atk_phase", 3}}),
         36,
         {18, 36},
         {22, 22},
         {{4.900000095, 4.800000191, 4.699999809, 4.599999905, 4.5, 5},
          316.2110901,
          -6.343780518,
          4,
          316.2184753},
         {{18, Spreads(5)}}},
        {f,
         2,
         Released({{"atk_phase", 3}}),
         30,
         {30},
         {22},
         {{4.900000095, 4.800000191, 4.699999809, 4.599999905, 4.5, 5},
          316.2160034,
          -6.34375,
          4,
          316.2160034},
         {{30, Spreads(5)}}},
        {f,
         1,
         Released({{"atk_phase", 3}}),
         30,
         {30},
         {22},
         {{3.900000095, 3.799999952, 3.700000048, 3.599999905, 3.5, 4},
          316.2160034,
          -6.34375,
          4,
          316.2160034},
         {{30, Spreads(4)}},
         {{"atk_timer", 0}}},
        // Slot 2, pattern 2: the silent twin fans from the head, turning.
        {f,
         3,
         Released({{"atk_phase2", 2}}),
         8,
         {4, 8},
         {10, 10},
         {{4}, 260, -180, 170, 270},
         {{4, TwinFans(4, 0)}, {8, TwinFans(4, 10)}},
         {{"atk_angle2", 20}}},
        {f,
         2,
         Released({{"atk_phase2", 2}}),
         12,
         {6, 12},
         {10, 10},
         {{4}, 260, -180, 170, 300},
         {{12, TwinFans(4, 40)}},
         {{"atk_angle2", 80}}},
        {f,
         1,
         Released({{"atk_phase2", 2}}),
         6,
         {6},
         {10},
         {{2}, 260, -180, 170, 260},
         {{6, TwinFans(2, 0)}}},
        // Slot 2, pattern 3: the wide fan from the head.
        {f,
         3,
         Released({{"atk_phase2", 3}}),
         20,
         {20},
         {11},
         {{5}, 224.8607788, -180, 150, 224.8607788},
         {{20, Turns(b2, 5, "head", wide3, 0, -36)}}},
        {f,
         2,
         Released({{"atk_phase2", 3}}),
         20,
         {20},
         {7},
         {{5}, 224.8607788, -180, 150, 224.8607788},
         {{20, Turns(b2, 5, "head", wide, 0, -36)}}},
        {f,
         1,
         Released({{"atk_phase2", 3}}),
         20,
         {20},
         {7},
         {{3}, 224.8607788, -180, 150, 224.8607788},
         {{20, Turns(b2, 3, "head", wide, 0, -36)}}},
        // Slot 1, pattern 4: the orbs' streams at 4, 8, 12 and 15, turning at 16.
        {f,
         3,
         Released({{"atk_phase", 4}}),
         20,
         {4, 8, 12, 15, 20},
         {6, 6, 6, 6, 6},
         {{5}, 270, -120, 120, 254},
         {{15, Streams(5, 0)}, {20, Streams(5, 16)}},
         {{"atk_angle", 16}}},
        {f,
         2,
         Released({{"atk_phase", 4}}),
         20,
         {4, 8, 12, 15, 20},
         {6, 6, 6, 6, 6},
         {{5}, 270, -120, 120, 237},
         {{20, Streams(5, 33)}}},
        {f,
         1,
         Released({{"atk_phase", 4}}),
         16,
         {4, 8, 12, 15},
         {6, 6, 6, 6},
         {{3}, 270, -120, 120, 270},
         {{4, Streams(3, 0)}}},
        // The wide fan and the streams in one step: the fan first.
        {f,
         3,
         Released({{"atk_phase", 4}, {"atk_phase2", 3}}),
         20,
         {4, 8, 12, 15, 20},
         {6, 6, 6, 6, 17},
         {{5}, 270, -120, 120, 224.8607788},
         {{20, Turns(b2, 5, "head", wide3, 0, -36) + Streams(5, 16)}}},
    };
}

// ---- The third form ----

inline AimedVolley Chevrons(double top) {
    // Ten bullets, five a side, all heading 270. The middle one of each five is the lowest and the
    // fastest; its neighbours start 1 and 2 higher and fly 0.1 and 0.2 slower, so the V stretches
    // as it falls.
    AimedVolley v;
    // The left side comes first, and side * dx mirrors the offsets, so both sides run from the
    // outermost bullet inwards. The first bullet is therefore a slow one, and the shapes list the
    // speeds upwards: about 4.8, 4.9, 5 for a top of 5. Their long decimals are those values in
    // single precision.
    for (const double side : {-1.0, 1.0})
        for (const auto& [dx, dy, less] :
             {std::tuple{56.0, -2.0, 0.2}, std::tuple{55.0, -1.0, 0.1}, std::tuple{55.0, 0.0, 0.0},
              std::tuple{54.0, -1.0, 0.1}, std::tuple{53.0, -2.0, 0.2}})
            v.push_back({b2, top - less, "", 270, side * dx, dy});
    return v;
}
// Two crosses of four from each lower gun: left +a, right -a, left -a, right +a.
inline AimedVolley Crosses(double left, double right, double a) {
    // Sixteen bullets; at a = 0 the two crosses of a gun coincide. The angle is not wrapped when
    // it grows: the row starting at 345 fires with 345, its first bullet heading 615, or 255, and
    // then expects atk_angle to be 360.
    AimedVolley v;
    // The guns alternate, so the second cross of the left gun comes after the first of the right.
    // Grouping the crosses by gun would give the same bullets in another order.
    for (const auto& [speed, dx, turn] : {std::tuple{left, -67.0, a}, std::tuple{right, 67.0, -a},
                                          std::tuple{left, -67.0, -a}, std::tuple{right, 67.0, a}})
        v = v + Fixed(b1, speed, Plus(turn, {270, 180, 90, 0}), dx, 65);
    return v;
}
// One cross a gun, turning in opposite senses. The rows pass b as zero or negative because
// atk_angle2 counts down, by 15 a volley at level 3 and by 22 at level 2: with b = -15 the left
// gun starts at 255 and the right at 285.
inline AimedVolley TurningCrosses(double speed, double b) {
    return Fixed(b2, speed, Plus(b, {270, 180, 90, 0}), -67, 65) +
           Fixed(b2, speed, Plus(-b, {270, 180, 90, 0}), 67, 65);
}
// The fan of five stays in place while six needles open about the aim at one, two and three times
// a. At a = 0 the six fly together along the aim; at 10 they reach 30 to each side and at 50 they
// reach 150. At level 3 the volleys at 15 to 90 use 0, 10, 20, 30, 40 and 50, and the one at 105
// uses 0 again.
inline AimedVolley Scissors(std::initializer_list<double> fan, double needle, double a) {
    // An initializer_list has no indexing, hence the copy. The list must hold three speeds: the
    // outer pair, the inner pair and the middle bullet.
    const std::vector<double> s(fan);
    return AimedVolley{{b2, s[0], "aim", -50},
                       {b2, s[1], "aim", -25},
                       {b2, s[2], "aim", 0},
                       {b2, s[1], "aim", 25},
                       {b2, s[0], "aim", 50}} +
           Turns(b3, needle, "aim", {a, -a, 2 * a, -2 * a, 3 * a, -3 * a});
}
// Eighteen bullets: a row of five from each orb at the first speed, then a row of four from each
// at the second. The second speed is the higher one at level 3 (5 and 5.5) and the lower one at
// levels 2 and 1 (3 and 2). Each orb has its own aim variable, so the two fans are not exactly
// parallel.
inline AimedVolley OrbFans(double fast, double slow) {
    return Turns(b2, fast, "leftorb", {-40, -20, 0, 20, 40}, -55, 0) +
           Turns(b2, fast, "rightorb", {-40, -20, 0, 20, 40}, 55, 0) +
           Turns(b2, slow, "leftorb", {-30, -10, 10, 30}, -55, 0) +
           Turns(b2, slow, "rightorb", {-30, -20, 20, 30}, 55, 0);
}

// Rows have the same layout as for the other forms. A row that expects no volley leaves the step,
// count and speed lists empty and the shape at zero, as there is no first bullet to measure from;
// its final atk_timer, 18 + 30 = 48, shows that the counter still ran.
inline std::vector<FormCase> ThirdFormCases() {
    const char* f = "obj_st5boss3";
    // Levels 2 and 1 share this fan; level 3 writes out its own fifteen turns, with -3 and 3 added
    // next to the middle. The middle bullet comes first, so the shape's range is an even -90 to
    // 90.
    const auto fan13 = {0.0, -15.0, -30.0, -45.0, -60.0, -75.0, -90.0, 15.0, 30.0, 45.0, 60.0, 75.0, 90.0};
    const auto side = {-45.0, -25.0, -8.0, -3.0, 0.0, 3.0, 8.0, 25.0, 45.0};
    // The volley of pattern 2 at both level 2 and level 1, which differ only in the wait, 40 and
    // 45 steps. Each gun fires one bullet at speed 1 along its aim and nine at speed 2 around it.
    // The right gun's aim is about 0.55 less than the left's, so the low end is near -45.55 while
    // the high end is 45.
    const AimedVolley sides2 = AimedVolley{{b3, 1, "left", 0, -67, 65}} +
                               Turns(b2, 2, "left", side, -67, 65) +
                               AimedVolley{{b3, 1, "right", 0, 67, 65}} + Turns(b2, 2, "right", side, 67, 65);
    // To make both slots fire in one step, the row near the end starts atk_timer2 at 22: 18 steps
    // later it reaches 40, just as atk_timer reaches 18. The 10 chevron bullets and 15 of the fan
    // give 25. The range is measured from the first chevron at 270, so a fan aimed at about 315
    // with 90 to each side spans about -45 to 135.
    return {
        // Pattern 1: the chevrons straight down from the orbs.
        {f,
         3,
         Released({{"atk_phase", 1}}),
         36,
         {18, 36},
         {10, 10},
         {{4.800000191, 4.900000095, 5}, 270, 0, 0, 270},
         {{18, Chevrons(5)}},
         {{"atk_timer", 0}}},
        {f,
         2,
         Released({{"atk_phase", 1}}),
         20,
         {20},
         {10},
         {{3.799999952, 3.900000095, 4}, 270, 0, 0, 270},
         {{20, Chevrons(4)}}},
        {f,
         1,
         Released({{"atk_phase", 1}}),
         25,
         {25},
         {10},
         {{2.799999952, 2.900000095, 3}, 270, 0, 0, 270},
         {{25, Chevrons(3)}}},
        // Past the count it never fires.
        {f,
         3,
         Released({{"atk_phase", 1}, {"atk_timer", 18}}),
         30,
         {},
         {},
         {{}, 0, 0, 0, 0},
         {},
         {{"atk_timer", 48}}},
        // Slot 2, pattern 1: the aimed fan from the centre.
        {f,
         3,
         Released({{"atk_phase2", 1}}),
         40,
         {40},
         {15},
         {{5}, 314.9848633, -90, 90, 314.9848633},
         {{40, Turns(b4, 5, "aim", {0, -3, 3, -15, -30, -45, -60, -75, -90, 15, 30, 45, 60, 75, 90})}}},
        {f,
         2,
         Released({{"atk_phase2", 1}}),
         40,
         {40},
         {13},
         {{5}, 314.9848633, -90, 90, 314.9848633},
         {{40, Turns(b4, 5, "aim", fan13)}}},
        {f,
         1,
         Released({{"atk_phase2", 1}}),
         45,
         {45},
         {13},
         {{4}, 314.9828186, -90, 90, 314.9828186},
         {{45, Turns(b4, 4, "aim", fan13)}}},
        // Pattern 2 (atk_phase 2): the lower guns' fans, not mirrored at level 3.
        {f,
         3,
         Released({{"atk_phase", 2}}),
         40,
         {40},
         {20},
         {{3, 4}, 315.5248413, -35.54840088, 35, 315.5248413},
         {{40, AimedVolley{{b3, 3, "left", 0, -67, 65}} +
                   Turns(b2, 4, "left", {-35, -15, -4, -2, 0, 4, 8, 15, 35}, -67, 65) +
                   AimedVolley{{b3, 4, "right", 0, 67, 65}} +
                   Turns(b2, 4, "right", {-35, -15, -4, -2, 0, 2, 4, 15, 35}, 67, 65)}}},
        {f,
         2,
         Released({{"atk_phase", 2}}),
         40,
         {40},
         {20},
         {{1, 2}, 315.5248413, -45.54840088, 45, 315.5248413},
         {{40, sides2}}},
        {f,
         1,
         Released({{"atk_phase", 2}}),
         45,
         {45},
         {20},
         {{1, 2}, 315.5227966, -45.54840088, 45, 315.5227966},
         {{45, sides2}}},
        // Pattern 3 (atk_phase 3): the counter-turning crosses.
        {f,
         3,
         Released({{"atk_phase", 3}}),
         30,
         {15, 30},
         {16, 16},
         {{4, 5}, 270, -180, 90, 282},
         {{15, Crosses(4, 5, 0)}, {30, Crosses(4, 5, 12)}},
         {{"atk_angle", 24}}},
        {f,
         2,
         Released({{"atk_phase", 3}}),
         30,
         {15, 30},
         {16, 16},
         {{2}, 270, -180, 90, 285},
         {{30, Crosses(2, 2, 15)}},
         {{"atk_angle", 30}}},
        {f,
         1,
         Released({{"atk_phase", 3}, {"atk_angle", 345}}),
         20,
         {20},
         {16},
         {{2}, 255, -180, 120, 255},
         {{20, Crosses(2, 2, 345)}},
         {{"atk_angle", 360}}},
        // Slot 2, pattern 2: the crosses turning back.
        {f,
         3,
         Released({{"atk_phase2", 2}}),
         36,
         {18, 36},
         {8, 8},
         {{5}, 270, -180, 90, 255},
         {{36, TurningCrosses(5, -15)}},
         {{"atk_angle2", -30}}},
        {f,
         2,
         Released({{"atk_phase2", 2}}),
         44,
         {22, 44},
         {8, 8},
         {{4}, 270, -180, 90, 248},
         {{44, TurningCrosses(4, -22)}},
         {{"atk_angle2", -44}}},
        {f,
         1,
         Released({{"atk_phase2", 2}}),
         30,
         {30},
         {8},
         {{4}, 270, -180, 90, 270},
         {{30, TurningCrosses(4, 0)}}},
        // Patterns 4 and 5 (atk_phase 4 and 5): the scissors open by 10 a volley up to 50, then close.
        {f,
         3,
         Released({{"atk_phase", 4}}),
         105,
         {15, 30, 45, 60, 75, 90, 105},
         {11, 11, 11, 11, 11, 11, 11},
         {{3, 3.5, 4, 5}, 264.9950867, 0, 100, 264.9582825},
         {{15, Scissors({3, 3.5, 4}, 5, 0)},
          {90, Scissors({3, 3.5, 4}, 5, 50)},
          {105, Scissors({3, 3.5, 4}, 5, 0)}},
         {{"atk_angle", 10}}},
        {f,
         3,
         Released({{"atk_phase", 5}}),
         16,
         {8, 16},
         {11, 11},
         {{4, 4.5, 5}, 264.9979553, 0, 100, 264.9946899},
         {{16, Scissors({4, 4.5, 5}, 5, 10)}}},
        {f,
         2,
         Released({{"atk_phase", 4}}),
         30,
         {15, 30},
         {11, 11},
         {{3, 3.5, 4, 5}, 264.9950867, 0, 100, 264.9889526},
         {{30, Scissors({3, 3.5, 4}, 5, 10)}}},
        {f,
         2,
         Released({{"atk_phase", 5}}),
         8,
         {8},
         {11},
         {{3, 3.5, 4, 5}, 264.9979553, 0, 100, 264.9979553},
         {{8, Scissors({3, 3.5, 4}, 5, 0)}}},
        {f,
         1,
         Released({{"atk_phase", 4}}),
         20,
         {20},
         {11},
         {{2, 2.5, 3, 3.5}, 264.993042, 0, 100, 264.993042},
         {{20, Scissors({2, 2.5, 3}, 3.5, 0)}}},
        {f,
         1,
         Released({{"atk_phase", 5}, {"atk_angle", 40}}),
         24,
         {12, 24},
         {11, 11},
         {{2, 2.5, 3, 3.5}, 264.9963074, -70, 170, 264.991394},
         {{12, Scissors({2, 2.5, 3}, 3.5, 40)}, {24, Scissors({2, 2.5, 3}, 3.5, 50)}},
         {{"atk_angle", 0}}},
        // Pattern 6: the orbs' fans.
        {f,
         3,
         Released({{"atk_phase", 6}}),
         40,
         {40},
         {18},
         {{5, 5.5}, 275.2090759, -0.4501953125, 80, 275.2090759},
         {{40, OrbFans(5, 5.5)}}},
        {f,
         2,
         Released({{"atk_phase", 6}}),
         40,
         {40},
         {18},
         {{3, 2}, 275.2090759, -0.4501953125, 80, 275.2090759},
         {{40, OrbFans(3, 2)}}},
        {f,
         1,
         Released({{"atk_phase", 6}}),
         45,
         {45},
         {18},
         {{3, 2}, 275.2070312, -0.4501953125, 80, 275.2070312},
         {{45, OrbFans(3, 2)}}},
        // Slot 2, pattern 3: one needle from each lower gun.
        {f,
         3,
         Released({{"atk_phase2", 3}}),
         30,
         {15, 30},
         {2, 2},
         {{5}, 315.5351562, -0.5483703613, 0, 315.5289612},
         {{15, AimedVolley{{b4, 5, "left", 0, -67, 65}, {b4, 5, "right", 0, 67, 65}}}}},
        {f,
         2,
         Released({{"atk_phase2", 3}}),
         15,
         {15},
         {2},
         {{4}, 315.5351562, -0.5483703613, 0, 315.5351562},
         {{15, AimedVolley{{b4, 4, "left", 0, -67, 65}, {b4, 4, "right", 0, 67, 65}}}}},
        {f,
         1,
         Released({{"atk_phase2", 3}}),
         25,
         {25},
         {2},
         {{4}, 315.5310364, -0.5483703613, 0, 315.5310364},
         {{25, AimedVolley{{b4, 4, "left", 0, -67, 65}, {b4, 4, "right", 0, 67, 65}}}}},
        // The chevrons and the aimed fan in one step: the chevrons first.
        {f,
         3,
         Released({{"atk_phase", 1}, {"atk_phase2", 1}, {"atk_timer2", 22}}),
         18,
         {18},
         {25},
         {{4.800000191, 4.900000095, 5}, 270, -45.00613403, 134.993866, 270},
         {{18, Chevrons(5) +
                   Turns(b4, 5, "aim", {0, -3, 3, -15, -30, -45, -60, -75, -90, 15, 30, 45, 60, 75, 90})}},
         {{"atk_timer", 0}, {"atk_timer2", 0}}},
        // Nothing fires for the third slot.
        {f, 3, Released({{"atk_phase3", 1}}), 60, {}, {}, {{}, 0, 0, 0, 0}, {}},
    };
}

}  // namespace game_test::stage5
