/*
 * Places images tallest first, each on the first page with room for it, and draws them only once
 * all are placed. The drawing needs the final page sizes, because a page's width decides where
 * each of its rows starts. Sorting works on a list of indices, so the placements still come out in
 * the caller's order.
 */
#include "tools/packer/texture_packer.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace {

// Gap between images, so that filtering never reads a neighbour's texels.
constexpr int kGap = 2;

int PowerOfTwoAtLeast(int value) {
    int side = 1;
    while (side < value) side *= 2;
    return side;
}

// One row of images; `used` is the x where the next image would start, gap included.
struct Shelf {
    int y;
    int height;
    int used;
};

struct PageLayout {
    std::vector<Shelf> shelves;
    int usedWidth = 0;
    int usedHeight = 0;
};

// On a 256 page, images of 100 x 50, 100 x 40 and 100 x 30 land at (0, 0), (102, 0) and (0, 52):
// the third would end at 304, so it opens a shelf below. On false, x, y and the page are
// unchanged.
bool PlaceOnPage(PageLayout& page, int width, int height, int pageSize, int& x, int& y) {
    for (Shelf& shelf : page.shelves) {
        if (height <= shelf.height && shelf.used + width <= pageSize) {
            x = shelf.used;
            y = shelf.y;
            shelf.used += width + kGap;
            return true;
        }
    }
    const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height + kGap;
    if (top + height > pageSize || width > pageSize) return false;
    page.shelves.push_back({top, height, width + kGap});
    x = 0;
    y = top;
    return true;
}

}  // namespace

PackedPages PackTexturePages(const std::vector<const Image*>& images, int pageSize) {
    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, no later image is higher than a shelf already open. Equal heights keep their
    // input order, so the layout depends on the input alone.
    std::stable_sort(order.begin(), order.end(),
                     [&images](size_t a, size_t b) { return images[a]->height > images[b]->height; });

    PackedPages packed;
    packed.placements.resize(images.size());
    std::vector<PageLayout> layouts;
    for (size_t index : order) {
        const Image& image = *images[index];
        // An image that passes this fits on an empty page, so placing it on a new one below cannot
        // fail.
        if (image.width <= 0 || image.height <= 0 || image.width > pageSize || image.height > pageSize)
            throw std::runtime_error(image.source + ": image of " + std::to_string(image.width) + " x " +
                                     std::to_string(image.height) + " does not fit a texture page of " +
                                     std::to_string(pageSize));
        int x = 0, y = 0;
        size_t page = 0;
        while (page < layouts.size() &&
               !PlaceOnPage(layouts[page], image.width, image.height, pageSize, x, y))
            ++page;
        if (page == layouts.size()) {
            layouts.emplace_back();
            PlaceOnPage(layouts.back(), image.width, image.height, pageSize, x, y);
        }
        layouts[page].usedWidth = std::max(layouts[page].usedWidth, x + image.width);
        layouts[page].usedHeight = std::max(layouts[page].usedHeight, y + image.height);
        packed.placements[index] = {uint16_t(x), uint16_t(y), uint16_t(image.width), uint16_t(image.height),
                                    int16_t(page)};
    }

    // A used area of 202 x 82 gives a page of 256 x 128. Texels no image covers stay zero, that
    // is, clear.
    for (const PageLayout& layout : layouts) {
        Image page;
        page.width = PowerOfTwoAtLeast(layout.usedWidth);
        page.height = PowerOfTwoAtLeast(layout.usedHeight);
        page.rgba.assign(size_t(page.width) * size_t(page.height) * 4, 0);
        packed.pages.push_back(std::move(page));
    }
    for (size_t i = 0; i < images.size(); ++i) {
        const Image& image = *images[i];
        const PagePlacement& at = packed.placements[i];
        Image& page = packed.pages[size_t(at.page)];
        for (int row = 0; row < image.height; ++row)
            std::copy_n(image.rgba.begin() + ptrdiff_t(size_t(row) * size_t(image.width) * 4),
                        size_t(image.width) * 4,
                        page.rgba.begin() + ptrdiff_t((size_t(at.y + row) * size_t(page.width) + at.x) * 4));
    }
    return packed;
}
