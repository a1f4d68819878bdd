#pragma once
// What "--help", "-h" and "--version" print.

// When an argument is "--help", "-h" or "--version", prints the usage or the version on standard
// output and returns true: the program then ends without starting the game.
bool Usage_PrintIfAsked(int argc, char** argv);
