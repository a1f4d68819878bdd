#include "engine/sprite/sprite.h"

#include "engine/runner/chunk_reader.h"
#include "engine/runner/game_data_format.h"

std::unique_ptr<CSprite> CSprite::Load(ChunkReader& reader, uint32_t offset) {
    auto sprite = std::make_unique<CSprite>();
    size_t at = offset + 4;
    const auto next = [&]() {
        const int32_t value = reader.I32(at);
        at += 4;
        return value;
    };
    sprite->width = next();
    sprite->height = next();
    sprite->bboxLeft = next();
    sprite->bboxRight = next();
    sprite->bboxBottom = next();
    sprite->bboxTop = next();
    sprite->transparent = next() != 0;
    sprite->smooth = next() != 0;
    sprite->preload = next() != 0;
    sprite->bboxMode = next();
    sprite->precise = next() != 0;
    sprite->xOrigin = next();
    sprite->yOrigin = next();
    const uint32_t frames = uint32_t(next());
    if (sprite->width < 0 || sprite->height < 0) {
        reader.Fail("sprite size is negative");
        return nullptr;
    }
    if (!reader.Array(at, frames, 4)) return nullptr;
    for (uint32_t i = 0; i < frames; ++i) {
        const uint32_t entry = uint32_t(next());
        if (!reader.InContainer(entry, gamedata::kPageEntrySize)) return nullptr;
        sprite->pageEntries.push_back(entry);
    }
    const uint32_t masks = uint32_t(next());
    const size_t maskSize = sprite->MaskSize();
    if (!reader.Array(at, masks, maskSize == 0 ? 1 : maskSize)) return nullptr;
    for (uint32_t i = 0; i < masks; ++i) {
        sprite->masks.push_back(reader.At(at, maskSize));
        at += maskSize;
    }
    return reader.Ok() ? std::move(sprite) : nullptr;
}
