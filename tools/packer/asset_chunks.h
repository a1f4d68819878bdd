#pragma once
// Chunks of the game's art and sound: texture pages (TPAG, TXTR), SPRT, BGND, FONT, SOND, AGRP
// and AUDO, in the layouts the loader reads.

#include <cstddef>
#include <vector>

#include "tools/packer/chunk_builder.h"
#include "tools/packer/game_project.h"
#include "tools/packer/vector_data.h"

// Texture page entries of every sprite frame, vector sprite image, background and font page, laid
// out on pages.
struct TextureChunks {
    ChunkBuilder entries{"TPAG"};
    ChunkBuilder textures{"TXTR"};
    static constexpr size_t kNone = size_t(-1);
    std::vector<std::vector<size_t>> spriteFrames;  // position of each frame's entry in TPAG
    // Per sprite: the vector data as written (empty for bitmap sprites) and its images' entries.
    std::vector<std::vector<uint8_t>> vectorData;
    std::vector<std::vector<size_t>> vectorImages;
    // Per sprite: the box of its vector data, written where the description gives none.
    std::vector<VectorBox> vectorBoxes;
    std::vector<size_t> backgrounds;  // kNone: no image
    std::vector<size_t> fonts;
};

TextureChunks BuildTextureChunks(const GameProject& project, int pageSize);
// Vector sprites are written as entries of kind 1 with their data, and the page entries of their
// images when they have any.
ChunkBuilder SpriteChunk(const std::vector<SpriteResource>& sprites, const TextureChunks& textures,
                         bool layerFormat);
// In the layer format every entry carries a tile-set version, and tile sets their words and ids.
ChunkBuilder BackgroundChunk(const std::vector<BackgroundResource>& backgrounds,
                             const TextureChunks& textures, bool layerFormat);
ChunkBuilder FontChunk(const GameProject& project, const TextureChunks& textures);
ChunkBuilder SoundChunk(const std::vector<SoundResource>& sounds);
ChunkBuilder AudioGroupChunk(const std::vector<std::string>& groups);
ChunkBuilder AudioChunk(const std::vector<std::vector<uint8_t>>& audio);

// Packed collision mask of a frame: a bit per pixel whose alpha is not 0, rows of (width + 7) / 8
// bytes, the leftmost pixel in the top bit.
std::vector<uint8_t> PackedMask(const Image& frame);
