#pragma once
// Vector sprite data made ready for the game data: the bitmap images it holds are decoded so that
// they can go on the texture pages, and the data is written again at version 8, where each image
// record names its page entry in place of its pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/game_project.h"

struct PreparedVectorData {
    std::vector<uint8_t> bytes;  // the data unchanged when it holds no images
    std::vector<Image> images;   // page entry i of the sprite is images[i]
};

// Throws std::runtime_error naming `source` when the style records do not read, or an image does
// not decode.
PreparedVectorData PrepareVectorData(const std::vector<uint8_t>& data, const std::string& source);
