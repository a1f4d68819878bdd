#pragma once
// Drains the game window's events; a request to close sets the run state to 0.
void ProcessMessages();
