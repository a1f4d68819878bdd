#pragma once
// Named constants looked up by name at run time. Interim form: the built-in mouse-button and
// virtual-key constants with real values, until the full table of script values exists.

// Case-insensitive (ASCII letters) look-up; false when no constant has that name.
bool constant_find_real(const char* name, double* value);
