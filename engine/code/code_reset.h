#pragma once
// The area's record back to a fresh one, with what it held released.

void code_state_reset();
