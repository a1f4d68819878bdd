#pragma once
// Size limits for decoded and created images. Declared sizes are checked against them before any
// pixel block is allocated, so hostile headers cannot ask for gigabytes.

#include <cstdint>

namespace image_limits {
constexpr int64_t kMaxSide = 65535;
constexpr int64_t kMaxPixels = int64_t(8192) * 8192;

// True when a width × height image may be allocated (both sides at least 1).
constexpr bool size_acceptable(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}
}  // namespace image_limits
