#pragma once
// The area's record back to a fresh one, with what it held released.

void extension_state_reset();
