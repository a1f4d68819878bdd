#pragma once
// What "--help", "-h" and "--version" print, in the names of the game built in.

#include <string>

struct GameDescriptor;

// The names the embedded game gives itself: the program's (its header's file name, else the name
// the program was started by) and the game's (its display name, else its project name, else the
// program's).
struct GameNames {
    std::string program;
    std::string title;
};
GameNames GameNames_Of(const GameDescriptor& descriptor, const char* argv0);

// When an argument is "--help", "-h" or "--version", prints the usage or the version on standard
// output and returns true: the program then ends without starting the game.
bool Usage_PrintIfAsked(int argc, char** argv, const GameNames& names);
