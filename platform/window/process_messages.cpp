/*
 * Pumps window events while a window exists; when the pump returns false, the stored callback runs
 * if set.
 */
#include "platform/window/process_messages.h"

#include "platform/window/game_window.h"

namespace {

void (*g_onClose)() = nullptr;

}  // namespace

void ProcessMessages() {
    if (g_game_window.handle != nullptr && !window_pump_events() && g_onClose != nullptr) g_onClose();
}

void ProcessMessages_SetCloseHandler(void (*on_close)()) {
    g_onClose = on_close;
}
