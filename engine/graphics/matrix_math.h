#pragma once
// 3-D vectors and 4x4 matrices: row-major, points as row vectors on the left, translation in
// m[12..14]. All routines work on caller storage and never allocate.

struct Vec3 {
    float x, y, z;
};

// A vector of length zero is left unchanged.
void vec3_normalise(Vec3& v);
Vec3 vec3_normalised(const Vec3& v);

// out = a x b; out must not alias a or b.
void matrix_multiply_4x4(float* out, const float* a, const float* b);
// Leaves the matrix unchanged and returns false when it is singular.
bool matrix_invert(float* m);
void matrix_set_identity(float* m);

// Identity when the eye is on the target or up lies along the line of sight.
void matrix_build_lookat_direct(float* out, const Vec3& eye, const Vec3& target, const Vec3& up);
void matrix_build_projection_ortho_direct(float* out, float width, float height, float znear, float zfar);
void matrix_build_projection_perspective_direct(float* out, float width, float height, float znear,
                                                float zfar);
void matrix_build_projection_perspective_fov_direct(float* out, float fov, float aspect, float znear,
                                                    float zfar);
void matrix_build_rotation_x(float* out, float degrees);
void matrix_build_rotation_y(float* out, float degrees);
void matrix_build_rotation_z(float* out, float degrees);
// Normalises the caller's axis in place.
void matrix_build_rotation_axis(float* out, Vec3& axis, float degrees);

float fmod_float(float a, float b);
