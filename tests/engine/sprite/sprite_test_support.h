#pragma once
// Run-time sprites made from pixel tables for the sprite tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sprite/sprite.h"

// One frame per string row list: '#' is an opaque pixel, anything else transparent black.
inline std::vector<uint32_t> PixelsOf(const std::vector<std::string>& rows) {
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows)
        for (char c : row) pixels.push_back(c == '#' ? 0xFF808080u : 0x00000000u);
    return pixels;
}

// A precise, transparent run-time sprite whose frames lie side by side in the rows.
inline std::unique_ptr<CSprite> SpriteOf(const std::vector<std::string>& rows, int frames = 1,
                                         int xorigin = 0, int yorigin = 0) {
    auto sprite = std::make_unique<CSprite>();
    const std::vector<uint32_t> pixels = PixelsOf(rows);
    sprite->load_from_pixels(pixels.data(), int(rows[0].size()), int(rows.size()), frames, true, true, false,
                             xorigin, yorigin, 1);
    return sprite;
}
