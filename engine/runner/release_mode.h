#pragma once
// Release mode: the validating routines of the grid data structure (and of the vertex writers,
// once they exist) are bound while it is off, the fast ones while it is on.

// validate true: release mode off. Stores the flag and passes it on to the grid's switch.
void SetReleaseMode(bool validate);
// The stored flag; true at start.
bool ReleaseMode_Validating();
