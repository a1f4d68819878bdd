#pragma once
// Copies of the screen for resources made from it.

class CBitmap32;

// A new bitmap of the part of (x, y, width, height) that lies on the current target (the back
// buffer unless a surface is set); null when nothing of it can be read.
CBitmap32* grab_screen_bitmap(int x, int y, int width, int height);
