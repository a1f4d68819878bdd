// Vector sprite data from outside bytes: the input as it is, and the input laid over a valid
// sprite so that the reader gets deep into shapes, meshes, frames and masks before a fault.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/vector_sprite.h"
#include "tests/engine/sprite/vector_test_data.h"

namespace {

void ReadAndFree(const uint8_t* data, size_t size) {
    CSprite sprite;
    sprite.load_vector_data(data, size, 0, 0);
    if (sprite.vector_data)
        for (int32_t id = 0; id < 4; ++id) sprite.collision_shape(id, 0, 0, 1, 1, 30, 5, 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Console_SetPrintSuppressed(true), true);  // refusals are expected
    (void)quiet;
    ReadAndFree(data, size);
    static const std::vector<uint8_t> seed = TestVectorData(6, 1);
    // Pairs of (word index, value): each four-byte group of the input names a word of the seed and
    // the next four give its new value.
    std::vector<uint8_t> mutated = seed;
    const size_t words = mutated.size() / 4;
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint32_t at = 0;
        for (int k = 0; k < 4; ++k) at |= uint32_t(data[i + size_t(k)]) << (8 * k);
        for (int k = 0; k < 4; ++k) mutated[(at % words) * 4 + size_t(k)] = data[i + 4 + size_t(k)];
    }
    ReadAndFree(mutated.data(), mutated.size());
    if (size > 0) ReadAndFree(mutated.data(), mutated.size() - data[0] % mutated.size());
    return 0;
}
