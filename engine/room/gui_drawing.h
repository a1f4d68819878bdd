#pragma once
// GUI drawing state of the draw pass. Interim form until the room drawing lands: the flag is set
// while the Draw GUI events run, and the GUI projection covers the display.

extern bool gui_drawing_flag;
void set_gui_projection();
