#pragma once
// State of the debugger link that other areas read.

// Set while the debugger holds the game paused (hides the overlay's timing bar).
extern bool g_debugger_paused;
