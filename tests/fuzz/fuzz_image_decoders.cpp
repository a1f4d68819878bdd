// PNG, JPEG and GIF decoding of outside bytes.
#include <cstdint>

#include "engine/base/memory_manager.h"
#include "engine/graphics/image_decode.h"
#include "engine/graphics/png_decode.h"

// Runs the same bytes through the PNG, JPEG and GIF readers in turn, releasing each result before
// the next and checking only that they return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    png_read_from_memory(data, size, &width, &height, false);
    png_read_cleanup();
    MemFree(jpeg_read_from_memory(data, size, &width, &height));
    MemFree(gif_read_from_memory(data, size, &width, &height));
    return 0;
}
