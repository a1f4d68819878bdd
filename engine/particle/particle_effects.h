#pragma once
// Ready-made particle effects: twelve kinds in three sizes, made in two systems of their own (one
// behind the instances, one in front) with 35 types set up again on every call.

#include <cstdint>

void effect_create_direct(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour);
// Empties both effect systems (the room start does it too); the systems and types stay.
void effect_clear_direct();
// 30 over the room speed or the measured frame rate, so effects last as long at any speed.
float effect_speed_factor();
// The particle types were all freed: the next effect makes them again.
void Effect_ForgetTypes();
// The two systems' indices, -1 before the first effect.
int32_t Effect_BelowSystem();
int32_t Effect_AboveSystem();
