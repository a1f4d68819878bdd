#pragma once
// Lays images out on texture pages: shelves of images sorted by height, a new page when one is
// full. Page sides are powers of two no larger than the page size limit.

#include <cstdint>
#include <vector>

#include "tools/packer/game_project.h"

struct PagePlacement {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t page = 0;
};

struct PackedPages {
    std::vector<Image> pages;
    std::vector<PagePlacement> placements;  // one per input image, in input order
};

// Throws std::runtime_error naming an image that cannot fit on a page.
PackedPages PackTexturePages(const std::vector<const Image*>& images, int pageSize);
