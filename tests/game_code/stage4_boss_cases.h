#pragma once
// Pattern cases of the stage-4 boss forms: a form at rest with its far target, a pattern selected,
// the steps on which it fires with the bullets of each, and chosen volleys bullet by bullet. A
// bullet's heading is written as an aim variable of the form (as that step left it) plus a turn,
// or as a fixed heading: the forms aim from several points, each at the target from its own place.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/game_code/boss_fixture.h"

namespace game_test {

// A bullet: object, speed, the aim variable it turns from ("" for none), the turn, the point it
// leaves from relative to the form.
struct Aimed {
    const char* object;
    double speed;
    const char* from;
    double turn;
    double dx = 0, dy = 0;
};
using AimedVolley = std::vector<Aimed>;

// The same object, speed, aim and point along several turns.
inline AimedVolley Turns(const char* object, double speed, const char* from,
                         std::initializer_list<double> turns, double dx = 0, double dy = 0) {
    AimedVolley v;
    for (const double turn : turns) v.push_back({object, speed, from, turn, dx, dy});
    return v;
}
inline AimedVolley operator+(AimedVolley a, const AimedVolley& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct FormCase {
    const char* form;
    int dif;
    std::vector<std::pair<const char*, double>> set;
    int steps;
    std::vector<int> firing;     // 1-based steps
    std::vector<size_t> counts;  // bullets on each of them
    Shape shape;                 // the speeds and headings of its volleys (no speeds: not checked)
    std::map<int, AimedVolley> volleys = {};
    std::vector<std::pair<const char*, double>> after = {};
};

class StageFourBoss : public BossTest {
protected:
    StageFourBoss() { parts_ = {"obj_musashi2body"}; }

    void ExpectAimed(int form, const Volley& got, const AimedVolley& want, const std::string& label) {
        ASSERT_EQ(got.size(), want.size()) << label;
        for (size_t i = 0; i < want.size(); ++i) {
            const Aimed& w = want[i];
            const double heading = (w.from[0] != '\0' ? Real(form, w.from) : 0) + w.turn;
            EXPECT_EQ(got[i].object, w.object) << label << " #" << i;
            EXPECT_NEAR(got[i].speed, w.speed, 1e-4) << label << " #" << i;
            EXPECT_NEAR(Wrapped(got[i].direction - heading + 180), 180, 1e-3) << label << " #" << i;
            EXPECT_NEAR(got[i].dx, w.dx, 0.15) << label << " #" << i;
            EXPECT_NEAR(got[i].dy, w.dy, 0.15) << label << " #" << i;
        }
    }

    // Each case on a fresh held form.
    void ExpectForms(const std::vector<FormCase>& cases) {
        for (const FormCase& c : cases) {
            std::string label = std::string(c.form) + " dif " + std::to_string(c.dif);
            for (const auto& [name, value] : c.set)
                label += std::string(" ") + name + "=" + std::to_string(value);
            const int form = Form(c.form, c.dif, 0);
            Launches launches;
            const Firing firing = Fire(form, c.set, c.steps, [&](int s, const Volley& volley) {
                const auto want = c.volleys.find(s);
                if (want != c.volleys.end())
                    ExpectAimed(form, volley, want->second, label + " step " + std::to_string(s));
                launches.emplace_back();
                for (const Shot& b : volley) launches.back().emplace_back(b.speed, b.direction);
            });
            EXPECT_EQ(firing.steps, c.firing) << label;
            EXPECT_EQ(firing.counts, c.counts) << label;
            if (!c.shape.speeds.empty()) ExpectShape(launches, c.shape, label);
            ExpectVars(form, c.after, label);
            TearDown();
        }
    }

    // The far target every Form aims at.
    int Target() { return int(FirstInstance(ObjectIndex("obj_hitbox"))); }
};

}  // namespace game_test
