#pragma once
// The input side's start-up, once the window is made.

class IniFile;

// The input state, the window's input events, then the virtual keys of the options file (null:
// none), which need the slots the input state makes.
void io_start(const IniFile* options);
