#pragma once
// The game window and the graphics device.

// Creates the game window and the graphics device from the header; false when they cannot be made.
bool Graphics_Init();
// Releases the graphics device and the window.
void Graphics_Finish();
