// The background built-ins: creation from colours and files, deletion, and the reports and
// neutral values of the family.
#include "engine/background/background_builtins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/background/background_table.h"
#include "engine/graphics/png_file.h"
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

}  // namespace
