/*
 * Reads the options chunk into the shared settings and hands some of them straight on to the
 * window, the cursor, the error handling and the drawing. The chunk comes in two layouts, one with
 * packed flag bits and one with a word per option; each sets where the constants start, and one
 * loop reads them for both. Options_Reset is meant to run before a load.
 */
#include "engine/runner/game_options_load.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/command_line.h"
#include "engine/code/error_channel.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/data_counters.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/start_options.h"
#include "engine/graphics/window_control.h"

namespace {

// Leading decimal digits, 0 without any.
int32_t LeadingNumber(const std::string& text) {
    return int32_t(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

void Options_Reset() {
    GameOptionSettings& o = GameOptions_Get();
    // These two outlive the reset, so code that asks before the next options chunk is read still
    // gets the last value.
    const bool newAudio = o.new_audio;
    const bool oldBoxes = o.old_bounding_boxes;
    o = GameOptionSettings{};
    o.new_audio = newAudio;
    o.old_bounding_boxes = oldBoxes;
    CommandLine_Options().show_error_dialogs = true;
}

bool Options_LoadChunk(ChunkReader& reader) {
    GameOptionSettings& o = GameOptions_Get();
    const size_t start = reader.Start();
    const auto word = [&](uint32_t n) { return reader.U32(start + 4 * size_t(n)); };
    const int32_t first = int32_t(word(0));
    size_t constantsAt = 0;
    // The sign of the first word picks the layout: 0xFFFFFFFF reads as -1 and means packed flags,
    // while 0 or 1 is already the full-screen option. An unknown second word is refused before any
    // setting has changed.
    if (first < 0) {
        if (word(1) != 2) return false;
        const uint32_t flags = word(2);
        // Flags of 0x5 have bits 0 and 2 set: full screen and new audio on, the cursor off.
        const auto bit = [flags](int n) { return (flags >> n & 1) != 0; };
        o.full_screen = bit(0);
        o.new_audio = bit(2);
        o.show_cursor = bit(4);
        o.scale = int32_t(word(4));
        o.window_colour = word(5);
        o.display_mode = bit(7);
        o.colour_depth = int32_t(word(6));
        o.resolution = int32_t(word(7));
        o.frequency = int32_t(word(8));
        o.alt_enter = bit(9);
        o.freeze_when_inactive = bit(15);
        o.abort_on_error = bit(21);
        o.variable_errors = bit(22);
        data_set_spatial_collisions(bit(26));
        o.old_bounding_boxes = bit(27);
        constantsAt = start + 4 * 15;
    } else {
        o.full_screen = word(0) != 0;
        o.new_audio = word(2) != 0;
        o.show_cursor = word(4) != 0;
        o.scale = int32_t(word(5));
        o.window_colour = word(8);
        o.display_mode = word(9) != 0;
        o.colour_depth = int32_t(word(10));
        o.resolution = int32_t(word(11));
        o.frequency = int32_t(word(12));
        o.alt_enter = word(15) != 0;
        o.freeze_when_inactive = word(22) != 0;
        o.abort_on_error = word(32) != 0;
        o.variable_errors = word(33) != 0;
        constantsAt = start + 4 * 35;
    }
    // Placed after both layouts so that the command line overrides whatever the chunk says.
    if (CommandLine_Options().windowed_only) o.full_screen = false;
    // Taken at once: the window colour, the cursor switch and whether every error aborts.
    window_set_colour_direct(int(o.window_colour));
    start_options_set_show_cursor(o.show_cursor);
    error_state().abort_on_error = o.abort_on_error;

    const uint32_t count = reader.U32(constantsAt);
    // If the table is refused, the earlier constants stay, while the options above have already
    // taken effect.
    if (!reader.Array(constantsAt + 4, count, 8)) return true;
    o.constants.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = constantsAt + 4 + 8 * size_t(i);
        std::string name = reader.Text(at);
        std::string value = reader.Text(at + 4);
        // The two names starting with "@@" are settings in disguise and are not added to the
        // game's constants.
        if (name == "@@SleepMargin") {
            CommandLine_Options().sleep_margin = LeadingNumber(value);
        } else if (name == "@@DrawColour") {
            // Base 0 lets the text be decimal or hexadecimal: "255" and "0xFF" give the same
            // colour.
            o.draw_colour = uint32_t(std::strtoul(value.c_str(), nullptr, 0));
            draw_colour_set_default(o.draw_colour);
        } else {
            // The version numbers are noted on the side and still stored as ordinary constants.
            if (name == "VersionMajor") o.version_major = LeadingNumber(value);
            if (name == "VersionMinor") o.version_minor = LeadingNumber(value);
            o.constants.emplace_back(std::move(name), std::move(value));
        }
    }
    return true;
}
