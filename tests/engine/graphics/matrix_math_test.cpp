/*
 * Checks the matrix and vector routines on plain float arrays, without a device or script values.
 * Results are verified in two ways: by sending a point through the matrix with a local row-vector
 * transform, or by comparing elements with values worked out by hand. Input with no usable answer
 * has a fixed outcome that callers can rely on: projection and look-at builders write the
 * identity, inversion returns false and keeps its input, and normalising a zero vector leaves it
 * zero.
 */
#include "engine/graphics/matrix_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A tolerance of 0 demands equal values, though -0 still passes as 0; a NaN element fails at any
// tolerance.
void ExpectMatrixNear(const float* actual, const float* expected, float tolerance = 1e-6f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

// Multiplies (x, y, z, 1) as a row vector. Elements 3, 7, 11 and 15 are ignored and nothing is
// divided by w, so it suits rotations, scales and moves but not perspective matrices.
void TransformPoint(const float* m, float x, float y, float z, float* out) {
    out[0] = x * m[0] + y * m[4] + z * m[8] + m[12];
    out[1] = x * m[1] + y * m[5] + z * m[9] + m[13];
    out[2] = x * m[2] + y * m[6] + z * m[10] + m[14];
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(MatrixMath, ProductAppliesTheLeftMatrixFirst) {
    float translate[16], scale[16], product[16];
    matrix_set_identity(translate);
    translate[12] = 10, translate[13] = 20, translate[14] = 30;
    matrix_set_identity(scale);
    scale[0] = 2, scale[5] = 3, scale[10] = 4;
    // Moving first gives (1 + 10) * 2 = 22, (1 + 20) * 3 = 63 and (1 + 30) * 4 = 124. The other
    // order would give 12, 23 and 34.
    matrix_multiply_4x4(product, translate, scale);
    float p[3];
    TransformPoint(product, 1, 1, 1, p);
    EXPECT_FLOAT_EQ(p[0], 22.0f);
    EXPECT_FLOAT_EQ(p[1], 63.0f);
    EXPECT_FLOAT_EQ(p[2], 124.0f);
}

TEST(MatrixMath, InvertingTheIdentityGivesTheIdentity) {
    float m[16];
    matrix_set_identity(m);
    EXPECT_TRUE(matrix_invert(m));
    ExpectMatrixNear(m, kIdentity, 0.0f);
}

TEST(MatrixMath, InverseTimesMatrixIsIdentity) {
    float m[16] = {2, 0, 0, 0, 0, 4, 1, 0, 0, 0, 1, 0, 5, -3, 7, 1};
    float inverse[16], product[16];
    // matrix_invert overwrites its argument, so the original is kept for the product.
    for (int i = 0; i < 16; ++i) inverse[i] = m[i];
    ASSERT_TRUE(matrix_invert(inverse));
    matrix_multiply_4x4(product, m, inverse);
    ExpectMatrixNear(product, kIdentity, 1e-6f);
}

TEST(MatrixMath, SingularMatrixIsLeftUntouched) {
    // The second row is all zeros, which makes the determinant 0.
    float m[16] = {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 1, 2, 3};
    float copy[16];
    for (int i = 0; i < 16; ++i) copy[i] = m[i];
    EXPECT_FALSE(matrix_invert(m));
    ExpectMatrixNear(m, copy, 0.0f);
}

TEST(MatrixMath, RotationAboutZTurnsXTowardsMinusY) {
    float m[16], p[3];
    matrix_build_rotation_z(m, 90.0f);
    TransformPoint(m, 1, 0, 0, p);
    EXPECT_NEAR(p[0], 0.0f, 1e-6f);
    EXPECT_NE(m[0], 0.0f);  // cos of single-precision pi/2 is not exactly 0
    EXPECT_FLOAT_EQ(p[1], -1.0f);
    EXPECT_FLOAT_EQ(p[2], 0.0f);
}

TEST(MatrixMath, RotationsAboutXAndYFollowTheirLayout) {
    float x[16], y[16];
    matrix_build_rotation_x(x, 30.0f);
    matrix_build_rotation_y(y, 30.0f);
    const float c = std::cos(30.0f * 0.017453292f), s = std::sin(30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(x[5], c);
    // The signs fix the turning sense: about x, the y axis turns towards -z; about y, the x axis
    // turns towards +z.
    EXPECT_FLOAT_EQ(x[6], -s);
    EXPECT_FLOAT_EQ(x[9], s);
    EXPECT_FLOAT_EQ(y[2], s);
    EXPECT_FLOAT_EQ(y[8], -s);
    EXPECT_FLOAT_EQ(x[0], 1.0f);
    EXPECT_FLOAT_EQ(y[5], 1.0f);
}

TEST(MatrixMath, RotationAboutTheZAxisMatchesTheZRotationWithOppositeAngle) {
    float axis_m[16], z_m[16];
    Vec3 axis{0, 0, 5};
    // The axis form turns the opposite way to matrix_build_rotation_z, so -40 here matches 40
    // there.
    matrix_build_rotation_axis(axis_m, axis, -40.0f);
    EXPECT_FLOAT_EQ(axis.z, 1.0f);  // the caller's axis is normalised in place
    matrix_build_rotation_z(z_m, 40.0f);
    ExpectMatrixNear(axis_m, z_m, 1e-6f);
}

TEST(MatrixMath, LookAtMovesTheEyeToTheOrigin) {
    float m[16], p[3];
    matrix_build_lookat_direct(m, {120, 160, -16000}, {120, 160, 0}, {0, 1, 0});
    TransformPoint(m, 120, 160, -16000, p);
    EXPECT_NEAR(p[0], 0.0f, 1e-3f);
    EXPECT_NEAR(p[1], 0.0f, 1e-3f);
    EXPECT_NEAR(p[2], 0.0f, 1e-3f);
    // This point is 10 right of the target and 10 below it, at the target's distance of 16000.
    // Floats near 16000 are about 0.001 apart, hence the wider tolerance on z.
    TransformPoint(m, 130, 150, 0, p);
    EXPECT_NEAR(p[0], 10.0f, 1e-3f);
    EXPECT_NEAR(p[1], -10.0f, 1e-3f);
    EXPECT_NEAR(p[2], 16000.0f, 1e-2f);
}

TEST(MatrixMath, ProjectionsHoldTheirElements) {
    float m[16];
    // A negative height is accepted and flips the sign of element 5. Depth is mapped to 0..1: z =
    // 1 gives 0 and z = 32000 gives 1.
    matrix_build_projection_ortho_direct(m, 240, -320, 1, 32000);
    EXPECT_FLOAT_EQ(m[0], 2.0f / 240);
    EXPECT_FLOAT_EQ(m[5], -2.0f / 320);
    EXPECT_FLOAT_EQ(m[10], 1.0f / 31999);
    EXPECT_FLOAT_EQ(m[14], 1.0f / -31999);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    // Width and height are measured at the near plane, so element 0 is 2 * 1 / 1. Element 11
    // copies z into w: z = 1 ends at depth 0, and z = 100 gives 100 / 100 = 1 after the divide.
    matrix_build_projection_perspective_direct(m, 1, 2, 1, 100);
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[5], 1.0f);
    EXPECT_FLOAT_EQ(m[10], 100.0f / 99);
    EXPECT_FLOAT_EQ(m[11], 1.0f);
    EXPECT_FLOAT_EQ(m[14], -100.0f / 99);
    EXPECT_FLOAT_EQ(m[15], 0.0f);
    // The angle is vertical and in radians: a quarter turn gives 1 / tan(45 degrees) = 1 in
    // element 5, and the aspect of 2 halves element 0.
    matrix_build_projection_perspective_fov_direct(m, 1.5707964f, 2.0f, 1, 100);
    EXPECT_NEAR(m[5], 1.0f, 1e-6f);
    EXPECT_NEAR(m[0], 0.5f, 1e-6f);
}

TEST(MatrixMath, DegenerateProjectionsGiveTheIdentity) {
    struct Case {
        const char* name;
        void (*build)(float*);
    } cases[] = {
        {"ortho near = far", [](float* m) { matrix_build_projection_ortho_direct(m, 10, 10, 5, 5); }},
        {"ortho zero width", [](float* m) { matrix_build_projection_ortho_direct(m, 0, 10, 1, 5); }},
        {"perspective zero height",
         [](float* m) { matrix_build_projection_perspective_direct(m, 10, 0, 1, 5); }},
        {"fov zero angle", [](float* m) { matrix_build_projection_perspective_fov_direct(m, 0, 1, 1, 5); }},
        {"fov zero aspect", [](float* m) { matrix_build_projection_perspective_fov_direct(m, 1, 0, 1, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float m[16];
        // Filled with a value the identity doesn't contain, so a builder that returned early
        // without writing would fail.
        for (float& f : m) f = 7.0f;
        c.build(m);
        ExpectMatrixNear(m, kIdentity, 0.0f);
    }
}

TEST(MatrixMath, DegenerateLookAtGivesIdentity) {
    // In these cases no sideways axis can be formed, as the cross product of up and the viewing
    // direction has no length.
    const struct {
        Vec3 eye, target, up;
    } cases[] = {
        {{5, 5, 5}, {5, 5, 5}, {0, 1, 0}},    // the eye on the target
        {{0, 0, -10}, {0, 0, 0}, {0, 0, 1}},  // up along the line of sight
        {{0, 0, -10}, {0, 0, 0}, {0, 0, 0}},  // no up
    };
    for (const auto& c : cases) {
        float m[16];
        matrix_build_lookat_direct(m, c.eye, c.target, c.up);
        ExpectMatrixNear(m, kIdentity, 0.0f);
    }
}

TEST(MatrixMath, NormaliseAndRemainder) {
    Vec3 v{3, 0, 4};
    vec3_normalise(v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    Vec3 zero{0, 0, 0};
    vec3_normalise(zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    // The remainder takes the sign of the first argument: -7.5 = -3 * 2 - 1.5, and 7.5 = -3 * -2 +
    // 1.5.
    EXPECT_FLOAT_EQ(fmod_float(-7.5f, 2.0f), -1.5f);
    EXPECT_FLOAT_EQ(fmod_float(7.5f, -2.0f), 1.5f);
}

}  // namespace
