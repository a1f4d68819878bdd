#pragma once
// The desktop's view of the keyboard, through SDL: keys held now, Num Lock, and keys injected into
// the event queue (they come back as window events). Key codes are the scripts' 0..255 codes.

// True when a key of that code is held now (16, 17, 18: either side).
bool KeyState_HeldNow(int virtualKey);
// The first scancode that gives the code (the left side for 16, 17, 18); 0 when none does.
int KeyState_ScancodeFor(int virtualKey);
bool KeyState_NumLockOn();
void KeyState_SetNumLock(bool on);
// Queues a key-down or key-up event of the key; false when the code has no key or the event queue
// does not run.
bool KeyState_Inject(int virtualKey, bool down);
