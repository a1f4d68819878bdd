#pragma once
// Fills the sprites' skeleton hooks: loading, drawing and freeing skeleton sprites.

// A step of start-up.
void skeleton_sprite_hooks_install();
