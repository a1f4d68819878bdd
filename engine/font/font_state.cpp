/*
 * Defines the font state record, initialised at compile time, before run-time initialisers of
 * globals.
 */
#include "engine/font/font_state.h"

constinit FontState g_font;
