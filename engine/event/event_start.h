#pragma once
// The event area's start-up.

// Closing the window ends the run; the error report's hooks.
void event_hooks_install();
// The run state and the game values back to their starting values.
void event_start();
