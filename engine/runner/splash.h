#pragma once
// The splash picture: "splash.png" of the bundle, shown for five frames (about two seconds)
// before the first room, fitted to the window with margins that keep its aspect.

// Shows the splash unless the run is headless or the bundle has no "splash.png".
void Splash_Show();
bool Splash_IsAvailable();
// Draws the picture for the frame (loaded on first use); a negative frame frees it.
void Splash_DrawFrame(int frame);

struct SplashRect {
    float left, top, right, bottom;
};
// Where a picture of the size lies in a window of the size: full height with side margins when
// the window is wider than the picture, else full width with top and bottom margins.
SplashRect splash_rectangle(float image_w, float image_h, float window_w, float window_h);
