#pragma once
// The modal "Code Error" dialog and the quit request of the error channel.

// Shows the text with Abort, Ignore (when allowed) and "Copy to clipboard"; copying puts the text
// on the clipboard and shows the dialog again. Returns 1 for Abort, 0 for Ignore.
int ErrorDialog_Show(const char* text, bool allow_ignore);

// Posts the quit message to the window's event queue (nothing before the events are set up).
void Platform_PostQuit();
