#pragma once
// The program's icon: the window's big and small icons and the desktop entry's pictures.

#include <string>

#include "tools/art/canvas.h"

// The icon drawn at size x size pixels.
Canvas DrawProgramIcon(int size);
// A C++ source defining the window's icons (big 32, small 16) as ARGB pixels.
std::string ProgramIconSource();
