// The "-playback" file: the input as the recorded steps of a run, played back step by step as the
// input side reads them. An input shorter than a step is repeated to fill two steps and a pointer
// block, the first marked for the pointer block when its first byte is odd.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/command_line.h"
#include "engine/io/keyboard_mouse.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void PlayBack(const std::vector<uint8_t>& bytes) {
    CommandLineOptions& options = CommandLine_Options();
    options.playback = true;
    options.playback_file = fuzz::scratch_file("input.rec", bytes.data(), bytes.size());
    IO_Init();
    for (int step = 0; step < 16 && !IO_PlaybackEnded(); ++step) Input_PlaybackFrame();
    IO_End();
    options.playback = false;
    options.playback_file.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayBack(std::vector<uint8_t>(data, data + size));
    if (size == 0) return 0;
    std::vector<uint8_t> filled(2 * kInputRecordSize + kInputPointerBlockSize);
    for (size_t i = 0; i < filled.size(); ++i) filled[i] = data[i % size];
    if ((data[0] & 1) != 0) {
        const uint16_t mark = kInputPointerMark;
        std::memcpy(&filled[kInputPointerMarkOffset], &mark, sizeof mark);
    }
    PlayBack(filled);
    return 0;
}
