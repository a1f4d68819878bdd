#include "engine/runner/game_options_load.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/command_line.h"
#include "engine/code/error_channel.h"
#include "engine/data/chunk_reader.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/graphics_state.h"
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
    const bool newAudio = o.newAudio;
    const bool spatial = o.spatialCollisions, oldBoxes = o.oldBoundingBoxes;
    o = GameOptionSettings{};
    o.newAudio = newAudio;
    o.spatialCollisions = spatial;
    o.oldBoundingBoxes = oldBoxes;
    CommandLine_Options().showErrorDialogs = true;
}

bool Options_LoadChunk(ChunkReader& reader) {
    GameOptionSettings& o = GameOptions_Get();
    const size_t start = reader.Start();
    const auto word = [&](uint32_t n) { return reader.U32(start + 4 * size_t(n)); };
    const int32_t first = int32_t(word(0));
    size_t constantsAt = 0;
    if (first < 0) {
        if (word(1) != 2) return false;
        const uint32_t flags = word(2);
        const auto bit = [flags](int n) { return (flags >> n & 1) != 0; };
        o.fullScreen = bit(0);
        o.newAudio = bit(2);
        o.showCursor = bit(4);
        o.scale = int32_t(word(4));
        o.windowColour = word(5);
        o.displayMode = bit(7);
        o.colourDepth = int32_t(word(6));
        o.resolution = int32_t(word(7));
        o.frequency = int32_t(word(8));
        o.altEnter = bit(9);
        o.freezeWhenInactive = bit(15);
        o.abortOnError = bit(21);
        o.variableErrors = bit(22);
        o.spatialCollisions = bit(26);
        o.oldBoundingBoxes = bit(27);
        constantsAt = start + 4 * 15;
    } else {
        o.fullScreen = word(0) != 0;
        o.newAudio = word(2) != 0;
        o.showCursor = word(4) != 0;
        o.scale = int32_t(word(5));
        o.windowColour = word(8);
        o.displayMode = word(9) != 0;
        o.colourDepth = int32_t(word(10));
        o.resolution = int32_t(word(11));
        o.frequency = int32_t(word(12));
        o.altEnter = word(15) != 0;
        o.freezeWhenInactive = word(22) != 0;
        o.abortOnError = word(32) != 0;
        o.variableErrors = word(33) != 0;
        constantsAt = start + 4 * 35;
    }
    if (CommandLine_Options().windowedOnly) o.fullScreen = false;
    // Taken at once: the window colour, the cursor switch and whether every error aborts.
    window_set_colour_direct(int(o.windowColour));
    g_graphics.start_options.show_cursor_option = o.showCursor;
    error_state().abort_on_error = o.abortOnError;

    const uint32_t count = reader.U32(constantsAt);
    if (!reader.Array(constantsAt + 4, count, 8)) return true;
    o.constants.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = constantsAt + 4 + 8 * size_t(i);
        std::string name = reader.Text(at);
        std::string value = reader.Text(at + 4);
        if (name == "@@SleepMargin") {
            CommandLine_Options().sleepMargin = LeadingNumber(value);
        } else if (name == "@@DrawColour") {
            o.drawColour = uint32_t(std::strtoul(value.c_str(), nullptr, 0));
            draw_colour_set_default(o.drawColour);
        } else {
            if (name == "VersionMajor") o.versionMajor = LeadingNumber(value);
            if (name == "VersionMinor") o.versionMinor = LeadingNumber(value);
            o.constants.emplace_back(std::move(name), std::move(value));
        }
    }
    return true;
}
