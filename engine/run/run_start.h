#pragma once
// The run area's start-up.

// The frame timer reads the pacing clock; the frame step's hooks, the freeze check and the audio
// step rate are filled.
void run_start();
// The frame step holds while the window is out of focus when the game's options ask for it.
void run_install_freeze_check();
