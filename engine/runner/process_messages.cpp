#include "engine/runner/process_messages.h"

#include "engine/run/main_loop.h"
#include "engine/runner/startup.h"
#include "platform/window/game_window.h"

void ProcessMessages() {
    GameWindow* window = Graphics_Window();
    if (window != nullptr && window->IsOpen() && !window->PumpEvents()) run_state = 0;
}
