#pragma once
// The "3D.." group of built-ins: the d3d_ set (older game data only), matrices, GPU state, lights.

// Registers the group; the d3d_ names only when the game data uses the legacy room model.
void register_3d_functions(bool layerMode);
