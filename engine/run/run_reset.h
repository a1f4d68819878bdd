#pragma once
// The area's record back to a fresh one, with what it held released.

void run_loop_state_reset();
