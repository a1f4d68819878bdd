// Skeleton sprites in the sprite table: the kind-2 entry of the sprite chunk and ".json" files.
#include <cctype>
#include <cstring>
#include <string>

#include "engine/code/consoles.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/game_header.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_state.h"

namespace {

// After the kind fields: a word not read, the JSON, atlas and page image lengths, the page size.
constexpr size_t kSkeletonWords = 24;

// Copies the bytes because the data may not be aligned for a 32-bit read.
uint32_t ReadU32(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

}  // namespace

SpriteSkeletonHooks& sprite_skeleton_hooks() {
    return g_sprite.skeleton_hooks;
}

void SkeletonSpriteRelease::operator()(CSkeletonSprite* skeleton) const {
    // Only the hooks make skeletons, so a skeleton means they are set.
    sprite_skeleton_hooks().release(skeleton);
}

// Checks that the fixed words and then the three variable parts lie within the chunk before a
// sprite is made, so the later reads can rely on the lengths.
std::unique_ptr<CSprite> CSprite::LoadSkeleton(ChunkReader& reader, uint32_t offset, size_t data) {
    if (!reader.Span(data, kSkeletonWords)) return nullptr;
    // Added in 64 bits, because three 32-bit lengths could wrap around in a 32-bit sum and pass
    // the check.
    const uint64_t texts = uint64_t(reader.U32(data + 4)) + reader.U32(data + 8) + reader.U32(data + 12);
    if (texts > SIZE_MAX / 2 || !reader.Span(data + kSkeletonWords, size_t(texts))) return nullptr;
    auto sprite = std::make_unique<CSprite>();
    sprite->load_from_chunk(reader.Form().Data() + offset, reader.Form().Data(), GameHeader().layer_mode);
    return reader.Ok() ? std::move(sprite) : nullptr;
}

// Does no bounds check on the lengths it reads. A missing hook or a refused skeleton still returns
// true: the entry stays a sprite with no frames, and loading goes on.
bool CSprite::load_skeleton_entry(const uint8_t* data) {
    page_entries.clear();
    frame_count = 0;
    const SpriteSkeletonHooks& hooks = sprite_skeleton_hooks();
    if (hooks.load_data == nullptr) return true;
    std::string error;
    SkeletonSpriteOwner s =
        hooks.load_data(data + kSkeletonWords, ReadU32(data + 4), ReadU32(data + 8), ReadU32(data + 12),
                        ReadU32(data + 16), ReadU32(data + 20), &error);
    if (s == nullptr) {
        DebugConsole.Output("Skeleton sprite refused: %s\n", error.c_str());
        return true;
    }
    skeleton = std::move(s);
    frame_count = kSkeletonFrameCount;
    return true;
}

bool CSprite::load_skeleton_file(const char* path) {
    const size_t n = std::strlen(path);
    // Too short to hold the five characters of the extension, which are compared without regard to
    // case.
    if (n < 5) return false;
    static const char kExtension[] = ".json";
    for (size_t i = 0; i < 5; ++i)
        if (std::tolower(static_cast<unsigned char>(path[n - 5 + i])) != kExtension[i]) return false;
    const SpriteSkeletonHooks& hooks = sprite_skeleton_hooks();
    if (hooks.load_file == nullptr) return false;
    // Loaded before the sprite is cleared, so a failure leaves the old contents in place.
    SkeletonSpriteOwner s = hooks.load_file(path);
    if (s == nullptr) return false;
    // The name and index tie the sprite to its table slot, so they are carried over clear().
    const char* const kept_name = name;
    const int32_t kept_index = index;
    clear();
    name = kept_name;
    index = kept_index;
    skeleton = std::move(s);
    kind = kSpriteKindSkeleton;
    frame_count = kSkeletonFrameCount;
    return true;
}
