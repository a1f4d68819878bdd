#pragma once
// Drawing state shared by the 2-D drawers.

// The primitive offset: two floats, both 1.0.
extern float g_primitive_offset[2];
