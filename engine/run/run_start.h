#pragma once
// The run area's start-up.

// The frame timer reads the pacing clock.
void run_start();
// The frame step holds while the window is out of focus when the game's options ask for it.
void run_install_freeze_check();
