/*
 * Keeps one matrix for the whole program and hands out a writable pointer to it.
 */
#include "engine/room/gui_space.h"

namespace {

float g_guiInverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

float* GuiInverseMatrix() {
    return g_guiInverse;
}
