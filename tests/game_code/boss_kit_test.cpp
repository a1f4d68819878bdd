// The boss kit on a real form in the real game, for what the later forms lean on and the stage-1
// forms do not show: aim points, shots from them with the third angle, timeline rows with actions
// under either clock, and the next form placed relative to the view.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/combat/boss_kit.h"
#include "tests/game_code/boss_fixture.h"

namespace {

using game_test::Alive;
using game_test::Count;
using game_test::CreateAt;
using game_test::DestroyAll;
using game_test::FirstInstance;
using game_test::NewInstances;
using game_test::ObjectIndex;
using game_test::Real;
using game_test::Set;
using game_test::Text;
using game_test::Wrapped;

// The engine's direction from one point to another, y growing downward.
double DirectionTo(double x1, double y1, double x2, double y2) {
    return Wrapped(std::atan2(-(y2 - y1), x2 - x1) * 180 / M_PI);
}

std::function<void(code::Inst)>& Body() {
    static std::function<void(code::Inst)> body;
    return body;
}
void RunBody(CInstance* self_, CInstance* other_) {
    code::Frame frame("boss_kit_test", self_, other_, __LINE__);
    Body()(code::Inst(frame.self));
}
// Runs kit code with the form as self, as one of its events would.
void AsForm(int form, std::function<void(code::Inst)> body) {
    Body() = std::move(body);
    game_test::RunEvent(form, RunBody);
}

class BossKit : public game_test::BossTest {
protected:
    BossKit() { parts_ = {"obj_tankhull2"}; }
};

TEST_F(BossKit, EachAimPointAimsFromItselfAndKeepsItsAimWithoutATarget) {
    const int form = CreateAt("obj_tankjet", xv_ + 120, yv_ + 80);
    const double fx = Real(form, "x"), fy = Real(form, "y");
    const int hitbox = CreateAt("obj_hitbox", fx + 10, fy + 120);
    static constexpr boss_kit::Point kPoints[] = {
        {.aim = var::aim}, {.aim = var::a, .dx = -30, .dy = 50}, {.aim = var::b, .dx = 30, .dy = 50}};
    AsForm(form, [](code::Inst self) { boss_kit::take_aim(self, kPoints, {.dy = 4}); });
    EXPECT_EQ(Real(form, "tar"), hitbox);
    const double hx = Real(hitbox, "x"), hy = Real(hitbox, "y");
    const struct {
        const char* aim;
        double dx, dy;
    } points[] = {{"aim", 0, 0}, {"a", -30, 50}, {"b", 30, 50}};
    for (const auto& p : points)
        EXPECT_NEAR(Real(form, p.aim), DirectionTo(fx + p.dx, fy + p.dy, hx, hy), 1e-3) << p.aim;

    DestroyAll("obj_hitbox");
    Set(form, "a", 1);
    Set(form, "b", 2);
    AsForm(form, [](code::Inst self) { boss_kit::take_aim(self, kPoints, {.dy = 4}); });
    EXPECT_EQ(Real(form, "aim"), 270);
    EXPECT_EQ(Real(form, "a"), 1);
    EXPECT_EQ(Real(form, "b"), 2);
    EXPECT_EQ(Real(form, "tar"), hitbox);  // the last one
}

TEST_F(BossKit, AShotLeavesFromItsPointTurnedFromItsAimByTheAnglesAndTheHeading) {
    const int form = CreateAt("obj_tankjet", xv_ + 120, yv_ + 80);
    for (const auto& [name, value] : {std::pair{"a", 100.0},
                                      {"atk_angle", 10.0},
                                      {"atk_angle2", 4.0},
                                      {"atk_angle3", 7.0},
                                      {"direction", 250.0}})
        Set(form, name, value);
    struct Case {
        volley::Shot shot;
        const char* object;
        double speed, heading, dx, dy;
    };
    const std::vector<Case> cases = {
        {{.object = obj_bullet2,
          .speed = 3,
          .turn = 5,
          .from = {.aim = var::a, .dx = -30, .dy = 50},
          .plus = 2 * volley::atk_angle3},
         "obj_bullet2",
         3,
         119,
         -30,
         50},
        {{.object = obj_bullet4, .speed = 4, .turn = 270, .from = {.dx = 48}, .plus = -volley::atk_angle},
         "obj_bullet4",
         4,
         260,
         48,
         0},
        {{.object = obj_bullet3, .speed = 2, .turn = 20, .plus = volley::heading + volley::atk_angle2},
         "obj_bullet3",
         2,
         274,
         0,
         0},
    };
    const double fx = Real(form, "x"), fy = Real(form, "y");
    for (const Case& c : cases) {
        NewInstances bullets("obj_bullettarget");
        AsForm(form, [&c](code::Inst self) { volley::fire_one(self, c.shot); });
        const std::vector<int> made = bullets.Take();
        ASSERT_EQ(made.size(), 1u) << c.object;
        const int b = made[0];
        EXPECT_EQ(Text(game_test::Call("object_get_name", {Real(b, "object_index")})), c.object);
        EXPECT_NEAR(Real(b, "speed"), c.speed, 1e-6) << c.object;
        EXPECT_NEAR(Real(b, "direction"), c.heading, 1e-4) << c.object;
        EXPECT_NEAR(Real(b, "x") - fx, c.dx, 1e-3) << c.object;
        EXPECT_NEAR(Real(b, "y") - fy, c.dy, 1e-3) << c.object;
    }
    // A gun's volley: its object and speed for every shot, each shot's own point and heading.
    static constexpr volley::Shot kGun[] = {{.turn = 80, .from = {.dx = -8}},
                                            {.turn = 100, .from = {.dx = 8}}};
    NewInstances bullets("obj_bullettarget");
    AsForm(form, [](code::Inst self) { volley::fire(self, kGun, obj_bullet1, 6); });
    const std::vector<int> made = bullets.Take();
    ASSERT_EQ(made.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Real(made[i], "object_index"), ObjectIndex("obj_bullet1"));
        EXPECT_NEAR(Real(made[i], "speed"), 6, 1e-6);
        EXPECT_NEAR(Real(made[i], "direction"), i == 0 ? 80 : 100, 1e-4);
        EXPECT_NEAR(Real(made[i], "x") - fx, i == 0 ? -8 : 8, 1e-3);
    }
}

// A row's assignments, then its routine, then its event; the clock from creation runs while the
// form is held, the clock from release does not.
TEST_F(BossKit, TimelineRowsActAfterTheirAssignmentsUnderEitherClock) {
    static constexpr boss_kit::Row kRows[] = {
        {.at = 1, .set = {{var::atk_phase, 2}, {var::movement, 1}}, .then = boss_kit::choose_station},
        {.at = 2, .set = {{var::atk_phase, 0}, {var::atk_timer, 0}}, .raise = 14},
    };
    const int held = Form("obj_tankjet", 1, 0);
    AsForm(held, [](code::Inst self) { boss_kit::run_timeline(self, kRows, boss_kit::Clock::kFromRelease); });
    EXPECT_EQ(Real(held, "timer"), 0);
    EXPECT_EQ(Real(held, "atk_phase"), 0);

    AsForm(held,
           [](code::Inst self) { boss_kit::run_timeline(self, kRows, boss_kit::Clock::kFromCreation); });
    EXPECT_EQ(Real(held, "timer"), 1);
    EXPECT_EQ(Real(held, "atk_phase"), 2);
    const double movement = Real(held, "movement");
    EXPECT_TRUE(movement == 2 || movement == 3 || movement == 4) << movement;

    // The jet's user event 14 is its time-out: the third form and the dialogue on page 3.
    AsForm(held,
           [](code::Inst self) { boss_kit::run_timeline(self, kRows, boss_kit::Clock::kFromCreation); });
    EXPECT_FALSE(Alive(held));
    EXPECT_EQ(Count("obj_shigeru"), 1);
    ASSERT_EQ(Count("obj_ctrl_bosstext"), 1);
    EXPECT_EQ(Real(int(FirstInstance(ObjectIndex("obj_ctrl_bosstext"))), "phase"), 3);
}

TEST_F(BossKit, TheNextFormComesAtTheFormOrAtAPlaceOfTheView) {
    const int form = CreateAt("obj_tankjet", xv_ + 60, yv_ + 150);
    AsForm(form, [](code::Inst self) {
        self[var::a] = boss_kit::make_form(self, obj_shigeru);
        self[var::b] = boss_kit::make_form(self, obj_shigeru, boss_kit::in_view(120, -90));
    });
    const int at_form = int(Real(form, "a")), in_view = int(Real(form, "b"));
    EXPECT_NEAR(Real(at_form, "x"), Real(form, "x"), 1e-3);
    EXPECT_NEAR(Real(at_form, "y"), Real(form, "y"), 1e-3);
    EXPECT_NEAR(Real(in_view, "x"), xv_ + 120, 1e-3);
    EXPECT_NEAR(Real(in_view, "y"), yv_ - 90, 1e-3);
}

}  // namespace
