#pragma once
// The GUI space of the draw pass: the transform from GUI coordinates to the window (built from the
// GUI size, the maximise settings and the application surface's place in the window) and its
// inverse, which maps window pixels to GUI coordinates (4x4, translation in elements 12 to 14).

struct GuiSpaceSettings {
    float width = -1, height = -1;  // -1: the back buffer's size
    bool maximise = false;
    float scale_x = 1, scale_y = 1;
    float offset_x = -1.0f, offset_y = -1.0f;  // 2147483648.0: no offset
};

constexpr float kGuiNoOffset = 2147483648.0f;

float* GuiInverseMatrix();
void build_gui_transform(float* matrix, float* inverse, float* scale_x, float* scale_y, float* offset_x,
                         float* offset_y);
// Builds the transform, keeps its inverse, makes it the view matrix and sets the view bounds to
// the GUI area the window shows.
void compute_gui_bounds();
