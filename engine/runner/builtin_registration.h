#pragma once
// The registration of every built-in function.

// Registers every built-in function, group by group.
void InitPVLFunctions();
