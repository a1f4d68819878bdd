#include "engine/runner/usage.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char kVersion[] = "skyward (Skyward Barrage) 1.0\n";

constexpr const char kUsage[] =
    "Usage: skyward [option]...\n"
    "Plays Skyward Barrage in a window.\n"
    "\n"
    "  -headless          run without showing or drawing anything and without printing; questions\n"
    "                     are answered as cancelled; without -steps it stops after start-up\n"
    "  -steps N           end after N steps\n"
    "  -play FILE         play the input of a play script\n"
    "  -tracefile FILE    write what happens, step by step, to FILE\n"
    "  -unpaced           run the steps as fast as they go, not 60 a second\n"
    "  -fps N             take N steps a second, as a slower or faster machine would; with\n"
    "                     -unpaced, each step still counts as 1/N s of the game's time\n"
    "  -output FILE       add the output console's lines to FILE\n"
    "  -debugoutput FILE  add the debug console's lines to FILE, with the start-up steps\n"
    "  -game FILE         FILE is not read: the program runs the game built into it (a game is\n"
    "                     packed into a program of its own)\n"
    "  -debugger PORT     let the debugger connect on 127.0.0.1, port PORT\n"
    "  -noaudio           play no sound\n"
    "  -inawindow         stay in a window\n"
    "  -h, --help         print this text and exit\n"
    "  --version          print the version and exit\n"
    "\n"
    "Without a display (DISPLAY or WAYLAND_DISPLAY), run with -headless, or with\n"
    "SDL_VIDEODRIVER=offscreen to draw without showing a window. Other options are ignored.\n";

}  // namespace

bool Usage_PrintIfAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i] != nullptr ? argv[i] : "";
        const bool version = std::strcmp(argument, "--version") == 0;
        if (version || std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(version ? kVersion : kUsage, stdout);
            std::fflush(stdout);
            return true;
        }
    }
    return false;
}
