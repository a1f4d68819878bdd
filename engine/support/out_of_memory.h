#pragma once
// What the process does when memory runs out.

#include <cstddef>

// Reports (a message box unless headless) and exits with -1.
[[noreturn]] void out_of_memory_handler(size_t requested);
// Whether the report skips the message box; also set by "-headless" at install.
void out_of_memory_set_headless(bool headless);
// Installs the handler for the object allocator and for the base code's heap requests; a step of
// start-up; until then the base code's own report stands.
void memory_handlers_install();
