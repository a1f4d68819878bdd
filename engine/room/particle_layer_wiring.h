#pragma once
// Fills the particle systems' layer hooks with the room's layer workers.

void particle_layer_hooks_install();
