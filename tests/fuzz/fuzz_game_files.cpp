// The game's own files, read by the game's own scripts in the real game started once: the input as
// an enciphered line (deciphered, and enciphered and deciphered again), as the hiscore and progress
// files (their check line and field checks), as the settings file, and as the music list a track
// and its title are looked up in. What the settings' checks say on standard error goes nowhere (the
// stream only, not the descriptor a sanitizer reports on).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/code/game_descriptor.h"
#include "engine/object/object_table.h"
#include "engine/room/instance_create.h"
#include "engine/run/main_loop.h"
#include "engine/runner/command_line_parse.h"
#include "engine/runner/runner.h"
#include "engine/runner/startup.h"
#include "game/common/game_code.h"
#include "tests/fuzz/fuzz_support.h"

const GameDescriptor& GameDescriptor_Get();

namespace {

CInstance* g_self = nullptr;
std::string g_saves;

void StartTheGame() {
    const std::string home = std::string(fuzz::scratch_folder()) + "/home";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    ParseCommandLine("-headless");
    if (!Startup_EarlyInit()) std::abort();
    StartupSequence(GameDescriptor_Get());
    g_self = create_instance(Object_FindByName("obj_en_dead"), 0, 0);
    if (g_self == nullptr) std::abort();
    g_saves = home + "/SkywardBarrage/";
    // At exit the game ends and the runner shuts down as the program's own loop does it.
    std::atexit([] {
        end_game();
        ShutdownRunner();
        Shutdown_FreeStrings();
    });
}

ScriptValue Run(ScriptRoutine routine, ScriptValue a, ScriptValue b = ScriptValue()) {
    ScriptValue* arguments[2] = {&a, &b};
    ScriptValue result;
    routine(g_self, g_self, result, 2, arguments);
    return result;
}

void Place(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The damaged files kept aside, which every later load would look through.
void RemoveKeptAside() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(g_saves, error))
        if (entry.path().filename().string().rfind("broke_", 0) == 0)
            std::filesystem::remove(entry.path(), error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* const quiet = std::fopen("/dev/null", "w");
    if (g_self == nullptr) StartTheGame();
    FILE* const said = stderr;
    if (quiet != nullptr) stderr = quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ScriptValue text(bytes.c_str());
    const ScriptValue key("fuzzkey");
    Run(pvl_Script_scr_decrypt, text, key);
    Run(pvl_Script_scr_decrypt, Run(pvl_Script_scr_encrypt, text, key), key);

    // A file that fails its check is moved aside (and removed after the input).
    Place(g_saves + "score.qzr", bytes);
    Run(pvl_Script_scr_hiscore_load, ScriptValue("score.qzr"));
    Place(g_saves + "unlock.qzr", bytes);
    Run(pvl_Script_scr_unlock_load, ScriptValue("unlock.qzr"));
    Place(g_saves + "config.ini", bytes);
    Run(pvl_Script_scr_config_load, ScriptValue("config.ini"));

    const std::string list = std::string(fuzz::scratch_folder()) + "/music.ini";
    Place(list, bytes);
    global[var::music_ini] = ScriptValue(list.c_str());
    Run(pvl_Script_scr_loadmusic, ScriptValue("Title"));
    Run(pvl_Script_scr_loadmusicinfo, ScriptValue(list.c_str()), ScriptValue("Title"));
    RemoveKeptAside();
    stderr = said;
    return 0;
}
