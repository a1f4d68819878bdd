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

inline const char *b1 = "obj_bullet1", *b2 = "obj_bullet2", *b3 = "obj_bullet3", *b4 = "obj_bullet4";

// A released form past its timeline, at rest, with the pattern's variables.
inline std::vector<std::pair<const char*, double>> Released(std::vector<std::pair<const char*, double>> set) {
    set.insert(set.begin(), {{"ready", 1}, {"timer", 5000}, {"movement", 0}, {"vspeed", 0}});
    return set;
}

inline AimedVolley Fixed(const char* object, double speed, const std::vector<double>& headings, double dx = 0,
                         double dy = 0) {
    AimedVolley v;
    for (const double h : headings) v.push_back({object, speed, "", h, dx, dy});
    return v;
}
inline std::vector<double> Plus(double base, std::initializer_list<double> offsets) {
    std::vector<double> h;
    for (const double o : offsets) h.push_back(base + o);
    return h;
}

// ---- The first form ----

// Pattern 2: from each gun a row of five, a row of three and one more, turned from 270 by -a on
// the left gun and +a on the right.
inline AimedVolley Wheel(double a, std::vector<double> left, std::vector<double> right) {
    AimedVolley v;
    for (const auto& [base, speeds, dx] :
         {std::tuple{270 - a, left, -44.0}, std::tuple{270 + a, right, 44.0}})
        v = v + Fixed(b2, speeds[0], Plus(base, {0, -15, -60, 15, 60}), dx, 4) +
            Fixed(b2, speeds[1], Plus(base, {0, -15, -60}), dx, 4) + Fixed(b2, speeds[2], {base}, dx, 4);
    return v;
}
inline AimedVolley Ring(double a, int sense) {
    std::vector<double> h;
    for (int k = 0; k < 12; ++k) h.push_back(270 + sense * a + 30 * k);
    return Fixed(b4, 3, h);
}
inline AimedVolley Star() {
    return Turns(b3, 4, "head", {0, 45, 90, 135, 180, 225, 270, 315}, 0, -24);
}
inline AimedVolley HeadFan1() {
    return Turns(b2, 3, "head", {0, -15, -30, 15, 30}, 0, -24);
}

inline std::vector<FormCase> FirstFormCases() {
    const char* f = "obj_st5boss1";
    const std::vector<std::vector<double>> spreads = {{270},
                                                      {245, 295},
                                                      {226, 270, 314},
                                                      {204, 248, 292, 336},
                                                      {160, 226, 270, 314, 380},
                                                      {105, 204, 314, 226, 336, 435},
                                                      {0, 160, 303, 237, 380, 540}};
    std::vector<FormCase> cases = {
        // Pattern 1: aimed fans of five from the left gun at 12, 36, 56 and the right at 24, 48,
        // 64 of an 88-step loop.
        {f,
         3,
         Released({{"atk_phase", 1}}),
         100,
         {12, 24, 36, 48, 56, 64, 100},
         {5, 5, 5, 5, 5, 5, 5},
         {{12, Turns(b3, 5, "left", {0, -2, 2, -4, 4}, -44, 4)},
          {64, Turns(b3, 5, "right", {0, -2, 2, -4, 4}, 44, 4)}},
         {{"atk_timer", 12}}},
        {f,
         2,
         Released({{"atk_phase", 1}}),
         88,
         {12, 24, 36, 48, 56, 64},
         {5, 5, 5, 5, 5, 5},
         {{24, Turns(b3, 4, "right", {0, -1, 1, -2, 2}, 44, 4)}},
         {{"atk_timer", 0}}},
        {f,
         1,
         Released({{"atk_phase", 1}}),
         88,
         {12, 24, 36, 48, 56, 64},
         {5, 5, 5, 5, 5, 5},
         {{56, Turns(b3, 3, "left", {0, -1, 1, -2, 2}, -44, 4)}}},
        // Past 88 the counter goes back to 0 at once: the next fan comes 13 steps on.
        {f, 3, Released({{"atk_phase", 1}, {"atk_timer", 95}}), 13, {13}, {5}, {}},
        // Pattern 2: the two guns' rows, turning apart by the level's step.
        {f,
         3,
         Released({{"atk_phase", 2}}),
         20,
         {10, 20},
         {18, 18},
         {{10, Wheel(0, {4, 3, 2}, {3, 4, 5})}, {20, Wheel(12, {4, 3, 2}, {3, 4, 5})}},
         {{"atk_angle", 24}}},
        {f, 2, Released({{"atk_phase", 2}}), 20, {10, 20}, {18, 18}, {{20, Wheel(20, {2, 1, 3}, {2, 3, 3})}}},
        {f,
         1,
         Released({{"atk_phase", 2}, {"atk_angle", 280}}),
         30,
         {15, 30},
         {18, 18},
         {{15, Wheel(280, {2, 1, 3}, {2, 3, 3})}},
         {{"atk_angle", 320}}},
        // Pattern 3: rings at 8, 16, 24 (both ways at level 3), the head's star at 30.
        {f,
         3,
         Released({{"atk_phase", 3}}),
         38,
         {8, 16, 24, 30, 38},
         {24, 24, 24, 8, 24},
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
         {{24, Ring(10, 1)}, {30, Star()}}},
        {f,
         1,
         Released({{"atk_phase", 3}}),
         40,
         {10, 20, 30, 40},
         {12, 12, 12, 8},
         {{10, Ring(0, 1)}, {40, Star()}},
         {{"atk_angle", 35}, {"atk_timer", 0}}},
        // The head fan, and a spread and the head fan in one step: the spread first.
        {f, 3, Released({{"atk_phase2", 1}}), 80, {40, 80}, {5, 5}, {{40, HeadFan1()}}, {{"atk_timer2", 0}}},
        {f, 2, Released({{"atk_phase2", 1}}), 40, {40}, {5}, {{40, HeadFan1()}}},
        {f, 1, Released({{"atk_phase2", 1}}), 60, {60}, {5}, {{60, HeadFan1()}}},
        {f,
         3,
         Released({{"atk_phase", 10}, {"atk_phase2", 1}, {"atk_timer2", 32}}),
         8,
         {4, 8},
         {6, 11},
         {{8, Fixed(b3, 7, spreads[6]) + HeadFan1()}}},
    };
    // Patterns 4 to 10: the widening spreads from the centre.
    for (int p = 4; p <= 10; ++p) {
        const std::vector<double>& h = spreads[size_t(p - 4)];
        const size_t n = h.size();
        cases.push_back({f, 3, Released({{"atk_phase", p}}), 8, {4, 8}, {n, n}, {{4, Fixed(b3, 7, h)}}});
        cases.push_back({f, 2, Released({{"atk_phase", p}}), 8, {4, 8}, {n, n}, {{8, Fixed(b3, 5, h)}}});
        cases.push_back(
            {f, 1, Released({{"atk_phase", p}}), 20, {10, 20}, {n, n}, {{10, Fixed(b3, p <= 5 ? 3 : 4, h)}}});
    }
    return cases;
}

// ---- The second form ----

// Two crosses of four from an orb about its aim, turned by +a and by -a.
inline AimedVolley OrbCrosses(const char* orb, double speed, double a) {
    const double dx = std::string(orb) == "orbleft" ? -30 : 30;
    return Turns(b3, speed, orb, {a, a + 90, a + 180, a + 270}, dx, 50) +
           Turns(b3, speed, orb, {-a, -a + 90, -a + 180, -a + 270}, dx, 50);
}
// Eleven from each side gun, the middle one fastest.
inline AimedVolley Spreads(double top) {
    AimedVolley v;
    for (const auto& [aim, dx] : {std::pair{"left", -42.0}, std::pair{"right", 42.0}})
        for (const int k : {1, 2, 3, 4, 5, 0, -1, -2, -3, -4, -5})
            v.push_back({b2, top - 0.1 * (k < 0 ? -k : k), aim, double(k), dx, 8});
    return v;
}
inline AimedVolley TwinFans(double speed, double a2) {
    return Fixed(b4, speed, Plus(270 + a2, {-10, -20, 0, 20, 10}), 0, -36) +
           Fixed(b4, speed, Plus(90 + a2, {-10, -20, 0, 20, 10}), 0, -36);
}
inline AimedVolley Streams(double speed, double a) {
    return Fixed(b4, speed, {270 - a, 150 - a, 30 - a}, 30, 50) +
           Fixed(b4, speed, {270 + a, 150 + a, 30 + a}, -30, 50);
}

inline std::vector<FormCase> SecondFormCases() {
    const char* f = "obj_st5boss2";
    const auto wide3 = {-90.0, -60.0, -30.0, -8.0, -5.0, 0.0, 8.0, 5.0, 30.0, 60.0, 90.0};
    const auto wide = {-90.0, -60.0, -30.0, 0.0, 30.0, 60.0, 90.0};
    return {
        // Slot 1, pattern 1: the left orb's crosses at 8, the right's at 16, a 17-step cycle.
        {f,
         3,
         Released({{"atk_phase", 1}}),
         34,
         {8, 16, 25, 33},
         {8, 8, 8, 8},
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
         {{16, OrbCrosses("orbright", 4, 20)}},
         {{"atk_angle", 40}}},
        {f,
         1,
         Released({{"atk_phase", 1}}),
         25,
         {8, 16, 25},
         {8, 8, 8},
         {{25, OrbCrosses("orbleft", 3, 40)}}},
        // Past 16 the counter goes back to 0 at once: the next crosses come 9 steps on.
        {f, 3, Released({{"atk_phase", 1}, {"atk_timer", 40}}), 9, {9}, {8}, {}},
        // Slot 1, pattern 2: the side pair, the same at every level.
        {f,
         3,
         Released({{"atk_phase", 2}}),
         30,
         {15, 30},
         {2, 2},
         {{15, AimedVolley{{b3, 5, "", 260, -42, 8}, {b3, 5, "", 280, 42, 8}}}}},
        {f,
         1,
         Released({{"atk_phase", 2}}),
         15,
         {15},
         {2},
         {{15, AimedVolley{{b3, 5, "", 260, -42, 8}, {b3, 5, "", 280, 42, 8}}}}},
        // Slot 2, pattern 1: the head's double fan.
        {f,
         3,
         Released({{"atk_phase2", 1}}),
         30,
         {15, 30},
         {13, 13},
         {{15, Turns(b2, 4, "head", {-45, -30, -10, 0, 10, 30, 45}, 0, -36) +
                   Turns(b4, 3, "head", {-15, -38, -60, 15, 38, 60}, 0, -36)}}},
        {f,
         2,
         Released({{"atk_phase2", 1}}),
         15,
         {15},
         {13},
         {{15,
           Turns(b2, 4, "head", wide, 0, -36) + Turns(b4, 3, "head", {-15, -45, -75, 15, 45, 75}, 0, -36)}}},
        {f,
         1,
         Released({{"atk_phase2", 1}}),
         15,
         {15},
         {13},
         {{15,
           Turns(b2, 3, "head", wide, 0, -36) + Turns(b4, 2, "head", {-15, -45, -75, 15, 45, 75}, 0, -36)}}},
        // Slot 1, pattern 3: the graded spreads from the side guns.
        {f, 3, Released({{"atk_phase", 3}}), 36, {18, 36}, {22, 22}, {{18, Spreads(5)}}},
        {f, 2, Released({{"atk_phase", 3}}), 30, {30}, {22}, {{30, Spreads(5)}}},
        {f, 1, Released({{"atk_phase", 3}}), 30, {30}, {22}, {{30, Spreads(4)}}, {{"atk_timer", 0}}},
        // Slot 2, pattern 2: the silent twin fans from the head, turning.
        {f,
         3,
         Released({{"atk_phase2", 2}}),
         8,
         {4, 8},
         {10, 10},
         {{4, TwinFans(4, 0)}, {8, TwinFans(4, 10)}},
         {{"atk_angle2", 20}}},
        {f,
         2,
         Released({{"atk_phase2", 2}}),
         12,
         {6, 12},
         {10, 10},
         {{12, TwinFans(4, 40)}},
         {{"atk_angle2", 80}}},
        {f, 1, Released({{"atk_phase2", 2}}), 6, {6}, {10}, {{6, TwinFans(2, 0)}}},
        // Slot 2, pattern 3: the wide fan from the head.
        {f, 3, Released({{"atk_phase2", 3}}), 20, {20}, {11}, {{20, Turns(b2, 5, "head", wide3, 0, -36)}}},
        {f, 2, Released({{"atk_phase2", 3}}), 20, {20}, {7}, {{20, Turns(b2, 5, "head", wide, 0, -36)}}},
        {f, 1, Released({{"atk_phase2", 3}}), 20, {20}, {7}, {{20, Turns(b2, 3, "head", wide, 0, -36)}}},
        // Slot 1, pattern 4: the orbs' streams at 4, 8, 12 and 15, turning at 16.
        {f,
         3,
         Released({{"atk_phase", 4}}),
         20,
         {4, 8, 12, 15, 20},
         {6, 6, 6, 6, 6},
         {{15, Streams(5, 0)}, {20, Streams(5, 16)}},
         {{"atk_angle", 16}}},
        {f, 2, Released({{"atk_phase", 4}}), 20, {4, 8, 12, 15, 20}, {6, 6, 6, 6, 6}, {{20, Streams(5, 33)}}},
        {f, 1, Released({{"atk_phase", 4}}), 16, {4, 8, 12, 15}, {6, 6, 6, 6}, {{4, Streams(3, 0)}}},
        // The wide fan and the streams in one step: the fan first.
        {f,
         3,
         Released({{"atk_phase", 4}, {"atk_phase2", 3}}),
         20,
         {4, 8, 12, 15, 20},
         {6, 6, 6, 6, 17},
         {{20, Turns(b2, 5, "head", wide3, 0, -36) + Streams(5, 16)}}},
    };
}

// ---- The third form ----

inline AimedVolley Chevrons(double top) {
    AimedVolley v;
    for (const double side : {-1.0, 1.0})
        for (const auto& [dx, dy, less] :
             {std::tuple{56.0, -2.0, 0.2}, std::tuple{55.0, -1.0, 0.1}, std::tuple{55.0, 0.0, 0.0},
              std::tuple{54.0, -1.0, 0.1}, std::tuple{53.0, -2.0, 0.2}})
            v.push_back({b2, top - less, "", 270, side * dx, dy});
    return v;
}
// Two crosses of four from each lower gun: left +a, right -a, left -a, right +a.
inline AimedVolley Crosses(double left, double right, double a) {
    AimedVolley v;
    for (const auto& [speed, dx, turn] : {std::tuple{left, -67.0, a}, std::tuple{right, 67.0, -a},
                                          std::tuple{left, -67.0, -a}, std::tuple{right, 67.0, a}})
        v = v + Fixed(b1, speed, Plus(turn, {270, 180, 90, 0}), dx, 65);
    return v;
}
inline AimedVolley TurningCrosses(double speed, double b) {
    return Fixed(b2, speed, Plus(b, {270, 180, 90, 0}), -67, 65) +
           Fixed(b2, speed, Plus(-b, {270, 180, 90, 0}), 67, 65);
}
inline AimedVolley Scissors(std::initializer_list<double> fan, double needle, double a) {
    const std::vector<double> s(fan);
    return AimedVolley{{b2, s[0], "aim", -50},
                       {b2, s[1], "aim", -25},
                       {b2, s[2], "aim", 0},
                       {b2, s[1], "aim", 25},
                       {b2, s[0], "aim", 50}} +
           Turns(b3, needle, "aim", {a, -a, 2 * a, -2 * a, 3 * a, -3 * a});
}
inline AimedVolley OrbFans(double fast, double slow) {
    return Turns(b2, fast, "leftorb", {-40, -20, 0, 20, 40}, -55, 0) +
           Turns(b2, fast, "rightorb", {-40, -20, 0, 20, 40}, 55, 0) +
           Turns(b2, slow, "leftorb", {-30, -10, 10, 30}, -55, 0) +
           Turns(b2, slow, "rightorb", {-30, -20, 20, 30}, 55, 0);
}

inline std::vector<FormCase> ThirdFormCases() {
    const char* f = "obj_st5boss3";
    const auto fan13 = {0.0, -15.0, -30.0, -45.0, -60.0, -75.0, -90.0, 15.0, 30.0, 45.0, 60.0, 75.0, 90.0};
    const auto side = {-45.0, -25.0, -8.0, -3.0, 0.0, 3.0, 8.0, 25.0, 45.0};
    const AimedVolley sides2 = AimedVolley{{b3, 1, "left", 0, -67, 65}} +
                               Turns(b2, 2, "left", side, -67, 65) +
                               AimedVolley{{b3, 1, "right", 0, 67, 65}} + Turns(b2, 2, "right", side, 67, 65);
    return {
        // Pattern 1: the chevrons straight down from the orbs.
        {f, 3, Released({{"atk_phase", 1}}), 36, {18, 36}, {10, 10}, {{18, Chevrons(5)}}, {{"atk_timer", 0}}},
        {f, 2, Released({{"atk_phase", 1}}), 20, {20}, {10}, {{20, Chevrons(4)}}},
        {f, 1, Released({{"atk_phase", 1}}), 25, {25}, {10}, {{25, Chevrons(3)}}},
        // Past the count it never fires.
        {f, 3, Released({{"atk_phase", 1}, {"atk_timer", 18}}), 30, {}, {}, {}, {{"atk_timer", 48}}},
        // Slot 2, pattern 1: the aimed fan from the centre.
        {f,
         3,
         Released({{"atk_phase2", 1}}),
         40,
         {40},
         {15},
         {{40, Turns(b4, 5, "aim", {0, -3, 3, -15, -30, -45, -60, -75, -90, 15, 30, 45, 60, 75, 90})}}},
        {f, 2, Released({{"atk_phase2", 1}}), 40, {40}, {13}, {{40, Turns(b4, 5, "aim", fan13)}}},
        {f, 1, Released({{"atk_phase2", 1}}), 45, {45}, {13}, {{45, Turns(b4, 4, "aim", fan13)}}},
        // Pattern 2 (atk_phase 2): the lower guns' fans, not mirrored at level 3.
        {f,
         3,
         Released({{"atk_phase", 2}}),
         40,
         {40},
         {20},
         {{40, AimedVolley{{b3, 3, "left", 0, -67, 65}} +
                   Turns(b2, 4, "left", {-35, -15, -4, -2, 0, 4, 8, 15, 35}, -67, 65) +
                   AimedVolley{{b3, 4, "right", 0, 67, 65}} +
                   Turns(b2, 4, "right", {-35, -15, -4, -2, 0, 2, 4, 15, 35}, 67, 65)}}},
        {f, 2, Released({{"atk_phase", 2}}), 40, {40}, {20}, {{40, sides2}}},
        {f, 1, Released({{"atk_phase", 2}}), 45, {45}, {20}, {{45, sides2}}},
        // Pattern 3 (atk_phase 3): the counter-turning crosses.
        {f,
         3,
         Released({{"atk_phase", 3}}),
         30,
         {15, 30},
         {16, 16},
         {{15, Crosses(4, 5, 0)}, {30, Crosses(4, 5, 12)}},
         {{"atk_angle", 24}}},
        {f,
         2,
         Released({{"atk_phase", 3}}),
         30,
         {15, 30},
         {16, 16},
         {{30, Crosses(2, 2, 15)}},
         {{"atk_angle", 30}}},
        {f,
         1,
         Released({{"atk_phase", 3}, {"atk_angle", 345}}),
         20,
         {20},
         {16},
         {{20, Crosses(2, 2, 345)}},
         {{"atk_angle", 360}}},
        // Slot 2, pattern 2: the crosses turning back.
        {f,
         3,
         Released({{"atk_phase2", 2}}),
         36,
         {18, 36},
         {8, 8},
         {{36, TurningCrosses(5, -15)}},
         {{"atk_angle2", -30}}},
        {f,
         2,
         Released({{"atk_phase2", 2}}),
         44,
         {22, 44},
         {8, 8},
         {{44, TurningCrosses(4, -22)}},
         {{"atk_angle2", -44}}},
        {f, 1, Released({{"atk_phase2", 2}}), 30, {30}, {8}, {{30, TurningCrosses(4, 0)}}},
        // Patterns 4 and 5 (atk_phase 4 and 5): the scissors open by 10 a volley up to 50, then close.
        {f,
         3,
         Released({{"atk_phase", 4}}),
         105,
         {15, 30, 45, 60, 75, 90, 105},
         {11, 11, 11, 11, 11, 11, 11},
         {{15, Scissors({3, 3.5, 4}, 5, 0)},
          {90, Scissors({3, 3.5, 4}, 5, 50)},
          {105, Scissors({3, 3.5, 4}, 5, 0)}},
         {{"atk_angle", 10}}},
        {f, 3, Released({{"atk_phase", 5}}), 16, {8, 16}, {11, 11}, {{16, Scissors({4, 4.5, 5}, 5, 10)}}},
        {f, 2, Released({{"atk_phase", 4}}), 30, {15, 30}, {11, 11}, {{30, Scissors({3, 3.5, 4}, 5, 10)}}},
        {f, 2, Released({{"atk_phase", 5}}), 8, {8}, {11}, {{8, Scissors({3, 3.5, 4}, 5, 0)}}},
        {f, 1, Released({{"atk_phase", 4}}), 20, {20}, {11}, {{20, Scissors({2, 2.5, 3}, 3.5, 0)}}},
        {f,
         1,
         Released({{"atk_phase", 5}, {"atk_angle", 40}}),
         24,
         {12, 24},
         {11, 11},
         {{12, Scissors({2, 2.5, 3}, 3.5, 40)}, {24, Scissors({2, 2.5, 3}, 3.5, 50)}},
         {{"atk_angle", 0}}},
        // Pattern 6: the orbs' fans.
        {f, 3, Released({{"atk_phase", 6}}), 40, {40}, {18}, {{40, OrbFans(5, 5.5)}}},
        {f, 2, Released({{"atk_phase", 6}}), 40, {40}, {18}, {{40, OrbFans(3, 2)}}},
        {f, 1, Released({{"atk_phase", 6}}), 45, {45}, {18}, {{45, OrbFans(3, 2)}}},
        // Slot 2, pattern 3: one needle from each lower gun.
        {f,
         3,
         Released({{"atk_phase2", 3}}),
         30,
         {15, 30},
         {2, 2},
         {{15, AimedVolley{{b4, 5, "left", 0, -67, 65}, {b4, 5, "right", 0, 67, 65}}}}},
        {f,
         2,
         Released({{"atk_phase2", 3}}),
         15,
         {15},
         {2},
         {{15, AimedVolley{{b4, 4, "left", 0, -67, 65}, {b4, 4, "right", 0, 67, 65}}}}},
        {f,
         1,
         Released({{"atk_phase2", 3}}),
         25,
         {25},
         {2},
         {{25, AimedVolley{{b4, 4, "left", 0, -67, 65}, {b4, 4, "right", 0, 67, 65}}}}},
        // The chevrons and the aimed fan in one step: the chevrons first.
        {f,
         3,
         Released({{"atk_phase", 1}, {"atk_phase2", 1}, {"atk_timer2", 22}}),
         18,
         {18},
         {25},
         {{18, Chevrons(5) +
                   Turns(b4, 5, "aim", {0, -3, 3, -15, -30, -45, -60, -75, -90, 15, 30, 45, 60, 75, 90})}},
         {{"atk_timer", 0}, {"atk_timer2", 0}}},
        // Nothing fires for the third slot.
        {f, 3, Released({{"atk_phase3", 1}}), 60, {}, {}, {}},
    };
}

}  // namespace game_test::stage5
