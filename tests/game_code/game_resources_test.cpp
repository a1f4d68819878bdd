// The game's objects and rooms as the real start-up loads them from the packed game data: the
// indices the game code uses as numbers, the rules the object order keeps, the room records, and
// the rooms' creation codes run on room entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/background/background_table.h"
#include "engine/base/command_line.h"
#include "engine/base/hot_counters.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/script_value.h"
#include "engine/code/variable_names.h"
#include "engine/event/game_run.h"
#include "engine/function/function_object.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/object/script_object.h"
#include "engine/room/room.h"
#include "engine/room/room_life.h"
#include "engine/room/room_table.h"
#include "engine/run/frame_step.h"
#include "engine/runner/game_loader.h"
#include "engine/runner/startup.h"
#include "engine/variable/global_variables.h"
#include "tests/engine/run/quit_request.h"
#include "tests/game_code/game_fixture.h"

namespace {

// Compares expected values written into the tests with the object, room, background and tile
// records that the started game holds in memory. The GameResourcesTest cases look records up by
// name through the small helpers below and read them without entering a room. The
// RoomCreationCodeTest cases go further: they switch rooms, then read the globals and live
// background state found after entry. Both fixtures share the one in-process game, which has to be
// started before any lookup can find something. A data change that moves, adds or reshapes a
// checked record must be matched in the tables here.
class GameResourcesTest : public ::testing::Test {
protected:
    // Runs once before the first case of the suite. StartGame does nothing when the game is
    // already up, so suites can each ask for it in whatever order they run.
    static void SetUpTestSuite() { game_test::StartGame(); }
};

// Asks the built-in asset_get_index, so the tests see the same answer a script would. The call
// passes no self or other instance, since the lookup is by name alone.
double IndexOf(const char* name) {
    ScriptValue argument(name);
    ScriptValue result;
    F_asset_get_index(result, nullptr, nullptr, 1, &argument);
    // A result that is not a real becomes -999, which matches no index in the tables and so shows
    // up as a failed comparison.
    return result.kind_of() == VALUE_REAL ? result.real : -999;
}

// Goes straight to the object table instead of through the script built-in, which gives the
// int32_t that the records and Object_Get use.
int32_t ObjectByName(const char* name) {
    return Object_FindByName(name);
}

// Walks the parent chain upwards from the object itself, so an object counts as its own
// descendant. Callers that want strict descendants exclude the ancestor first, as the order test
// does with i != enemy.
bool DescendsFrom(int32_t object, int32_t ancestor) {
    // A null object, whether from the lookup or past the top of the chain, ends the walk and gives
    // false.
    for (CObject* o = Object_Get(object); o != nullptr; o = o->parent)
        if (o->index == ancestor) return true;
    return false;
}

// One expected pairing of an asset name with its index.
struct GameResourcesNamed {
    const char* name;
    int index;
};

// Indices missing from the table, such as 3, 7 and 8, are not tied to a name here. The count
// closes the list: the last entry is boom_gen_obj at 248, so 249 objects leave no room for one
// added after it.
TEST_F(GameResourcesTest, ObjectsTheGameCodeNamesAsNumbersSitAtTheirIndices) {
    // clang-format off
    const GameResourcesNamed table[] = {
        {"obj_en_parent", 0}, {"obj_en_air", 1}, {"obj_en_ground", 2}, {"obj_en_boss_air", 4},
        {"obj_en_boss_gr", 5}, {"obj_en_dead", 6}, {"obj_enpowerup", 9}, {"obj_enbomb", 10},
        {"obj_groundcrater", 11}, {"obj_en1", 12}, {"obj_en1noshot", 13}, {"obj_en1b", 14},
        {"obj_en1fried", 15}, {"obj_otaku", 16}, {"obj_dragon", 18}, {"obj_building", 20}, {"obj_tank", 21},
        {"obj_bigtank", 22}, {"obj_tankhull", 23}, {"obj_tankboss", 26}, {"obj_bigtank2", 30},
        {"obj_tank2", 31}, {"obj_en1c", 32}, {"obj_st2midbossded", 33}, {"obj_st2midboss", 34},
        {"obj_genbu", 38}, {"obj_genbujet", 39}, {"obj_friedbike", 40}, {"obj_genbufried", 41},
        {"obj_genbuhead", 42}, {"obj_hovertank", 43}, {"obj_flytank", 44}, {"obj_hoverturret", 45},
        {"obj_turret", 46}, {"obj_box1", 47}, {"obj_sailor", 48}, {"obj_hovertankfried", 49},
        {"obj_sailorfried", 50}, {"obj_flytankfried", 51}, {"obj_battleshipfake", 55}, {"obj_popufo", 60},
        {"obj_popufo2", 61}, {"obj_popufo3", 62}, {"obj_popufo4", 63}, {"obj_popufo5", 64},
        {"obj_smallufo", 65}, {"obj_midufo", 66}, {"obj_bigufo", 67}, {"obj_popufofried", 68},
        {"obj_largeufofried", 69}, {"obj_midufofried", 70}, {"obj_smallufofried", 71},
        {"obj_bossufofried", 72}, {"obj_bfo2bottomfried", 73}, {"obj_bfo2topfried", 74},
        {"obj_musashifried", 75}, {"obj_musashi1", 76}, {"obj_musashi2", 77}, {"obj_musashi3", 79},
        {"obj_ufofake", 80}, {"obj_bigtank3", 81}, {"obj_bigtank4", 82}, {"obj_littlemecha", 83},
        {"obj_littlemechafried", 84}, {"obj_st5boss3fried", 87}, {"obj_st5boss1", 88}, {"obj_st5boss3", 90},
        {"obj_rakugafinal", 100}, {"obj_rakugafried", 101}, {"obj_rakugafried2", 102},
        {"obj_en_tutorial1", 103}, {"obj_player", 104}, {"obj_player_shot", 105},
        {"obj_player_shothit", 107}, {"obj_player_bomb", 108}, {"obj_hitbox", 111}, {"obj_powerup", 116},
        {"obj_coin", 118}, {"obj_medal", 119}, {"obj_medal2", 120}, {"obj_medal3", 121},
        {"obj_medal4", 122}, {"obj_medal5", 123}, {"obj_medal6", 124}, {"obj_medal7", 125},
        {"obj_medal8", 126}, {"obj_medal9", 127}, {"obj_medal10", 128}, {"obj_medalgenblink", 130},
        {"obj_medalgen", 131}, {"obj_arv", 154}, {"obj_melee", 155}, {"obj_xop", 157}, {"obj_g85", 159},
        {"obj_faship", 163}, {"obj_bullettarget", 172}, {"obj_bullet1", 174}, {"obj_bullet2", 175},
        {"obj_bullet3", 176}, {"obj_bullet4", 177}, {"obj_ctrl_music", 185}, {"obj_ctrl_config", 187},
        {"obj_ctrl_rebind", 188}, {"obj_ctrl_camera", 189}, {"obj_ctrl_game", 194}, {"obj_ctrl_clear", 195},
        {"obj_ctrl_scoreboard", 198}, {"obj_ctrl_healthbar", 199}, {"obj_ctrl_deathbar", 200},
        {"obj_ctrl_bosstext", 201}, {"obj_textbox", 202}, {"obj_ctrl_menu", 203}, {"obj_ctrl_endQZ", 204},
        {"qztitle_obj", 205}, {"obj_shopv2", 206}, {"obj_shipselect", 207}, {"obj_ctrl_st1", 208},
        {"obj_ctrl_st2", 209}, {"obj_ctrl_st3", 210}, {"obj_ctrl_st4", 211}, {"obj_ctrl_st5", 212},
        {"obj_ctrl_st6", 213}, {"obj_ctrl_test1", 215}, {"obj_ctrl_test2", 216}, {"obj_ctrl_stage", 217},
        {"obj_ctrl_example", 218}, {"obj_ctrl_tutorial", 219}, {"obj_en_thr", 223}, {"obj_en5_thr", 224},
        {"obj_warp_gen", 227}, {"obj_led_gameover", 230}, {"obj_led_clear", 231}, {"obj_popup", 232},
        {"obj_circle", 233}, {"obj_explosion", 234}, {"obj_emitsmoke", 235}, {"obj_oldexplosion", 236},
        {"obj_emitsmokesmall", 237}, {"obj_explosion2", 238}, {"obj_explosion3", 239},
        {"obj_expwhite", 240}, {"obj_exp_ray", 241}, {"obj_exp_rayb", 242}, {"medcirclefx_obj", 243},
        {"debris_obj", 244}, {"boomx_obj", 245}, {"boom_obj", 246}, {"fxtra_obj", 247},
        {"boom_gen_obj", 248},
    };
    // clang-format on
    EXPECT_EQ(Object_Count(), 249);
    // EXPECT lets the loop go on after a mismatch. An object inserted in the middle therefore
    // shows as a run of failures, and the first name in that run tells roughly where the shift
    // began.
    for (const GameResourcesNamed& n : table) EXPECT_EQ(IndexOf(n.name), n.index) << n.name;
}

// Checks two separate things: the index each room name resolves to, and the sequence in which
// Room_Order lists the rooms. Both must be 0 to 15.
TEST_F(GameResourcesTest, RoomsSitAtTheirIndicesInTheRoomOrder) {
    const char* const rooms[] = {"rm_init",     "rm_menu",   "rm_end",      "rm_shipselect",
                                 "rm_tutorial", "rm_test1",  "rm_test2",    "rm_stage1",
                                 "rm_stage2",   "rm_stage3", "rm_stage4",   "rm_stage5",
                                 "rm_stage6",   "rm_stage7", "rm_bossrush", "rm_bossrushEX"};
    // Stops the test on another count, since the loop and the array of names are both fixed at 16.
    ASSERT_EQ(Room_Count(), 16);
    std::vector<int32_t> order;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(IndexOf(rooms[i]), i) << rooms[i];
        order.push_back(i);
    }
    // The whole vector is compared, so a missing, repeated or swapped room fails even when each
    // name still has its own index.
    EXPECT_EQ(Room_Order(), order);
}

// Collision and step passes run in ascending object index: every enemy meets a player shot before
// the shot does, and the boss health bar hands over only to objects below it.
TEST_F(GameResourcesTest, ObjectOrderKeepsEnemiesBeforeShotsAndBossesBelowTheHealthBar) {
    // The four base objects are looked up by name, so this test depends on relative order and not
    // on the numbers in the table above.
    const int32_t enemy = ObjectByName("obj_en_parent"), shot = ObjectByName("obj_player_shot");
    const int32_t boss = ObjectByName("obj_en_boss_air"), health_bar = ObjectByName("obj_ctrl_healthbar");
    // The starting values are chosen so that the first match replaces them: -1 lies below every
    // index and 1 << 30 far above 249 objects. If no shot were found, first_shot would stay huge
    // and the order check would pass, which is why the shots are counted too.
    int32_t last_enemy = -1, first_shot = 1 << 30, bosses = 0, shots = 0;
    for (int32_t i = 0; i < Object_Count(); ++i) {
        // The loop ascends, so the last assignment leaves the highest enemy index. The base object
        // itself is left out.
        if (i != enemy && DescendsFrom(i, enemy)) last_enemy = i;
        if (i != shot && DescendsFrom(i, shot)) {
            first_shot = std::min(first_shot, i);
            ++shots;
        }
        if (i != boss && DescendsFrom(i, boss)) {
            // Each boss form is checked on its own so that a failure names the object that sits
            // too high.
            EXPECT_LT(i, health_bar) << Object_GetName(i);
            ++bosses;
        }
    }
    // Comparing the highest enemy with the lowest shot covers every pair of the two groups in one
    // check.
    EXPECT_LT(last_enemy, first_shot);
    // The exact counts guard the checks above against passing on an empty or shortened family. A
    // new shot or boss form needs its number raised here.
    EXPECT_EQ(shots, 26);
    EXPECT_EQ(bosses, 21);  // every form of the seven bosses and the two mid-bosses
}

TEST_F(GameResourcesTest, ObjectRecordsCarryTheirParentsDepthsAndPersistence) {
    // A null parent stands for an object at the top of its chain.
    struct Row {
        const char* name;
        const char* parent;
        int depth;
        bool persistent;
    };
    const Row rows[] = {
        {"obj_en_boss_air", "obj_en_air", 0, false},
        {"obj_en_boss_gr", "obj_en_ground", 0, false},
        {"obj_en_dead", nullptr, 0, false},
        {"obj_groundcrater", "obj_en_dead", 100002, false},
        {"obj_bullet1", "obj_bullettarget", -9, false},
        {"obj_bullet4", "obj_bullettarget", -6, false},
        {"obj_coin", "obj_medalparent", 4, false},
        {"obj_g85_shotmark", "obj_player_shothit", 0, false},
        {"obj_ctrl_st6", "obj_ctrl_stage", -9999, false},
        {"obj_ctrl_tutorial", "obj_ctrl_stage", 0, false},
        {"obj_ctrl_render", nullptr, 0, true},
        {"obj_ctrl_render_old", nullptr, -9999, true},
        {"obj_debug", nullptr, -9999, true},
        {"obj_ctrl_input", nullptr, 0, true},
        {"obj_ctrl_music", nullptr, -9999, true},
        {"obj_ctrl_steam", nullptr, 0, true},
        {"obj_trans", nullptr, -9999, true},
        {"obj_debug_sound", nullptr, 0, true},
        {"obj_warp_bkg", nullptr, 9999, true},
        {"obj_led_clear", nullptr, -9999, true},
        {"obj_ctrl_pause", nullptr, -4990, false},
        {"obj_ctrl_camera", nullptr, -99, false},
        {"obj_init", nullptr, 0, false},
        {"obj_fish", nullptr, 9999, false},
    };
    for (const Row& r : rows) {
        const CObject* o = Object_Get(ObjectByName(r.name));
        // A missing object ends the test here, because the next lines read through the pointer.
        ASSERT_NE(o, nullptr) << r.name;
        // Both sides turn "no parent" into an empty string, so a null pointer is neither followed
        // nor made into a string. For obj_en_dead this compares "" with "".
        EXPECT_EQ(o->parent == nullptr ? std::string() : o->parent->name, r.parent ? r.parent : "") << r.name;
        EXPECT_EQ(o->depth, r.depth) << r.name;
        EXPECT_EQ(o->persistent, r.persistent) << r.name;
    }
    // Visibility is not a column of the table; obj_medalgen is the one object whose flag is
    // checked here.
    EXPECT_FALSE(Object_Get(ObjectByName("obj_medalgen"))->visible);
}

// Anything else placed in this room would exist before the boot object has done its work, so the
// list must hold exactly one entry.
TEST_F(GameResourcesTest, TheFirstRoomHoldsOnlyTheBootObject) {
    const CRoom* room = Room_Get(0);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->name, "rm_init");
    EXPECT_EQ(room->width, 240);
    EXPECT_EQ(room->height, 320);
    EXPECT_EQ(room->speed, 60);
    // The size must be settled before entry 0 is read below.
    ASSERT_EQ(room->instances.size(), 1u);
    EXPECT_EQ(room->instances[0].object, ObjectByName("obj_init"));
    EXPECT_EQ(room->instances[0].x, 0);
    EXPECT_EQ(room->instances[0].y, 0);
}

// Every room: 60 steps a second, one 240 x 320 view into a 240 x 320 port, a creation code.
TEST_F(GameResourcesTest, EveryRoomShowsOneViewAtItsStartingPlace) {
    // Indexed by room index, so entry 7 is rm_stage1. Its 2080 is the height 2400 less the view's
    // 320, the bottom of the room, and rm_stage3 likewise has 12800 - 320 = 12480. This is no
    // general rule: rm_stage2 is 8192 high and starts at 2480, so the values are listed and not
    // computed.
    const int view_top[16] = {0, 0, 0, 0, 0, 0, 320, 2080, 2480, 12480, 0, 0, 0, 0, 0, 0};
    for (int32_t r = 0; r < Room_Count(); ++r) {
        const CRoom* room = Room_Get(r);
        // Adds the room's name to each failure in this pass of the loop, since the checks below do
        // not print it themselves.
        SCOPED_TRACE(room->name);
        EXPECT_EQ(room->width, 240);
        EXPECT_EQ(room->speed, 60);
        EXPECT_FALSE(room->persistent);
        EXPECT_TRUE(room->show_colour);
        // Tests the lowest bit alone; the other flag bits may hold anything.
        EXPECT_EQ(room->flags & 1u, 1u);
        // A negative value would mean the room has no creation code to run on entry.
        EXPECT_GE(room->code, 0);
        // Must hold before the views are indexed, as the loop below reads up to views[7].
        ASSERT_EQ(room->views.size(), 8u);
        const RoomViewRecord& v = room->views[0];
        EXPECT_TRUE(v.visible);
        EXPECT_EQ(v.x_view, 0);
        EXPECT_EQ(v.y_view, view_top[r]);
        EXPECT_EQ(v.w_view, 240);
        EXPECT_EQ(v.h_view, 320);
        EXPECT_EQ(v.w_port, 240);
        EXPECT_EQ(v.h_port, 320);
        // View 0 is the one in use; a second visible view would draw another part of the room.
        for (int k = 1; k < 8; ++k) EXPECT_FALSE(room->views[k].visible);
    }
}

// Counts the placed instances by object name. Names as keys keep a failed map comparison readable,
// and a kind that is not placed has no entry at all, not a zero.
std::map<std::string, int> PlacedKinds(const CRoom* room) {
    std::map<std::string, int> kinds;
    for (const RoomInstanceRecord& i : room->instances) ++kinds[Object_GetName(i.object)];
    return kinds;
}

TEST_F(GameResourcesTest, StageRoomsHaveTheirHeightsControllersAndPlacedKinds) {
    // cx and cy give the place of the stage's own controller, gx and gy that of obj_ctrl_game.
    struct Stage {
        const char* room;
        int height;
        const char* controller;
        int cx, cy, gx, gy;
        std::map<std::string, int> placed;  // besides the two controllers
    };
    // The controller positions are data and do not follow from the height: rm_stage1 has 2400 -
    // 320 = 2080, but rm_stage3 has 12800 - 640 = 12160 and rm_stage4 has 9600 - 256 = 9344.
    const Stage stages[] = {
        {"rm_stage1",
         2400,
         "obj_ctrl_st1",
         0,
         2080,
         112,
         2320,
         {{"obj_tank", 18}, {"obj_bigtank", 2}, {"obj_building", 1}, {"obj_medalgen", 2}}},
        {"rm_stage2",
         8192,
         "obj_ctrl_st2",
         0,
         7872,
         112,
         8096,
         {{"obj_tank", 13}, {"obj_tank2", 67}, {"obj_bigtank2", 19}}},
        {"rm_stage3",
         12800,
         "obj_ctrl_st3",
         0,
         12160,
         112,
         12336,
         {{"obj_turret", 64},
          {"obj_box1", 305},
          {"obj_tank2", 102},
          {"obj_bigtank2", 17},
          {"obj_battleshipfake", 1}}},
        {"rm_stage4",
         9600,
         "obj_ctrl_st4",
         0,
         9344,
         112,
         9520,
         {{"obj_medalgen", 13}, {"obj_ufofake", 1}, {"obj_fish", 1}}},
        {"rm_stage5",
         9600,
         "obj_ctrl_st5",
         0,
         9280,
         112,
         9456,
         {{"obj_box1", 291},
          {"obj_bigtank2", 8},
          {"obj_tank2", 109},
          {"obj_tank", 4},
          {"obj_bigtank3", 22},
          {"obj_bigtank4", 33}}},
        {"rm_stage6",
         20480,
         "obj_ctrl_st6",
         0,
         19936,
         112,
         20128,
         {{"obj_bigtank4", 9}, {"obj_bigtank3", 14}, {"obj_box1", 45}, {"obj_bigtank", 8}}},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.room);
        const CRoom* room = Room_Get(Room_FindByName(s.room));
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->height, s.height);
        // The two controllers are read from entries 0 and 1 below, so both must exist.
        ASSERT_GE(room->instances.size(), 2u);
        // The two controllers come first, in either order.
        const int first = room->instances[0].object == ObjectByName(s.controller) ? 0 : 1;
        // If entry 0 is not the stage controller, entry 1 is taken for it, and 1 - first gives the
        // other one. When neither is the controller, the object checks below fail.
        const RoomInstanceRecord& controller = room->instances[first];
        const RoomInstanceRecord& game = room->instances[1 - first];
        EXPECT_EQ(controller.object, ObjectByName(s.controller));
        EXPECT_EQ(controller.x, s.cx);
        EXPECT_EQ(controller.y, s.cy);
        EXPECT_EQ(game.object, ObjectByName("obj_ctrl_game"));
        EXPECT_EQ(game.x, s.gx);
        EXPECT_EQ(game.y, s.gy);
        std::map<std::string, int> placed = PlacedKinds(room);
        // The controllers have been checked above and are not in the expected map, so they are
        // taken out before comparing.
        placed.erase(s.controller);
        placed.erase("obj_ctrl_game");
        // Map equality works both ways: a kind missing from the room fails, and so does an extra
        // kind or a different count.
        EXPECT_EQ(placed, s.placed);
        // Covers the controllers as well as the placed objects. The edges count as inside, so x
        // may equal the room's width.
        for (const RoomInstanceRecord& i : room->instances) {
            EXPECT_GE(i.x, 0);
            EXPECT_LE(i.x, room->width);
            EXPECT_GE(i.y, 0);
            EXPECT_LE(i.y, room->height);
        }
    }
}

// A few background slots of distinct kinds: a foreground, a slot tiled one way with a speed, a
// visible slot without an image, a hidden one; the slots a room leaves unused are off and empty.
TEST_F(GameResourcesTest, RoomsCarryTheirBackgroundSlots) {
    // One expected background slot; a slot may be visible and still have no image.
    struct Slot {
        const char* room;
        int slot;
        const char* background;  // null: none
        bool visible, foreground, tile_h, tile_v;
        int x, y, hspeed, vspeed;
    };
    const Slot slots[] = {
        {"rm_end", 5, "bkg_black", true, true, true, true, 0, 0, 0, 0},
        {"rm_shipselect", 2, "bkg_rightcover", false, false, false, false, 120, 0, 1, 0},
        {"rm_stage1", 0, "bkg_ST1citybkg", true, false, true, true, 0, -736, 0, 0},
        {"rm_stage1", 1, "bkg_st1dome", true, false, true, false, -60, 1920, 0, 0},
        {"rm_stage3", 3, nullptr, true, false, true, true, 0, 0, 0, 1},
        {"rm_stage5", 5, "bkg_st5intro", true, false, true, false, 60, 9248, 0, 0},
        {"rm_test1", 2, "bkg_st2boss", false, false, false, true, 0, 0, 0, 0},
    };
    for (const Slot& s : slots) {
        SCOPED_TRACE(std::string(s.room) + " slot " + std::to_string(s.slot));
        const CRoom* room = Room_Get(Room_FindByName(s.room));
        ASSERT_NE(room, nullptr);
        // Slot numbers run from 0 to 7, so the record list must have its full length before it is
        // indexed.
        ASSERT_EQ(room->backgrounds.size(), 8u);
        const RoomBackgroundRecord& b = room->backgrounds[size_t(s.slot)];
        // The index must be non-negative as well as equal, so an empty slot (-1) cannot pass by
        // matching a name lookup that also came back negative.
        if (s.background != nullptr) {
            EXPECT_GE(b.background, 0);
            EXPECT_EQ(b.background, Background_FindByName(s.background));
        } else {
            EXPECT_EQ(b.background, -1);
        }
        EXPECT_EQ(b.visible, s.visible);
        EXPECT_EQ(b.foreground, s.foreground);
        EXPECT_EQ(b.tile_h, s.tile_h);
        EXPECT_EQ(b.tile_v, s.tile_v);
        EXPECT_EQ(b.x, s.x);
        EXPECT_EQ(b.y, s.y);
        EXPECT_EQ(b.h_speed, s.hspeed);
        EXPECT_EQ(b.v_speed, s.vspeed);
    }
    // rm_stage4 serves as the example of unused slots: 5, 6 and 7 must be hidden and carry -1 as
    // their image.
    const CRoom* stage4 = Room_Get(Room_FindByName("rm_stage4"));
    for (int k = 5; k < 8; ++k) {
        EXPECT_FALSE(stage4->backgrounds[size_t(k)].visible);
        EXPECT_EQ(stage4->backgrounds[size_t(k)].background, -1);
    }
}

// The exact tile counts catch tiles lost or doubled in loading; the loop then checks each tile's
// image and its horizontal place.
TEST_F(GameResourcesTest, StagesTwoAndThreeLayTheirTileLayers) {
    EXPECT_EQ(Room_Get(Room_FindByName("rm_stage2"))->tiles.size(), 1598u);
    EXPECT_EQ(Room_Get(Room_FindByName("rm_stage3"))->tiles.size(), 1808u);
    for (int32_t r = 0; r < Room_Count(); ++r) {
        const CRoom* room = Room_Get(r);
        if (room->name == "rm_stage2" || room->name == "rm_stage3") {
            for (const RoomTileRecord& t : room->tiles) {
                EXPECT_GE(t.background, 0);
                EXPECT_GE(t.x, 0);
                // The right edge is tested, not just the left: in a room 240 wide, a tile 32 wide
                // may start at x 208 at the latest.
                EXPECT_LE(t.x + t.width, room->width);
            }
        } else {
            // The other fourteen rooms must have no tiles, so tiles that end up in the wrong room
            // are noticed too.
            EXPECT_TRUE(room->tiles.empty()) << room->name;
        }
    }
}

// Ground objects of stage 3 stand on the columns 12 + 12k, mirrored about the centre line but for
// one crate, between y 848 and 11028.
TEST_F(GameResourcesTest, StageThreeGroundObjectsStandInMirrorPairs) {
    const CRoom* room = Room_Get(Room_FindByName("rm_stage3"));
    ASSERT_NE(room, nullptr);
    // The key holds the object as well as the position, so a mirror partner has to be of the same
    // kind, not merely stand at the mirrored place.
    std::map<std::tuple<int32_t, int32_t, int32_t>, int> spots;
    const int32_t ship = ObjectByName("obj_battleshipfake");
    // Starts at 2 because the first two entries are the controllers, which do not stand on the
    // columns.
    for (size_t k = 2; k < room->instances.size(); ++k) {
        const RoomInstanceRecord& i = room->instances[k];
        // The single battleship has no partner and is left out of the pairing.
        if (i.object == ship) continue;
        // Holds when x is a multiple of 12. The mirror 240 - x then lies on a column too, since
        // 240 is 20 times 12: x 36 pairs with 204.
        EXPECT_EQ((i.x - 12) % 12, 0);
        EXPECT_GE(i.y, 848);
        EXPECT_LE(i.y, 11028);
        ++spots[{i.object, i.x, i.y}];
    }
    int unpaired = 0;
    for (const auto& [spot, count] : spots) {
        // Two objects of one kind on the same spot would raise the count to 2.
        EXPECT_EQ(count, 1);
        const auto& [object, x, y] = spot;
        // Looks up with count(), which adds nothing to the map while it is being walked. An object
        // on the centre line, x 120, finds itself and counts as paired.
        if (spots.count({object, 240 - x, y}) == 0) {
            ++unpaired;
            EXPECT_EQ(object, ObjectByName("obj_box1"));
        }
    }
    // Exactly one, so the test also fails if the lone crate gains a partner.
    EXPECT_EQ(unpaired, 1);
}

// The creation codes run on room entry, through the game code the generated descriptor binds.
class RoomCreationCodeTest : public ::testing::Test {
protected:
    // Switching rooms and reading globals both need the running game with its scripts bound.
    static void SetUpTestSuite() { game_test::StartGame(); }

    // Reads a global from its slot in the global object. An unknown name, an empty slot or a value
    // that is not a real all give -999, which none of the rows expects.
    static double Global(const char* name) {
        const int32_t slot = Variable_FindGlobal(name);
        const ScriptValue* value = slot >= 0 ? g_hot.code.global_object()->get_slot(slot) : nullptr;
        return value != nullptr && value->kind_of() == VALUE_REAL ? value->real : -999;
    }
};

// The order of the rows matters, because a room marked -1 must keep the value of the room before
// it. rm_tutorial comes twice, after rm_shipselect (1) and after rm_stage4 (4), so a creation code
// that wrote a fixed number there would fail one of the two visits.
TEST_F(RoomCreationCodeTest, EachRoomSetsWhetherItPausesAndWhichRoomRuns) {
    struct Row {
        const char* room;
        double pausable;
        double room_id;  // -1: kept from the room before
    };
    const Row rows[] = {
        {"rm_menu", 0, 253},     {"rm_shipselect", 0, 1}, {"rm_tutorial", 1, -1}, {"rm_stage2", 1, 2},
        {"rm_end", 0, 253},      {"rm_stage3", 1, 3},     {"rm_test1", 1, 1},     {"rm_stage4", 1, 4},
        {"rm_test2", 1, 1},      {"rm_stage5", 1, 5},     {"rm_stage1", 1, 1},    {"rm_stage6", 1, 6},
        {"rm_stage7", 1, 1},     {"rm_stage4", 1, 4},     {"rm_tutorial", 1, -1}, {"rm_bossrush", 1, 1},
        {"rm_bossrushEX", 1, 1},
    };
    // The first room's code ran at start (255); the boot object is not entered twice.
    double room_id = -1;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.room);
        // Changes room directly, without stepping a frame, so the globals are read straight after
        // entry and before any step could alter them.
        switch_room(Room_FindByName(r.room));
        EXPECT_EQ(Global("pausable"), r.pausable);
        // Carries the expectation forward: a -1 row leaves room_id as the last row set it. The
        // first row sets 253, so the starting -1 is never compared.
        if (r.room_id >= 0) room_id = r.room_id;
        EXPECT_EQ(Global("room_id"), room_id);
        // The level is checked in the tutorial alone, on both of its visits.
        if (std::string(r.room) == "rm_tutorial") {
            EXPECT_EQ(Global("level"), 60);
        }
    }
}

// Reads the live state of the running room, not the loaded record.
TEST_F(RoomCreationCodeTest, MenuAndEndingDimTheirSecondBackground) {
    // The rooms are entered one after the other, and each must show the dimmed value after its own
    // entry.
    for (const char* name : {"rm_menu", "rm_end"}) {
        switch_room(Room_FindByName(name));
        ASSERT_NE(Run_Room, nullptr);
        // The second background is entry 1, so at least two must exist before it is read.
        ASSERT_GE(Run_Room->background_state.size(), 2u);
        // Alpha is compared as a float with a small tolerance, since 0.4 has no exact binary form.
        EXPECT_FLOAT_EQ(Run_Room->background_state[1].alpha, 0.4f) << name;
    }
}

}  // namespace
