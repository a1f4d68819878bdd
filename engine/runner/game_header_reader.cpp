#include "engine/runner/game_header_reader.h"

#include <cstring>

#include "engine/base/command_line.h"
#include "engine/code/code_state.h"
#include "engine/code/consoles.h"
#include "engine/code/gc_collect.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/game_data_format.h"
#include "engine/room/room_table.h"
#include "engine/script_object/js_runtime_library.h"
#include "engine/support/runner_paths.h"

namespace {

namespace hdr = gamedata::header;

uint32_t Word(ChunkReader& reader, int n) {
    return reader.U32(reader.Start() + 4 * size_t(n));
}

// Values both passes read; false when the header is too short for its version.
bool ReadWindowValues(ChunkReader& reader) {
    GameHeaderValues& h = GameHeader();
    if (h.version < 8) return reader.Ok();
    h.windowWidth = int32_t(Word(reader, hdr::kWindowWidth));
    h.windowHeight = int32_t(Word(reader, hdr::kWindowHeight));
    h.infoFlags = Word(reader, hdr::kInfoFlags);
    if (CommandLine_Options().windowedOnly) h.infoFlags &= ~1u;
    return reader.Ok();
}

}  // namespace

bool GameHeader_ReadFirstPass(ChunkReader& reader) {
    GameHeaderValues& h = GameHeader();
    h.header = reader.Form().Data() + reader.Start();
    h.headerLength = reader.Length();
    const uint32_t word0 = Word(reader, hdr::kVersionWord);
    h.debuggerOff = uint8_t(word0);
    h.version = int(word0 >> 8 & 0xFF);
    h.configName = reader.Text(reader.Start() + 4 * hdr::kConfigName);
    h.projectName = reader.Text(reader.Start() + 4 * hdr::kProjectName);
    h.fileName = reader.Text(reader.Start() + 4 * hdr::kFileName);
    GameName_Set(h.projectName.c_str());
    h.gameId = int32_t(Word(reader, hdr::kGameId));
    h.externalCallsOff = false;
    if (h.version >= 10) {
        bool present = false;
        std::string display = reader.Text(reader.Start() + 4 * hdr::kDisplayName, &present);
        if (present) h.displayName = display;
    }
    h.featureMask = h.version >= 12 ? uint64_t(Word(reader, hdr::kFeatureMask)) |
                                          uint64_t(Word(reader, hdr::kFeatureMask + 1)) << 32
                                    : ~uint64_t(0);
    if (!ReadWindowValues(reader)) return false;
    if (h.version >= 8) {
        h.initialWidth = h.windowWidth;
        h.initialHeight = h.windowHeight;
    }
    // The object runtime's full mode: chosen by the data, fixed for the run.
    h.scriptObjectMode = h.version >= 8 && (h.infoFlags & 0x8000u) != 0;
    g_code.script_object_mode = h.scriptObjectMode;
    if (h.infoFlags & 0x1000u) h.externalCallsOff = true;
    h.newBytecode = h.version >= 15;
    h.generation = 800;
    h.layerMode = int32_t(Word(reader, hdr::kMajorVersion)) >= 2;
    return reader.Ok();
}

bool GameHeader_Apply(ChunkReader& reader) {
    GameHeaderValues& h = GameHeader();
    h.header = reader.Form().Data() + reader.Start();
    h.headerLength = reader.Length();
    h.version = int(Word(reader, hdr::kVersionWord) >> 8 & 0xFF);
    h.gameId = int32_t(Word(reader, hdr::kGameId));
    if (const uint8_t* id = reader.At(reader.Start() + 4 * hdr::kIdentifier, 16))
        std::memcpy(h.identifier, id, 16);
    h.lastInstanceId = int32_t(Word(reader, hdr::kLastInstanceId));
    h.lastTileId = int32_t(Word(reader, hdr::kLastTileId));
    Room_SetLastIds(h.lastInstanceId, h.lastTileId);
    if (!ReadWindowValues(reader)) return false;
    const size_t order = reader.Start() + 4 * size_t(hdr::RoomOrderWord(h.version));
    if (!Room_LoadOrder(reader, order)) return false;
    if (h.scriptObjectMode) JS_InitGlobalObjects();
    if (h.version >= 14 && h.layerMode) {
        const size_t speedAt = order + 4 + 4 * Room_Order().size() + 40;
        h.gameSpeed = reader.F32(speedAt);
    }
    return reader.Ok();
}
