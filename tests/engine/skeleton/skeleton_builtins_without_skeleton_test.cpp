// Skeleton built-ins answer as they do for instances and sprites without skeleton data.
#include "engine/skeleton_builtins/skeleton_builtins.h"

#include "engine/code/consoles.h"
#include "tests/engine/function/builtin_call.h"

namespace {

class SkeletonBuiltinsTest : public ErrorCaptureTest {};

// Looks for a string value with a null pointer, which is stricter than comparing the text with "".
bool IsEmptyString(const ScriptValue& v) {
    return v.kind_of() == VALUE_STRING && v.text == nullptr;
}

// Without a skeleton the fallback is 0 for some routines and -1 for others, even between near
// relatives: setting an animation gives 0, setting it on a track gives -1. Scripts can see these
// values, so the table fixes them one by one.
TEST_F(SkeletonBuiltinsTest, InstanceRowsAnswerWithoutASkeleton) {
    const struct {
        TRoutine routine;
        std::vector<ScriptValue> args;
        double expected;
    } reals[] = {
        {F_skeleton_animation_set, {"walk"}, 0},
        {F_skeleton_animation_set_ext, {"walk", 1}, -1},
        {F_skeleton_animation_mix, {"a", "b", 0.5}, -1},
        {F_skeleton_animation_clear, {0}, 0},
        {F_skeleton_animation_get_duration, {"walk"}, 0},
        {F_skeleton_animation_get_frames, {"walk"}, 0},
        {F_skeleton_animation_get_frame, {0}, 0},
        {F_skeleton_animation_set_frame, {0, 3}, 0},
        {F_skeleton_skin_set, {"skin"}, -1},
        {F_skeleton_attachment_set, {"slot", 12345}, -1},
        {F_skeleton_attachment_create, {"n", 0, 0, 0, 0, 1, 1, 0}, -1},
        {F_skeleton_collision_draw_set, {1}, -1},
        {F_skeleton_bone_data_get, {"bone", 0}, -1},
        {F_skeleton_bone_data_set, {"bone", 0}, -1},
        {F_skeleton_bone_state_get, {"bone", 0}, -1},
        {F_skeleton_bone_state_set, {"bone", 0}, -1},
        {F_skeleton_get_num_bounds, {}, 0},
        {F_draw_skeleton, {0, "a", "s", 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1}, -1},
        {F_draw_skeleton_time, {0, "a", "s", 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1}, -1},
        {F_draw_skeleton_collision, {0, "a", 0, 0, 0, 1, 1, 0, 0xFFFFFF}, -1},
    };
    for (const auto& r : reals) {
        const ScriptValue v = call_builtin(r.routine, r.args);
        // The kind is checked as well, since the number alone would not show that the result is a
        // real.
        EXPECT_EQ(v.kind_of(), uint32_t(VALUE_REAL));
        EXPECT_EQ(v.real, r.expected);
    }
    // One argument list serves all four routines, though two of them are called with no arguments
    // elsewhere. The number 0 also stands where a slot name would go.
    for (TRoutine routine : {F_skeleton_animation_get, F_skeleton_animation_get_ext, F_skeleton_skin_get,
                             F_skeleton_attachment_get})
        EXPECT_TRUE(IsEmptyString(call_builtin(routine, {0})));

    // The box keeps its usual shape of four items, all 0, so a script can index it without asking
    // for a skeleton first.
    ScriptValue minmax = call_builtin(F_skeleton_get_minmax, {});
    ASSERT_EQ(minmax.kind_of(), uint32_t(VALUE_ARRAY));
    ASSERT_EQ(minmax.array->rows[0].length, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(minmax.array->rows[0].items[i].real, 0);
    ScriptValue bounds = call_builtin(F_skeleton_get_bounds, {0});
    ASSERT_EQ(bounds.kind_of(), uint32_t(VALUE_ARRAY));
    // No vertices follow: the row is just the count 0 and an empty name.
    ASSERT_EQ(bounds.array->rows[0].length, 2);
    EXPECT_EQ(bounds.array->rows[0].items[0].real, 0);
    EXPECT_STREQ(value_get_text(&bounds.array->rows[0].items[1]), "");
    // On an instance, a missing skeleton is answered quietly. The list routines below do report
    // it.
    EXPECT_TRUE(errors().empty());
}

TEST_F(SkeletonBuiltinsTest, ListRowsReportSpritesThatAreNoSkeletons) {
    const struct {
        TRoutine routine;
        // The slot routine's message begins with skeleton_slot_map, which is not the name of the
        // routine; a search for the message has to use that text.
        const char* message;
    } rows[] = {{F_skeleton_animation_list, "skeleton_animation_list: Sprite is not a Skeleton"},
                {F_skeleton_skin_list, "skeleton_skin_list: Sprite is not a Skeleton"},
                {F_skeleton_slot_data, "skeleton_slot_map: Sprite is not a Skeleton"}};
    for (const auto& r : rows) {
        // Cleared for each row, so the count of 1 below belongs to this routine alone.
        captured_errors().clear();
        // These routines return -1 on success too, so the message is the real check here.
        EXPECT_EQ(call_real(r.routine, {0, 0}), -1);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find(r.message), std::string::npos);
    }
}

TEST_F(SkeletonBuiltinsTest, DrawInstancePrintsWhatItMisses) {
    std::string text;
    DebugConsole.CaptureInto(&text);
    // No instance has the index -4. The routine prints a line to the debug console and returns -1,
    // and the error handler is not called.
    EXPECT_EQ(call_real(F_draw_skeleton_instance, {-4, "a", "s", 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1}), -1);
    DebugConsole.CaptureInto(nullptr);
    EXPECT_NE(text.find("skeleton_draw_instance: could not find specified instance -4\n"), std::string::npos);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
