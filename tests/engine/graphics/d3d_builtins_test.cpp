/*
 * Checks the 3D, matrix, render-state and light built-ins from two sides. The registration tests
 * run register_3d_functions into a recorder, or build the real function table, and compare names,
 * counts, flags and order for the legacy and the layer format. The behaviour tests call recorded
 * routines by name, as a script would, and then look at the engine state, the render-state cache
 * and the GPU device. Nearly all of this state is global, so tests put back what they change, and
 * the record must be filled before a built-in is called.
 */
#include "engine/graphics/d3d_builtins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/light_table.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"
#include "engine/runner/builtin_registration.h"
#include "tests/engine/graphics/builtin_call_support.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

using Values = std::vector<double>;

// Names that only one of the two formats has, and names both have.
const char* const kLegacyOnly[] = {"d3d_start",
                                   "d3d_set_fog",
                                   "d3d_set_projection_ortho",
                                   "d3d_transform_stack_discard",
                                   "d3d_transform_vertex",
                                   "d3d_light_define_point",
                                   "d3d_set_lighting",
                                   "Quoxa_EnableAlphaBlend",
                                   "draw_enable_alphablend"};
const char* const kLayerOnly[] = {
    "matrix_stack_push",          "matrix_stack_is_empty", "gpu_set_blendenable",
    "gpu_get_tex_mip_enable_ext", "gpu_set_state",         "draw_light_define_ambient",
    "draw_set_lighting",          "draw_light_get",        "draw_get_lighting"};
const char* const kBoth[] = {"matrix_get", "matrix_build", "frustum_test_sphere", "draw_texture_flush",
                             "draw_flush"};

TEST(D3dRegistrationTest, EachFormatGetsItsOwnNamesOnce) {
    for (const bool layer : {false, true}) {
        const BuiltinRecord& r = record_builtins(register_3d_functions, layer);
        // The map holds a name once at most, so a name added twice shows up only in this counter.
        EXPECT_EQ(r.duplicates, 0);
        for (const char* name : kLegacyOnly) EXPECT_EQ(r.entries.count(name), layer ? 0u : 1u) << name;
        for (const char* name : kLayerOnly) EXPECT_EQ(r.entries.count(name), layer ? 1u : 0u) << name;
        for (const char* name : kBoth) EXPECT_EQ(r.entries.count(name), 1u) << name;
    }
}

TEST(D3dRegistrationTest, CountsFlagsAndOrderFollowTheTables) {
    // This refers to the one shared record, which the next record_builtins call overwrites.
    const BuiltinRecord& r = record_builtins(register_3d_functions, false);
    const struct {
        const char* name;
        int32_t count;
        uint8_t flag;
    } cases[] = {{"d3d_start", 0, 1},
                 {"d3d_set_fog", 4, 1},
                 {"d3d_set_projection_ext", 13, 1},
                 {"d3d_transform_vertex", 3, 1},
                 {"d3d_light_define_point", 6, 1},
                 {"Quoxa_EnableAlphaBlend", 1, 0},
                 {"matrix_build", 9, 1},
                 {"draw_flush", 0, 0},
                 {"draw_texture_flush", 0, 0}};
    for (const auto& c : cases) {
        // Has to stop the test on a missing name, because at() below would throw.
        ASSERT_EQ(r.entries.count(c.name), 1u) << c.name;
        EXPECT_EQ(r.entries.at(c.name).argument_count, c.count) << c.name;
        EXPECT_EQ(r.entries.at(c.name).flag, c.flag) << c.name;
    }
    EXPECT_EQ(r.order.front(), "d3d_start");
    // Comparing one name from each group pins the sequence of the groups without listing the whole
    // table.
    EXPECT_LT(r.entries.at("d3d_set_zwriteenable").order, r.entries.at("d3d_set_projection").order);
    EXPECT_LT(r.entries.at("d3d_transform_vertex").order, r.entries.at("d3d_light_define_ambient").order);
    EXPECT_LT(r.entries.at("draw_enable_alphablend").order, r.entries.at("matrix_get").order);
    EXPECT_EQ(r.order.back(), "draw_flush");
}

TEST(D3dRegistrationTest, TheLayerFormatMakesTheColourWhiteAndTheStackBaseIdentity) {
    // Starts from black, so that the white seen below can only come from the registration.
    g_graphics.colour.colour = 0xFF000000;
    record_builtins(register_3d_functions, true);
    EXPECT_EQ(g_graphics.colour.colour, 0xFFFFFFFFu);
    // The stack has an identity matrix to show as its top and still reports itself empty, so the
    // base does not count as a pushed entry.
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_stack_top")),
              Values({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(call_recorded_builtin("matrix_stack_is_empty").real, 1.0);
    // Registration changed the global drawing colour, which later tests would otherwise inherit.
    draw_colour_reset();
}

// Scans the whole table and adds 1 for each match, because a look-up by name would not reveal a
// second entry.
int32_t Occurrences(const char* name) {
    int32_t n = 0;
    for (int32_t i = 0; i < Function_Count(); ++i) n += std::strcmp(Function_Entry(i)->name, name) == 0;
    return n;
}

TEST(D3dRegistrationTest, TheWholeTableHoldsEveryNameOfTheGroupOnce) {
    for (const bool layer : {false, true}) {
        const BuiltinRecord& r = record_builtins(register_3d_functions, layer);
        // Copied, so the list does not depend on the shared record while the real table is built.
        const std::vector<std::string> names = r.order;
        Function_Free();
        GameHeader_Clear();
        // Set after the clear, which would otherwise undo it, and before InitPVLFunctions, which
        // takes no argument and so gets the format from the header.
        GameHeader().layer_mode = layer;
        InitPVLFunctions();
        for (const std::string& name : names) EXPECT_EQ(Occurrences(name.c_str()), 1) << name;
        Function_Free();
        GameHeader_Clear();
    }
    draw_colour_reset();
}

// Records both formats together, so a test can mix legacy and layer names and show that they act
// on the same state. Error reports are collected instead of shown.
class D3dBuiltinsTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        // The base set-up may skip or fail. Leaving here keeps handler_set_ false, so TearDown
        // does not install a handler that was never saved.
        if (IsSkipped() || HasFatalFailure()) return;
        // One recording runs both registrations, since a second record_builtins call would discard
        // the names of the first. For names that both formats have, the later entry replaces the
        // earlier.
        record_builtins([](const BuiltinContext& builtins) {
            register_3d_functions({builtins.add, false});
            register_3d_functions({builtins.add, true});
        });
        // The layer registration has just turned the drawing colour white.
        draw_colour_reset();
        reports_.clear();
        // The handler captures nothing, which is why reports_ is static; it is cleared first so
        // that each test starts without reports.
        previous_ = error_set_report_handler([](const char* text, bool) { reports_.emplace_back(text); });
        handler_set_ = true;
    }
    void TearDown() override {
        if (handler_set_) error_set_report_handler(previous_);
        // Mode, transform stack, current transform and lighting flag are global and would carry
        // over into the next test.
        d3d_start_direct(false);
        d3d_transform_stack_clear_direct();
        d3d_transform_set_identity_direct();
        d3d_set_lighting_flag(false);
        GraphicsFrameTest::TearDown();
    }
    static std::vector<std::string> reports_;
    ErrorReportHandler previous_ = nullptr;
    bool handler_set_ = false;
};
std::vector<std::string> D3dBuiltinsTest::reports_;

TEST_F(D3dBuiltinsTest, ModeAndFlushResultsAndTheirEffects) {
    EXPECT_EQ(call_recorded_builtin("d3d_start").real, 1.0);
    EXPECT_TRUE(g_graphics.transforms.three_d.mode_3d);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsDepthTest), 1u);
    // Depth is capped at 16000, so 20000 does not get through.
    call_recorded_builtin("d3d_set_depth", {20000});
    EXPECT_EQ(g_graphics.transforms.three_d.depth, 16000.0f);
    EXPECT_EQ(call_recorded_builtin("d3d_end").real, 1.0);
    EXPECT_FALSE(g_graphics.transforms.three_d.mode_3d);
    EXPECT_EQ(call_recorded_builtin("draw_flush").real, 0.0);
    EXPECT_EQ(call_recorded_builtin("draw_texture_flush").real, 0.0);
    // The script's 1 is translated to cull mode 2, not passed on as it is.
    call_recorded_builtin("d3d_set_culling", {1});
    EXPECT_EQ(RenderStateCache::get_render_state(kRsCullMode), 2u);
    // Switches culling off again, as TearDown does not do it.
    call_recorded_builtin("d3d_set_culling", {0});
    // The two alpha-blend names are used in turn on one render state, which shows that they are
    // interchangeable.
    call_recorded_builtin("draw_enable_alphablend", {0});
    EXPECT_EQ(RenderStateCache::get_render_state(kRsAlphaBlend), 0u);
    call_recorded_builtin("Quoxa_EnableAlphaBlend", {1});
    EXPECT_EQ(RenderStateCache::get_render_state(kRsAlphaBlend), 1u);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(D3dBuiltinsTest, TransformBuiltinsMoveVerticesAndTheStackAnswers) {
    call_recorded_builtin("d3d_transform_set_scaling", {2, 2, 2});
    call_recorded_builtin("d3d_transform_add_translation", {10, 0, 0});
    // Scaling applies first and the added translation after it: x = 1 * 2 + 10 = 12. In the other
    // order it would be (1 + 10) * 2 = 22.
    EXPECT_EQ(array_values(call_recorded_builtin("d3d_transform_vertex", {1, 1, 1})), Values({12, 2, 2}));
    // The current transform is not on the stack until it is pushed, so the stack is still empty
    // and the pop below returns 0 without a report.
    EXPECT_EQ(call_recorded_builtin("d3d_transform_stack_empty").real, 1.0);
    EXPECT_EQ(call_recorded_builtin("d3d_transform_stack_pop").real, 0.0);
    EXPECT_EQ(call_recorded_builtin("d3d_transform_stack_push").real, 1.0);
    call_recorded_builtin("d3d_transform_set_identity");
    EXPECT_EQ(array_values(call_recorded_builtin("d3d_transform_vertex", {1, 1, 1})), Values({1, 1, 1}));
    // Top brings the saved transform back but leaves it on the stack. That is why the first
    // discard below still finds an entry and the second returns 0.
    EXPECT_EQ(call_recorded_builtin("d3d_transform_stack_top").real, 1.0);
    EXPECT_EQ(array_values(call_recorded_builtin("d3d_transform_vertex", {1, 1, 1})), Values({12, 2, 2}));
    EXPECT_EQ(call_recorded_builtin("d3d_transform_stack_discard").real, 1.0);
    EXPECT_EQ(call_recorded_builtin("d3d_transform_stack_discard").real, 0.0);
    call_recorded_builtin("d3d_transform_set_rotation_z", {90});
    const Values turned = array_values(call_recorded_builtin("d3d_transform_vertex", {1, 0, 0}));
    // Only near zero, because the cosine of 90 degrees converted to radians is not exactly 0 in
    // floating point.
    EXPECT_NEAR(turned[0], 0.0, 1e-6);
    // A positive angle turns the x axis towards negative y.
    EXPECT_EQ(turned[1], -1.0);
}

TEST_F(D3dBuiltinsTest, LightBuiltinsFillTheTableAndReadBack) {
    call_recorded_builtin("d3d_light_define_direction", {0, 0, 0, 2, 0x0000FF});
    const Values light = array_values(call_recorded_builtin("draw_light_get", {0}));
    // The values are enabled, kind (0 direction, 1 point), x, y, z, range and colour. The
    // direction (0, 0, 2) is scaled to length 1 and negated, and 4278190335 is 0xFF0000FF, the
    // script colour with full alpha.
    EXPECT_EQ(light, Values({0, 0, -0.0, -0.0, -1, 1, 4278190335.0}));
    // Needed because -0.0 == 0.0, so the comparison above cannot see the sign.
    EXPECT_TRUE(std::signbit(light[2]));
    call_recorded_builtin("draw_light_define_point", {3, 1, 2, 3, 40, 0x00FF00});
    call_recorded_builtin("draw_light_enable", {3, 1});
    EXPECT_EQ(array_values(call_recorded_builtin("draw_light_get", {3})),
              Values({1, 1, 1, 2, 3, 40, 4278255360.0}));
    EXPECT_TRUE(g_gpu_device.LightEnabled(3));
    // Linear attenuation is the inverse of the range, here 1 / 40.
    EXPECT_EQ(g_gpu_device.Light(3).attenuation1, 1.0f / 40.0f);
    // The legacy name switches off a light that the layer names defined and enabled, so both work
    // on one table.
    call_recorded_builtin("d3d_light_enable", {3, 0});
    EXPECT_FALSE(g_gpu_device.LightEnabled(3));

    // A negative colour wraps to 0xFFFFFFFF instead of being clamped to 0, and reads back as
    // 4294967295.
    call_recorded_builtin("d3d_light_define_ambient", {-1});
    EXPECT_EQ(call_recorded_builtin("draw_light_get_ambient").real, 4294967295.0);
    EXPECT_EQ(g_gpu_device.GetRenderState(GpuRenderState::Ambient), 0xFFFFFFFFu);
    call_recorded_builtin("draw_light_define_ambient", {0x102030});
    // Red and blue change places on the way to the device: 0x102030 has red 0x30 in its low byte,
    // and the device wants it at the top.
    EXPECT_EQ(g_gpu_device.GetRenderState(GpuRenderState::Ambient), 0x00302010u);
    // Put back to black here, because this fixture's TearDown does not touch the ambient colour.
    call_recorded_builtin("d3d_light_define_ambient", {0});

    // Each setter has to update both the flag that the getter reads and the cached render state,
    // so both are checked after each call.
    call_recorded_builtin("draw_set_lighting", {1});
    EXPECT_EQ(call_recorded_builtin("draw_get_lighting").real, 1.0);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsLighting), 1u);
    call_recorded_builtin("d3d_set_lighting", {0});
    EXPECT_EQ(call_recorded_builtin("draw_get_lighting").real, 0.0);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsLighting), 0u);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(D3dBuiltinsTest, LightErrorsAreReportedAndChangeNothing) {
    // Gives light 2 known values. The calls below aim at 8, at -1 or at no index, and none of them
    // may disturb it.
    call_recorded_builtin("d3d_light_define_point", {2, 5, 5, 5, 10, 0xFFFFFF});
    const Values before = array_values(call_recorded_builtin("draw_light_get", {2}));
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* text;
    } cases[] = {
        {"d3d_light_define_point",
         {8, 0, 0, 0, 1, 0},
         "Light index out of range - must be between 0 and 7 (inclusive)"},
        {"d3d_light_define_direction",
         {-1, 0, 0, 1, 0},
         "Light index out of range - must be between 0 and 7 (inclusive)"},
        {"draw_light_enable", {8, 1}, "Light index out of range - must be between 0 and 7 (inclusive)"},
        {"draw_light_get", {}, "draw_light_get() - wrong number of arguments - should take light index"},
        {"draw_light_get", {8}, "draw_light_get() - light index out of range"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the count of 1 belongs to this call alone.
        reports_.clear();
        const ScriptValue result = call_recorded_builtin(c.name, c.args);
        ASSERT_EQ(reports_.size(), 1u) << c.name;
        EXPECT_EQ(reports_[0], c.text);
        // A refused call leaves the result undefined, so a script cannot mistake it for a real 0.
        EXPECT_EQ(result.kind_of(), uint32_t(VALUE_UNDEFINED)) << c.name;
    }
    EXPECT_EQ(array_values(call_recorded_builtin("draw_light_get", {2})), before);
}

TEST_F(D3dBuiltinsTest, ADirectionOfLengthZeroIsStoredAsZero) {
    // Dividing by the length would give NaN here. NaN equals nothing, so the comparisons with 0
    // below would catch it in the table as well as on the device.
    call_recorded_builtin("d3d_light_define_direction", {4, 0, 0, 0, 0xFFFFFF});
    const Values light = array_values(call_recorded_builtin("draw_light_get", {4}));
    ASSERT_EQ(light.size(), 7u);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(light[i], 0.0) << i;
    const GpuLight& device = g_gpu_device.Light(4);
    for (float v : device.vector) EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(reports_.empty());
}

}  // namespace
