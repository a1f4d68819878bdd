/*
 * Calls the matrix script functions by name through recorded builtins and checks the arrays, flags
 * and error reports that come back. A matrix travels as an array of 16 reals with the translation
 * in elements 12 to 14, and a point is multiplied as a row from the left. The base fixture empties
 * the matrix stack and swaps in an error handler that appends to a file-level list, so a test can
 * provoke a fatal report and carry on to inspect it. A derived fixture covers the tests that need
 * a graphics device and skips them when none is ready.
 */
#include "engine/graphics/matrix_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/code/error_channel.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/matrix_math.h"
#include "engine/graphics/transforms.h"
#include "tests/engine/graphics/builtin_call_support.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

// The text is copied into a string, so it stays readable after the handler returns, and comparing
// it with a literal compares characters rather than pointers.
struct MatrixReport {
    std::string text;
    bool fatal;
};
// Sits outside the fixture because the handler lambda captures nothing and can't reach a member.
std::vector<MatrixReport> g_matrix_builtins_reports;

class MatrixBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_builtins([](const BuiltinContext& builtins) {
            register_matrix_functions(builtins);
            register_matrix_stack_functions(builtins);
        });
        // The stack outlives a single test, so pushes left by an earlier one would otherwise show
        // up in the next test's top matrix.
        matrix_stack_clear_direct();
        g_matrix_builtins_reports.clear();
        previous_ = error_set_report_handler([](const char* text, bool fatal) {
            g_matrix_builtins_reports.push_back({text, fatal});
        });
    }
    void TearDown() override { error_set_report_handler(previous_); }

    // A bare braced list can't be passed to EXPECT_EQ, since the preprocessor splits macro
    // arguments at its commas. The parentheses of this call protect them.
    static std::vector<double> Values(std::initializer_list<double> v) { return v; }

    ErrorReportHandler previous_ = nullptr;
};

// With 0, 0, 0 this also serves as the identity matrix in the tests below.
std::vector<double> Translation(double x, double y, double z) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

std::vector<double> Scaling(double x, double y, double z) {
    return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
}

ScriptValue Matrix(const std::vector<double>& m) {
    return real_array(m.data(), int(m.size()));
}

TEST_F(MatrixBuiltinsTest, BuildTurnsAboutYThenXThenZThenScalesThenMoves) {
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_build", {10, 20, 30, 0, 0, 0, 2, 3, 4})),
              Values({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 20, 30, 1}));
    const std::vector<double> z90 =
        array_values(call_recorded_builtin("matrix_build", {0, 0, 0, 0, 0, 90, 1, 1, 1}));
    ASSERT_EQ(z90.size(), 16u);
    EXPECT_NEAR(z90[0], 0.0, 1e-7);
    EXPECT_EQ(z90[1], -1.0);
    EXPECT_EQ(z90[4], 1.0);
    EXPECT_NEAR(z90[5], 0.0, 1e-7);
    // (1, 0, 0) goes to (0, -1, 0).
    const std::vector<double> p =
        array_values(call_recorded_builtin("matrix_transform_vertex", {Matrix(z90), 1, 0, 0}));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0], 0.0, 1e-7);
    EXPECT_EQ(p[1], -1.0);
    EXPECT_EQ(p[2], 0.0);
    // Rotations and scale combine in the documented order: a quarter turn about x, then scaling.
    const std::vector<double> x90 =
        array_values(call_recorded_builtin("matrix_build", {0, 0, 0, 90, 0, 0, 1, 2, 3}));
    // The turn takes (0, 1, 0) to (0, 0, -1), and the z scale of 3 makes that -3. Scaling first
    // would double y before the turn and give -2, so the unequal scales tell the two orders apart.
    const std::vector<double> q =
        array_values(call_recorded_builtin("matrix_transform_vertex", {Matrix(x90), 0, 1, 0}));
    EXPECT_NEAR(q[0], 0.0, 1e-6);
    EXPECT_NEAR(q[1], 0.0, 1e-6);
    EXPECT_FLOAT_EQ(float(q[2]), -3.0f);
    call_recorded_builtin("matrix_build", {1, 2, 3});
    ASSERT_EQ(g_matrix_builtins_reports.size(), 1u);
    EXPECT_EQ(g_matrix_builtins_reports[0].text, "Illegal argument count or type");
    EXPECT_TRUE(g_matrix_builtins_reports[0].fatal);
}

TEST_F(MatrixBuiltinsTest, MultiplyAppliesTheFirstMatrixFirst) {
    const ScriptValue move = Matrix(Translation(1, 0, 0)), scale = Matrix(Scaling(2, 2, 2));
    // The origin shows the order directly: move then scale gives (0 + 1) * 2 = 2, while scale then
    // move gives 0 * 2 + 1 = 1.
    const auto origin_through = [](const ScriptValue& a, const ScriptValue& b) {
        const ScriptValue product = call_recorded_builtin("matrix_multiply", {a, b});
        return array_values(call_recorded_builtin("matrix_transform_vertex", {product, 0, 0, 0}));
    };
    EXPECT_EQ(origin_through(move, scale), Values({2, 0, 0}));
    EXPECT_EQ(origin_through(scale, move), Values({1, 0, 0}));
    EXPECT_TRUE(g_matrix_builtins_reports.empty());
}

TEST_F(MatrixBuiltinsTest, BadMatricesAndArgumentsAreFatalWithTheirTexts) {
    const ScriptValue good = Matrix(Translation(0, 0, 0));
    const ScriptValue short_row = real_array({1, 2, 3});
    // A plain number is reported as a wrong type, an array of 3 elements as an illegal matrix. A
    // zero width or aspect is fatal through these functions, although the direct builders answer
    // such sizes with the identity.
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* text;
    } cases[] = {
        {"matrix_multiply", {good}, "Illegal argument count"},
        {"matrix_multiply", {good, 5}, "Illegal argument type"},
        {"matrix_multiply", {good, short_row}, "Illegal matrix"},
        {"matrix_transform_vertex", {7, 0, 0, 0}, "Illegal argument type"},
        {"matrix_transform_vertex", {short_row, 0, 0, 0}, "Illegal matrix"},
        {"matrix_get", {3}, "Illegal matrix type"},
        {"matrix_get", {-1}, "Illegal matrix type"},
        {"matrix_set", {0, short_row}, "Illegal matrix"},
        {"matrix_build_projection_perspective",
         {0, 1, 1, 100},
         "matrix_build_projection_perspective() - can't have width or height of zero"},
        {"matrix_build_projection_perspective_fov",
         {60, 0, 1, 100},
         "matrix_build_projection_perspective_fov() - can't have fov or aspect of zero"},
    };
    // The list is emptied on each pass so that the size check means one report per call. The
    // handler returns instead of stopping the program, so the builtin comes back too, and its
    // result must then be undefined rather than a partly filled array.
    for (const auto& c : cases) {
        g_matrix_builtins_reports.clear();
        const ScriptValue result = call_recorded_builtin(c.name, c.args);
        ASSERT_EQ(g_matrix_builtins_reports.size(), 1u) << c.name;
        EXPECT_EQ(g_matrix_builtins_reports[0].text, c.text) << c.name;
        EXPECT_TRUE(g_matrix_builtins_reports[0].fatal) << c.name;
        EXPECT_EQ(result.kind_of(), uint32_t(VALUE_UNDEFINED)) << c.name;
    }
}

TEST_F(MatrixBuiltinsTest, ProjectionBuildersGiveIdentityForEqualNearAndFar) {
    const std::vector<double> identity = Translation(0, 0, 0);
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_build_projection_perspective", {1, 1, 5, 5})),
              identity);
    // Near and far differ here; it is the zero width that leads to the identity.
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_build_projection_ortho", {0, 10, 1, 100})),
              identity);
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_build_identity")), identity);
    // The elements are 2/4, 2/8, 1/(3 - 1) and 1/(1 - 3), which binary fractions hold exactly, so
    // plain equality works.
    const std::vector<double> ortho =
        array_values(call_recorded_builtin("matrix_build_projection_ortho", {4, 8, 1, 3}));
    EXPECT_EQ(ortho, Values({0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.5, 0, 0, 0, -0.5, 1}));
}

TEST_F(MatrixBuiltinsTest, StackPushesCombineAndPopsReadBackExactly) {
    EXPECT_EQ(call_recorded_builtin("matrix_stack_is_empty").real, 1.0);
    call_recorded_builtin("matrix_stack_push", {Matrix(Scaling(2, 3, 4))});
    // The stack keeps the combined product, not the matrix passed in: the move (5, 6, 7) is scaled
    // by (2, 3, 4) and reads back as 10, 18, 28.
    call_recorded_builtin("matrix_stack_push", {Matrix(Translation(5, 6, 7))});
    EXPECT_EQ(call_recorded_builtin("matrix_stack_is_empty").real, 0.0);
    // The pushed matrix acts first, then what was already on the stack.
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_stack_top")),
              Values({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 18, 28, 1}));
    call_recorded_builtin("matrix_stack_push");  // a copy of the top
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_stack_top")),
              Values({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 18, 28, 1}));
    // Set replaces the top entry without combining. The pop after it shows that the entry beneath
    // the copy was not touched.
    call_recorded_builtin("matrix_stack_set", {Matrix(Translation(-1, -2, -3))});
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_stack_top")), Translation(-1, -2, -3));
    call_recorded_builtin("matrix_stack_pop");
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_stack_top")),
              Values({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 10, 18, 28, 1}));
    call_recorded_builtin("matrix_stack_pop");
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_stack_top")), Scaling(2, 3, 4));
    call_recorded_builtin("matrix_stack_pop");
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_stack_top")), Translation(0, 0, 0));
    EXPECT_EQ(call_recorded_builtin("matrix_stack_is_empty").real, 1.0);
    EXPECT_TRUE(g_matrix_builtins_reports.empty());
}

TEST_F(MatrixBuiltinsTest, PopOnTheBaseResetsItToIdentity) {
    // With nothing pushed, set writes to the base itself. The pop has no entry to remove and puts
    // the identity back, so the scaling does not linger.
    call_recorded_builtin("matrix_stack_set", {Matrix(Scaling(9, 9, 9))});
    call_recorded_builtin("matrix_stack_pop");
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_stack_top")), Translation(0, 0, 0));
    EXPECT_EQ(call_recorded_builtin("matrix_stack_is_empty").real, 1.0);
}

TEST_F(MatrixBuiltinsTest, FiftyPushesFitAndTheNextIsFatal) {
    // Pushes combine, so element 12 counts them: 50 unit moves give 50. The base entry is not one
    // of the 50.
    for (int i = 0; i < 50; ++i) call_recorded_builtin("matrix_stack_push", {Matrix(Translation(1, 0, 0))});
    EXPECT_TRUE(g_matrix_builtins_reports.empty());
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_stack_top"))[12], 50.0);
    call_recorded_builtin("matrix_stack_push");
    ASSERT_EQ(g_matrix_builtins_reports.size(), 1u);
    EXPECT_EQ(g_matrix_builtins_reports[0].text, "matrix_stack_push() - stack is full");
    EXPECT_TRUE(g_matrix_builtins_reports[0].fatal);
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_stack_top"))[12], 50.0);
}

TEST_F(MatrixBuiltinsTest, RefusedPushesAndSetsLeaveTheStackAsItWas) {
    call_recorded_builtin("matrix_stack_push", {Matrix(Translation(3, 0, 0))});
    // For both functions a wrong type is reported without being fatal, while an array of the wrong
    // length is fatal. A push reports the latter under the name matrix_stack_multiply.
    const struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* text;
        bool fatal;
    } cases[] = {
        {"matrix_stack_push", {5}, "matrix_stack_push() - argument must be matrix", false},
        {"matrix_stack_push", {real_array({1, 2})}, "matrix_stack_multiply() - matrix not valid", true},
        {"matrix_stack_set", {5}, "matrix_stack_set() - expects matrix", false},
        {"matrix_stack_set", {}, "matrix_stack_set() - expects matrix", false},
        {"matrix_stack_set", {real_array({1, 2})}, "matrix_stack_set() - Illegal matrix", true},
    };
    for (const auto& c : cases) {
        g_matrix_builtins_reports.clear();
        call_recorded_builtin(c.name, c.args);
        ASSERT_EQ(g_matrix_builtins_reports.size(), 1u) << c.text;
        EXPECT_EQ(g_matrix_builtins_reports[0].text, c.text);
        EXPECT_EQ(g_matrix_builtins_reports[0].fatal, c.fatal) << c.text;
        EXPECT_EQ(array_values(call_recorded_builtin("matrix_stack_top")), Translation(3, 0, 0)) << c.text;
    }
    // One push was made before the loop, so one pop must empty the stack. A refused push that
    // still added a copy of the top would go unseen in the top matrix but show here.
    call_recorded_builtin("matrix_stack_pop");
    EXPECT_EQ(call_recorded_builtin("matrix_stack_is_empty").real, 1.0);
}

// These tests change device state that outlives them: transforms, viewport and view area. TearDown
// resets those before the base class restores the error handler.
class MatrixSlotsTest : public MatrixBuiltinsTest {
protected:
    void SetUp() override {
        MatrixBuiltinsTest::SetUp();
        // GTEST_SKIP leaves SetUp and the test body is not run, but TearDown still is. The base
        // SetUp therefore comes first, so that previous_ is filled in, and TearDown asks whether a
        // device exists before touching it.
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
    }
    void TearDown() override {
        if (display_device_exists()) {
            set_viewport(0, 0, 240, 320);
            set_view_area(0, 0, 240, 320, 0);
            d3d_transform_set_identity_direct();
        }
        MatrixBuiltinsTest::TearDown();
    }
};

TEST_F(MatrixSlotsTest, SetAndGetRoundTripTheSlotsWithTheHalfPixelOnTheProjection) {
    const std::vector<double> world = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1};
    call_recorded_builtin("matrix_set", {2, Matrix(world)});
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_get", {2})), world);
    call_recorded_builtin("matrix_set", {0, Matrix(Scaling(2, 2, 2))});
    EXPECT_EQ(array_values(call_recorded_builtin("matrix_get", {0})), Scaling(2, 2, 2));
    // The shift on the projection follows from the viewport size: -1/640 = -0.0015625 in x and
    // 1/480 = 0.0020833 in y. Slot 1 thus does not read back as the identity stored in it.
    set_viewport(0, 0, 640, 480);
    call_recorded_builtin("matrix_set", {1, Matrix(Translation(0, 0, 0))});
    const std::vector<double> projection = array_values(call_recorded_builtin("matrix_get", {1}));
    EXPECT_EQ(float(projection[12]), -0.0015625f);
    EXPECT_EQ(float(projection[13]), 0.0020833334f);
    EXPECT_TRUE(g_matrix_builtins_reports.empty());
}

TEST_F(MatrixSlotsTest, FrustumKeepsSpheresInsideTheViewAndRejectsOnesBehind) {
    // The eye sits at z = -100 looking along +z. At z = 0 the depth is 100, so the half width is
    // 100 * tan(30 degrees) = 57.7, which puts x = 50 inside and x = 70 with radius 5 outside. The
    // view must be set before frustum_build, and the frustum built before spheres are tested.
    d3d_set_projection_ext_direct(0, 0, -100, 0, 0, 0, 0, 1, 0, 60, 1, 1, 1000);
    EXPECT_EQ(call_recorded_builtin("frustum_build").real, 0.0);
    const struct {
        float x, y, z, r;
        double inside;
    } cases[] = {
        {0, 0, 0, 1, 1},         // straight ahead
        {0, 0, 50, 1, 1},        // further ahead, well before the far plane
        {50, 0, 0, 5, 1},        // near the right edge, inside
        {70, 0, 0, 5, 0},        // past it
        {0, 0, -200, 1, 0},      // behind the eye
        {500, 0, 0, 1, 0},       // far to the side
        {0, 0, 2000, 1, 0},      // beyond the far plane
        {500, 0, 0, 100000, 1},  // a huge radius reaches in
        {0, 0, -200, 150, 1},    // crosses the near plane
    };
    // A sphere counts as inside when part of it reaches the view. From z = -200 the near plane at
    // z = -99 is 101 away: too far for radius 1, within reach for radius 150.
    for (const auto& c : cases)
        EXPECT_EQ(call_recorded_builtin("frustum_test_sphere", {c.x, c.y, c.z, c.r}).real, c.inside)
            << c.x << "," << c.y << "," << c.z << " r " << c.r;
}

}  // namespace
