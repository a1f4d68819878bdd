// The interaction group: registration order, keyboard checks and the key map, input clearing,
// the highscore rows, the message texts and the built-ins without effect.
#include "engine/function/function_interaction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/code/consoles.h"
#include "engine/function/highscore_table.h"
#include "engine/io/input_state.h"
#include "engine/run/game_score.h"
#include "tests/engine/code/error_capture.h"
#include "tests/engine/code/test_registrar.h"

namespace {

double CallReal(const char* name, std::vector<ScriptValue> args = {}) {
    return call_builtin(name, std::move(args)).real;
}

std::string CallText(const char* name, std::vector<ScriptValue> args = {}) {
    ScriptValue result = call_builtin(name, std::move(args));
    const char* text = value_get_text(&result);
    return result.kind_of() == VALUE_STRING && text != nullptr ? text : "<not a string>";
}

class InteractionBuiltins : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        collect_builtins(register_interaction_functions);
        IO_ClearState();
        for (int k = 0; k < 256; ++k) IO_KeyboardSetMap(k, k);
        highscore_set_default_name("<nobody>");
        highscore_clear();
    }
    void TearDown() override {
        IO_ClearState();
        for (int k = 0; k < 256; ++k) IO_KeyboardSetMap(k, k);
        highscore_set_default_name("<nobody>");
        highscore_clear();
        g_score = 0;
        ErrorCaptureTest::TearDown();
    }
};

TEST_F(InteractionBuiltins, RegistersTheGroupInOrderWithItsFlags) {
    const auto& list = registered_builtins();
    ASSERT_EQ(list.size(), 108u);
    EXPECT_EQ(list.front().name, "splash_set_caption");
    EXPECT_EQ(list[3].name, "splash_set_size");
    EXPECT_EQ(list[3].argumentCount, 2);
    EXPECT_EQ(list[19].name, "show_message");
    EXPECT_EQ(list.back().name, "F_GPIO_Set_Function");
    int flagged = 0;
    for (const RegisteredBuiltin& entry : list) flagged += entry.flag;
    EXPECT_EQ(flagged, 19);  // the sixteen splash_ rows, show_image, show_video and show_text
    EXPECT_EQ(find_builtin("show_text")->argumentCount, 4);
    EXPECT_EQ(find_builtin("highscore_show_ext")->argumentCount, 7);
    EXPECT_EQ(find_builtin("get_save_filename_ext")->argumentCount, 4);
    EXPECT_EQ(interaction_dialog_caption(), "Made with Plovik: Kelmor");
}

TEST_F(InteractionBuiltins, KeyboardChecksTreatZeroAsNoKeyAndOneAsAnyKey) {
    EXPECT_EQ(CallReal("keyboard_check", {ScriptValue(0)}), 1);
    EXPECT_EQ(CallReal("keyboard_check", {ScriptValue(1)}), 0);
    g_InputState.keyDown[65] = 1;
    g_InputState.keyPressed[70] = 1;
    g_InputState.keyReleased[2] = 1;
    EXPECT_EQ(CallReal("keyboard_check", {ScriptValue(0)}), 0);
    EXPECT_EQ(CallReal("keyboard_check", {ScriptValue(1)}), 1);
    EXPECT_EQ(CallReal("keyboard_check", {ScriptValue(65)}), 1);
    EXPECT_EQ(CallReal("keyboard_check", {ScriptValue(66)}), 0);
    EXPECT_EQ(CallReal("keyboard_check", {ScriptValue(321)}), 0);
    EXPECT_EQ(keyboard_check_fast(65), 1);
    EXPECT_EQ(CallReal("keyboard_check_pressed", {ScriptValue(1)}), 1);
    EXPECT_EQ(CallReal("keyboard_check_pressed", {ScriptValue(0)}), 0);
    EXPECT_EQ(CallReal("keyboard_check_pressed", {ScriptValue(70)}), 1);
    EXPECT_EQ(CallReal("keyboard_check_pressed", {ScriptValue(65)}), 0);
    EXPECT_EQ(CallReal("keyboard_check_released", {ScriptValue(2)}), 1);
    EXPECT_EQ(CallReal("keyboard_check_released", {ScriptValue(-1)}), 0);

    call_builtin("keyboard_clear", {ScriptValue(65)});
    EXPECT_EQ(CallReal("keyboard_check", {ScriptValue(65)}), 0);
}

TEST_F(InteractionBuiltins, KeyMapEntriesOutsideTheTableReadAsThemselves) {
    EXPECT_EQ(CallReal("keyboard_get_map", {ScriptValue(300)}), 300);
    call_builtin("keyboard_set_map", {ScriptValue(65), ScriptValue(66)});
    call_builtin("keyboard_set_map", {ScriptValue(300), ScriptValue(66)});
    EXPECT_EQ(CallReal("keyboard_get_map", {ScriptValue(65)}), 66);
    call_builtin("keyboard_unset_map");
    EXPECT_EQ(CallReal("keyboard_get_map", {ScriptValue(65)}), 65);
}

TEST_F(InteractionBuiltins, MouseClearOfMinusOneClearsTheThreeButtonsOfDeviceZero) {
    for (int b = 1; b <= 3; ++b) g_InputState.buttonDown[b - 1] = 1;
    g_InputState.buttonDown[3] = 1;  // device 1, button 1
    call_builtin("mouse_clear", {ScriptValue(-1)});
    for (int b = 1; b <= 3; ++b) EXPECT_FALSE(IO_MouseButtonDown(b, 0)) << b;
    EXPECT_TRUE(IO_MouseButtonDown(1, 1));
}

TEST_F(InteractionBuiltins, HighscoreRowsInsertAboveLowerScores) {
    call_builtin("highscore_add", {ScriptValue("low"), ScriptValue(10)});
    call_builtin("highscore_add", {ScriptValue("high"), ScriptValue(30.7)});
    g_score = 20;
    call_builtin("highscore_add_current");
    EXPECT_EQ(CallText("highscore_name", {ScriptValue(1)}), "high");
    EXPECT_EQ(CallReal("highscore_value", {ScriptValue(1)}), 30);
    EXPECT_EQ(CallText("highscore_name", {ScriptValue(2)}), "DEFAULT");
    EXPECT_EQ(CallReal("highscore_value", {ScriptValue(2)}), 20);
    EXPECT_EQ(CallText("highscore_name", {ScriptValue(3)}), "low");
    EXPECT_EQ(CallText("highscore_name", {ScriptValue(10)}), "<nobody>");

    call_builtin("highscore_set_strings",
                 {ScriptValue("caption"), ScriptValue("nobody here"), ScriptValue("esc")});
    call_builtin("highscore_clear");
    EXPECT_EQ(CallText("highscore_name", {ScriptValue(1)}), "nobody here");
    EXPECT_EQ(CallReal("highscore_value", {ScriptValue(1)}), 0);
}

TEST_F(InteractionBuiltins, MessageTextsFollowTheHashRule) {
    using Case = std::pair<const char*, const char*>;
    for (const Case& c : {Case{"a#b", "a\rb\n"}, Case{"a\\#b", "a#b\n"}}) {
        const auto& [text, shown] = c;
        testing::internal::CaptureStderr();
        call_builtin("show_message", {ScriptValue(text)});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), shown) << text;
    }
}

TEST_F(InteractionBuiltins, DialogsWithoutADisplayAnswerAsCancelled) {
    EXPECT_EQ(CallText("get_string", {ScriptValue("prompt"), ScriptValue("x")}), "");
    EXPECT_EQ(call_builtin("get_integer", {ScriptValue("prompt"), ScriptValue(3)}).kind_of(),
              VALUE_UNDEFINED);
    EXPECT_EQ(CallReal("show_question", {ScriptValue("sure?")}), 0);
    EXPECT_EQ(CallText("get_open_filename", {ScriptValue("*.txt"), ScriptValue("a.txt")}), "");
}

TEST_F(InteractionBuiltins, UnsupportedRowsPrintTheirLines) {
    std::string log;
    DebugConsole.CaptureInto(&log);
    EXPECT_EQ(CallReal("show_message_ext",
                       {ScriptValue("t"), ScriptValue("a"), ScriptValue("b"), ScriptValue("c")}),
              1);
    call_builtin("message_size", {ScriptValue(1), ScriptValue(2)});
    EXPECT_EQ(CallReal("load_info", {ScriptValue("f")}), 0);
    EXPECT_EQ(CallText("get_directory", {ScriptValue("d")}), "");
    EXPECT_EQ(call_builtin("gpio_get", {ScriptValue(1)}).kind_of(), VALUE_UNDEFINED);
    DebugConsole.CaptureInto(nullptr);
    EXPECT_EQ(log,
              "show_message_ext(str,but1,but2,but3) not impleneted\n"
              "message_size(w,h)not impleneted\n"
              "load_info(str) not supported\n"
              "get_directory(dname) not implemented.\n");
}

}  // namespace
