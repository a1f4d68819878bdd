#pragma once
// Fills the sprites' room hook: a changed sprite marks the boxes of the room in play's instances
// showing it.

// A step of start-up.
void sprite_room_hooks_install();
