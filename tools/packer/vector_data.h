#pragma once
// Vector sprite data made ready for the game data: the bitmap images it holds are decoded so that
// they can go on the texture pages, and the data is written again at version 8, where each image
// record names its page entry in place of its pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/game_project.h"

// A sprite box: the data's bounds as the run-time reader truncates them.
struct VectorBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PreparedVectorData {
    std::vector<uint8_t> bytes;  // the data unchanged when it holds no images
    std::vector<Image> images;   // page entry i of the sprite is images[i]
    VectorBox box;
};

// Throws std::runtime_error naming `source` when the style records do not read, or an image does
// not decode.
PreparedVectorData PrepareVectorData(const std::vector<uint8_t>& data, const std::string& source);
