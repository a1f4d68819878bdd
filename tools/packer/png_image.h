#pragma once
// PNG files of the art in data/ and the PNG images of the texture pages.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/game_project.h"

// Reads a PNG file as RGBA. Throws std::runtime_error naming the file.
Image ReadPngFile(const std::string& path);
// Decodes PNG bytes as RGBA. Throws std::runtime_error naming `source`.
Image DecodePng(const std::vector<uint8_t>& bytes, const std::string& source);
// How the encoder filters the rows: libpng's choice, or not at all (larger, and much faster to
// decode, since the reader has no row filter to undo).
enum class PngRows { kFiltered, kUnfiltered };
// Encodes an RGBA image as PNG bytes marked sRGB.
std::vector<uint8_t> EncodePng(const Image& image, PngRows rows = PngRows::kFiltered);
