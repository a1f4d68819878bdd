#pragma once
// The game clock's target rate in frames per second (0: free running).

void Timer_SetFps(double fps);
double Timer_GetFps();
