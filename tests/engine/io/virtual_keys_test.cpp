/*
 * Loads virtual buttons from INI text, then checks the entries IO_ReadVirtualKeysIni fills and the
 * key or mouse state a pointer press on them produces. Pointer tests run the mouse callbacks, then
 * IO_CopyPointerRecords, then IO_Step, and query the state last. Input state outlives a test, so
 * the fixture resets it on both sides.
 */
#include "engine/io/virtual_keys.h"

#include <gtest/gtest.h>

#include "engine/code/constants.h"

#include "engine/base/ini_file.h"
#include "engine/io/input_state.h"
#include "engine/io/keyboard_mouse.h"
#include "tests/engine/io/input_test_support.h"

namespace {

class VirtualKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetInput();
        // Key and button names come from the constant table.
        if (constant_find("vk_left") == nullptr) constants_register_builtin();
    }
    void TearDown() override { ResetInput(); }
};

constexpr const char* kOptions =
    "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=5\nTEXTURE=pad.png\n"
    "[IO_BUTTON_0]\nX=10\nY=20\nW=30\nH=40\nU=1\nV=2\nKEY=VK_LEFT\n"
    "[IO_BUTTON_1]\nX=0\nY=0\nW=5\nH=5\nKEY=z\n"
    "[IO_BUTTON_2]\nX=100\nY=100\nW=10\nH=10\nKEY=MB_LEFT\nBUTTON=mb_right\n"
    "[IO_BUTTON_3]\nKEY=vk_nosuchkey\n"
    "[IO_BUTTON_4]\nBUTTON=left\n";

TEST_F(VirtualKeysTest, ReadsButtonsFromTheIniText) {
    IniFile ini;
    ini.OpenFromText(kOptions);
    IO_ReadVirtualKeysIni(ini);
    const VirtualKey* keys = IO_VirtualKeys();
    EXPECT_STREQ(IO_VirtualKeyTexture(), "pad.png");
    struct Expected {
        int x, y, right, bottom, key, button;
    };
    // Right and bottom are X+W and Y+H: button 0 gives 10+30=40 and 20+40=60. The key z keeps its
    // lower-case character code, a mouse name in KEY gives key 0, and the names vk_nosuchkey and
    // left resolve to 0.
    const Expected expected[] = {
        {10, 20, 40, 60, 37, 0}, {0, 0, 5, 5, 'z', 0}, {100, 100, 110, 110, 0, 2},
        {0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, 0, 0},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].flags, kVirtualKeyInUse);
        EXPECT_EQ(keys[i].index, i);
        EXPECT_EQ(keys[i].x, expected[i].x);
        EXPECT_EQ(keys[i].y, expected[i].y);
        EXPECT_EQ(keys[i].right, expected[i].right);
        EXPECT_EQ(keys[i].bottom, expected[i].bottom);
        EXPECT_EQ(keys[i].key, expected[i].key);
        EXPECT_EQ(keys[i].button, expected[i].button);
    }
    EXPECT_EQ(keys[0].u, 1);
    EXPECT_EQ(keys[0].v, 2);
    EXPECT_EQ(keys[5].flags, 0);
    EXPECT_EQ(IO_VirtualKeyAlloc(), 5);
}

TEST_F(VirtualKeysTest, ButtonsBeyondTheTableAreSkipped) {
    IniFile ini;
    ini.OpenFromText("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=200\n");
    IO_ReadVirtualKeysIni(ini);
    // Asking for 200 buttons fills the table even without IO_BUTTON sections, and a full table
    // yields -1.
    EXPECT_EQ(IO_VirtualKeyAlloc(), -1);
    IO_VirtualKeyDelete(7);
    // An index past the table changes nothing, so the next allocation still gets the freed slot 7.
    IO_VirtualKeyDelete(500);
    EXPECT_EQ(IO_VirtualKeyAlloc(), 7);
    IO_VirtualKeysClear();
    EXPECT_EQ(IO_VirtualKeyAlloc(), 0);
}

TEST_F(VirtualKeysTest, PointerPressDrivesKeyEdgesAcrossSteps) {
    IniFile ini;
    ini.OpenFromText(kOptions);
    IO_ReadVirtualKeysIni(ini);
    struct Step {
        bool pointerDown;
        bool pressed, down, released;
    };
    // The press edge lasts one step and down is still false in it; down holds from the second
    // step, and the release edge also lasts one step. The point (15, 25) lies inside button 0,
    // whose key is 37.
    const Step steps[] = {
        {true, true, false, false},  {true, false, true, false},   {true, false, true, false},
        {false, false, false, true}, {false, false, false, false},
    };
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        on_mouse_move(15, 25);
        if (step.pointerDown)
            on_mouse_button_down(1, 15, 25);
        else
            on_mouse_button_up(1, 15, 25);
        IO_CopyPointerRecords();
        IO_Step();
        EXPECT_EQ(IO_KeyPressed(37), step.pressed);
        EXPECT_EQ(IO_KeyDown(37), step.down);
        EXPECT_EQ(IO_KeyReleased(37), step.released);
    }
}

TEST_F(VirtualKeysTest, MouseButtonKeyPressesDeviceZeroButton) {
    IniFile ini;
    ini.OpenFromText(kOptions);
    IO_ReadVirtualKeysIni(ini);
    on_mouse_move(105, 105);
    on_mouse_button_down(1, 105, 105);
    IO_CopyPointerRecords();
    IO_Step();
    // The press is sent as 1 but button 2 is checked, so the hit comes from BUTTON=mb_right of the
    // virtual button at (100, 100).
    EXPECT_TRUE(IO_MouseButtonPressed(2, 0));
    EXPECT_FALSE(IO_KeyPressed(37));
}

}  // namespace
