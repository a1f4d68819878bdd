#pragma once
// GLSL sources of the fixed-function emulation: transform, vertex colour, stage-0 texture
// combine, alpha test and linear fog. FLAT_SHADING is defined for the flat-shaded variant.

extern const char* const kGpuFixedVertexShader;
extern const char* const kGpuFixedFragmentShader;
