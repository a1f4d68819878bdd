#pragma once
// A camera of the layer room model: its view rectangle, follow settings, matrices and scripts.

#include <cstdint>

class CRoom;

class CCamera {
public:
    int32_t id = -1;
    // Row-vector matrices, translation in elements 12 to 14.
    float proj[16], view[16], view_proj[16], inv_proj[16], inv_view[16], inv_view_proj[16];
    float x = 0, y = 0, width = 0, height = 0;
    float speed_x = 0, speed_y = 0, border_x = 0, border_y = 0, angle = 0;
    int32_t target = -1;  // instance id (100000 and above) or object index; -1 none
    int32_t begin_script = -1, end_script = -1, update_script = -1;
    bool is_2d = true;
    bool changed = false;  // set by position, size and angle changes

    CCamera();

    // Store the matrix and its inverse, then recompute view x projection, its inverse and the
    // two-dimensional flag.
    void set_view_mat(const float* m);
    void set_proj_mat(const float* m);
    // Matrices around a centre: orthographic (2d) or perspective (3d) over the view size.
    void build_2d(float cx, float cy);
    void build_3d(float cx, float cy);
    // Rebuilds around the view rectangle's centre, 3d when the projection has a perspective term.
    void rebuild();
    // Makes the matrices and the view area they show those of the graphics device.
    void apply() const;
    // The follow step: the update script when there is one, else the target, else a rebuild
    // after a change.
    void update(const CRoom* room);
    void begin() const;
    void end() const;
};
