// The title menu, the options window, the rebinding box, the shop, ship select and the ending on
// the running game, driven by keys as a player drives them.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/pixel_glyphs.h"
#include "engine/room/room_draw.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/surface_pixels.h"

void pvl_Object_obj_shipselect_Other_5(CInstance* self, CInstance* other);

namespace {
namespace frontend_test {
using namespace game_test;
// The fixture's Global, not the code::Global that the game's headers bring in.
using game_test::Global;

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path SaveFile(const char* name) {
    return SaveFolder() / "SkywardBarrage" / name;
}

class Frontend : public GameTest {
protected:
    // A key held long enough for the input controller to see it, then released.
    static void Tap(SDL_Scancode key) {
        Key(key, true);
        RunFrames(2);
        Key(key, false);
        RunFrames(2);
    }
    static void Taps(std::initializer_list<SDL_Scancode> keys) {
        for (const SDL_Scancode key : keys) Tap(key);
    }
    static void ClearWipe() {
        DestroyAll("obj_trans");
        SetGlobal("levelend", 0.0);
    }
    // The title room with the intro skipped and every input released.
    static int Title() {
        ClearWipe();
        EnterRoom(res::rm_menu);
        const int menu = int(FirstInstance(res::obj_ctrl_menu));
        Key(SDL_SCANCODE_Z, true);
        for (int n = 0; n < 10 && Real(menu, "postintro") != 1; ++n) RunFrames(1);
        Key(SDL_SCANCODE_Z, false);
        RunFrames(3);
        EXPECT_EQ(Real(menu, "postintro"), 1);
        EXPECT_EQ(Real(menu, "hook"), 0);
        return menu;
    }
    void TearDown() override { ClearWipe(); }
};

TEST_F(Frontend, TitleMenuMovesWrapsAndChangesTheModeOnlyOnItsLine) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        double selection, choice;
    };
    const Case cases[] = {
        {{SDL_SCANCODE_UP}, 5, 1},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}, 1, 1},
        {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT}, 1, 4},
        {{SDL_SCANCODE_LEFT}, 1, 1},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT}, 2, 1},
    };
    for (const Case& c : cases) {
        const int menu = Title();
        for (const SDL_Scancode key : c.keys) Tap(key);
        EXPECT_EQ(Real(menu, "selection"), c.selection) << c.keys.size();
        EXPECT_EQ(Real(menu, "choice"), c.choice) << c.keys.size();
    }
}

TEST_F(Frontend, TitleMenuStartsOnlyTheModesOnOffer) {
    struct Case {
        int rights;
        double rushunlocked;
        bool starts;
        const char* global;
        double value;
    };
    const Case cases[] = {
        {1, 0, true, "stageselect", 1},
        {2, 0, false, "bossrush", 0},
        {2, 1, true, "bossrush", 1},
        {3, 1, true, "bossrush", 2},
    };
    for (const Case& c : cases) {
        SetGlobal("rushunlocked", c.rushunlocked);
        SetGlobal("rushunlocked2", c.rushunlocked);
        Title();
        for (int k = 0; k < c.rights; ++k) Tap(SDL_SCANCODE_RIGHT);
        Tap(SDL_SCANCODE_Z);
        EXPECT_EQ(Count("obj_trans"), c.starts ? 1 : 0) << c.rights;
        EXPECT_EQ(Global(c.global).real, c.value) << c.rights;
        if (c.starts) {
            EXPECT_EQ(Global("nextroom").real, res::rm_shipselect);
        }
    }
    SetGlobal("rushunlocked", 0.0);
    SetGlobal("rushunlocked2", 0.0);
}

TEST_F(Frontend, ScoreBoardTurnsPagesOnAHeldDirectionAndClosesOnAFreshConfirm) {
    const int menu = Title();
    Taps({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN});
    Key(SDL_SCANCODE_Z, true);  // opens the board and stays held
    RunFrames(6);
    const int board = int(FirstInstance(res::obj_ctrl_scoreboard));
    ASSERT_GE(board, 0);
    EXPECT_EQ(Real(menu, "enabled"), 0);
    Key(SDL_SCANCODE_Z, false);
    Key(SDL_SCANCODE_RIGHT, true);
    RunFrames(3);
    EXPECT_EQ(Real(board, "mode"), 2);
    RunFrames(30);
    EXPECT_EQ(Real(board, "mode"), 3);
    RunFrames(60);
    EXPECT_EQ(Real(board, "mode"), 4);
    Key(SDL_SCANCODE_RIGHT, false);
    Tap(SDL_SCANCODE_Z);
    EXPECT_FALSE(Alive(board));
    EXPECT_EQ(Real(menu, "enabled"), 1);
}

// The option page and item the window shows, reached as the player reaches them.
int OpenOptions() {
    const int config = CreateAt("obj_ctrl_config", 0, 0);
    RunFrames(2);
    return config;
}

TEST_F(Frontend, DeadZoneStopsAtItsLowEndAndShowsTenPercent) {
    Title();
    SetGlobal("deadzone", 0.3);
    const int config = OpenOptions();
    Tap(SDL_SCANCODE_Z);  // CONTROL SETTINGS
    ASSERT_EQ(Real(config, "category"), 1);
    Taps({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT});
    EXPECT_EQ(Text(Get(config, "dz")), "10%");
    const double low = Global("deadzone").real;
    EXPECT_NEAR(low, 0.1, 1e-9);
    Tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Global("deadzone").real, low);
    EXPECT_EQ(Text(Get(config, "dz")), "10%");
    DestroyAll("obj_ctrl_config");
}

TEST_F(Frontend, VolumeTextsAndTheirEnds) {
    Title();
    const int config = OpenOptions();
    Taps({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_Z});  // AUDIO SETTINGS
    ASSERT_EQ(Real(config, "category"), 6);
    struct Case {
        double volume;
        const char* text;
    };
    for (const Case& c : {Case{100, "MAX"}, Case{0, "OFF"}, Case{50, "50%"}}) {
        SetGlobal("music_volume", c.volume);
        SetGlobal("sfx_volume", c.volume);
        RunFrames(1);
        EXPECT_EQ(Text(Get(config, "vol_music")), c.text);
        EXPECT_EQ(Text(Get(config, "vol_sfx")), c.text);
    }
    SetGlobal("music_volume", 100.0);
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Global("music_volume").real, 100);
    Tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Global("music_volume").real, 90);
    DestroyAll("obj_ctrl_config");
}

TEST_F(Frontend, LeavingOptionsWritesTheSettingsThatTheNextStartReads) {
    const int menu = Title();
    Taps({SDL_SCANCODE_DOWN, SDL_SCANCODE_Z});
    ASSERT_EQ(Count("obj_ctrl_config"), 1);
    EXPECT_EQ(Real(menu, "enabled"), 0);
    fs::remove(SaveFile("config.ini"));
    SetGlobal("music_volume", 70.0);
    SetGlobal("scanlines", 2.0);
    Taps({SDL_SCANCODE_UP, SDL_SCANCODE_Z});  // EXIT CONFIG
    EXPECT_EQ(Count("obj_ctrl_config"), 0);
    EXPECT_EQ(Real(menu, "enabled"), 1);
    ASSERT_TRUE(fs::exists(SaveFile("config.ini")));
    SetGlobal("music_volume", 20.0);
    SetGlobal("scanlines", 0.0);
    RunScript(pvl_Script_scr_config_load, {"config.ini"});
    EXPECT_EQ(Global("music_volume").real, 70);
    EXPECT_EQ(Global("scanlines").real, 2);
    SetGlobal("scanlines", 0.0);
    SetGlobal("music_volume", 100.0);
}

// The music list offers the lists of the game and save folders by name; a choice outside them is
// never taken.
TEST_F(Frontend, MusicPackComesFromTheListOfTheGameAndSaveFolders) {
    Title();
    const ScriptValue before = Global("music_ini");
    std::ofstream(SaveFile("mine.ini")) << "[Boss1]\nPath=music/none.ogg\n";
    const int config = OpenOptions();
    Taps({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_Z});  // AUDIO SETTINGS
    Taps({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_Z});                     // DEFINE MUSIC PACK
    RunFrames(2);
    ASSERT_EQ(Real(config, "picking"), 1);
    std::vector<std::string> names;
    for (int k = 0; k < int(Real(config, "music_count")); ++k)
        names.push_back(Text(Get(config, "music_list", k)));
    EXPECT_NE(std::find(names.begin(), names.end(), "mine.ini"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "music.ini"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "config.ini"), names.end());
    int mine = int(std::find(names.begin(), names.end(), "mine.ini") - names.begin());
    for (int k = 0; k < mine; ++k) Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    EXPECT_EQ(Real(config, "picking"), 0);
    EXPECT_EQ(Text(Global("music_ini")), "mine.ini");
    for (const char* outside : {"../mine.ini", "/etc/hosts", "absent.ini", "config", "sub\\mine.ini"})
        EXPECT_EQ(RunScript(pvl_Script_scr_pickmusicini, {outside}).real, 0) << outside;
    EXPECT_EQ(Text(Global("music_ini")), "mine.ini");
    SetGlobal("music_ini", before);
    fs::remove(SaveFile("mine.ini"));
    DestroyAll("obj_ctrl_config");
}

class Rebinding : public Frontend {
protected:
    static constexpr const char* kBindings[8] = {"keycode_up",      "keycode_down",    "keycode_left",
                                                 "keycode_right",   "keycode_button1", "keycode_button2",
                                                 "keycode_button3", "keycode_button4"};
    void TearDown() override {
        DestroyAll("obj_ctrl_rebind");
        Call("instance_activate_object", {double(res::obj_ctrl_input)});
        const double keys[8] = {38, 40, 37, 39, 90, 88, 16, 13};
        for (int k = 0; k < 8; ++k) SetGlobal(kBindings[k], keys[k]);
        Frontend::TearDown();
    }
    // The options' CONTROL SETTINGS page and its DEFINE KEYBOARD entry, reached from the title by keys.
    static int OpenKeyRebinding() {
        Title();
        Taps({SDL_SCANCODE_DOWN, SDL_SCANCODE_Z, SDL_SCANCODE_Z, SDL_SCANCODE_Z});
        const int box = int(FirstInstance(res::obj_ctrl_rebind));
        EXPECT_GE(box, 0) << "DEFINE KEYBOARD opened no rebinding box";
        return box;
    }

    // A key pressed at the box's prompt once the prompt takes keys, held for a few steps.
    static void Answer(int box, SDL_Scancode key) {
        for (int n = 0; n < 40 && Alive(box) && Real(box, "timer") <= 30; ++n) RunFrames(1);
        Key(key, true);
        RunFrames(3);
        Key(key, false);
        RunFrames(1);
    }

    static std::vector<double> KeyBindings() {
        std::vector<double> keys;
        for (const char* name : kBindings) keys.push_back(Global(name).real);
        return keys;
    }
};

TEST_F(Rebinding, AKeyPromptKeepsTheOldKeyAndRefusesOneAlreadyGiven) {
    EnterRoom(res::rm_menu);
    const int box = CreateAt("obj_ctrl_rebind", 0, 0);
    Set(box, "control", 1.0);
    RunFrames(40);
    EXPECT_EQ(Global("keycode_up").real, 38);  // nothing held: the old key stays
    Key(SDL_SCANCODE_A, true);
    RunFrames(3);
    EXPECT_EQ(Global("keycode_up").real, 65);
    EXPECT_EQ(Real(box, "mode"), 2);
    Key(SDL_SCANCODE_A, false);
    RunFrames(35);
    Key(SDL_SCANCODE_A, true);  // already UP's
    RunFrames(3);
    EXPECT_EQ(Real(box, "mode"), 2);
    EXPECT_EQ(Global("keycode_down").real, 40);
    Key(SDL_SCANCODE_A, false);
    Key(SDL_SCANCODE_S, true);
    RunFrames(3);
    EXPECT_EQ(Global("keycode_down").real, 83);
    EXPECT_EQ(Real(box, "mode"), 3);
    Key(SDL_SCANCODE_S, false);
    RunFrames(2);
}

TEST_F(Rebinding, AKeyAnotherActionHasIsRefusedWithThatActionsNameOnThePrompt) {
    const int box = OpenKeyRebinding();
    ASSERT_GE(box, 0);
    struct Press {
        SDL_Scancode key;
        const char* prompt;   // the prompt the key answers
        const char* refused;  // the action named in the refusal; null when the key is taken
    };
    const Press presses[] = {
        {SDL_SCANCODE_A, "Press a key for UP", nullptr},
        {SDL_SCANCODE_A, "Press a key for DOWN", "UP"},
        {SDL_SCANCODE_S, "Press a key for DOWN", nullptr},
        {SDL_SCANCODE_D, "Press a key for LEFT", nullptr},
        {SDL_SCANCODE_F, "Press a key for RIGHT", nullptr},
        {SDL_SCANCODE_D, "Press a key for SHOT", "LEFT"},
        {SDL_SCANCODE_G, "Press a key for SHOT", nullptr},
        {SDL_SCANCODE_H, "Press a key for BOMB", nullptr},
        {SDL_SCANCODE_H, "Press a key for FOCUS", "BOMB"},
        {SDL_SCANCODE_J, "Press a key for FOCUS", nullptr},
        {SDL_SCANCODE_K, "Press a key for PAUSE", nullptr},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(std::string(press.prompt) + (press.refused != nullptr ? " refused" : ""));
        ASSERT_TRUE(Alive(box));
        EXPECT_EQ(Text(Get(box, "msg")).substr(0, std::string(press.prompt).size()), press.prompt);
        const double mode = Real(box, "mode");
        Answer(box, press.key);
        if (press.refused == nullptr) {
            EXPECT_TRUE(!Alive(box) || Real(box, "mode") == mode + 1);
            if (Alive(box)) {
                EXPECT_EQ(Text(Get(box, "msg")).find("already used"), std::string::npos);
                EXPECT_EQ(Real(box, "rect_h"), 20);
            }
        } else {
            EXPECT_EQ(Real(box, "mode"), mode);
            EXPECT_EQ(Text(Get(box, "msg")),
                      std::string(press.prompt) + "\r\nalready used by " + press.refused);
            EXPECT_EQ(Real(box, "rect_h"), 31);
        }
    }
    RunFrames(2);
    EXPECT_FALSE(Alive(box));
    EXPECT_EQ(KeyBindings(), (std::vector<double>{65, 83, 68, 70, 71, 72, 74, 75}));
    EXPECT_EQ(Count("obj_ctrl_input"), 1);
    DestroyAll("obj_ctrl_config");
}

TEST_F(Rebinding, EscapeCancelsThePassAndPutsEveryKeyBack) {
    struct Case {
        std::vector<SDL_Scancode> given;  // keys taken before Escape
        int wait;                         // steps of the prompt before Escape
    };
    const Case cases[] = {{{}, 2}, {{SDL_SCANCODE_A, SDL_SCANCODE_S}, 35}, {{SDL_SCANCODE_A}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.given.size()) + " keys, " + std::to_string(c.wait) + " steps");
        const std::vector<double> before = KeyBindings();
        const int box = OpenKeyRebinding();
        ASSERT_GE(box, 0);
        const int config = int(FirstInstance(res::obj_ctrl_config));
        for (const SDL_Scancode key : c.given) Answer(box, key);
        EXPECT_EQ(Real(box, "mode"), 1.0 + double(c.given.size()));
        if (!c.given.empty()) {
            EXPECT_NE(KeyBindings(), before);
        }
        RunFrames(c.wait);
        Key(SDL_SCANCODE_ESCAPE, true);
        RunFrames(2);
        EXPECT_FALSE(Alive(box));
        EXPECT_EQ(KeyBindings(), before);
        Key(SDL_SCANCODE_ESCAPE, false);
        RunFrames(2);
        // The options page is back as it was, and the controls answer again.
        EXPECT_TRUE(Alive(config));
        EXPECT_EQ(Real(config, "category"), 1);
        EXPECT_EQ(Count("obj_ctrl_input"), 1);
        DestroyAll("obj_ctrl_config");
    }
}

// A pad lost while its prompt had already waited past a second still closes the box.
TEST_F(Rebinding, APadLostLateClosesTheBox) {
    EnterRoom(res::rm_menu);
    SetGlobal("joy_id", -1.0);
    const int box = CreateAt("obj_ctrl_rebind", 0, 0);
    Set(box, "control", 4.0);
    Set(box, "mode", 2.0);
    Set(box, "timer", 75.0);
    RunFrames(2);
    EXPECT_FALSE(Alive(box));
    EXPECT_EQ(Count("obj_ctrl_input"), 1);
}

class Shop : public Frontend {
protected:
    void TearDown() override {
        DestroyAll("obj_shopv2");
        std::error_code ignored;
        if (fs::is_directory(SaveFile("unlock.qzr"))) fs::remove_all(SaveFile("unlock.qzr"), ignored);
        SetGlobal("axelunlocked", 0.0);
        SetGlobal("medaltotal", 0.0);
        RunScript(pvl_Script_scr_unlock_save, {"unlock.qzr"});
        Frontend::TearDown();
    }
    // The shop open on its first cell, every input released.
    static int Open() {
        EnterRoom(res::rm_menu);
        const int shop = CreateAt("obj_shopv2", 0, 0);
        RunFrames(2);
        return shop;
    }
};

TEST_F(Shop, AxelCostsExactlyAHundredMedals) {
    struct Case {
        double medals;
        double unlocked, left;
    };
    for (const Case& c : {Case{100, 1, 0}, Case{99, 0, 99}}) {
        SetGlobal("axelunlocked", 0.0);
        SetGlobal("medaltotal", c.medals);
        RunScript(pvl_Script_scr_unlock_save, {"unlock.qzr"});
        const std::string before = Bytes(SaveFile("unlock.qzr"));
        const int shop = Open();
        Tap(SDL_SCANCODE_Z);
        EXPECT_EQ(Global("axelunlocked").real, c.unlocked) << c.medals;
        EXPECT_EQ(Global("medaltotal").real, c.left) << c.medals;
        EXPECT_EQ(Bytes(SaveFile("unlock.qzr")) != before, c.unlocked == 1) << c.medals;
        // A second confirm on the owned ship buys nothing and shows it as owned.
        Tap(SDL_SCANCODE_Z);
        EXPECT_EQ(Global("medaltotal").real, c.left);
        if (c.unlocked == 1) {
            EXPECT_EQ(Text(Get(shop, "datacubes", 0)), "You already bought Axel!");
        }
        DestroyAll("obj_shopv2");
    }
}

TEST_F(Shop, APurchaseTheUnlockFileCannotHoldIsGivenBack) {
    SetGlobal("axelunlocked", 0.0);
    SetGlobal("medaltotal", 150.0);
    fs::remove(SaveFile("unlock.qzr"));
    fs::create_directory(SaveFile("unlock.qzr"));
    const int shop = Open();
    Tap(SDL_SCANCODE_Z);
    EXPECT_EQ(Global("axelunlocked").real, 0);
    EXPECT_EQ(Global("medaltotal").real, 150);
    EXPECT_EQ(Text(Get(shop, "desc", 0)), "Could not save! Nothing was bought.");
}

// Another copy of the game running at once saved the unlock file after this copy read it: Axel
// bought there already, or the medals spent on Arashi. This copy's purchase of Axel is then given
// back, as the shop alone would have refused it; a file that only moved the coins takes it.
TEST_F(Shop, APurchaseAnotherCopyMadeOrPaidForFirstIsGivenBack) {
    struct Case {
        const char* name;
        double medals, axel, arashi;  // in the other copy's file
        double has_axel, left;
        const char* told;
    };
    for (const Case& c : {Case{"bought there", 50, 1, 0, 1, 50, "Another copy of the game bought it first."},
                          Case{"spent there", 0, 0, 1, 0, 0, "Another copy of the game spent the medals."},
                          Case{"coins only", 150, 0, 0, 1, 50, nullptr}}) {
        SetGlobal("medaltotal", c.medals);
        SetGlobal("axelunlocked", c.axel);
        SetGlobal("raijinunlocked", c.arashi);
        SetGlobal("coins", 7.0);
        RunScript(pvl_Script_scr_unlock_save, {"unlock.qzr"});
        const std::string other = Bytes(SaveFile("unlock.qzr"));
        // This copy read the file before: 150 medals (1000 where Arashi was bought), nothing owned.
        SetGlobal("medaltotal", c.arashi == 1 ? 1000.0 : 150.0);
        SetGlobal("axelunlocked", 0.0);
        SetGlobal("raijinunlocked", 0.0);
        SetGlobal("coins", 0.0);
        RunScript(pvl_Script_scr_unlock_save, {"unlock.qzr"});
        std::ofstream(SaveFile("unlock.qzr"), std::ios::binary | std::ios::trunc) << other;
        const int shop = Open();
        Tap(SDL_SCANCODE_Z);
        EXPECT_EQ(Global("axelunlocked").real, c.has_axel) << c.name;
        EXPECT_EQ(Global("medaltotal").real, c.left) << c.name;
        EXPECT_EQ(Global("raijinunlocked").real, c.arashi) << c.name;
        EXPECT_EQ(Global("coins").real, 7) << c.name;
        if (c.told != nullptr) {
            EXPECT_EQ(Text(Get(shop, "desc", 0)), c.told) << c.name;
            // In the message box, as the taglines are.
            Call("draw_set_font", {Global("fnt_little")});
            EXPECT_LE(16 + Call("string_width", {c.told}).real, 240 - 4) << c.told;
        }
        RunScript(pvl_Script_scr_unlock_load, {"unlock.qzr"});
        EXPECT_EQ(Global("axelunlocked").real, c.has_axel) << c.name;
        EXPECT_EQ(Global("medaltotal").real, c.left) << c.name;
        DestroyAll("obj_shopv2");
    }
    SetGlobal("raijinunlocked", 0.0);
    SetGlobal("coins", 0.0);
}

TEST_F(Shop, TheExitRowClosesTheShopAndGivesTheMenuBack) {
    const int menu = Title();
    Taps({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_Z});
    ASSERT_EQ(Count("obj_shopv2"), 1);
    EXPECT_EQ(Real(menu, "enabled"), 0);
    Taps({SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
          SDL_SCANCODE_DOWN, SDL_SCANCODE_Z});
    EXPECT_EQ(Count("obj_shopv2"), 0);
    EXPECT_EQ(Real(menu, "enabled"), 1);
}

// The shop's item line: the name at 16 and the price at 160, in the small font. No name, owned or
// not, runs into the price, and no tagline runs off the message box.
TEST_F(Shop, NamesStopShortOfThePriceAndTaglinesStayInTheBox) {
    const char* const flags[] = {"axelunlocked",       "raijinunlocked", "karinunlocked", "ameliaunlocked",
                                 "unlimitedcontinues", "rushunlocked",   "rushunlocked2", "secretwallpaper"};
    for (const double owned : {0.0, 1.0}) {
        for (const char* flag : flags) SetGlobal(flag, owned);
        const int shop = Open();
        Call("draw_set_font", {Global("fnt_little")});
        for (int column = 0; column < 2; ++column)
            for (int row = 0; row < 4; ++row) {
                const int cell = column * 32000 + row;
                const std::string name = Text(Get(shop, "datacubes", cell));
                EXPECT_LE(16 + Call("string_width", {name.c_str()}).real, 160 - 3) << name;
                const std::string tagline = Text(Get(shop, "desc", cell));
                EXPECT_LE(16 + Call("string_width", {tagline.c_str()}).real, 240 - 4) << tagline;
            }
        DestroyAll("obj_shopv2");
    }
    for (const char* flag : flags) SetGlobal(flag, 0.0);
}

class ShipSelect : public Frontend {
protected:
    // The select screen with its entry delay over.
    static int Open() {
        EnterRoom(res::rm_shipselect);
        const int select = int(FirstInstance(res::obj_shipselect));
        Set(select, "timer", 0.0);
        RunFrames(2);
        return select;
    }
};

// A boss rush is played at its own level, whatever an earlier run left.
TEST_F(ShipSelect, BossRushSetsItsOwnModeAndThreat) {
    struct Case {
        double bossrush;
        int room;
        double mode, threat;
    };
    for (const Case& c : {Case{1, res::rm_bossrush, 0, 1}, Case{2, res::rm_bossrushEX, 3, 3}}) {
        // Set once the screen is open: entering it starts a fresh run when none was started.
        Open();
        SetGlobal("QZMode", 3.0);
        SetGlobal("threatlevel", 3.0);
        SetGlobal("bossrush", c.bossrush);
        Tap(SDL_SCANCODE_Z);
        EXPECT_EQ(Global("nextroom").real, c.room);
        EXPECT_EQ(Global("QZMode").real, c.mode);
        EXPECT_EQ(Global("threatlevel").real, c.threat);
        ClearWipe();
    }
    SetGlobal("bossrush", 0.0);
}

TEST_F(ShipSelect, LockedShipsAndTheLastStageNeedTheirUnlocks) {
    // Set once the screen is open: entering it starts a fresh run, from the title's START.
    const int select = Open();
    SetGlobal("bossrush", 0.0);
    SetGlobal("stageselect", 1.0);
    SetGlobal("TLBStageSelect", 0.0);
    Taps({SDL_SCANCODE_RIGHT, SDL_SCANCODE_Z});  // ship 2, locked
    EXPECT_EQ(Real(select, "mode"), 1);
    EXPECT_EQ(Global("shipselect").real, 1);
    Taps({SDL_SCANCODE_LEFT, SDL_SCANCODE_Z, SDL_SCANCODE_RIGHT, SDL_SCANCODE_Z});  // ship 1, expert
    ASSERT_EQ(Real(select, "mode"), 3);
    for (int k = 0; k < 6; ++k) Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);  // ST7, locked
    EXPECT_EQ(Count("obj_trans"), 0);
    Taps({SDL_SCANCODE_UP, SDL_SCANCODE_Z});
    EXPECT_EQ(Global("nextroom").real, res::rm_stage6);
    EXPECT_EQ(Global("QZMode").real, 1);
    SetGlobal("stageselect", 0.0);
}

// A run begins at the first medal level's threshold, whatever the run before it reached.
TEST_F(ShipSelect, ARunStartsAtTheFirstMedalThreshold) {
    SetGlobal("bossrush", 0.0);
    SetGlobal("medalmax", 250.0);  // what a run that reached medal level 6 leaves
    const int select = Open();
    Taps({SDL_SCANCODE_Z, SDL_SCANCODE_Z, SDL_SCANCODE_DOWN, SDL_SCANCODE_Z});
    EXPECT_EQ(Global("nextroom").real, res::rm_stage1);
    RunEvent(select, pvl_Object_obj_shipselect_Other_5);  // its room end, as the wipe leaves the room
    EXPECT_EQ(Global("medalmax").real, 50);
    ClearWipe();
}

// The mode choice picture names its two modes where the cursor points at them: STANDARD over the
// cursor's left place (x 40 of the picture), EXPERT over its right one (x 120), in the picture's
// white letters of the pixel font.
TEST_F(ShipSelect, TheModePictureNamesBothModesAboveTheirCursorPlaces) {
    const Picture picture = SpritePicture(double(res::spr_difficulty));
    ASSERT_EQ(picture.width, 160);
    auto white = [&](int x, int y) {
        const uint32_t p = picture.at(x, y);
        return (p & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) > 200 && (p >> 24) > 200;
    };
    // Where every lit pixel of the word's glyphs is white in the picture.
    auto found_at = [&](const std::string& word, int x0, int y0) {
        for (size_t k = 0; k < word.size(); ++k)
            for (int column = 0; column < kPixelGlyphColumns; ++column)
                for (int row = 0; row < kPixelGlyphRows; ++row)
                    if ((PixelGlyph(uint8_t(word[k]))[column] >> row) & 1) {
                        const int x = x0 + int(k) * (kPixelGlyphColumns + 1) + column, y = y0 + row;
                        if (x >= picture.width || y >= picture.height || !white(x, y)) return false;
                    }
        return true;
    };
    struct Case {
        const char* name;
        int cursor_x;
    };
    for (const Case& c : {Case{"STANDARD", 40}, Case{"EXPERT", 120}}) {
        const int width = int(std::string(c.name).size()) * (kPixelGlyphColumns + 1) - 1;
        bool found = false;
        for (int y = 0; y + kPixelGlyphRows <= picture.height && !found; ++y)
            for (int x = c.cursor_x - width / 2 - 4; x <= c.cursor_x - width / 2 + 4 && !found; ++x)
                found = x >= 0 && found_at(c.name, x, y);
        EXPECT_TRUE(found) << c.name;
    }
}

// The music caption covers nothing any screen draws. Each screen is drawn three times in one frame:
// whole, without the caption and without the screen. What the caption changes must not meet what
// the screen draws, dark covers and see-through dark panels (which leave the room darkened
// beneath them) aside.
class Caption : public Frontend {
protected:
    static Picture Redraw() {
        DrawRoom();
        return RoomPicture();
    }
    static void Show(std::initializer_list<int> objects, double visible) {
        for (const int object : objects) {
            const int count = int(Call("instance_number", {double(object)}).real);
            for (int k = 0; k < count; ++k)
                SetInstanceVar(Call("instance_find", {double(object), double(k)}).real, "visible", visible);
        }
    }
    struct Layers {
        std::vector<bool> caption, screen;
    };
    static Layers Draw(std::initializer_list<int> objects) {
        const double music = FirstInstance(res::obj_ctrl_music);
        EXPECT_EQ(InstanceVar(music, "info").real, 0) << "no caption";
        EXPECT_GE(InstanceVar(music, "alpha").real, 0.99);
        const Picture whole = Redraw(), again = Redraw();
        SetInstanceVar(music, "visible", 0.0);
        const Picture without_caption = Redraw();
        Show(objects, 0.0);
        const Picture plain = Redraw();
        Show(objects, 1.0);
        SetInstanceVar(music, "visible", 1.0);
        // A channel that a dark cover leaves at most a third of what was beneath.
        auto darkened = [](uint32_t over, uint32_t under) {
            for (int shift = 0; shift < 24; shift += 8)
                if (int((over >> shift) & 255) > int((under >> shift) & 255) / 3 + 3) return false;
            return true;
        };
        Layers layers;
        for (size_t i = 0; i < whole.pixels.size(); ++i) {
            layers.caption.push_back(whole.pixels[i] != without_caption.pixels[i] &&
                                     whole.pixels[i] == again.pixels[i]);
            layers.screen.push_back(without_caption.pixels[i] != plain.pixels[i] &&
                                    !darkened(without_caption.pixels[i], plain.pixels[i]));
        }
        return layers;
    }
    static void ExpectNothingCovered(const char* screen, std::initializer_list<int> objects) {
        SCOPED_TRACE(screen);
        const Layers layers = Draw(objects);
        int caption = 0, drawn = 0, covered = 0;
        for (size_t i = 0; i < layers.caption.size(); ++i) {
            caption += layers.caption[i];
            drawn += layers.screen[i];
            covered += layers.caption[i] && layers.screen[i];
        }
        EXPECT_GT(caption, 100);
        EXPECT_GT(drawn, 100);
        EXPECT_EQ(covered, 0);
    }
    // A room entered as the game enters it (its caption looked up), the caption faded in.
    static void Enter(int room) {
        ClearWipe();
        SetGlobal("nextroom", double(room));
        EnterRoom(room);
        RunFrames(100);
    }
};

TEST_F(Caption, CoversNothingOnTheSelectScreens) {
    SetGlobal("bossrush", 0.0);
    for (const double stage_select : {1.0, 0.0}) {
        Enter(res::rm_shipselect);
        SetGlobal("stageselect", stage_select);
        SetGlobal("tutorial_nag", 1.0);
        const int select = int(FirstInstance(res::obj_shipselect));
        ExpectNothingCovered("ship choice", {res::obj_shipselect});
        Tap(SDL_SCANCODE_Z);
        ASSERT_EQ(Real(select, "mode"), 2);
        ExpectNothingCovered("mode choice", {res::obj_shipselect});
        Tap(SDL_SCANCODE_Z);
        ASSERT_EQ(Real(select, "mode"), stage_select == 1 ? 3 : 4);
        ExpectNothingCovered(stage_select == 1 ? "stage list" : "tutorial question", {res::obj_shipselect});
    }
    SetGlobal("stageselect", 0.0);
}

TEST_F(Caption, CoversNothingInPlay) {
    Enter(res::rm_stage1);
    SetGlobal("myscore", 1234560.0);
    SetGlobal("medalbonus", 250.0);
    RunFrames(1);
    ExpectNothingCovered("heads-up display", {res::obj_ctrl_game});
    CreateAt("obj_ctrl_pause", 0, 0);
    RunFrames(2);
    ExpectNothingCovered("pause menu", {res::obj_ctrl_pause});
    Tap(SDL_SCANCODE_Z);  // RESUME GAME
    ASSERT_EQ(Count("obj_ctrl_pause"), 0);
    // The continue screen restarts the caption with its own theme; then the continue is bought.
    SetGlobal("lives_stored", 0.0);
    SetGlobal("coinrun", 100.0);
    CreateAt("obj_ctrl_continue", 120, 240);
    RunFrames(100);
    ExpectNothingCovered("continue", {res::obj_ctrl_continue});
    Tap(SDL_SCANCODE_Z);
    RunFrames(30);
    EXPECT_EQ(Count("obj_ctrl_continue"), 0);
    EXPECT_TRUE(Truth(Call("instance_exists", {double(res::obj_ctrl_steam)})));
    SetGlobal("lives_stored", 3.0);
}

TEST_F(Caption, CoversNothingOnTheEndingPages) {
    SetGlobal("QZMode", 0.0);
    SetGlobal("shipselect", 1.0);
    Enter(res::rm_end);
    // The page's picture fills the view down to the text box at 240: the caption stands on the
    // picture, clear of the box and its lines.
    const Layers layers = Draw({res::obj_ctrl_endQZ});
    int caption = 0, lowest = 0;
    for (size_t i = 0; i < layers.caption.size(); ++i)
        if (layers.caption[i]) {
            ++caption;
            lowest = std::max(lowest, int(i / 240));
        }
    EXPECT_GT(caption, 100);
    EXPECT_LT(lowest, 240);
}

class Ending : public Frontend {
protected:
    // Runs the current page to its last step.
    static void NextPage(int ending) {
        Set(ending, "timer", 599.0);
        RunFrames(1);
    }
    // A run of the mode with the ship, started as the title and the ship select start one, with the
    // score the in-game controller takes over, then the ending room.
    static void EnterTheEnding(double mode, double ship) {
        StartRun(ship);
        SetGlobal("QZMode", mode);
        SetGlobal("myscore", Global("score_stored"));
        EnterRoom(res::rm_end);
    }
    // The standard ending of the first ship entered: its controller.
    static int EnterTheStandardEnding() {
        EnterTheEnding(0, 1);
        return int(FirstInstance(res::obj_ctrl_endQZ));
    }
    // Runs the three pages before the credits; the page reached.
    static double TurnToTheCredits(int ending) {
        for (int k = 0; k < 3; ++k) NextPage(ending);
        return Real(ending, "currentimg");
    }
};

TEST_F(Ending, PagesFollowTheModeAndThePilotThenTheCreditsRise) {
    struct Case {
        double mode, ship;
        std::vector<double> pages;
        const char* signature;
    };
    const Case cases[] = {{0, 3, {1, 3, 4, 5}, "- Arashi"}, {1, 2, {1, 2, 3, 4, 5}, "- Makoto"}};
    for (const Case& c : cases) {
        SetGlobal("gamecomplete", 0.0);
        EnterTheEnding(c.mode, c.ship);
        RunFrames(1);
        const int ending = int(FirstInstance(res::obj_ctrl_endQZ));
        EXPECT_EQ(Global("gamecomplete").real, 1);
        std::vector<double> pages = {Real(ending, "currentimg")};
        EXPECT_EQ(Text(Get(ending, "textstring")).rfind("~ ", 0), 0u);
        while (pages.back() < 5 && pages.size() < 8) {
            NextPage(ending);
            pages.push_back(Real(ending, "currentimg"));
            // The page's last step still ran its own text event.
            const std::string text = Text(Get(ending, "textstring"));
            if (pages[pages.size() - 2] == 4) {
                EXPECT_NE(text.find(c.signature), std::string::npos) << text;
            }
        }
        EXPECT_EQ(pages, c.pages);
        RunFrames(1);
        const std::string credits = Text(Get(ending, "creditstring"));
        EXPECT_EQ(credits.rfind("\r\nIF YOU WANT TO SKIP CREDITS\r\nPRESS FIRE BUTTON NOW!\r\n", 0), 0u);
        int lines = 1;
        for (size_t at = credits.find("\r\n"); at != std::string::npos; at = credits.find("\r\n", at + 2))
            ++lines;
        EXPECT_EQ(lines, 45);
        const double scroll = Real(ending, "yscroll");
        RunFrames(10);
        EXPECT_NEAR(Real(ending, "yscroll"), scroll - 2, 1e-6);
        EXPECT_EQ(Real(ending, "currentimg"), 5);
    }
}

TEST_F(Ending, ShotOnTheCreditsOpensTheInitialsEntryOnce) {
    const int ending = EnterTheStandardEnding();
    Tap(SDL_SCANCODE_Z);  // the epilogue cannot be skipped
    EXPECT_EQ(Count("obj_ctrl_gameover"), 0);
    ASSERT_EQ(TurnToTheCredits(ending), 5);
    Taps({SDL_SCANCODE_Z, SDL_SCANCODE_Z});
    EXPECT_EQ(Count("obj_ctrl_gameover"), 1);
    EXPECT_EQ(Real(int(FirstInstance(res::obj_ctrl_music)), "gameover"), 1);
    // After the ending the screen pauses nothing (a game over would): there is nothing to undo.
    EXPECT_EQ(Real(int(FirstInstance(res::obj_ctrl_gameover)), "paused_game"), 0);
    DestroyAll("obj_ctrl_gameover");
    Set(int(FirstInstance(res::obj_ctrl_music)), "gameover", 0.0);
}

// Where the music library did not start (no audio device), the music controller is gone: the shot
// still opens the initials entry, with no error.
TEST_F(Ending, ShotOnTheCreditsOpensTheInitialsEntryWithoutTheMusicController) {
    const int ending = EnterTheStandardEnding();
    Call("instance_deactivate_object", {double(res::obj_ctrl_music)});
    ASSERT_EQ(TurnToTheCredits(ending), 5);
    Taps({SDL_SCANCODE_Z, SDL_SCANCODE_Z});
    EXPECT_EQ(Count("obj_ctrl_gameover"), 1);
    Call("instance_activate_object", {double(res::obj_ctrl_music)});
    RunFrames(1);
    EXPECT_EQ(Count("obj_ctrl_music"), 1);
    DestroyAll("obj_ctrl_gameover");
}

}  // namespace

}  // namespace frontend_test
}  // namespace
