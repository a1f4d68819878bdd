#pragma once
// Saving the back buffer as a PNG file of the save area.

// An empty or missing name is the non-fatal error "Trying to save screen to empty image file
// name."; without a device nothing is written. False when no file was written.
bool save_screen_png(const char* name);
