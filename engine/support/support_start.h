#pragma once
// The support area's start-up.

// Installs the out-of-memory handlers of the object allocator and the base code's heap requests.
void support_start();
