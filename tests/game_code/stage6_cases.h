#pragma once
// The stage-6 bosses on their own timelines: a boss alone on the field with a still, far target,
// every bullet it makes recorded with the step it was made in, and the runs of its patterns read
// back as windows of steps.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game_code/boss_fixture.h"

namespace game_test {

// A bullet as made: object, launch speed and heading, the point it left from.
struct Made {
    std::string object;
    double speed, direction, x, y;
};
// A step in which the boss fired: its bullets, the boss's aim variables after it, and where the
// boss stood when it fired (before the motion pass moved it on).
struct Fired {
    int step;
    std::vector<Made> bullets;
    double aim1 = 0, aim2 = 0;
    double x = 0, y = 0;
};

// A run of one pattern: the steps after `from` up to and including `to`.
inline std::vector<const Fired*> Window(const std::vector<Fired>& fired, int from, int to) {
    std::vector<const Fired*> in;
    for (const Fired& f : fired)
        if (f.step > from && f.step <= to) in.push_back(&f);
    return in;
}

inline std::vector<int> Steps(const std::vector<const Fired*>& window) {
    std::vector<int> steps;
    for (const Fired* f : window) steps.push_back(f->step);
    return steps;
}

inline size_t Bullets(const std::vector<const Fired*>& window) {
    size_t n = 0;
    for (const Fired* f : window) n += f->bullets.size();
    return n;
}

// The headings of a volley, as passed (compared modulo 360).
inline void ExpectHeadings(const Fired& f, const std::vector<double>& want, const std::string& label) {
    ASSERT_EQ(f.bullets.size(), want.size()) << label;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(Wrapped(f.bullets[i].direction - want[i] + 180), 180, 1e-3) << label << " #" << i;
}

class StageSixBoss : public BossTest {
protected:
    // A boss where its stage makes it, with the far target of every BossTest form.
    int Boss(const char* object, int dif, double dy) {
        SetGlobal("threatlevel", dif);
        CreateAt("obj_hitbox", xv_ + 120 + 7000, yv_ + 80 + 7000);
        return CreateAt(object, xv_ + 120, yv_ + dy);
    }

    // Runs the steps; the steps in which the boss fired, with its aims `aim1` and `aim2` after each.
    std::vector<Fired> Run(int boss, int steps, const char* aim1 = "", const char* aim2 = "") {
        NewInstances bullets("obj_bullettarget");
        std::vector<Fired> fired;
        for (int s = 1; s <= steps; ++s) {
            RunFrames(1);
            const std::vector<int> ids = bullets.Take();
            if (ids.empty()) continue;
            Fired f{s, {}};
            for (const int id : ids) {
                const double speed = Real(id, "speed"), direction = Real(id, "direction");
                const double rad = direction * M_PI / 180;
                // Back from the one move the motion pass gave it.
                f.bullets.push_back({Text(Call("object_get_name", {Real(id, "object_index")})), speed,
                                     Real(id, "image_angle"), Real(id, "x") - speed * std::cos(rad),
                                     Real(id, "y") + speed * std::sin(rad)});
            }
            if (Alive(boss)) {
                if (aim1[0] != '\0') f.aim1 = Real(boss, aim1);
                if (aim2[0] != '\0') f.aim2 = Real(boss, aim2);
                f.x = Real(boss, "x");
                f.y = Real(boss, "y") - Real(boss, "vspeed");
            }
            fired.push_back(std::move(f));
        }
        return fired;
    }
};

}  // namespace game_test
