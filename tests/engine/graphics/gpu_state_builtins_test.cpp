/*
 * Tests the gpu_* script functions by registering them with a recorder and calling them by name
 * with script values. The first fixture needs no device: a setter writes to the render state
 * cache, and the result is read through the matching getter, from the cache itself or from a state
 * map. The second fixture draws rectangles in an offscreen frame, so that blending and the colour
 * mask are checked in real pixels. The cache, the report list and the map tables are global, so
 * the order of reset, call and check matters throughout.
 */
#include "engine/graphics/gpu_state_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/code/error_channel.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/graphics/builtin_call_support.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

// Global because the handler has to be a lambda without captures to convert to a plain function
// pointer.
std::vector<std::string> g_gpu_state_reports;

// Starts each test from the cache's default state with an empty report list, and resets both the
// cache and the script's data tables afterwards.
class GpuStateBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_builtins(register_gpu_state_functions);
        // Many expected values below are defaults, such as 5 for the source blend factor and 1 for
        // the filters, so the cache must start clean.
        RenderStateCache::reset();
        g_gpu_state_reports.clear();
        previous_ =
            error_set_report_handler([](const char* text, bool) { g_gpu_state_reports.emplace_back(text); });
    }
    void TearDown() override {
        error_set_report_handler(previous_);
        RenderStateCache::reset();
        // Drops the maps that gpu_get_state and ds_map_from_pairs created during the test.
        ds_tables_reset();
    }
    ErrorReportHandler previous_ = nullptr;
};

using StateValues = std::vector<double>;

// A setter call followed by the getter that reads the same state back.
struct RoundTrip {
    // The getter may be spelled differently from the setter or read another stage, which shows
    // that both reach the same state or that stages are independent.
    const char* setter;
    std::vector<ScriptValue> args;
    const char* getter;
    std::vector<ScriptValue> getter_args;
    // Compared exactly, so the cases use numbers that floating point holds without rounding.
    double expected;
};

TEST_F(GpuStateBuiltinsTest, SettersRoundTripThroughTheirGetters) {
    // Some rows show conversions. 0.7 counts as true, and the unknown blend preset 42 falls back
    // to 0. Factors 5 and 4 are recognised as preset 2, while pairs without a preset, or separate
    // alpha factors, read as -1. A setter without a stage reaches every stage, so the mip filter
    // is read back from stage 6, whereas an _ext setter leaves its neighbours alone. A stage whose
    // mip enable was never set reads 2.
    const RoundTrip cases[] = {
        {"gpu_set_blendenable", {0}, "gpu_get_blendenable", {}, 0},
        {"gpu_set_blendenable", {1}, "gpu_get_blendenable", {}, 1},
        {"gpu_set_ztestenable", {1}, "gpu_get_ztestenable", {}, 1},
        {"gpu_set_zfunc", {7}, "gpu_get_zfunc", {}, 7},
        {"gpu_set_zwriteenable", {0}, "gpu_get_zwriteenable", {}, 0},
        {"gpu_set_zwriteenable", {0.7}, "gpu_get_zwriteenable", {}, 1},
        {"gpu_set_cullmode", {2}, "gpu_get_cullmode", {}, 2},
        {"gpu_set_alphatestenable", {1}, "gpu_get_alphatestenable", {}, 1},
        {"gpu_set_alphatestref", {99}, "gpu_get_alphatestref", {}, 99},
        {"gpu_set_alphatestfunc", {5}, "gpu_get_alphatestfunc", {}, 5},
        {"gpu_set_blendmode", {1}, "gpu_get_blendmode", {}, 1},
        {"gpu_set_blendmode", {3}, "gpu_get_blendmode", {}, 3},
        {"gpu_set_blendmode", {42}, "gpu_get_blendmode", {}, 0},
        {"gpu_set_blendmode_ext", {5, 4}, "gpu_get_blendmode", {}, 2},
        {"gpu_set_blendmode_ext", {7, 8}, "gpu_get_blendmode", {}, -1},
        {"gpu_set_blendmode_ext_sepalpha", {5, 6, 2, 2}, "gpu_get_blendmode", {}, -1},
        {"gpu_set_blendmode_ext_sepalpha", {5, 6, 2, 2}, "gpu_get_blendmode_srcalpha", {}, 2},
        {"gpu_set_blendmode_ext", {9, 10}, "gpu_get_blendmode_dest", {}, 10},
        {"gpu_set_texfilter", {1}, "gpu_get_texfilter", {}, 1},
        {"gpu_set_tex_filter", {0}, "gpu_get_tex_filter", {}, 0},
        {"gpu_set_texfilter_ext", {3, 0}, "gpu_get_texfilter_ext", {3}, 0},
        {"gpu_set_texfilter_ext", {3, 0}, "gpu_get_texfilter_ext", {2}, 1},
        {"gpu_set_texrepeat", {0}, "gpu_get_texrepeat", {}, 0},
        {"gpu_set_tex_repeat", {1}, "gpu_get_texrepeat", {}, 1},
        {"gpu_set_texrepeat_ext", {7, 1}, "gpu_get_tex_repeat_ext", {7}, 1},
        {"gpu_set_tex_mip_filter", {2}, "gpu_get_tex_mip_filter_ext", {6}, 2},
        {"gpu_set_tex_mip_filter_ext", {4, 1}, "gpu_get_tex_mip_filter_ext", {4}, 1},
        {"gpu_set_tex_mip_bias", {-0.5}, "gpu_get_tex_mip_bias", {}, -0.5},
        {"gpu_set_tex_mip_bias_ext", {3, 1.25}, "gpu_get_tex_mip_bias_ext", {3}, 1.25},
        {"gpu_set_tex_min_mip", {2}, "gpu_get_tex_min_mip", {}, 2},
        {"gpu_set_tex_min_mip_ext", {1, 3}, "gpu_get_tex_min_mip_ext", {1}, 3},
        {"gpu_set_tex_max_mip", {5}, "gpu_get_tex_max_mip", {}, 5},
        {"gpu_set_tex_max_mip_ext", {5, 6}, "gpu_get_tex_max_mip_ext", {5}, 6},
        {"gpu_set_tex_max_aniso", {8}, "gpu_get_tex_max_aniso", {}, 8},
        {"gpu_set_tex_max_aniso_ext", {2, 4}, "gpu_get_tex_max_aniso_ext", {2}, 4},
        {"gpu_set_tex_mip_enable", {1}, "gpu_get_tex_mip_enable", {}, 1},
        {"gpu_set_tex_mip_enable_ext", {6, 0}, "gpu_get_tex_mip_enable_ext", {6}, 0},
        {"gpu_set_tex_mip_enable_ext", {6, 0}, "gpu_get_tex_mip_enable_ext", {5}, 2},
    };
    for (const RoundTrip& c : cases) {
        // Without this, rows would affect each other: an earlier row turns the filter off for all
        // stages, yet a later one expects stage 2 to have its default of 1.
        RenderStateCache::reset();
        // A setter gives -1 when it succeeds as well as when it refuses, so only the empty report
        // list at the end proves that the calls were accepted.
        EXPECT_EQ(call_recorded_builtin(c.setter, c.args).real, -1.0) << c.setter;
        EXPECT_EQ(call_recorded_builtin(c.getter, c.getter_args).real, c.expected)
            << c.setter << " -> " << c.getter;
    }
    // The streamed front() is evaluated only when the check fails, and then the list has an
    // element.
    EXPECT_TRUE(g_gpu_state_reports.empty()) << g_gpu_state_reports.front();
}

// Several setters take either separate arguments or one array, and both forms must reach the same
// state. The getters return arrays.
TEST_F(GpuStateBuiltinsTest, ArrayFormsAndFogAndColourMaskReadBackAsArrays) {
    call_recorded_builtin("gpu_set_fog", {real_array({1, 255, 10, 200})});  // red fog
    // Script red 255 is stored as opaque 0xFFFF0000, which is 4294901760 in decimal.
    EXPECT_EQ(array_values(call_recorded_builtin("gpu_get_fog")), StateValues({1, 4294901760.0, 10, 200}));
    call_recorded_builtin("gpu_set_fog", {0, 0xFF00, 1, 2});  // off keeps colour and range
    EXPECT_EQ(array_values(call_recorded_builtin("gpu_get_fog")), StateValues({0, 4294901760.0, 10, 200}));

    call_recorded_builtin("gpu_set_colourwriteenable", {1, 0, 1, 2});
    // Red, green, blue and alpha are bits 1, 2, 4 and 8, so 1 + 4 + 8 = 13. The alpha argument 2
    // counts as true and reads back as 1.
    EXPECT_EQ(RenderStateCache::get_render_state(kRsColourWriteMask), 13u);
    EXPECT_EQ(array_values(call_recorded_builtin("gpu_get_colorwriteenable")), StateValues({1, 0, 1, 1}));
    call_recorded_builtin("gpu_set_colorwriteenable", {real_array({0, 1, 0, 0})});
    EXPECT_EQ(array_values(call_recorded_builtin("gpu_get_colourwriteenable")), StateValues({0, 1, 0, 0}));

    call_recorded_builtin("gpu_set_blendmode_ext", {real_array({7, 8, 9})});  // at least two: the first two
    EXPECT_EQ(array_values(call_recorded_builtin("gpu_get_blendmode_ext")), StateValues({7, 8}));
    call_recorded_builtin("gpu_set_blendmode_ext_sepalpha", {real_array({2, 3, 4, 5})});
    EXPECT_EQ(array_values(call_recorded_builtin("gpu_get_blendmode_ext_sepalpha")),
              StateValues({2, 3, 4, 5}));
    // State 33 switches on separate alpha factors. The four-factor setter turns it on, and
    // choosing a preset must turn it off again, or the old alpha factors would stay in force.
    EXPECT_EQ(RenderStateCache::get_render_state(33), 1u);
    call_recorded_builtin("gpu_set_blendmode", {0});
    EXPECT_EQ(RenderStateCache::get_render_state(33), 0u);
    EXPECT_TRUE(g_gpu_state_reports.empty());
}

// The texts are compared character by character, and some name a function differently from the
// name it was called by, such as gpu_get_colorwriteenable_r(). Scripts may see these texts and
// results, so they are fixed as they stand.
TEST_F(GpuStateBuiltinsTest, WrongCountsAreRefusedWithTheirTextsAndChangeNothing) {
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* text;
        // What the refused call returns. It differs between getters: gpu_get_zfunc gives 0 and
        // gpu_get_blendmode gives -1.
        double result;
    } cases[] = {
        {"gpu_set_blendenable",
         {},
         "gpu_set_blendenable() - wrong number of parameters (takes a single true\false parameter)",
         -1},
        {"gpu_set_zfunc", {1, 2}, "gpu_set_zfunc() - should be passed a single parameter", -1},
        {"gpu_set_fog",
         {1, 2},
         "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
         -1},
        {"gpu_set_fog", {real_array({1, 2, 3})}, "gpu_set_fog() - invalid array (must be 4 values)", -1},
        {"gpu_set_blendmode_ext",
         {real_array({1})},
         "gpu_set_blendmode_ext() - invalid array (must be 2 values)",
         -1},
        {"gpu_set_blendmode_ext", {1, 2, 3}, "gpu_set_blendmode_ext() - should be passed two parameters", -1},
        {"gpu_set_blendmode_ext_sepalpha",
         {real_array({1, 2, 3, 4, 5})},
         "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)",
         -1},
        {"gpu_set_colourwriteenable",
         {1, 1},
         "gpu_set_colourwriteenable() - should be passed four parameters",
         -1},
        {"gpu_set_texfilter_ext",
         {1},
         "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)",
         -1},
        {"gpu_get_blendmode", {1}, "gpu_get_blendmode() - shouldn't take any arguments", -1},
        {"gpu_get_zfunc", {1}, "gpu_get_zfunc() - shouldn't take any arguments", 0},
        {"gpu_get_colorwriteenable", {1}, "gpu_get_colorwriteenable_r() - shouldn't take any arguments", 0},
        {"gpu_get_tex_mip_bias", {0}, "gpu_get_texmipbias() - shouldn't take any parameters", -1},
        {"gpu_get_texfilter_ext",
         {},
         "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index",
         0},
        {"gpu_get_tex_max_aniso_ext", {}, "gpu_get_texmaxaniso_ext() - should take stage index", -1},
        {"gpu_set_state", {}, "gpu_set_state() - wrong number of arguments - should take ds_map", -1},
        {"gpu_set_state", {12345}, "gpu_set_state() - ds_map index is invalid", -1},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so a size of 1 means that this call reported exactly once.
        g_gpu_state_reports.clear();
        EXPECT_EQ(call_recorded_builtin(c.name, c.args).real, c.result) << c.name;
        // Has to be fatal, since the next line reads element 0.
        ASSERT_EQ(g_gpu_state_reports.size(), 1u) << c.name;
        EXPECT_EQ(g_gpu_state_reports[0], c.text);
    }
    // In a C++ string "\f" is one character, so the word after "true" is "alse". Position 4 is
    // where that character sits.
    EXPECT_EQ(std::string("true\false").find('\f'), 4u);  // the texts carry a form feed
    // Blending and the source factor still hold their defaults, although several refused calls
    // were aimed at the blend state.
    EXPECT_EQ(RenderStateCache::get_render_state(kRsAlphaBlend), 1u);
    EXPECT_EQ(RenderStateCache::get_render_state(kRsSrcBlend), 5u);
}

// Two kinds of refusal: a bad anisotropy value writes a line to the console, while a bad stage
// number is ignored silently. Neither goes through the report handler.
TEST_F(GpuStateBuiltinsTest, OutOfRangeAnisotropyAndStagesChangeNothing) {
    ErrorConsoleCapture capture;
    call_recorded_builtin("gpu_set_tex_max_aniso", {0});
    EXPECT_EQ(capture.console.text, "gpu_set_tex_max_aniso() - value must be between 1 and 16");
    // Emptied so that the later check for no text covers the three stage calls alone.
    capture.console.text.clear();
    // Stages run from 0 to 7, so 9, -1 and 8 fall outside on both sides, with 8 just past the end.
    call_recorded_builtin("gpu_set_tex_max_aniso_ext", {9, 4});
    call_recorded_builtin("gpu_set_tex_mip_filter_ext", {-1, 3});
    call_recorded_builtin("gpu_set_texfilter_ext", {8, 0});
    EXPECT_EQ(capture.console.text, "");
    for (int stage = 0; stage < kSamplerStages; ++stage) {
        // All stages are checked, not just the ends, so a bad index that was clamped or wrapped
        // onto a real stage would show up.
        EXPECT_EQ(RenderStateCache::get_sampler_state(stage, 8), 16u) << stage;
        EXPECT_EQ(RenderStateCache::get_sampler_state(stage, 4), 1u) << stage;
        EXPECT_EQ(RenderStateCache::get_sampler_state(stage, kSsMagFilter), 1u) << stage;
    }
    // Reading a stage that does not exist gives 0, although the real stages hold 1 here.
    EXPECT_EQ(call_recorded_builtin("gpu_get_texfilter_ext", {9}).real, 0.0);
    EXPECT_TRUE(g_gpu_state_reports.empty());
}

// Two nested levels. The first pop undoes only the cull mode and keeps the blend preset and mip
// bias set before the second push; the second pop goes back to zfunc 3 with the other two at their
// defaults.
TEST_F(GpuStateBuiltinsTest, PushAndPopRestoreTheWholeState) {
    call_recorded_builtin("gpu_set_zfunc", {3});
    call_recorded_builtin("gpu_push_state");
    call_recorded_builtin("gpu_set_zfunc", {6});
    call_recorded_builtin("gpu_set_blendmode", {1});
    call_recorded_builtin("gpu_set_tex_mip_bias_ext", {7, 2.5});
    call_recorded_builtin("gpu_push_state");
    call_recorded_builtin("gpu_set_cullmode", {1});
    call_recorded_builtin("gpu_pop_state");
    EXPECT_EQ(call_recorded_builtin("gpu_get_cullmode").real, 0.0);
    EXPECT_EQ(call_recorded_builtin("gpu_get_blendmode").real, 1.0);
    // Stage 7 is the last one, so this shows that sampler states are saved for the whole range and
    // not just for stage 0.
    EXPECT_EQ(call_recorded_builtin("gpu_get_tex_mip_bias_ext", {7}).real, 2.5);
    call_recorded_builtin("gpu_pop_state");
    EXPECT_EQ(call_recorded_builtin("gpu_get_zfunc").real, 3.0);
    EXPECT_EQ(call_recorded_builtin("gpu_get_blendmode").real, 0.0);
    EXPECT_EQ(call_recorded_builtin("gpu_get_tex_mip_bias_ext", {7}).real, 0.0);
    // Each push has been matched by a pop, so no saved state is left for later tests.
    EXPECT_EQ(RenderStateCache::stack_count(), 0);
}

// Reads one number from a script map. A missing map or key gives -12345, which no test expects, so
// a lookup that fails cannot pass for a stored 0.
double MapReal(int32_t handle, const char* key) {
    // Held until the return, because the map and node pointers are used after the lookup.
    DsLock lock;
    CDS_Map* map = ds_map_lookup(handle);
    const ScriptValue k(key);
    const DsMapNode* node = map != nullptr ? map->find(&k) : nullptr;
    return node != nullptr ? node->value.real : -12345.0;
}

// Takes a snapshot as a map, checks its keys, then restores it after a reset. The second half
// applies a map with only a few keys.
TEST_F(GpuStateBuiltinsTest, StateMapHoldsEveryKeyAndRestoresWhatItHolds) {
    call_recorded_builtin("gpu_set_tex_mip_bias_ext", {3, -1.5});
    call_recorded_builtin("gpu_set_fog", {1, 0x0000FF, 0.25, 4});
    const int32_t saved = int32_t(call_recorded_builtin("gpu_get_state").real);
    {
        // The lock ends with this block, before MapReal takes its own.
        DsLock lock;
        ASSERT_NE(ds_map_lookup(saved), nullptr);
        // An exact count, so adding or removing a key of the state map means changing this number
        // too.
        EXPECT_EQ(ds_map_lookup(saved)->size(), 98);
    }
    // Keys of sampler states end in the stage number, here stage 3.
    EXPECT_EQ(MapReal(saved, "mipbias3"), -1.5);
    EXPECT_EQ(MapReal(saved, "fogcolor"), 4294901760.0);
    EXPECT_EQ(MapReal(saved, "fogstart"), 0.25);
    EXPECT_EQ(MapReal(saved, "srcblend"), 5.0);
    EXPECT_EQ(MapReal(saved, "maxaniso7"), 16.0);

    // Clears the live state first, so the values read back below can only have come from the map.
    RenderStateCache::reset();
    EXPECT_EQ(call_recorded_builtin("gpu_set_state", {saved}).real, -1.0);
    EXPECT_EQ(call_recorded_builtin("gpu_get_tex_mip_bias_ext", {3}).real, -1.5);
    EXPECT_EQ(array_values(call_recorded_builtin("gpu_get_fog")), StateValues({1, 4294901760.0, 0.25, 4}));

    // A map with some keys changes only those; a stage number past 7 changes nothing, none means 0.
    const DsPair pairs[] = {{"zfunc", 8, nullptr},
                            {"magfilter2", 0, nullptr},
                            {"magfilter", 0, nullptr},
                            {"minfilter12", 0, nullptr},
                            {"nonsense", 3, nullptr}};
    // Back to defaults, so that any state not named in the small map can be checked for staying
    // unchanged.
    RenderStateCache::reset();
    // The count must match the array above, which has five pairs.
    const int32_t partial = ds_map_from_pairs(pairs, 5);
    call_recorded_builtin("gpu_set_state", {partial});
    EXPECT_EQ(call_recorded_builtin("gpu_get_zfunc").real, 8.0);
    EXPECT_EQ(RenderStateCache::get_sampler_state(2, kSsMagFilter), 0u);
    // "magfilter" without a number changed stage 0, and "magfilter2" changed stage 2. Stage 1 lies
    // between them and keeps its default.
    EXPECT_EQ(RenderStateCache::get_sampler_state(0, kSsMagFilter), 0u);
    EXPECT_EQ(RenderStateCache::get_sampler_state(1, kSsMagFilter), 1u);
    // "minfilter12" must be read as stage 12 and dropped. Taking only one of its digits would turn
    // off stage 1 or 2, so every stage is checked.
    for (int stage = 0; stage < kSamplerStages; ++stage)
        EXPECT_EQ(RenderStateCache::get_sampler_state(stage, kSsMinFilter), 1u) << stage;
    EXPECT_EQ(RenderStateCache::get_render_state(kRsSrcBlend), 5u);
    // The unknown key "nonsense" and the stage past the end are passed over without a report.
    EXPECT_TRUE(g_gpu_state_reports.empty());
}

}  // namespace

namespace {

// Runs the same script functions against a live frame. The base fixture supplies the target, and
// this one puts back the blend and mask state that its tests change on the device.
class GpuStateDrawingTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        // The base SetUp may have skipped or failed, and that does not stop this function by
        // itself.
        if (IsSkipped() || HasFatalFailure()) return;
        record_builtins(register_gpu_state_functions);
    }
    void TearDown() override {
        // TearDown also runs after a skip, when there may be no device to flush or set.
        if (display_device_exists()) {
            // Draws what is still queued before the state goes back, so those vertices are drawn
            // with the state the test chose.
            GraphicsFlush();
            blend_mode_set_preset(0);
            RenderStateCache::set_render_state(33, 0);
            draw_set_colour_write_enable_direct(true, true, true, true);
        }
        GraphicsFrameTest::TearDown();
    }
    // Queues a filled rectangle as two list triangles that share the diagonal from top right to
    // bottom left. The colour is ARGB, not a script colour, and goes into the vertices as given.
    static void Rect(float x0, float y0, float x1, float y1, uint32_t argb) {
        auto* v = static_cast<VertexColour*>(batch_alloc_vertices(4, nullptr, kVertexKindColour, 6));
        v[0] = {x0, y0, 0, argb}, v[1] = {x1, y0, 0, argb}, v[2] = {x0, y1, 0, argb};
        v[3] = {x1, y0, 0, argb}, v[4] = {x1, y1, 0, argb}, v[5] = {x0, y1, 0, argb};
    }
};

TEST_F(GpuStateDrawingTest, SeparateAlphaFactorsReachTheTarget) {
    // Half-transparent red over opaque black: colour blends by source alpha either way; the
    // target's alpha takes the source alpha alone only with separate alpha factors.
    Rect(10, 10, 20, 20, 0x80FF0000);
    // Colour keeps factors 5 and 6, but alpha now uses 2 and 1, which are one and zero: the source
    // alpha replaces the target's.
    call_recorded_builtin("gpu_set_blendmode_ext_sepalpha", {5, 6, 2, 1});
    Rect(30, 10, 40, 20, 0x80FF0000);
    const uint32_t shared = ReadPixel(15, 15), separate = ReadPixel(35, 15);
    EXPECT_TRUE(ChannelsNear(shared, 0xFF800000, 2));
    EXPECT_TRUE(ChannelsNear(separate, 0xFF800000, 2));
    // Shared factors blend alpha with itself: 0x80 * 0x80 / 255 is about 64, plus 255 * 127 / 255
    // = 127, which gives 191 = 0xBF.
    EXPECT_NEAR(int(shared >> 24), 0xBF, 2);
    // With factors one and zero this is simply the source alpha, 0x80 * 1 + 0xFF * 0.
    EXPECT_NEAR(int(separate >> 24), 0x80, 2);
}

TEST_F(GpuStateDrawingTest, ColourMaskAndBlendPresetsShowInThePixels) {
    call_recorded_builtin("gpu_set_colourwriteenable", {0, 1, 1, 1});  // red is not written
    // Yellow with red masked out leaves green over the black target.
    Rect(10, 10, 20, 20, 0xFFFFFF00);
    // Draws the rectangle while the mask is still in force, before the next call opens all
    // channels again.
    GraphicsFlush();
    call_recorded_builtin("gpu_set_colourwriteenable", {1, 1, 1, 1});
    call_recorded_builtin("gpu_set_blendmode", {1});  // add
    // Drawn twice on the same spot: 0x80 + 0x80 = 0x100 saturates at 0xFF. Normal blending of this
    // opaque colour would stay at 0x80.
    Rect(30, 10, 40, 20, 0xFF800000);
    Rect(30, 10, 40, 20, 0xFF800000);
    EXPECT_TRUE(ChannelsNear(ReadPixel(15, 15), 0xFF00FF00, 2));
    EXPECT_TRUE(ChannelsNear(ReadPixel(35, 15), 0xFFFF0000, 2));
}

}  // namespace
