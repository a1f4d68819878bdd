// The game data container's checks.
#include <cstdint>

#include "engine/runner/form_container.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FormContainer form;
    if (form.Open(data, size)) {
        std::string text;
        for (const FormChunk& chunk : form.Chunks()) form.ReadText(chunk.offset + 12, text);
    }
    return 0;
}
