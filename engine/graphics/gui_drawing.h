#pragma once
// GUI drawing state of the draw pass: the flag set while the Draw GUI events run (a popped
// surface target then restores the GUI projection), and the GUI projection itself.

bool gui_drawing_active();
void gui_drawing_set_active(bool on);
// Viewport over the back buffer, an orthographic projection of its size, then compute_gui_bounds.
void set_gui_projection();
