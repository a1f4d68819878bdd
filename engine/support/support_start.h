#pragma once
// The support area's start-up.

// Installs the out-of-memory handler of the base code's heap requests.
void support_start();
