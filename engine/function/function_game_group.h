#pragma once
// The "Game.." group of built-ins: instances, rooms and the game (the geometry tests, then the
// motion and collision members are registered by their own families, followed by the position
// commands).

struct BuiltinContext;
// Adds the group's instance, room and game built-ins in the group's order;
// instance_create is left out in the layer room model.
void register_game_functions(const BuiltinContext& builtins);
// Adds position_destroy and position_change, which follow the motion family.
void register_position_command_functions(const BuiltinContext& builtins);
