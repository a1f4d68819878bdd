#pragma once
// The divisor that image decoders apply to texture images (texture_global_scale; 1 by default).

int texture_global_scale_get();
void texture_global_scale_set(int scale);
