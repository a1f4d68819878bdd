#pragma once
// The area's record back to a fresh one, with what it held released.

void function_state_reset();
