#pragma once
// Timeline settings that start a pattern in one of a stage-5 form's two attack slots (or stop the
// slot): the slot's phase, with its counter and angle back at 0.

#define SLOT1(n)                                \
    {var::atk_phase, n}, {var::atk_angle, 0}, { \
        var::atk_timer, 0                       \
    }
#define SLOT2(n)                                  \
    {var::atk_phase2, n}, {var::atk_angle2, 0}, { \
        var::atk_timer2, 0                        \
    }
