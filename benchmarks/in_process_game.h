#pragma once
// A game started in the benchmark's own process from its embedded data, and its frames run
// unpaced.

#include <cstdlib>
#include <filesystem>

#include "engine/code/game_descriptor.h"
#include "engine/event/step_hooks.h"
#include "engine/run/main_loop.h"
#include "engine/runner/command_line_parse.h"
#include "engine/runner/startup.h"
#include "platform/window/process_messages.h"

const GameDescriptor& GameDescriptor_Get();

// Starts the game once, saving under a folder of the temporary directory; whether it started.
inline bool start_game_in_process(const char* save_folder) {
    static const bool ok = [save_folder] {
        const auto folder = std::filesystem::temp_directory_path() / save_folder;
        std::filesystem::create_directories(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        ParseCommandLine("");
        if (!Startup_EarlyInit()) return false;
        StartupSequence(GameDescriptor_Get());
        return true;
    }();
    return ok;
}

inline void run_frames(int count) {
    main_loop_pacing().sleep_enabled = false;
    for (int i = 0; i < count; ++i) {
        run_main_tick();
        ProcessMessages();
    }
}
