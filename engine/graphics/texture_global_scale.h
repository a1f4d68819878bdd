#pragma once
// The divisor that image decoders apply to texture images (texture_global_scale; 1 by default).
// Interim home until the texture table lands.

extern int g_TextureGlobalScale;
