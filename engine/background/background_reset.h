#pragma once
// The area's record back to a fresh one, with what it held released.

void background_state_reset();
