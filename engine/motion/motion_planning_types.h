/*
 * Holds the potential-step settings by themselves, so the shared motion state can embed them
 * without the planning functions.
 */
#pragma once

#include <cstdint>

class CInstance;
class CPath;

struct PotentialSettings {
    /* Both rotations are in degrees; look_ahead multiplies the step length. */
    float max_rotation = 30, rotation_step = 10, look_ahead = 3;
    bool on_the_spot = true;
};
