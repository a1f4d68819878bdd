#pragma once
// Fills the input side's display hooks with the drawing side's workers.

void display_hooks_install();
