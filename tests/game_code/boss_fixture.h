#pragma once
// Boss forms through the real game: a form alone on the field at rest with a still, far target, its
// bullets recorded step by step. A boss test is a table of pattern cases, each a form, a difficulty,
// the variables that select the pattern, and the steps and volleys it must fire.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/game_code/field_fixture.h"
#include "tests/game_code/instance_trace.h"

namespace game_test {

inline double Wrapped(double degrees) {
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360 : d;
}

// A bullet as created: object, launch speed and heading, offset from the form.
struct Shot {
    std::string object;
    double speed, direction, dx = 0, dy = 0;
};
using Volley = std::vector<Shot>;

// What a run of volleys launches, bullets given as (speed, heading): its distinct speeds in the
// order they first come; the first volley's first heading, and the lowest and highest heading of
// its bullets about that one (-180 to 180); the last volley's first heading. A change of any speed,
// of a volley's spread or of its turn from volley to volley shows in one of them.
struct Shape {
    std::vector<double> speeds;
    double first = 0, low = 0, high = 0, last = 0;
};
using Launches = std::vector<std::vector<std::pair<double, double>>>;

inline Shape ShapeOf(const Launches& volleys) {
    Shape shape;
    for (const auto& volley : volleys)
        for (const auto& [speed, heading] : volley)
            if (std::none_of(shape.speeds.begin(), shape.speeds.end(),
                             [&](double s) { return std::abs(s - speed) < 1e-6; }))
                shape.speeds.push_back(speed);
    if (volleys.empty() || volleys.front().empty()) return shape;
    shape.first = Wrapped(volleys.front()[0].second);
    for (const auto& bullet : volleys.front()) {
        const double about = Wrapped(bullet.second - shape.first + 180) - 180;
        shape.low = std::min(shape.low, about);
        shape.high = std::max(shape.high, about);
    }
    shape.last = volleys.back().empty() ? 0 : Wrapped(volleys.back()[0].second);
    return shape;
}

inline void ExpectShape(const Launches& volleys, const Shape& want, const std::string& label) {
    const Shape got = ShapeOf(volleys);
    ASSERT_EQ(got.speeds.size(), want.speeds.size()) << label << " speeds";
    for (size_t i = 0; i < want.speeds.size(); ++i)
        EXPECT_NEAR(got.speeds[i], want.speeds[i], 1e-4) << label << " speed #" << i;
    EXPECT_NEAR(Wrapped(got.first - want.first + 180), 180, 0.01) << label << " first heading";
    EXPECT_NEAR(got.low, want.low, 0.01) << label << " lowest heading";
    EXPECT_NEAR(got.high, want.high, 0.01) << label << " highest heading";
    EXPECT_NEAR(Wrapped(got.last - want.last + 180), 180, 0.01) << label << " last heading";
}

// Five bullets of one object at one speed and heading, on top of each other.
inline void Stack(Volley& v, const char* object, double speed, double direction) {
    for (int k = 0; k < 5; ++k) v.push_back({object, speed, direction});
}

inline void ExpectVolley(const Volley& got, const Volley& want, const std::string& label) {
    ASSERT_EQ(got.size(), want.size()) << label;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].object, want[i].object) << label << " #" << i;
        EXPECT_NEAR(got[i].speed, want[i].speed, 1e-4) << label << " #" << i;
        EXPECT_NEAR(Wrapped(got[i].direction - want[i].direction + 180), 180, 0.2) << label << " #" << i;
        EXPECT_NEAR(got[i].dx, want[i].dx, 0.15) << label << " #" << i;
        EXPECT_NEAR(got[i].dy, want[i].dy, 0.15) << label << " #" << i;
    }
}

// One pattern of one form: the variables set on the form, the steps run, the steps (1-based) on
// which it fires, the bullets of each volley, the speeds and headings of its volleys, the first
// volley bullet by bullet (when given) and the variables it leaves.
struct PatternCase {
    const char* form;
    int dif;
    std::vector<std::pair<const char*, double>> set;
    int steps;
    std::vector<int> firing_steps;
    size_t bullets;
    // The speeds and headings of all its volleys (no speeds: not checked).
    Shape shape;
    Volley first = {};
    std::vector<std::pair<const char*, double>> after = {};
};

class BossTest : public FieldTest {
protected:
    // A form at rest at (xview + 120, yview + 80), aiming at a far target down and to the right
    // (aim 315, whatever the bob), its attack slots empty.
    int Form(const char* object, int dif, double ready) {
        SetGlobal("threatlevel", dif);
        CreateAt("obj_hitbox", xv_ + 120 + 7000, yv_ + 80 + 7000);
        const int form = CreateAt(object, xv_ + 120, yv_ + 80);
        for (const char* v :
             {"atk_phase", "atk_phase2", "atk_phase3", "atk_timer", "atk_timer2", "atk_timer3"})
            Set(form, v, 0);
        Set(form, "ready", ready);
        return form;
    }

    // Runs steps and returns, per step, the bullets the form created in it.
    std::vector<Volley> Trace(int form, int steps) {
        NewInstances bullets("obj_bullettarget");
        std::vector<Volley> trace;
        for (int s = 0; s < steps; ++s) {
            RunFrames(1);
            Volley volley;
            for (const int id : bullets.Take()) {
                const double speed = Real(id, "speed"), direction = Real(id, "direction");
                const double rad = direction * M_PI / 180;
                // Back from the one move the motion pass gave it.
                const double x0 = Real(id, "x") - speed * std::cos(rad),
                             y0 = Real(id, "y") + speed * std::sin(rad);
                const std::string name = Text(Call("object_get_name", {Real(id, "object_index")}));
                volley.push_back({name, speed, direction, x0 - Real(form, "x"), y0 - Real(form, "y")});
            }
            trace.push_back(std::move(volley));
        }
        return trace;
    }

    // A form run for some steps from the variables set on it: the steps (1-based) on which it fired
    // and the bullets of each; every volley goes to `look` with its step.
    using Vars = std::vector<std::pair<const char*, double>>;
    struct Firing {
        std::vector<int> steps;
        std::vector<size_t> counts;
    };
    Firing Fire(int form, const Vars& set, int steps, const std::function<void(int, const Volley&)>& look) {
        for (const auto& [name, value] : set) Set(form, name, value);
        Firing firing;
        for (int s = 1; s <= steps; ++s) {
            const Volley volley = Trace(form, 1)[0];
            if (volley.empty()) continue;
            firing.steps.push_back(s);
            firing.counts.push_back(volley.size());
            look(s, volley);
        }
        return firing;
    }
    void ExpectVars(int form, const Vars& want, const std::string& label) {
        for (const auto& [name, value] : want)
            EXPECT_NEAR(Real(form, name), value, 1e-6) << label << " " << name;
    }

    // Each case on a fresh held form (ready 0), prepared by `prepare` before its variables are set.
    void ExpectPatterns(const std::vector<PatternCase>& cases,
                        const std::function<void(const PatternCase&, int form)>& prepare = {}) {
        for (const PatternCase& c : cases) {
            const std::string label = std::string(c.form) + " dif " + std::to_string(c.dif) + " " +
                                      c.set[0].first + "=" + std::to_string(int(c.set[0].second));
            const int form = Form(c.form, c.dif, 0);
            if (prepare) prepare(c, form);
            for (const auto& [name, value] : c.set) Set(form, name, value);
            const std::vector<Volley> trace = Trace(form, c.steps);
            std::vector<int> firing;
            for (size_t s = 0; s < trace.size(); ++s)
                if (!trace[s].empty()) {
                    firing.push_back(int(s) + 1);
                    EXPECT_EQ(trace[s].size(), c.bullets) << label << " step " << s + 1;
                }
            EXPECT_EQ(firing, c.firing_steps) << label;
            Launches launches;
            for (const Volley& v : trace) {
                if (v.empty()) continue;
                launches.emplace_back();
                for (const Shot& b : v) launches.back().emplace_back(b.speed, b.direction);
            }
            if (!c.shape.speeds.empty()) ExpectShape(launches, c.shape, label);
            if (!c.first.empty() && !firing.empty())
                ExpectVolley(trace[size_t(firing[0]) - 1], c.first, label);
            ExpectVars(form, c.after, label);
            TearDown();
        }
    }
};

}  // namespace game_test
