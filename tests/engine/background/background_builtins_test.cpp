// The background built-ins: creation from colours and files, deletion, and the reports and
// neutral values of the family.
#include "engine/background/background_builtins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/background/background_table.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/png_file.h"
#include "engine/graphics/surface.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/function/save_area_fixture.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

double CallReal(const char* name, std::vector<ScriptValue> args = {}) {
    return call_builtin(name, std::move(args)).real;
}

class BackgroundBuiltinsTest : public BuiltinSaveAreaTest {
protected:
    void SetUp() override {
        BuiltinSaveAreaTest::SetUp();
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        Background_Reset();
        collect_builtins(register_background_functions);
    }
    void TearDown() override {
        Background_Reset();
        BuiltinSaveAreaTest::TearDown();
    }
};

TEST_F(BackgroundBuiltinsTest, GradientAndColourAppendOneBackgroundOfTheRequestedSize) {
    EXPECT_EQ(CallReal("background_create_gradient", {ScriptValue(12), ScriptValue(5), ScriptValue(0xFF),
                                                      ScriptValue(0xFF00), ScriptValue(1)}),
              0);
    EXPECT_EQ(Background_Count(), 1);
    EXPECT_EQ(CallReal("background_get_width", {ScriptValue(0)}), 12);
    EXPECT_EQ(CallReal("background_get_height", {ScriptValue(0)}), 5);
    EXPECT_EQ(CallReal("background_create_colour", {ScriptValue(3), ScriptValue(4), ScriptValue(0xFF)}), 1);
    EXPECT_EQ(Background_Count(), 2);
    EXPECT_STREQ(Background_GetName(1), "__newbackground1");
    EXPECT_EQ(CallReal("background_get_preload", {ScriptValue(1)}), 1);
}

TEST_F(BackgroundBuiltinsTest, AddFromTheSaveAreaAndDelete) {
    std::vector<uint8_t> rgba(6 * 2 * 4, 255);
    ASSERT_TRUE(write_png_file("back.png", rgba.data(), 6, 2));
    EXPECT_EQ(CallReal("background_add", {ScriptValue("missing.png"), ScriptValue(0), ScriptValue(0)}), -1);
    EXPECT_EQ(Background_Count(), 0);
    ASSERT_EQ(CallReal("background_add", {ScriptValue("back.png"), ScriptValue(0), ScriptValue(0)}), 0);
    EXPECT_EQ(CallReal("background_get_width", {ScriptValue(0)}), 6);
    EXPECT_EQ(CallReal("background_duplicate", {ScriptValue(0)}), 1);
    EXPECT_EQ(CallReal("background_get_height", {ScriptValue(1)}), 2);
    EXPECT_EQ(CallReal("background_delete", {ScriptValue(0)}), 1);
    EXPECT_EQ(CallReal("background_exists", {ScriptValue(0)}), 0);
    EXPECT_EQ(CallReal("background_get_transparent", {ScriptValue(0)}), -1);
    EXPECT_EQ(CallReal("background_delete", {ScriptValue(0)}), 0);
    EXPECT_EQ(CallReal("background_replace",
                       {ScriptValue(0), ScriptValue("back.png"), ScriptValue(0), ScriptValue(0)}),
              0);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("Trying to delete non-existing background."), std::string::npos);
    EXPECT_NE(errors()[1].find("Trying to replace non-existing background."), std::string::npos);
}

TEST_F(BackgroundBuiltinsTest, SaveWritesTheOwnBitmapAsPng) {
    ASSERT_EQ(CallReal("background_create_color", {ScriptValue(4), ScriptValue(3), ScriptValue(0xFF)}), 0);
    call_builtin("background_save", {ScriptValue(0), ScriptValue("out.png")});
    EXPECT_TRUE(SaveFile_Exists("out.png"));
    call_builtin("background_save", {ScriptValue(5), ScriptValue("none.png")});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Trying to save non-existing background bitmap."), std::string::npos);
    EXPECT_FALSE(SaveFile_Exists("none.png"));
}

TEST_F(BackgroundBuiltinsTest, CopiesFromASurfaceOrTheScreenKeepTheirColours) {
    ASSERT_TRUE(Start_Frame());
    const int surface = surface_create_direct(16, 8, -1);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(surface_target_push(0, surface));
    device_clear(0xFF0000FF, 1.0f, 0, 7);  // red (script colour)
    surface_target_pop();
    ASSERT_EQ(CallReal("background_create_from_surface",
                       {ScriptValue(surface), ScriptValue(2), ScriptValue(1), ScriptValue(8), ScriptValue(6),
                        ScriptValue(0), ScriptValue(0)}),
              0);
    const CBitmap32* bitmap = Background_Get(0)->get_bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->get_width(), 8);
    EXPECT_EQ(bitmap->get_pixels().second[0], 0xFFFF0000u);
    // Keyed out: every pixel has the bottom-left colour.
    ASSERT_EQ(CallReal("background_create_from_surface",
                       {ScriptValue(surface), ScriptValue(0), ScriptValue(0), ScriptValue(4), ScriptValue(4),
                        ScriptValue(1), ScriptValue(0)}),
              1);
    EXPECT_EQ(Background_Get(1)->get_bitmap()->get_pixels().second[5] & 0xFF000000u, 0u);
    surface_free_direct(surface, false);

    device_clear(0xFFFF0000, 1.0f, 0, 7);  // blue (script colour)
    ASSERT_EQ(CallReal("background_create_from_screen", {ScriptValue(0), ScriptValue(0), ScriptValue(4),
                                                         ScriptValue(4), ScriptValue(0), ScriptValue(0)}),
              2);
    ASSERT_NE(Background_Get(2)->get_bitmap(), nullptr);
    EXPECT_EQ(Background_Get(2)->get_bitmap()->get_pixels().second[0], 0xFF0000FFu);
    End_Frame(false);
}

}  // namespace
