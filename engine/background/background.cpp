#include "engine/background/background.h"

#include "engine/runner/chunk_reader.h"
#include "engine/runner/game_data_format.h"

std::unique_ptr<CBackground> CBackground::Load(ChunkReader& reader, uint32_t offset) {
    auto background = std::make_unique<CBackground>();
    background->transparent = reader.U32(offset + 4) != 0;
    background->smooth = reader.U32(offset + 8) != 0;
    background->preload = reader.U32(offset + 12) != 0;
    background->pageEntry = reader.U32(offset + 16);
    if (background->pageEntry != 0 && !reader.InContainer(background->pageEntry, gamedata::kPageEntrySize))
        return nullptr;
    return reader.Ok() ? std::move(background) : nullptr;
}
