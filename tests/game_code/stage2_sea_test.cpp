// The sea of stage 2 as the stage scrolls it: the deep water under two translucent tiled layers
// drifting at their own speeds while the view picks up speed. Where two copies of a layer meet, no
// row of the field goes without that layer: no row across the field is darker than the rows on
// either side of it.

#include <gtest/gtest.h>

#include <string>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"
#include "tests/game_code/surface_pixels.h"

namespace {
namespace stage2_sea_test {
using namespace game_test;

namespace {

int Brightness(uint32_t pixel) {
    return int(pixel & 0xFF) + int(pixel >> 8 & 0xFF) + int(pixel >> 16 & 0xFF);
}

// The rows (between the status bars at the top and bottom) darker than both their neighbours in
// nine columns of ten.
std::string DarkRows(const Picture& p) {
    std::string rows;
    for (int y = 40; y + 40 < p.height; ++y) {
        int darker = 0;
        for (int x = 0; x < p.width; ++x) {
            const int here = Brightness(p.at(x, y));
            darker += here < Brightness(p.at(x, y - 1)) && here < Brightness(p.at(x, y + 1));
        }
        if (darker * 10 >= p.width * 9) rows += " " + std::to_string(y);
    }
    return rows;
}

// The stage's first 320 steps: the layers' copies meet at every whole and half pixel of the field
// while the view starts to scroll at a tenth of a pixel a step and speeds up to half a pixel.
TEST(Stage2Sea, NoRowOfTheSeaIsDarkerThanTheRowsBesideIt) {
    StartGame();
    // The stage, its camera and its schedule are left for the title afterwards, as other tests
    // expect to find the game.
    struct Leave {
        ~Leave() { EnterRoom(res::rm_menu); }
    } leave;
    EnterRoom(res::rm_stage2);
    Call("instance_activate_object", {double(res::obj_ctrl_st2)});
    int lined = 0;
    for (int step = 1; step <= 320; ++step) {
        SetGlobal("lives", 9.0);
        RunFrames(1);
        const Picture field = RoomPicture();
        ASSERT_EQ(field.width, 240);
        ASSERT_EQ(field.height, 320);
        const std::string rows = DarkRows(field);
        if (rows.empty()) continue;
        if (++lined <= 5)
            ADD_FAILURE() << "step " << step << ", view at " << Global("yview").real << ": rows" << rows;
    }
    EXPECT_EQ(lined, 0) << "steps with a dark row across the sea";
}

}  // namespace

}  // namespace stage2_sea_test
}  // namespace
