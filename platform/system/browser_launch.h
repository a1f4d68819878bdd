#pragma once
// Hands an address to the desktop's browser: "xdg-open" run directly with the address as its one
// argument (no shell, no command template), not waited for.

// False when the program could not be started.
bool browser_open(const char* address);
