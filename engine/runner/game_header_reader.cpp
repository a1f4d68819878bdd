/*
 * Fills the shared header values from the header chunk in two passes. The first takes the version,
 * names, feature mask and mode switches; the second loads the room order and sets the last ids.
 * Both store the version before read_window_values, which decides by it whether there is anything
 * to read. The second pass uses script_object_mode and layer_mode as the first left them, so the
 * first must have run.
 */
#include "engine/runner/game_header_reader.h"

#include <cstring>

#include "engine/base/command_line.h"
#include "engine/code/consoles.h"
#include "engine/code/gc_collect.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/game_data_format.h"
#include "engine/room/room_table.h"
#include "engine/script_object/js_runtime_library.h"
#include "engine/support/runner_paths.h"

namespace {

namespace hdr = gamedata::header;

// Word n lies 4 * n bytes after the chunk's start, so word 3 is at offset 12.
uint32_t Word(ChunkReader& reader, int n) {
    return reader.U32(reader.Start() + 4 * size_t(n));
}

// Values both passes read; false when the header is too short for its version.
bool read_window_values(ChunkReader& reader) {
    GameHeaderValues& h = GameHeader();
    if (h.version < 8) return reader.Ok();
    h.window_width = int32_t(Word(reader, hdr::kWindowWidth));
    h.window_height = int32_t(Word(reader, hdr::kWindowHeight));
    h.info_flags = Word(reader, hdr::kInfoFlags);
    // Both passes read the flag word afresh, so bit 0 has to be cleared here each time for the
    // command line to win.
    if (CommandLine_Options().windowed_only) h.info_flags &= ~1u;
    return reader.Ok();
}

}  // namespace

bool GameHeader_ReadFirstPass(ChunkReader& reader) {
    GameHeaderValues& h = GameHeader();
    h.header = reader.Form().Data() + reader.Start();
    h.header_length = reader.Length();
    const uint32_t word0 = Word(reader, hdr::kVersionWord);
    // The low byte and the one above it are separate values: 0x0F01 gives debugger_off 1 and
    // version 15.
    h.debugger_off = uint8_t(word0);
    h.version = int(word0 >> 8 & 0xFF);
    h.config_name = reader.Text(reader.Start() + 4 * hdr::kConfigName);
    h.project_name = reader.Text(reader.Start() + 4 * hdr::kProjectName);
    h.file_name = reader.Text(reader.Start() + 4 * hdr::kFileName);
    GameName_Set(h.project_name.c_str());
    h.game_id = int32_t(Word(reader, hdr::kGameId));
    h.external_calls_off = false;
    if (h.version >= 10) {
        bool present = false;
        std::string display = reader.Text(reader.Start() + 4 * hdr::kDisplayName, &present);
        // Without a display name the value already held stays, instead of turning into an empty
        // text.
        if (present) h.display_name = display;
    }
    h.feature_mask = h.version >= 12 ? uint64_t(Word(reader, hdr::kFeatureMask)) |
                                           uint64_t(Word(reader, hdr::kFeatureMask + 1)) << 32
                                     : ~uint64_t(0);
    if (!read_window_values(reader)) return false;
    // Recorded in this pass only, so the second reading of the window size leaves the initial size
    // alone.
    if (h.version >= 8) {
        h.initial_width = h.window_width;
        h.initial_height = h.window_height;
    }
    // The object runtime's full mode: chosen by the data, fixed for the run.
    h.script_object_mode = h.version >= 8 && (h.info_flags & 0x8000u) != 0;
    script_object_mode_set(h.script_object_mode);
    if (h.info_flags & 0x1000u) h.external_calls_off = true;
    h.new_bytecode = h.version >= 15;
    h.generation = 800;
    h.layer_mode = int32_t(Word(reader, hdr::kMajorVersion)) >= 2;
    return reader.Ok();
}

bool GameHeader_Apply(ChunkReader& reader) {
    GameHeaderValues& h = GameHeader();
    h.header = reader.Form().Data() + reader.Start();
    h.header_length = reader.Length();
    h.version = int(Word(reader, hdr::kVersionWord) >> 8 & 0xFF);
    h.game_id = int32_t(Word(reader, hdr::kGameId));
    if (const uint8_t* id = reader.At(reader.Start() + 4 * hdr::kIdentifier, 16))
        std::memcpy(h.identifier, id, 16);
    h.last_instance_id = int32_t(Word(reader, hdr::kLastInstanceId));
    h.last_tile_id = int32_t(Word(reader, hdr::kLastTileId));
    Room_SetLastIds(h.last_instance_id, h.last_tile_id);
    if (!read_window_values(reader)) return false;
    const size_t order = reader.Start() + 4 * size_t(hdr::RoomOrderWord(h.version));
    if (!Room_LoadOrder(reader, order)) return false;
    if (h.script_object_mode) JS_InitGlobalObjects();
    if (h.version >= 14 && h.layer_mode) {
        // The offset grows with the room order loaded just above: with 3 rooms the speed is 4 + 12
        // + 40 = 56 bytes past the order's start.
        const size_t speedAt = order + 4 + 4 * Room_Order().size() + 40;
        h.game_speed = reader.F32(speedAt);
    }
    return reader.Ok();
}
