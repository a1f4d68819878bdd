#pragma once
// Pattern cases of the final boss's forms: a held form with its far target, a pattern selected, the
// steps on which it fires with the bullets of each, and chosen volleys bullet by bullet. A bullet
// leaves from a muzzle the form keeps in variables (x1, y1 or x2, y2), or from the form itself; its
// heading is an aim variable of the form as that step left it plus a turn, or a fixed heading.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/game_code/boss_fixture.h"

namespace game_test {

enum class From { kLeft, kRight, kForm };

struct Bullet {
    const char* object;
    double speed;
    const char* aim;  // "" for a fixed heading
    double turn;
    From from;
};
using Bullets = std::vector<Bullet>;

inline Bullets Along(const char* object, std::initializer_list<double> speeds, const char* aim,
                     std::initializer_list<double> turns, From from) {
    Bullets v;
    auto speed = speeds.begin();
    for (const double turn : turns) {
        v.push_back({object, *speed, aim, turn, from});
        if (speeds.size() > 1) ++speed;
    }
    return v;
}
inline Bullets operator+(Bullets a, const Bullets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct FinalCase {
    const char* form;
    std::vector<std::pair<const char*, double>> set;
    int steps;
    std::vector<int> firing;     // 1-based steps
    std::vector<size_t> counts;  // bullets on each of them
    std::map<int, Bullets> volleys = {};
    std::vector<std::pair<const char*, double>> after = {};
};

class FinalBoss : public BossTest {
protected:
    FinalBoss() { parts_ = {"obj_warp_gen", "obj_warp", "obj_warp_bkg", "obj_stock_bomb"}; }

    // A held form at rest: the first form's fall stopped.
    int HeldForm(const char* object) {
        const int form = Form(object, 1, 0);
        Set(form, "vspeed", 0);
        return form;
    }

    void ExpectBullets(int form, const Volley& got, const Bullets& want, const std::string& label) {
        ASSERT_EQ(got.size(), want.size()) << label;
        for (size_t i = 0; i < want.size(); ++i) {
            const Bullet& w = want[i];
            const double heading = (w.aim[0] != '\0' ? Real(form, w.aim) : 0) + w.turn;
            const char* vx = w.from == From::kLeft ? "x1" : w.from == From::kRight ? "x2" : "x";
            const char* vy = w.from == From::kLeft ? "y1" : w.from == From::kRight ? "y2" : "y";
            EXPECT_EQ(got[i].object, w.object) << label << " #" << i;
            EXPECT_NEAR(got[i].speed, w.speed, 1e-4) << label << " #" << i;
            EXPECT_NEAR(Wrapped(got[i].direction - heading + 180), 180, 1e-3) << label << " #" << i;
            // The bob moves the form by a tenth after it fired.
            EXPECT_NEAR(got[i].dx + Real(form, "x"), Real(form, vx), 0.15) << label << " #" << i;
            EXPECT_NEAR(got[i].dy + Real(form, "y"), Real(form, vy), 0.15) << label << " #" << i;
        }
    }

    // Each case on a fresh held form.
    void ExpectCases(const std::vector<FinalCase>& cases) {
        for (const FinalCase& c : cases) {
            std::string label = c.form;
            for (const auto& [name, value] : c.set)
                label += std::string(" ") + name + "=" + std::to_string(value);
            const int form = HeldForm(c.form);
            const Firing firing = Fire(form, c.set, c.steps, [&](int s, const Volley& volley) {
                const auto want = c.volleys.find(s);
                if (want != c.volleys.end())
                    ExpectBullets(form, volley, want->second, label + " step " + std::to_string(s));
            });
            EXPECT_EQ(firing.steps, c.firing) << label;
            EXPECT_EQ(firing.counts, c.counts) << label;
            ExpectVars(form, c.after, label);
            TearDown();
        }
    }
};

}  // namespace game_test
