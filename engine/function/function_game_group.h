#pragma once
// The "Game.." group of built-ins: instances, rooms and the game.

// Adds the group's instance, room and game built-ins in the group's order; instance_create is
// left out in the layer room model.
void register_game_functions(bool layer_mode);
