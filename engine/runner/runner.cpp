#include "engine/runner/runner.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "engine/graphics/device_clear.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/window_setup.h"
#include "engine/runner/form_container.h"
#include "engine/runner/game_data_format.h"
#include "engine/runner/game_descriptor.h"
#include "platform/window/game_window.h"

namespace {

struct RunOptions {
    bool headless = false;
    bool debugOutput = false;
};

RunOptions ParseOptions(int argc, char** argv) {
    RunOptions options;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-headless"))
            options.headless = true;
        else if (!std::strcmp(argv[i], "-debugoutput"))
            options.debugOutput = true;
    }
    return options;
}

std::string HeaderText(const FormContainer& form, const FormChunk& header, int word) {
    std::string text;
    uint32_t offset = 0;
    if (header.length >= uint32_t(4 * (word + 1)) && form.ReadU32(header.offset + 8 + 4 * word, offset))
        form.ReadText(offset, text);
    return text;
}

}  // namespace

int RunnerMain(int argc, char** argv, const GameDescriptor& descriptor) {
    const RunOptions options = ParseOptions(argc, argv);
    FormContainer form;
    if (!form.Open(descriptor.data, descriptor.dataLength)) {
        std::fprintf(stderr, "Failed to load the game: %s\n", form.Error().c_str());
        return 1;
    }
    const FormChunk* header = form.Find(gamedata::MakeTag("GEN8"));
    if (header == nullptr) {
        std::fprintf(stderr, "Failed to load the game: no game header\n");
        return 1;
    }
    if (options.debugOutput)
        for (const FormChunk& chunk : form.Chunks())
            std::printf("Process Chunk: %s   %u\n", gamedata::TagText(chunk.tag).c_str(), chunk.length);
    if (options.headless) return 0;

    uint32_t width = 240, height = 320, info_flags = 0;
    form.ReadU32(header->offset + 8 + 4 * gamedata::header::kWindowWidth, width);
    form.ReadU32(header->offset + 8 + 4 * gamedata::header::kWindowHeight, height);
    form.ReadU32(header->offset + 8 + 4 * gamedata::header::kInfoFlags, info_flags);
    const std::string caption = HeaderText(form, *header, gamedata::header::kDisplayName);
    create_game_window(int(width), int(height), info_flags, caption.c_str());
    if (g_game_window.handle == nullptr || !GR_D3D_Init(int(width), int(height), info_flags)) return 1;
    // Interim loop until the frame loop exists: an empty frame at 60 steps a second.
    const auto frame = std::chrono::microseconds(1000000 / 60);
    auto next = std::chrono::steady_clock::now();
    while (window_pump_events()) {
        if (g_game_window.resize_countdown > 1) {
            window_apply_pending_size();
            --g_game_window.resize_countdown;
        } else if (g_game_window.resize_countdown == 1) {
            display_reset_device();
        }
        Start_Frame();
        device_clear(0, 1.0f, 0, 7);
        End_Frame(true);
        next += frame;
        std::this_thread::sleep_until(next);
    }
    graphics_shutdown();
    window_destroy();
    return 0;
}
