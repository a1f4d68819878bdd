#pragma once
// The GUI space kept by the draw pass: the inverse of the GUI transform maps window pixels to GUI
// coordinates (column-major 4x4). Interim form: the identity until the draw pass computes it.

float* GuiInverseMatrix();
