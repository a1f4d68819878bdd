/*
 * Does the vector and 4x4 matrix arithmetic for cameras, projections and rotations. The builders
 * write all sixteen numbers, so the caller's storage needs no preparation. The look-at and
 * projection builders answer input they cannot use, such as a zero width or equal near and far
 * distances, with the identity instead of dividing by zero. Both kinds of projection put depth 0
 * at the near distance and 1 at the far one.
 */
#include "engine/graphics/matrix_math.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kMatrixMathDegToRad = 0.017453292f;

// The order matters: exchanging a and b reverses the result, and the axes in
// matrix_build_lookat_direct depend on it.
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void Zero(float* m) {
    std::memset(m, 0, 16 * sizeof(float));
}

}  // namespace

void vec3_normalise(Vec3& v) {
    // Squares that underflow count as zero too: (1e-30, 0, 0) is left as it is.
    const float sum = v.x * v.x + v.y * v.y + v.z * v.z;
    if (sum == 0.0f) return;  // no direction to keep: left as it is
    const float k = 1.0f / std::sqrt(sum);
    v.x *= k;
    v.y *= k;
    v.z *= k;
}

Vec3 vec3_normalised(const Vec3& v) {
    Vec3 r = v;
    vec3_normalise(r);
    return r;
}

void matrix_set_identity(float* m) {
    Zero(m);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void matrix_multiply_4x4(float* out, const float* a, const float* b) {
    // Each element the sum of its four products in doubles, in order; two columns at a time.
    using Pair = double __attribute__((vector_size(16)));
    // rows[k][h] holds row k of b, columns 2h and 2h + 1.
    Pair rows[4][2];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        rows[k][0] = Pair{b[4 * k], b[4 * k + 1]};
        rows[k][1] = Pair{b[4 * k + 2], b[4 * k + 3]};
    }
    float product[16];
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) {
        const double a0 = a[4 * r], a1 = a[4 * r + 1], a2 = a[4 * r + 2], a3 = a[4 * r + 3];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            // Row r of the product is the rows of b weighted by the four numbers in row r of a; h
            // picks the left or right half.
            const Pair sum = a0 * rows[0][h] + a1 * rows[1][h] + a2 * rows[2][h] + a3 * rows[3][h];
            product[4 * r + 2 * h] = float(sum[0]);
            product[4 * r + 2 * h + 1] = float(sum[1]);
        }
    }
    // out is written only after a and b have been read in full.
    std::memcpy(out, product, sizeof product);
}

// Builds the matrix of cofactors, already transposed, and divides it by the determinant. The work
// is done on a copy in doubles, so mf changes only when there is an inverse.
bool matrix_invert(float* mf) {
    double m[16], inv[16];
    for (int i = 0; i < 16; ++i) m[i] = mf[i];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first row, reusing four cofactors from above. For a diagonal of 2, 4, 5,
    // 1, inv[0] is 20 and the determinant 40, so the first number of the inverse is 20 / 40 = 0.5.
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exact zero is refused; a nearly singular matrix is still inverted, with very large
    // numbers.
    if (det == 0.0) return false;
    const double k = 1.0 / det;
    for (int i = 0; i < 16; ++i) mf[i] = float(inv[i] * k);
    return true;
}

void matrix_build_lookat_direct(float* out, const Vec3& eye, const Vec3& target, const Vec3& up) {
    // z runs from the eye to the target and x is up cross z, so the frame is left-handed.
    const Vec3 z = vec3_normalised({target.x - eye.x, target.y - eye.y, target.z - eye.z});
    const Vec3 x = vec3_normalised(Cross(vec3_normalised(up), z));
    // The eye on the target, or an up along the line of sight, gives no frame.
    if (Dot(z, z) == 0.0f || Dot(x, x) == 0.0f) return matrix_set_identity(out);
    // Worked out again from z and x, so up need not be at a right angle to the line of sight.
    const Vec3 y = vec3_normalised(Cross(z, x));
    // The axes stand in columns, so multiplying a point by the matrix measures it along each axis.
    // The last row brings the eye to the origin: with the eye at (0, 0, -10), the target at the
    // origin and y up, out[14] is 10, the depth of the target.
    out[0] = x.x, out[1] = y.x, out[2] = z.x, out[3] = 0.0f;
    out[4] = x.y, out[5] = y.y, out[6] = z.y, out[7] = 0.0f;
    out[8] = x.z, out[9] = y.z, out[10] = z.z, out[11] = 0.0f;
    out[12] = -Dot(x, eye), out[13] = -Dot(y, eye), out[14] = -Dot(z, eye), out[15] = 1.0f;
}

void matrix_build_projection_ortho_direct(float* out, float w, float h, float n, float f) {
    if (w == 0.0f || h == 0.0f || n == f) return matrix_set_identity(out);
    Zero(out);
    out[0] = 2.0f / w;
    out[5] = 2.0f / h;
    // Together with out[14] this gives (z - n) / (f - n): with n = 1 and f = 101, z = 51 becomes
    // 0.51 - 0.01 = 0.5.
    out[10] = 1.0f / (f - n);
    out[14] = n / (n - f);
    out[15] = 1.0f;
}

void matrix_build_projection_perspective_direct(float* out, float w, float h, float n, float f) {
    if (w == 0.0f || h == 0.0f || n == f) return matrix_set_identity(out);
    Zero(out);
    // w and h are the size of the view at the near distance.
    out[0] = 2.0f * n / w;
    out[5] = 2.0f * n / h;
    out[10] = f / (f - n);
    // Copies z into w, so the later division by w shrinks distant things. With n = 1 and f = 2,
    // out[10] is 2 and out[14] is -2: z = 1 gives 0 / 1 = 0 and z = 2 gives 2 / 2 = 1.
    out[11] = 1.0f;
    out[14] = -n * f / (f - n);
}

void matrix_build_projection_perspective_fov_direct(float* out, float fov, float aspect, float n, float f) {
    if (fov == 0.0f || aspect == 0.0f || n == f) return matrix_set_identity(out);
    Zero(out);
    // fov is the vertical angle in radians. A right angle gives s = 1, and an aspect of 2 then
    // halves out[0].
    const float s = 1.0f / std::tan(fov / 2.0f);
    out[0] = s / aspect;
    out[5] = s;
    out[10] = f / (f - n);
    out[11] = 1.0f;
    out[14] = -n * f / (f - n);
}

void matrix_build_rotation_x(float* out, float degrees) {
    const float a = degrees * kMatrixMathDegToRad;
    matrix_set_identity(out);
    // A quarter turn takes +y to -z.
    out[5] = std::cos(a), out[6] = -std::sin(a), out[9] = std::sin(a), out[10] = std::cos(a);
}

void matrix_build_rotation_y(float* out, float degrees) {
    const float a = degrees * kMatrixMathDegToRad;
    matrix_set_identity(out);
    // A quarter turn takes +x to +z.
    out[0] = std::cos(a), out[2] = std::sin(a), out[8] = -std::sin(a), out[10] = std::cos(a);
}

void matrix_build_rotation_z(float* out, float degrees) {
    const float a = degrees * kMatrixMathDegToRad;
    matrix_set_identity(out);
    // A quarter turn takes +x to -y.
    out[0] = std::cos(a), out[1] = -std::sin(a), out[4] = std::sin(a), out[5] = std::cos(a);
}

// Turns the opposite way to the three functions above: 90 degrees about (0, 0, 1) takes +x to +y,
// where matrix_build_rotation_z takes it to -y.
void matrix_build_rotation_axis(float* out, Vec3& axis, float degrees) {
    vec3_normalise(axis);
    const float a = degrees * kMatrixMathDegToRad;
    const float cs = std::cos(a), sn = std::sin(a), t = 1.0f - cs;
    const float x = axis.x, y = axis.y, z = axis.z;
    Zero(out);
    out[0] = cs + t * x * x;
    out[1] = t * x * y + sn * z;
    out[2] = t * x * z - sn * y;
    out[4] = t * x * y - sn * z;
    out[5] = cs + t * y * y;
    out[6] = t * y * z + sn * x;
    out[8] = t * x * z + sn * y;
    out[9] = t * y * z - sn * x;
    out[10] = cs + t * z * z;
    out[15] = 1.0f;
}

// The result has the sign of a: -7 and 3 give -1. A zero b gives NaN.
float fmod_float(float a, float b) {
    return float(std::fmod(double(a), double(b)));
}
