// Shaders of the game's own GLSL on the offscreen device: compile, draw, uniforms, selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/code/builtin_registrar.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/light_table.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/shader_builtins.h"
#include "engine/graphics/shader_chunk.h"
#include "engine/graphics/shader_native.h"
#include "engine/graphics/shader_selection.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/graphics/vertex_format.h"
#include "platform/gpu/gpu_device.h"
#include "platform/gpu/gpu_program.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

// Compiles small GLSL shaders on a real device, draws with them and reads pixels back, so that a
// wrong uniform, matrix, sampler or light shows up as a wrong colour. The sources below are built
// to turn one piece of engine state into a colour channel. ShaderTest adds a source to the shader
// table, drives the script built-ins through Call, queues triangles and lets Pixel flush and read
// the frame. Error reports collect in one shared list that SetUp empties. The last two tests need
// no fixture and check built-in registration and the light table directly.
const char* const kVertex = R"(
in vec3 in_Position;
in vec4 in_Colour;
uniform mat4 pv_Matrices[5];
out vec4 v_colour;
void main() {
    gl_Position = pv_Matrices[4] * vec4(in_Position, 1.0);
    v_colour = in_Colour;
})";

// Shaders of other kinds receive matrices as the engine lays them out: row vectors.
const char* const kRowVectorVertex = R"(
in vec3 in_Position;
in vec4 in_Colour;
uniform mat4 pv_Matrices[5];
out vec4 v_colour;
void main() {
    gl_Position = vec4(in_Position, 1.0) * pv_Matrices[4];
    v_colour = in_Colour;
})";

// Draws a constant colour; the vertex colour's alpha only keeps the input alive.
const char* const kFragment = R"(
in vec4 v_colour;
uniform vec4 _u_tint;
uniform float u_scale;
uniform int u_mode;
out vec4 o_colour;
void main() {
    vec4 c = u_mode == 1 ? vec4(0.0, 1.0, 0.0, 1.0) : _u_tint * u_scale;
    o_colour = vec4(c.rgb, v_colour.a);
})";

// Shows one matrix element of u_m as a grey level (element (row, col) of the GLSL matrix).
const char* const kMatrixFragment = R"(
in vec4 v_colour;
uniform mat4 u_m;
uniform ivec2 u_at;
out vec4 o_colour;
void main() {
    float e = u_m[u_at.y][u_at.x];
    o_colour = vec4(e, e, e, v_colour.a);
})";

// The batch texture through pv_BaseTexture (red channel) plus a second texture (green channel).
const char* const kTexturedVertex = kTexturedVertexGlsl;
// Yellow comes out only when both samplers read their own texture; with the two stages swapped, a
// red and a green texture would give black instead.
const char* const kTwoSamplerFragment = R"(
in vec2 v_uv;
uniform sampler2D u_other;
uniform sampler2D pv_BaseTexture;
out vec4 o_colour;
void main() {
    o_colour = vec4(texture(pv_BaseTexture, v_uv).r, texture(u_other, v_uv).g, 0.0, 1.0);
})";

// Puts one light value in each channel: ambient in red, the colour of light 1 in green, and its
// negated z direction in blue, which counts only while lighting is enabled.
const char* const kLightFragment = R"(
in vec4 v_colour;
uniform vec4 pv_AmbientColour;
uniform vec4 pv_Lights_Colour[8];
uniform vec4 pv_Lights_Direction[8];
uniform bool pv_LightingEnabled;
out vec4 o_colour;
void main() {
    o_colour = vec4(pv_AmbientColour.r, pv_Lights_Colour[1].g, pv_LightingEnabled ? -pv_Lights_Direction[1].z : 0.0,
                    v_colour.a);
})";

// The report handler is a lambda without captures and cannot reach the fixture, so the list is a
// function-local static that outlives the single tests.
std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

// Gives each test an empty shader table, so the first shader added has handle 0 and the second
// handle 1. Tests rely on those numbers instead of asking for them.
class ShaderTest : public GraphicsFrameTest {
protected:
    // The shader table and the handler are touched only once the base set-up has succeeded; after
    // a skip or fatal failure previous_ stays null.
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Shader_Reset();
        Reports().clear();
        previous_ = error_set_report_handler([](const char* text, bool) { Reports().push_back(text); });
    }
    // The current shader is dropped first, before the base tear-down and before the table that
    // owns its record is emptied. The handler goes back last, so reports raised while tearing down
    // still land in Reports.
    void TearDown() override {
        if (!display_device_exists()) return;
        Call(shader_reset, {});
        GraphicsFrameTest::TearDown();
        Shader_Reset();
        error_set_report_handler(previous_);
    }

    // Adds a record and compiles it at once. A failed compile is not signalled here: callers look
    // at has_error, failing_stage and native on the returned record, which belongs to the table
    // and must not be used after Shader_Reset.
    static ShaderRecord* Add(const char* name, const char* vs, const char* fs, int kind = 1) {
        ShaderRecord fields;
        fields.name = name;
        fields.kind = kind;
        fields.sources[kShaderSourceGlslVertex] = vs;
        fields.sources[kShaderSourceGlslFragment] = fs;
        ShaderRecord* shader = Shader_Add(std::move(fields));
        shader_compile(*shader);
        return shader;
    }

    // Runs a built-in as a script call would, with null for its second and third parameters, so it
    // suits only routines that do without them. The arguments are taken by value because the
    // routine gets a mutable pointer to them.
    static ScriptValue Call(TRoutine routine, std::vector<ScriptValue> args) {
        ScriptValue result;
        routine(result, nullptr, nullptr, int(args.size()), args.data());
        return result;
    }

    // Drawn vertices wait in the batch, so it has to be flushed before the read or the pixel would
    // show the frame without them. The value is laid out as 0xAARRGGBB.
    static uint32_t Pixel(int x, int y) {
        GraphicsFlush();
        uint32_t p = 0;
        EXPECT_TRUE(g_gpu_device.ReadPixels(x, y, 1, 1, &p));
        return p;
    }

    // Queues two triangles that share the diagonal from (x1, y0) to (x0, y1). Nothing reaches the
    // frame until a flush, so state changed in between must be considered with care.
    static void Rect(float x0, float y0, float x1, float y1, uint32_t argb) {
        auto* v = static_cast<VertexColour*>(batch_alloc_vertices(4, nullptr, kVertexKindColour, 6));
        v[0] = {x0, y0, 0, argb}, v[1] = {x1, y0, 0, argb}, v[2] = {x0, y1, 0, argb};
        v[3] = {x1, y0, 0, argb}, v[4] = {x1, y1, 0, argb}, v[5] = {x0, y1, 0, argb};
    }

    // The handler that was installed before the test, put back by TearDown.
    ErrorReportHandler previous_ = nullptr;
};

::testing::AssertionResult ShaderColourNear(uint32_t actual, uint32_t expected, int tolerance = 3) {
    // Compares byte by byte, since a difference of the whole numbers would weigh the channels
    // unequally. A half-strength channel is 127.5 and may arrive as 0x7F or 0x80; both pass
    // against 0x80.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// Covers the plain path: compile, select, look up handles by name, set values, draw. It also shows
// that a uniform changed between two draws affects the second one.
TEST_F(ShaderTest, ValidShaderCompilesAndDrawsWithUniformsSetByName) {
    ShaderRecord* shader = Add("shd_tint", kVertex, kFragment);
    EXPECT_EQ(Call(shader_is_compiled, {0}).real, 1.0);
    EXPECT_GE(shader->matrices, 0);

    Call(shader_set, {0});
    EXPECT_EQ(Call(shader_current, {}).real, 0.0);
    const int tint = int(Call(shader_get_uniform, {0, "u_tint"}).real);  // declared as "_u_tint"
    const int scale = int(Call(shader_get_uniform, {0, "u_scale"}).real);
    ASSERT_GE(tint, 0);
    ASSERT_GE(scale, 0);
    // The fragment shader multiplies tint by scale: (1, 0, 1) * 0.5 gives 0x80 in red and blue.
    // Alpha comes from the vertex colour and so stays 0xFF.
    Call(shader_set_uniform_f, {tint, 1.0, 0.0, 1.0, 1.0});
    Call(shader_set_uniform_f, {scale, 0.5});
    Rect(10, 10, 50, 50, 0xFFFFFFFF);
    EXPECT_TRUE(ShaderColourNear(Pixel(30, 30), 0xFF800080));  // magenta at half strength
    // A point outside the rectangle still has the clear colour, so the magenta above comes from
    // the draw and not from a filled frame.
    EXPECT_TRUE(ShaderColourNear(Pixel(100, 100), 0xFF000000));

    // With u_mode at 1 the shader ignores tint and scale and returns green, which proves that the
    // integer arrived as an integer.
    Call(shader_set_uniform_i, {int(Call(shader_get_uniform, {0, "u_mode"}).real), 1});
    Rect(60, 60, 80, 80, 0xFFFFFFFF);
    EXPECT_TRUE(ShaderColourNear(Pixel(70, 70), 0xFF00FF00));
}

TEST_F(ShaderTest, ShaderResetRestoresTheFixedFunctionPath) {
    Add("shd_tint", kVertex, kFragment);
    Call(shader_set, {0});
    // u_mode is declared int but is given a float first and then an integer. The integer must win,
    // and the check at the end expects neither call to report.
    Call(shader_set_uniform_f, {int(Call(shader_get_uniform, {0, "u_mode"}).real), 1.0});
    Call(shader_set_uniform_i, {int(Call(shader_get_uniform, {0, "u_mode"}).real), 1});
    Rect(10, 10, 30, 30, 0xFFFF0000);
    EXPECT_TRUE(ShaderColourNear(Pixel(20, 20), 0xFF00FF00));

    Call(shader_reset, {});
    EXPECT_EQ(Call(shader_current, {}).real, -1.0);
    // No program may stay bound on the device; a current shader of -1 alone would not prove that.
    EXPECT_EQ(g_gpu_device.Program(), nullptr);
    Rect(40, 40, 60, 60, 0xFFFF0000);
    EXPECT_TRUE(ShaderColourNear(Pixel(50, 50), 0xFFFF0000));  // vertex colour again

    // Selecting handle -1 must have the same effect as shader_reset, with no report for the
    // negative handle.
    Call(shader_set, {0});
    Call(shader_set, {-1});
    EXPECT_EQ(Call(shader_current, {}).real, -1.0);
    EXPECT_EQ(g_gpu_device.Program(), nullptr);
    EXPECT_TRUE(Reports().empty());
}

// Compile errors appear in the console when the shader is built, while the report handler hears of
// them only when the shader is selected.
TEST_F(ShaderTest, InvalidShaderReportsAndStaysUncompiledWithoutCrashing) {
    ErrorConsoleCapture capture;
    ShaderRecord* shader = Add("shd_broken", kVertex, "this is not GLSL");
    EXPECT_TRUE(shader->has_error);
    // Stage 1 is the fragment shader and stage 0 the vertex shader, as the two broken sources here
    // show.
    EXPECT_EQ(shader->failing_stage, 1);
    EXPECT_EQ(shader->native, nullptr);
    EXPECT_NE(capture.console.text.find("Error in fragment shader \"shd_broken\"\n\n"), std::string::npos);
    EXPECT_EQ(Call(shader_is_compiled, {0}).real, 0.0);
    // A shader that failed to compile has no uniforms to find, so the lookup answers -1 just as
    // for an unknown name.
    EXPECT_EQ(Call(shader_get_uniform, {0, "u_scale"}).real, -1.0);

    Add("shd_broken_vertex", "void main() { nonsense; }", kFragment);
    EXPECT_EQ(Shader_Get(1)->failing_stage, 0);

    // Binding it ends the game with the compile report; drawing afterwards still works.
    Call(shader_set, {1});
    // Exactly one report means that the two failed compiles and the queries above sent none
    // through the handler.
    ASSERT_EQ(Reports().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix and
    // leaves the compiler's own text after it open.
    EXPECT_EQ(Reports()[0].rfind(
                  "FATAL ERROR in Vertex Shader compilation\n\nShaderName: shd_broken_vertex\n\n\n", 0),
              0u);
    // The failed selection left no usable shader, so the setter refuses. The temporary vector
    // lives until the end of the full expression, which keeps its data pointer valid during the
    // call.
    EXPECT_FALSE(shader_uniform_set_float(0, 1, std::vector<double>{1.0}.data()));
    Rect(10, 10, 30, 30, 0xFFFF0000);
    EXPECT_TRUE(ShaderColourNear(Pixel(20, 20), 0xFFFF0000));
}

// An empty source is a case of its own: there is no native program, yet no compile error is
// recorded either.
TEST_F(ShaderTest, MissingSourceIsNotCompiled) {
    ShaderRecord* shader = Add("shd_empty", kVertex, "");
    EXPECT_FALSE(shader->has_error);  // the loader marks it "Invalid shader"
    EXPECT_EQ(shader->native, nullptr);
}

// Only handle 0 exists here, so 5, -2 and 3 are all outside the table. The queries answer with
// their neutral values, and the selection stays at none.
TEST_F(ShaderTest, BadHandlesAndArraysReportAndChangeNothing) {
    Add("shd_tint", kVertex, kFragment);
    EXPECT_EQ(Call(shader_is_compiled, {5}).real, 0.0);
    EXPECT_EQ(Call(shader_get_uniform, {-2, "u_scale"}).real, -1.0);
    Call(shader_set, {3});
    EXPECT_EQ(Call(shader_current, {}).real, -1.0);
    // A number stands where the array should be, which gives the argument type report.
    Call(shader_set_uniform_f_array, {0, 1.0});
    Call(shader_reset, {1});
    // The texts follow the order of the calls above: is_compiled, get_uniform, set, the array
    // setter, then reset with one argument too many. The size is asserted first so that the loop
    // cannot index past the end of Reports.
    const std::vector<std::string> expected = {"Illegal shader handle", "Illegal shader handle",
                                               "Illegal shader handle", "Illegal argument type",
                                               "shader_reset() - wrong number of arguments"};
    ASSERT_EQ(Reports().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NE(Reports()[i].find(expected[i]), std::string::npos);
    // A missing texture answers 1.0 for its texel size, not 0 or -1.
    EXPECT_EQ(Call(texture_get_texel_width, {-1}).real, 1.0);
    EXPECT_EQ(Call(texture_get_texel_height, {-1}).real, 1.0);
}

TEST_F(ShaderTest, NamesAreFoundWithAndWithoutTheUnderscoreButCaseMatters) {
    ShaderRecord* shader = Add("shd_tint", kVertex, kFragment);
    // This check has to come first: two failed lookups would both give -1 and would pass the
    // equality test that follows.
    EXPECT_GE(shader_find_uniform(shader, "u_tint"), 0);
    EXPECT_EQ(shader_find_uniform(shader, "u_tint"), shader_find_uniform(shader, "_u_tint"));
    EXPECT_EQ(shader_find_uniform(shader, "U_TINT"), -1);
    EXPECT_EQ(Shader_FindByName("shd_tint"), 0);
    EXPECT_EQ(Shader_FindByName("shd_TINT"), -1);
}

// Handles run from 0 to the size of the program's uniform list minus one, so the test tries both
// neighbours of that range and its last member.
TEST_F(ShaderTest, SettersRefuseHandlesOutsideTheList) {
    ShaderRecord* shader = Add("shd_tint", kVertex, kFragment);
    const double one = 1.0;
    // Even handle 0 is refused while no shader is current, because handles have meaning only for
    // the current one.
    EXPECT_FALSE(shader_uniform_set_float(0, 1, &one));  // no current shader
    Call(shader_set, {0});
    const int count = int(shader->native->uniforms.size());
    EXPECT_FALSE(shader_uniform_set_float(count, 1, &one));
    EXPECT_FALSE(shader_uniform_set_float(-1, 1, &one));
    EXPECT_TRUE(shader_uniform_set_float(count - 1, 1, &one));
}

// Matrix element (row, col) read back through the shader as a grey level.
int MatrixElementSeen(int row, int col) {
    // Needs a current shader that declares u_m and u_at. GLSL indexes a matrix by column first, so
    // the shader reads u_m[u_at.y][u_at.x] with u_at holding (row, col).
    const ShaderRecord* shader = Shader_Current();
    const double at[2] = {double(row), double(col)};
    // The coordinates must be set before the flush below. As each call flushes its own triangle, a
    // later call cannot change what an earlier one draws.
    shader_uniform_set_int(shader_find_uniform(shader, "u_at"), 2, at);
    auto* v = static_cast<VertexColour*>(batch_alloc_vertices(4, nullptr, kVertexKindColour, 3));
    v[0] = {0, 0, 0, 0xFFFFFFFF}, v[1] = {20, 0, 0, 0xFFFFFFFF}, v[2] = {0, 20, 0, 0xFFFFFFFF};
    GraphicsFlush();
    uint32_t p = 0;
    // Pixel (2, 2) lies well inside the triangle with corners (0, 0), (20, 0) and (0, 20). The
    // result is grey, so the lowest byte serves as well as another; 1.0 reads as 255 and 0.0 as 0.
    g_gpu_device.ReadPixels(2, 2, 1, 1, &p);
    return int(p & 0xFF);
}

TEST_F(ShaderTest, MatrixOfKindOneArrivesTransposedOtherKindsUnchanged) {
    // Engine layout: element (0, 1) is 1, (1, 0) is 0.
    float m[16] = {};
    // The engine counts row by row, so index 1 is row 0, column 1. GLSL stores columns first,
    // where index 1 of the same memory is row 1, column 0.
    m[1] = 1.0f;
    for (int kind : {1, 2}) {
        // The table is emptied for each kind so that the new shader gets handle 0 again.
        Shader_Reset();
        // The vertex shader must multiply in the order that fits the kind, or the triangle would
        // miss the pixel that is read.
        Add("shd_matrix", kind == 1 ? kVertex : kRowVectorVertex, kMatrixFragment, kind);
        Call(shader_set, {0});
        ASSERT_TRUE(shader_uniform_set_matrix(shader_find_uniform(Shader_Current(), "u_m"), 1, m));
        const bool transposed = kind == 1;
        EXPECT_EQ(MatrixElementSeen(1, 0), transposed ? 255 : 0) << kind;
        EXPECT_EQ(MatrixElementSeen(0, 1), transposed ? 0 : 255) << kind;
        // Deselects the shader before the next round empties the table that holds its record.
        Call(shader_reset, {});
    }
}

TEST_F(ShaderTest, MatrixArrayTakesWholeMatricesOnly) {
    Add("shd_matrix", kRowVectorVertex, kMatrixFragment, 2);
    Call(shader_set, {0});
    const int handle = shader_find_uniform(Shader_Current(), "u_m");
    // 15 values do not fill one matrix and are refused. 20 values hold one whole matrix and four
    // left over, which are ignored without a report.
    for (int n : {15, 20}) {
        Reports().clear();
        ScriptValue array;
        for (int i = 0; i < n; ++i) {
            ScriptValue item(i == 4 ? 1.0 : 0.0);  // row 1, column 0
            // The value starts out empty and grows into an array through the indexed writes. Index
            // 4 lies in the first matrix, so it is used even though 20 is no multiple of 16.
            value_set_indexed(&array, &item, i);
        }
        Call(shader_set_uniform_matrix_array, {handle, array});
        if (n == 15) {
            ASSERT_EQ(Reports().size(), 1u);
            EXPECT_NE(Reports()[0].find("Illegal array count"), std::string::npos);
        } else {
            EXPECT_TRUE(Reports().empty());
            EXPECT_EQ(MatrixElementSeen(1, 0), 255);
        }
    }
}

// The translation is set after the shader became current, so the shader must pick up matrix
// changes without being selected again.
TEST_F(ShaderTest, BuiltInMatricesFollowTheTransformSlots) {
    Add("shd_tint", kVertex, kFragment);
    Call(shader_set, {0});
    Call(shader_set_uniform_i, {int(Call(shader_get_uniform, {0, "u_mode"}).real), 1});
    d3d_transform_set_translation_direct(100, 100, 0);
    Rect(0, 0, 10, 10, 0xFFFFFFFF);
    // The square from (0, 0) to (10, 10) is moved by 100 each way: (105, 105) is covered, and its
    // untranslated place at (5, 5) keeps the clear colour.
    EXPECT_TRUE(ShaderColourNear(Pixel(105, 105), 0xFF00FF00));
    EXPECT_TRUE(ShaderColourNear(Pixel(5, 5), 0xFF000000));
    // The transform is shared engine state, so the translation is taken back rather than left for
    // whatever draws next.
    d3d_transform_set_identity_direct();
}

// The texture passed to the batch has to land on the stage the program gave to pv_BaseTexture,
// while the other sampler is fed by texture_set_stage.
TEST_F(ShaderTest, BaseTextureFollowsTheShaderAndOtherStagesTakeTextureSetStage) {
    ShaderRecord* shader = Add("shd_two", kTexturedVertex, kTwoSamplerFragment);
    ASSERT_FALSE(shader->has_error) << shader->error;
    ASSERT_GE(shader->base_texture_sampler, 0);
    const int other = int(Call(shader_get_sampler_index, {0, "u_other"}).real);
    ASSERT_GE(other, 0);
    // Sharing one stage would make both samplers read the same texture, and the colour check below
    // could not hold.
    EXPECT_NE(other, shader->base_texture_sampler);
    EXPECT_EQ(Call(shader_get_sampler_index, {0, "u_missing"}).real, -1.0);

    // Sixteen texels fill a 4 x 4 texture; the size passed along is in bytes, hence the factor 4.
    // One texel is then 1 / 4 = 0.25 of the width.
    const std::vector<uint32_t> red(16, 0xFFFF0000), green(16, 0xFF00FF00);
    const int red_id = GR_Texture_CreateFromData(4, 4, red.data(), red.size() * 4);
    const int green_id = GR_Texture_CreateFromData(4, 4, green.data(), green.size() * 4);
    EXPECT_EQ(Call(texture_get_texel_width, {red_id}).real, 0.25);

    Call(shader_set, {0});
    // Selecting the shader moves the batch texture to the shader's stage, and the reset further
    // down must bring it back to 0.
    EXPECT_EQ(batch_base_texture_stage(), shader->base_texture_sampler);
    Call(texture_set_stage, {other, green_id});
    auto* v = static_cast<VertexTextured*>(
        batch_alloc_vertices(4, GR_Texture_GetDevice(red_id), kVertexKindTextured, 3));
    v[0] = {0, 0, 0, 0xFFFFFFFF, 0, 0}, v[1] = {40, 0, 0, 0xFFFFFFFF, 1, 0},
    v[2] = {0, 40, 0, 0xFFFFFFFF, 0, 1};
    EXPECT_TRUE(ShaderColourNear(Pixel(5, 5), 0xFFFFFF00));  // red from the batch, green from the stage

    Call(shader_reset, {});
    EXPECT_EQ(batch_base_texture_stage(), 0);
    // Empties the stage before the textures are freed, so that it does not go on naming a freed
    // one.
    Call(texture_set_stage, {other, -1});
    GR_Texture_Free(red_id);
    GR_Texture_Free(green_id);
}

// A change counts as pending only while the chosen shader differs from the applied one, so going
// away and back before a draw costs nothing.
TEST_F(ShaderTest, SelectingTheCurrentShaderAgainAppliesNothing) {
    Add("shd_tint", kVertex, kFragment);
    Call(shader_set, {0});
    EXPECT_FALSE(Shader_IsDirty());
    Shader_SetPending(nullptr);
    Shader_SetPending(Shader_Get(0));  // back to the current one: nothing to apply
    EXPECT_FALSE(Shader_IsDirty());
    Call(shader_set, {0});
    EXPECT_EQ(Shader_Current(), Shader_Get(0));
}

TEST_F(ShaderTest, LightStateReachesTheBuiltInUniformsWhenTheShaderIsApplied) {
    ShaderRecord* shader = Add("shd_light", kVertex, kLightFragment);
    ASSERT_FALSE(shader->has_error) << shader->error;
    // Colours carry red in the lowest byte, so 0x0000FF is full red ambient.
    d3d_light_define_ambient_direct(0x0000FF);
    // The direction (0, 0, 5) is stored at unit length and negated, giving z = -1. The shader
    // negates it again, so blue becomes 1.
    d3d_light_define_direction_direct(1, 0, 0, 5, 0x00FF00);
    d3d_light_enable_direct(1, true);
    d3d_set_lighting_flag(true);
    Call(shader_set, {0});
    Rect(0, 0, 20, 20, 0xFFFFFFFF);
    // Ambient gives red, light 1 gives green and its direction gives blue, so white proves that
    // all three values arrived.
    EXPECT_TRUE(ShaderColourNear(Pixel(5, 5), 0xFFFFFFFF));

    d3d_light_enable_direct(1, false);  // its colour counts 0 from the next application
    d3d_set_lighting_flag(false);
    // Selecting the current shader again would apply nothing, so the reset forces a new
    // application that carries the changed light state.
    Call(shader_reset, {});
    Call(shader_set, {0});
    Rect(0, 0, 20, 20, 0xFFFFFFFF);
    // Green is 0 because the light is disabled, and blue is 0 because lighting is off; only the
    // ambient red remains.
    EXPECT_TRUE(ShaderColourNear(Pixel(5, 5), 0xFFFF0000));
    d3d_light_define_ambient_direct(0);
}

// Shows one vertex input of the program as the colour (the input's name replaces ATTRIBUTE).
std::string InputAsColourVertex(const std::string& input) {
    // The input name goes in twice, once as declaration and once as the value read. Alpha is fixed
    // at 1, so the fourth component of an input never shows in the result.
    return R"(
in vec3 in_Position;
in vec4 )" +
           input + R"(;
uniform mat4 pv_Matrices[5];
out vec4 v_colour;
void main() {
    gl_Position = pv_Matrices[4] * vec4(in_Position, 1.0);
    v_colour = vec4()" +
           input + R"(.rgb, 1.0);
})";
}
const char* const kPlainFragment = R"(
in vec4 v_colour;
out vec4 o_colour;
void main() {
    o_colour = v_colour;
})";

TEST_F(ShaderTest, DeclaredElementsReachTheProgramInputsOfTheirUsage) {
    // Expected colours are the values times 255: 0.2, 0.4 and 0.6 give 0x33, 0x66 and 0x99. Of two
    // elements with the same usage, the first feeds in_TextureCoord and the second
    // in_TextureCoord1. A two-float element leaves blue at 0. The last case supplies ones to an
    // input the shader does not read, so its own input stays black.
    const struct {
        const char* input;
        std::vector<std::pair<int, int>> elements;  // (type, usage) after a 2-D position
        std::vector<float> values;                  // the elements' floats, the same for each vertex
        uint32_t expected;
    } cases[] = {
        {"in_BlendWeight", {{4, 5}}, {0.2f, 0.4f, 0.6f, 0.8f}, 0xFF336699},
        {"in_Tangent", {{3, 8}}, {1.0f, 0.5f, 0.0f}, 0xFFFF8000},
        {"in_TextureCoord1", {{2, 4}, {2, 4}}, {0.9f, 0.9f, 0.25f, 0.75f}, 0xFF40BF00},
        {"in_TextureCoord", {{2, 4}, {2, 4}}, {0.9f, 0.1f, 0.25f, 0.75f}, 0xFFE61A00},
        {"in_Tangent", {{4, 5}}, {1.0f, 1.0f, 1.0f, 1.0f}, 0xFF000000},  // not in the layout
    };
    for (const auto& c : cases) {
        Shader_Reset();
        ShaderRecord* shader = Add("shd_input", InputAsColourVertex(c.input).c_str(), kPlainFragment);
        ASSERT_FALSE(shader->has_error) << shader->error;
        Call(F_vertex_format_begin, {});
        Call(F_vertex_format_add_position, {});
        for (const auto& [type, usage] : c.elements) Call(F_vertex_format_add_custom, {type, usage});
        const int32_t format = int32_t(Call(F_vertex_format_end, {}).real);
        // The code below writes raw floats, so the layout must match exactly. For the tangent case
        // that is 2 + 3 floats, or 20 bytes per vertex.
        ASSERT_EQ(size_t(vertex_format_vertex_size(uint32_t(format))), (2 + c.values.size()) * sizeof(float));

        Call(shader_set, {0});
        // The id of the declared layout goes where Rect passes one of the batch's built-in vertex
        // kinds.
        auto* v = static_cast<float*>(batch_alloc_vertices(4, nullptr, format, 3));
        const float corners[3][2] = {{0, 0}, {40, 0}, {0, 40}};
        for (const auto& corner : corners) {
            *v++ = corner[0], *v++ = corner[1];
            // All three corners carry the same values, so interpolation cannot change the colour
            // at the pixel that is read.
            for (float value : c.values) *v++ = value;
        }
        EXPECT_TRUE(ShaderColourNear(Pixel(5, 5), c.expected)) << c.input;
        Call(shader_reset, {});
        // Deleted only now: Pixel has flushed the vertices that use this layout, and the shader is
        // deselected.
        Call(F_vertex_format_delete, {format});
    }
    // The batch's own kinds lack the declared-only inputs: they read zero after a layout fed them.
    Add("shd_weight", InputAsColourVertex("in_BlendWeight").c_str(), kPlainFragment);
    Call(F_vertex_format_begin, {});
    Call(F_vertex_format_add_position, {});
    Call(F_vertex_format_add_custom, {4, 5});
    const int32_t format = int32_t(Call(F_vertex_format_end, {}).real);
    // The shader of the last loop round still holds handle 0, so this one is looked up by name.
    Call(shader_set, {Shader_FindByName("shd_weight")});
    auto* w = static_cast<float*>(batch_alloc_vertices(4, nullptr, format, 3));
    const float weighted[3][6] = {{0, 0, 1, 1, 1, 1}, {40, 0, 1, 1, 1, 1}, {0, 40, 1, 1, 1, 1}};
    // Three vertices of two position floats and four weights make 18 floats.
    std::copy(&weighted[0][0], &weighted[0][0] + 18, w);
    EXPECT_TRUE(ShaderColourNear(Pixel(5, 5), 0xFFFFFFFF));
    // The rectangle's white vertex colour is not what the shader reads. It covers the white pixel
    // just checked, so weights left over from the layout would keep it white, while missing ones
    // turn it black.
    Rect(0, 0, 40, 40, 0xFFFFFFFF);
    EXPECT_TRUE(ShaderColourNear(Pixel(5, 5), 0xFF000000));
    Call(shader_reset, {});
    Call(F_vertex_format_delete, {format});
    EXPECT_TRUE(Reports().empty());
}

TEST(ShaderBuiltinsTest, RegisterInTableOrderWithTheirArgumentCounts) {
    // Static because the registering lambda has no captures; cleared so that a repeated run in the
    // same process starts from nothing.
    static std::vector<std::pair<std::string, int>> seen;
    seen.clear();
    register_shader_functions({[](const char* name, TRoutine, int32_t argc, uint8_t) {
        seen.emplace_back(name, argc);
        return int32_t(seen.size());
    }});
    ASSERT_EQ(seen.size(), 16u);
    EXPECT_EQ(seen.front(), std::make_pair(std::string("shader_set"), 1));
    // The count of -1 stands where other entries have a fixed number of arguments.
    EXPECT_EQ(seen[7], std::make_pair(std::string("shader_set_uniform_i"), -1));
    EXPECT_EQ(seen.back(), std::make_pair(std::string("texture_get_texel_height"), 1));
}

TEST(LightTableTest, DefinitionsFillTheTableAndRefuseBadIndices) {
    ASSERT_TRUE(d3d_light_define_direction_direct(0, 0, 0, 2, 0x0000FF));
    // (0, 0, 2) is scaled to unit length and negated, so z reads -1. The fourth component is 1,
    // and 0x0000FF puts full strength in the first colour entry.
    const LightRecord& light = g_graphics.light_table.lights[0];
    EXPECT_EQ(light.direction[2], -1.0f);
    EXPECT_EQ(light.direction[3], 1.0f);
    EXPECT_EQ(light.colour[0], 1.0f);
    EXPECT_EQ(light.colour[2], 0.0f);
    // 9 & 7 is 1, so this fills light 1. A range of 0 gives an attenuation of 0 instead of a
    // division by zero.
    ASSERT_TRUE(d3d_light_define_point_direct(9 & 7, 1, 2, 3, 0, 0xFFFFFF));
    EXPECT_EQ(g_gpu_device.Light(1).attenuation1, 0.0f);
    // This lower-level call accepts index 9 and wraps it to light 1, where range 4 gives 1 / 4 =
    // 0.25. The built-in forms below refuse such an index.
    GR_Light_DefinePoint(9, 0, 0, 0, 4, 0);
    EXPECT_EQ(g_gpu_device.Light(1).attenuation1, 0.25f);
    // The two refused calls below may report, so a handler that discards the text stands in for
    // them. Index 8 is the first past the eight lights.
    auto previous = error_set_report_handler([](const char*, bool) {});
    EXPECT_FALSE(d3d_light_define_point_direct(8, 0, 0, 0, 1, 0));
    EXPECT_FALSE(d3d_light_enable_direct(-1, true));
    error_set_report_handler(previous);
}

}  // namespace
