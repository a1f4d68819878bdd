#pragma once
// The area's record back to a fresh one, with what it held released.

// The captions released; the hook table, wired at start-up, stays.
void event_state_reset();
// The run state back to before the game starts; the pacing stays.
void run_state_reset();
