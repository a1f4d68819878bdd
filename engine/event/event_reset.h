#pragma once
// The area's record back to a fresh one, with what it held released.

void event_state_reset();
void run_state_reset();
