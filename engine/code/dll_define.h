#pragma once
// Definition of a function of an outside library (the least the extension packages need until
// external library calls exist).

// Returns the external-function index, or -1 when the library or routine is missing.
int DLL_Define(const char* library, const char* name, int convention, int argumentCount,
               const int* argumentTypes, bool resultText);
