#pragma once

#include <cstdint>

// Asset kinds in the order asset_value_by_name searches them, each answered by its table's find by
// name (index or -1). A kind whose table is not wired in is skipped.
enum AssetLookupKind : int32_t {
    ASSET_LOOKUP_SPRITE,
    ASSET_LOOKUP_SOUND,
    ASSET_LOOKUP_OBJECT,
    ASSET_LOOKUP_AUDIO,
    ASSET_LOOKUP_BACKGROUND,
    ASSET_LOOKUP_PATH,
    ASSET_LOOKUP_FONT,
    ASSET_LOOKUP_TIMELINE,
    ASSET_LOOKUP_SCRIPT,
    ASSET_LOOKUP_ROOM,
    ASSET_LOOKUP_SHADER,
    ASSET_LOOKUP_KIND_COUNT
};
using AssetFindByName = int32_t (*)(const char* name);
