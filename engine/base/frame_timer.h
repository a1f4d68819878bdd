#pragma once
// The frame timer of layer mode: a target rate in frames per second (0 or less: free running),
// fixed-step ticks at that rate, the time accumulated while not paused and the last tick's delta.

#include <cstdint>

// The clock in microseconds: the steady clock until start-up sets the frame pacing's.
void Timer_SetClock(int64_t (*now_us)());
// Accumulated time 0, not paused, no delta; the last time is now with a target rate, else 0.
void Timer_Reset();
// Fixed steps of 1,000,000 / rate microseconds with a target rate, else the clock.
void Timer_Tick();
// Stores the target rate and resets.
void Timer_SetFps(double fps);
// The target rate when above 0; else 1,000,000 / the last delta when there is one; else 30.
double Timer_GetFps();
double Timer_TargetFps();
void Timer_SetPaused(bool paused);
int64_t Timer_Accumulated();
int64_t Timer_LastDelta();
