#pragma once
// Drains the game window's events; a request to close calls the close handler, which start-up sets
// to end the run.
void ProcessMessages();
void ProcessMessages_SetCloseHandler(void (*on_close)());
