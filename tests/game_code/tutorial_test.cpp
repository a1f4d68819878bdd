// The tutorial through the real game, played by input: the controller's clock and its drone pairs,
// the text box's pages and what turns each of them, the end that sets up the run for stage 1 and
// the wipe into it, the target drone's death and its silent exit below, and the medal total (the
// shop's currency) that the medal drill must leave to the player.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/tutorial_pages.h"
#include "generated/game_variables.h"
#include "platform/window/process_messages.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/instance_trace.h"

namespace {
namespace tutorial_test {
using namespace game_test;

namespace {

constexpr const char* kShot = "keycode_button1";
constexpr const char* kBomb = "keycode_button2";
constexpr const char* kFocus = "keycode_button3";

// A key of the bindings down or up, its event pumped as between two frames: the next step's
// input polling sees it.
void Press(const char* binding, bool down) {
    Hold(binding, down);
    ProcessMessages();
}

std::vector<std::string> Rows(const std::string& page) {
    std::vector<std::string> rows;
    size_t start = 0;
    for (size_t end; (end = page.find("\r\n", start)) != std::string::npos; start = end + 2)
        rows.push_back(page.substr(start, end - start));
    rows.push_back(page.substr(start));
    return rows;
}

class Tutorial : public GameTest {
protected:
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        RunFrames(3);
        Call("draw_enable_drawevent", {0.0});
    }
    static void TearDownTestSuite() { Call("draw_enable_drawevent", {1.0}); }

    // A run with the first ship, started into the tutorial as the ship select starts it.
    void SetUp() override {
        ReleaseAll();
        StartRun(1);
        Call("room_goto", {double(res::rm_tutorial)});
        RunFrames(1);
        ASSERT_EQ(CurrentRoom(), res::rm_tutorial);
        controller_ = FirstInstance(res::obj_ctrl_tutorial);
        ASSERT_GE(controller_, 0);
        total_ = Global("medaltotal").real;
    }
    void TearDown() override {
        ReleaseAll();
        // The wipe is persistent; without drawing it never gets to change the room.
        DestroyAll("obj_trans");
        EnterRoom(res::rm_menu);
    }

    double Clock() const { return Real(int(controller_), "stage_time"); }
    double DroneMode() const { return Real(int(controller_), "mode"); }
    double Box() const { return FirstInstance(res::obj_textbox); }
    int Page() const { return int(Real(int(Box()), "mode")); }
    double BoxVar(const char* name) const { return Real(int(Box()), name); }
    size_t MessageLength() const { return Text(Get(int(Box()), "msg")).size(); }

    // One frame. The medal total only ever grows (pickups); no wipe starts while the box is up.
    void Frame() {
        RunFrames(1);
        const double total = Global("medaltotal").real;
        EXPECT_GE(total, total_) << "the medal total fell at page " << Page();
        total_ = total;
        if (Box() >= 0) {
            EXPECT_EQ(Count("obj_trans"), 0);
            if (Page() != page_) {
                page_ = Page();
                page_clock_ = Clock();
            }
        }
    }
    // The step of the current page, its first counted as 1.
    int StepOfPage() const { return int(Clock() - page_clock_) + 1; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until the box's page is the given one; false when it is not within the limit.
    bool FramesToPage(int page, int limit) {
        for (int i = 0; i < limit && Page() != page; ++i) Frame();
        return Page() == page;
    }
    void WaitForBox() {
        for (int i = 0; i < 200 && Box() < 0; ++i) Frame();
        ASSERT_GE(Box(), 0);
    }
    // Frames until the next step shows the whole page (the box's first step sets its text).
    void TypeOut() {
        for (int i = 0; i < 400 && (MessageLength() == 0 || BoxVar("chr1") + 1 < double(MessageLength()));
             ++i)
            Frame();
    }
    // SHOT down for one step, up in the next.
    void TapShot() {
        Press(kShot, true);
        Frame();
        Press(kShot, false);
        Frame();
    }
    // The page typed out, then SHOT; the page that follows.
    void ReadAndTurn(int page) {
        ASSERT_EQ(Page(), page);
        TypeOut();
        TapShot();
        ASSERT_EQ(Page(), page + 1);
    }

    double controller_ = -4;
    double total_ = 0;
    int page_ = 0;
    double page_clock_ = 0;
};

// Drone pairs seen during a drill: the step of the drill's page at which each came.
struct Pairs {
    std::vector<int> frames;
    bool placed = true;  // each pair at a third and two thirds of the view, just above it
};

TEST_F(Tutorial, TheControllerOpensOneBoxAtItsStep120AndSendsNoDronesOutsideTheDrills) {
    // The room's code and the controller's Create.
    EXPECT_EQ(Global("level").real, 60);
    EXPECT_EQ(Global("pausable").real, 1);
    EXPECT_EQ(Global("gamebegin").real, 1);
    EXPECT_NEAR(Real(int(controller_), "background_vspeed", 0), 0.1, 1e-6);
    for (const char* counter : {"deathcount", "bombtimes", "deathcount2", "bombtimes2"})
        EXPECT_EQ(Global(counter).real, 0) << counter;
    EXPECT_EQ(Count("obj_ctrl_camera"), 1);
    NewInstances boxes("obj_textbox"), drones("obj_en_tutorial1");
    const double view_y = Global("yview").real;
    while (Box() < 0 && Clock() < 200) Frame();
    EXPECT_EQ(Clock(), 120);
    // The view stays on the room's one screen.
    Frames(300);
    EXPECT_EQ(Clock(), 420);
    EXPECT_EQ(Global("yview").real, view_y);
    EXPECT_EQ(boxes.Take().size(), 1u);
    // Page 1 asks for no drones.
    EXPECT_TRUE(drones.Take().empty());
    EXPECT_EQ(DroneMode(), 0);
    EXPECT_EQ(Real(int(controller_), "timer"), 0);
}

TEST_F(Tutorial, EveryPageFitsTheBandRightOfThePortrait) {
    const size_t kRows[15] = {4, 4, 2, 5, 4, 1, 4, 4, 4, 2, 1, 5, 4, 3, 2};
    Call("draw_set_font", {Global("fnt_little")});
    for (int page = 1; page <= 15; ++page) {
        const std::vector<std::string> rows = Rows(tutorial_pages::kPages[page - 1]);
        EXPECT_EQ(rows.size(), kRows[page - 1]) << page;
        for (const std::string& row : rows) {
            EXPECT_LE(row.size(), 46u) << row;
            EXPECT_LE(Call("string_width", {row.c_str()}).real, 192) << row;
            EXPECT_EQ(row.find('#'), std::string::npos) << row;
        }
    }
    EXPECT_EQ(std::string(tutorial_pages::kPages[10]).size(), 9u);
    // The drills' pages name their real goals.
    EXPECT_NE(std::string(tutorial_pages::kPages[5]).find("6 enemies"), std::string::npos);
    EXPECT_NE(std::string(tutorial_pages::kPages[12]).find("11"), std::string::npos);
    for (const int page : {0, 14})
        EXPECT_NE(std::string(tutorial_pages::kPages[page]).find("Skyward Barrage"), std::string::npos);
}

TEST_F(Tutorial, PlayedByInputTheBoxTurnsEachPageByItsRuleAndHandsTheRunToStageOne) {
    const double view_x = Global("xview").real, view_y = Global("yview").real;
    NewInstances drones("obj_en_tutorial1");
    // A drill's drone pairs, each frame checked against the page still running.
    auto drill = [&](int page, int limit, auto&& each_frame) {
        Pairs pairs;
        for (int frame = 1; frame <= limit && Page() == page; ++frame) {
            each_frame();
            const std::vector<int> fresh = drones.Take();
            if (fresh.empty()) continue;
            pairs.frames.push_back(StepOfPage());
            pairs.placed = pairs.placed && fresh.size() == 2 && Real(fresh[0], "x") == view_x + 80 &&
                           Real(fresh[1], "x") == view_x + 160 && Real(fresh[0], "y") <= view_y - 13 &&
                           Real(fresh[0], "y") >= view_y - 16;
        }
        return pairs;
    };
    auto every = [](const Pairs& pairs, int interval) {
        for (size_t k = 0; k < pairs.frames.size(); ++k)
            if (pairs.frames[k] != int(k + 1) * interval) return false;
        return !pairs.frames.empty();
    };

    // Page 1: SHOT held since before the box does not turn it, however long it is held.
    Press(kShot, true);
    WaitForBox();
    EXPECT_EQ(BoxVar("subimg"), 2);
    TypeOut();
    Frames(30);
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(Text(Get(int(Box()), "text")), tutorial_pages::kPages[0]);
    Press(kShot, false);
    Frame();
    Press(kShot, true);
    Frame();
    ASSERT_EQ(Page(), 2);
    EXPECT_EQ(BoxVar("chr1"), 0);
    Press(kShot, false);

    // Page 2: every direction 20 steps, counted apart and over any number of holds; a diagonal
    // counts for both of its directions.
    struct Held {
        std::vector<const char*> keys;
        int steps;
    };
    for (const Held& h : {Held{{"keycode_up"}, 12}, Held{{}, 5}, Held{{"keycode_up"}, 13},
                          Held{{"keycode_left", "keycode_down"}, 20}, Held{{"keycode_right"}, 19}}) {
        for (const char* key : h.keys) Press(key, true);
        Frames(h.steps);
        for (const char* key : h.keys) Press(key, false);
    }
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(BoxVar("jup_p"), 25);
    EXPECT_EQ(BoxVar("jleft_p"), 20);
    EXPECT_EQ(BoxVar("jdown_p"), 20);
    EXPECT_EQ(BoxVar("jright_p"), 19);
    Press("keycode_right", true);
    Frame();
    Press("keycode_right", false);
    ASSERT_EQ(Page(), 3);

    // Page 3: SHOT held through the typing turns it in the step it completes, and that step is
    // the first of page 4's 61 steps of SHOT.
    Press(kShot, true);
    const size_t length = MessageLength();
    int steps = 0;
    while (Page() == 3 && steps < 400) {
        Frame();
        ++steps;
    }
    EXPECT_EQ(steps, int(length));
    ASSERT_EQ(Page(), 4);
    EXPECT_EQ(BoxVar("jup_p"), 0);
    EXPECT_EQ(BoxVar("j1_p"), 1);
    Frames(59);
    EXPECT_EQ(Page(), 4);
    Frame();
    ASSERT_EQ(Page(), 5);

    // Page 5: the SHOT that turned page 3 is still down: complete, it waits for SHOT anew.
    TypeOut();
    Frames(20);
    EXPECT_EQ(Page(), 5);
    Press(kShot, false);
    Frame();
    Press(kShot, true);
    Frame();
    ASSERT_EQ(Page(), 6);
    EXPECT_EQ(DroneMode(), 1);

    // Page 6: a pair every 90 steps; the sixth drone down turns the page.
    const Pairs six = drill(6, 2000, [&] {
        EXPECT_LE(BoxVar("enemiesdead"), 6);
        Frame();
        if (Page() == 6) {
            EXPECT_LE(BoxVar("enemiesdead"), 6);
        }
    });
    ASSERT_EQ(Page(), 7);
    EXPECT_TRUE(every(six, 90)) << ::testing::PrintToString(six.frames);
    EXPECT_TRUE(six.placed);
    EXPECT_EQ(BoxVar("enemiesdead"), 6);
    EXPECT_EQ(DroneMode(), 0);
    Press(kShot, false);

    // Page 7: the stock is 2 on every step; BOMB held in two steps turns it. The bomb turns the
    // coins on the field into medals, which fly to the ship.
    EXPECT_EQ(Global("bombs").real, 2);
    const double before_bombs = total_;
    Press(kBomb, true);
    Frame();
    Press(kBomb, false);
    EXPECT_EQ(Page(), 7);
    EXPECT_EQ(Global("bombs").real, 2);
    Frames(3);
    EXPECT_EQ(Page(), 7);
    Press(kBomb, true);
    Frame();
    Press(kBomb, false);
    ASSERT_EQ(Page(), 8);

    // Pages 8 and 9, with no drones between the drills; a bomb spent on page 8.
    Frames(40);
    EXPECT_GT(total_, before_bombs);
    Press(kBomb, true);
    Frame();
    Press(kBomb, false);
    EXPECT_EQ(Global("bombs").real, 1);
    ReadAndTurn(8);
    TypeOut();
    EXPECT_TRUE(drones.Take().empty());
    EXPECT_EQ(Real(int(controller_), "timer"), 0);
    ReadAndTurn(9);
    EXPECT_EQ(BoxVar("j2_p"), 0);

    // Page 10: a pair every 30 steps until the coins raise the medal level to 2. Page 11 keeps the
    // typing count, so it is complete at once and goes with SHOT at the next step.
    Press(kShot, true);
    const Pairs ten = drill(10, 3000, [&] { Frame(); });
    ASSERT_EQ(Page(), 11);
    EXPECT_TRUE(every(ten, 30)) << ::testing::PrintToString(ten.frames);
    EXPECT_TRUE(ten.placed);
    EXPECT_EQ(Global("medallevel").real, 2);
    EXPECT_EQ(DroneMode(), 0);
    Frame();
    ASSERT_EQ(Page(), 12);
    Press(kShot, false);

    // Page 12 holds the medal count at 0; page 13 turns once more than 10 medals were picked up
    // after it, with the medals of before kept in the total.
    TypeOut();
    const double at_page12 = total_;
    EXPECT_GT(at_page12, 0);
    TapShot();
    ASSERT_EQ(Page(), 13);
    ASSERT_EQ(total_, at_page12);
    Press("keycode_left", true);
    Frames(12);
    Press("keycode_left", false);
    Press(kFocus, true);
    Press(kShot, true);
    const Pairs thirteen = drill(13, 3000, [&] {
        const double picked = total_ - at_page12;
        Frame();
        EXPECT_EQ(Page() == 14, picked > 10) << picked;
    });
    ASSERT_EQ(Page(), 14);
    EXPECT_TRUE(every(thirteen, 30)) << ::testing::PrintToString(thirteen.frames);
    EXPECT_EQ(DroneMode(), 0);
    Frame();
    ASSERT_EQ(Page(), 15);
    Press(kFocus, false);
    Press(kShot, false);

    // Page 15: SHOT ends the tutorial in that step: the run that follows starts afresh. (Read
    // once the last drones and pickups are gone, so that nothing scores in that step.)
    TypeOut();
    for (int i = 0; i < 1000 && Count("obj_en_tutorial1") + Count("obj_medalparent") > 0; ++i) Frame();
    EXPECT_GT(Global("myscore").real, 0);
    EXPECT_GT(Global("medallevel").real, 1);
    Press(kShot, true);
    Frame();
    Press(kShot, false);
    EXPECT_LT(Box(), 0);
    EXPECT_EQ(Global("bombs").real, Global("bombs_stored").real);
    struct Value {
        const char* global;
        double value;
    };
    for (const Value v :
         {Value{"lives", 3}, Value{"bombs", 2}, Value{"myscore", 0}, Value{"medallevel", 1},
          Value{"poweruplevel", 1}, Value{"chain", 0}, Value{"countdown", 0}, Value{"show_score", 0}})
        EXPECT_EQ(Global(v.global).real, v.value) << v.global;
    // The controller, stepping after the box, finds it gone and starts the wipe into stage 1.
    ASSERT_EQ(Count("obj_trans"), 1);
    EXPECT_EQ(InstanceVar(FirstInstance(res::obj_trans), "input_room").real, res::rm_stage1);
    EXPECT_EQ(Global("nextroom").real, res::rm_stage1);
}

TEST_F(Tutorial, AShotDownDroneScoresByChainDropsCoinsAndAWreckAndCountsForTheBox) {
    WaitForBox();
    const double view_x = Global("xview").real, view_y = Global("yview").real;
    NewInstances coins("obj_coin"), wrecks("obj_en1fried"), blasts("obj_explosion");
    // Two drones down the ship's column, shot down one after the other.
    const int first =
        int(Call("instance_create", {view_x + 120, view_y - 16, double(res::obj_en_tutorial1)}).real);
    const int second =
        int(Call("instance_create", {view_x + 120, view_y - 64, double(res::obj_en_tutorial1)}).real);
    Press(kShot, true);
    int deaths = 0;
    for (int frame = 0; frame < 300 && deaths < 2; ++frame) {
        const double score = Global("myscore").real, chain = Global("chain").real;
        const double killed = BoxVar("enemiesdead");
        Frame();
        const int gone = int(!Alive(first)) + int(!Alive(second));
        if (gone == deaths) continue;
        ASSERT_EQ(gone, deaths + 1) << "two drones in one step";
        deaths = gone;
        EXPECT_EQ(Global("chain").real, chain + 1);
        EXPECT_EQ(Global("myscore").real - score, 100 * (chain + 1));
        EXPECT_EQ(BoxVar("enemiesdead"), killed + 1);
        EXPECT_EQ(coins.Take().size(), 2u);
        EXPECT_EQ(wrecks.Take().size(), 1u);
        EXPECT_EQ(blasts.Take().size(), 1u);
    }
    EXPECT_EQ(deaths, 2);
    Press(kShot, false);
}

TEST_F(Tutorial, ADroneThatLeavesTheViewIsGoneWithoutScoreCoinsOrKill) {
    WaitForBox();
    // No ship in play, as between a death and the respawn: nothing to home on, the drone comes
    // straight down, then veers off to a side.
    DestroyAll("obj_player");
    const double view_x = Global("xview").real, view_y = Global("yview").real;
    NewInstances coins("obj_coin"), wrecks("obj_en1fried");
    const int drone =
        int(Call("instance_create", {view_x + 120, view_y - 16, double(res::obj_en_tutorial1)}).real);
    const double score = Global("myscore").real;
    double x = 0, y = 0;
    for (int frame = 0; frame < 600 && Alive(drone); ++frame) {
        x = Real(drone, "x");
        y = Real(drone, "y");
        Frame();
    }
    EXPECT_FALSE(Alive(drone));
    // Out of the band of the view and half a view more (the sprite is 48 wide), low in it.
    EXPECT_TRUE(x <= view_x - 24 || x >= view_x + 384 || y >= view_y + 504) << x << ", " << y;
    EXPECT_GT(y, view_y + 48);
    EXPECT_EQ(Global("myscore").real, score);
    EXPECT_EQ(BoxVar("enemiesdead"), 0);
    EXPECT_TRUE(coins.Take().empty());
    EXPECT_TRUE(wrecks.Take().empty());
}

}  // namespace

}  // namespace tutorial_test
}  // namespace
