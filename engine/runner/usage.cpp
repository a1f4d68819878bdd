/*
 * Answers the help and version options with the names the embedded game carries. GameNames_Of
 * opens the game data as a FORM container, reads the texts its GEN8 header points to and fills the
 * gaps from the program's path. Usage_PrintIfAsked then looks through the arguments and prints
 * with those names. Neither needs the engine to be started.
 */
#include "engine/runner/usage.h"

#include <cstdio>
#include <cstring>

#include "engine/code/game_descriptor.h"
#include "engine/data/form_container.h"
#include "engine/data/game_data_format.h"

namespace {

namespace hdr = gamedata::header;

// The version of this build of the engine and its game.
constexpr const char kVersion[] = "1.0";

// After the first two lines, which name the program and the game.
constexpr const char kOptions[] =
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

// A text word of the header, "" when the data has none.
std::string header_text(const FormContainer& form, const FormChunk& header, int word) {
    // A header word holds the offset of a text, not the text itself, so two reads are needed.
    // Words are 4 bytes each from offset + 8: word 2 lies at offset + 16 and needs a chunk length
    // of at least 12. The length test comes first, so a short header yields "" instead of bytes
    // that belong to the next chunk.
    uint32_t offset = 0;
    std::string text;
    if (header.length < 4 * uint32_t(word + 1) ||
        !form.ReadU32(header.offset + 8 + 4 * uint32_t(word), offset) || !form.ReadText(offset, text))
        return "";
    return text;
}

}  // namespace

// Data that is null, does not open or has no GEN8 chunk leaves both names to argv0.
GameNames GameNames_Of(const GameDescriptor& descriptor, const char* argv0) {
    GameNames names;
    FormContainer form;
    if (descriptor.data != nullptr && form.Open(descriptor.data, descriptor.data_length))
        if (const FormChunk* header = form.Find(gamedata::MakeTag("GEN8"))) {
            // The version is the second lowest byte of this word: 0x1001 gives 0x10, which is 16,
            // so the display name is read; 0x0901 gives 9, so the title comes from the project
            // name.
            uint32_t versionWord = 0;
            form.ReadU32(header->offset + 8, versionWord);
            names.program = header_text(form, *header, hdr::kFileName);
            // Headers before version 10 have no display name.
            if ((versionWord >> 8 & 0xFF) >= 10) names.title = header_text(form, *header, hdr::kDisplayName);
            // Also covers a newer header whose display name is empty.
            if (names.title.empty()) names.title = header_text(form, *header, hdr::kProjectName);
        }
    // Keeps what follows the last slash: "/opt/games/demo" gives "demo", and a path without a
    // slash is taken whole. With a null argv0 the name stays empty.
    if (names.program.empty() && argv0 != nullptr) {
        const char* slash = std::strrchr(argv0, '/');
        names.program = slash != nullptr ? slash + 1 : argv0;
    }
    // Must follow the step above, so that the title can take a program name that itself came from
    // argv0.
    if (names.title.empty()) names.title = names.program;
    return names;
}

bool Usage_PrintIfAsked(int argc, char** argv, const GameNames& names) {
    // Starts at 1 to pass over the program's own name. The first match decides: "--version --help"
    // prints the version only.
    for (int i = 1; i < argc; ++i) {
        // A null argument becomes "", which matches none of the options.
        const char* argument = argv[i] != nullptr ? argv[i] : "";
        const bool version = std::strcmp(argument, "--version") == 0;
        if (version || std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            // The names come from the game data and are passed as arguments, never as the format,
            // so a percent sign in a title prints as it is.
            if (version)
                std::printf("%s (%s) %s\n", names.program.c_str(), names.title.c_str(), kVersion);
            else
                std::printf("Usage: %s [option]...\nPlays %s in a window.\n%s", names.program.c_str(),
                            names.title.c_str(), kOptions);
            // Output to a pipe or file is buffered; flushing here puts the text out before the
            // caller ends the program.
            std::fflush(stdout);
            return true;
        }
    }
    return false;
}
