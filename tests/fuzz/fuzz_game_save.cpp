// Saved games: the reader of a saved game over the input as a whole file, and over the input
// following a valid beginning (header, no global variables, no cameras), so the room, tile and
// instance records are reached too. Nothing is applied.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/buffer/ibuffer.h"
#include "engine/run/game_save_format.h"

namespace {

void Read(const std::vector<uint8_t>& bytes) {
    IBuffer buffer(int32_t(bytes.size() > 0 ? bytes.size() : 1), BUFFER_FIXED, 1);
    if (!bytes.empty()) std::memcpy(buffer.m_data, bytes.data(), bytes.size());
    if (bytes.empty()) buffer.Resize(0);
    GameSave_Read(&buffer);
}

std::vector<uint8_t> ValidBeginning() {
    std::vector<uint8_t> out;
    auto word = [&out](int32_t n) {
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(n) >> (8 * k)));
    };
    auto text = [&out](const char* t) { out.insert(out.end(), t, t + std::strlen(t) + 1); };
    word(kGameSaveTag);
    word(0);                              // game id of the data that is not loaded
    for (int k = 0; k < 6; ++k) word(0);  // room .. caption-set
    text("Score: ");
    word(3);
    word(0);
    text("Lives: ");
    for (int k = 0; k < 2; ++k) word(0);  // health as a double
    word(0);
    text("Health: ");
    for (int k = 0; k < 3; ++k) word(0);  // cursor sprite, step counter, draw events
    word(0);                              // global variables
    word(0);                              // their flags
    word(0);                              // cameras
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> input(data, data + size);
    Read(input);
    std::vector<uint8_t> deeper = ValidBeginning();
    deeper.insert(deeper.end(), input.begin(), input.end());
    Read(deeper);
    return 0;
}
