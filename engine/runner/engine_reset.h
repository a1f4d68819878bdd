#pragma once
// Every area's record back to a fresh one, with what it held released, and the areas wired to one
// another again, as before a game is loaded.

void engine_reset();
