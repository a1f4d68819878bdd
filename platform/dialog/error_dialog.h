#pragma once
// The quit request of the error channel (its "Code Error" box is platform/window/message_box.h's).

// Posts the quit message to the window's event queue (nothing before the events are set up).
void Platform_PostQuit();
