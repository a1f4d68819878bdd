#pragma once
// The motion pass of the frame step and the installation of the motion, collision and box hooks.

// Friction and gravity, the path step (End of Path when a path's end was passed) and the move by
// hspeed and vspeed, for every instance of the current room's active list. Answers whether a
// physics world ran: never here, since the frame step runs a room's world in place of this pass.
bool motion_pass(bool any_path);
// Puts the motion pass, the collision pass and the box refresh into the frame step's hooks, and
// the spatial index's dirty-box hook into the instances.
void motion_install_frame_hooks();
