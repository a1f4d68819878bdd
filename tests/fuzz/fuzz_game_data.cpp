// The game data loaders. The input is read as a container of its own, and as edits of the packed
// game's container aimed at one of its chunks, which is then loaded through both passes, so that
// every chunk loader reads mutated data. The rest of the container keeps its place (its texts are
// referenced by absolute offsets).
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/data/form_container.h"
#include "engine/data/game_data_format.h"
#include "engine/runner/game_loader.h"
#include "engine/script_object/js_object.h"
#include "engine/sound/audio_main.h"

namespace {

std::vector<uint8_t> ReadSeed() {
    std::ifstream in(GAME_FORM_PATH, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Load(const uint8_t* data, size_t size) {
    std::string sink;
    DebugConsole.CaptureInto(&sink);
    OutputConsole.CaptureInto(&sink);
    chunk_first_pass(data, size);
    chunk_dispatch(data, size);
    // What a load holds until the next one replaces it, released as the shut-down releases it.
    code_table_free();
    JS_FreeObjects();
    Audio_SetNewAudioSelected(true);  // its sound assets, which a run without audio never starts
    Audio_Shutdown();
    DebugConsole.CaptureInto(nullptr);
    OutputConsole.CaptureInto(nullptr);
}

void SetTag(std::vector<uint8_t>& bytes, uint32_t offset, const char* tag) {
    for (int i = 0; i < 4; ++i) bytes[offset + uint32_t(i)] = uint8_t(tag[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FormContainer own;
    if (own.Open(data, size)) Load(data, size);

    static const std::vector<uint8_t> seed = ReadSeed();
    FormContainer form;
    if (size == 0 || !form.Open(seed.data(), seed.size()) || form.Chunks().empty()) return 0;
    uint32_t pick = uint32_t(size);
    for (size_t i = 0; i < size; ++i) pick = pick * 31 + data[i];
    const std::vector<FormChunk>& chunks = form.Chunks();
    const FormChunk& target = chunks[pick % chunks.size()];
    // The chunks after the edited one are skipped (a loader relies on earlier chunks only), and
    // so are the texture and audio chunks before it. The edits go into one copy of the packed game,
    // put back after the load: a fresh copy of it for each input costs more than the load.
    static std::vector<uint8_t> edited = seed;
    bool after = false;
    for (const FormChunk& chunk : chunks) {
        const bool slow = chunk.tag == gamedata::MakeTag("TXTR") || chunk.tag == gamedata::MakeTag("AUDO");
        if (&chunk != &target && (after || slow)) SetTag(edited, chunk.offset, "HELP");
        after = after || &chunk == &target;
    }
    // Each four input bytes: a position in the chunk's body (24 bits) and the byte put there.
    const auto edit_at = [&](size_t i) {
        return target.offset + 8 +
               (uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16) % target.length;
    };
    if (target.length > 0)
        for (size_t i = 0; i + 4 <= size; i += 4) edited[edit_at(i)] = data[i + 3];
    Load(edited.data(), edited.size());
    for (const FormChunk& chunk : chunks)
        std::copy_n(seed.begin() + chunk.offset, 4, edited.begin() + chunk.offset);
    if (target.length > 0)
        for (size_t i = 0; i + 4 <= size; i += 4) edited[edit_at(i)] = seed[edit_at(i)];
    return 0;
}
