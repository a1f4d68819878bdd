/*
 * Applies the numbers and the bind address of an already parsed settings file to the texture,
 * vertex buffer, timing and network settings. It must run after the command line is parsed,
 * because the flags stored there decide which keys are skipped.
 */
#include "engine/runner/runner_options.h"

#include "engine/base/command_line.h"
#include "engine/base/decimal_text.h"
#include "engine/base/ini_file.h"
#include "engine/graphics/graphics_settings.h"
#include "engine/networking/socket_layer.h"

namespace {

// The key's number, or false when the key or its value is missing.
bool read_number(const IniFile& ini, const char* key, int& number) {
    const IniFile::Key* entry = ini.FindKey("Windows", key);
    // An empty value counts as missing, so number keeps what an earlier key left in it; callers
    // use it only after true.
    if (entry == nullptr || entry->value[0] == '\0') return false;
    number = DecimalText_ToInt(entry->value);
    return true;
}

}  // namespace

void Options_ReadIniWindows(const IniFile* ini) {
    if (ini == nullptr) return;
    CommandLineOptions& options = CommandLine_Options();
    int number = 0;
    if (read_number(*ini, "CreateTexturesOnDemand", number)) texture_set_create_on_demand(number != 0);
    // The tests run left to right, so the key is read only when neither buffer option was given,
    // and a value such as 3 is ignored rather than clamped.
    if (!options.multi_vertex_buffers && !options.no_vertex_buffers &&
        read_number(*ini, "VertexBufferMethod", number) && number >= 0 && number <= 2)
        set_start_vertex_buffer_method(number);
    if (!options.manual_vsync && read_number(*ini, "AlternateSyncMethod", number))
        options.alternate_sync_method = number != 0;
    // Negative margins become 0, so -5 is stored as 0.
    if (!options.sleep_margin_given && read_number(*ini, "SleepMargin", number))
        options.sleep_margin = number < 0 ? 0 : number;
    // Servers listen on the loopback address unless the game's settings name another.
    const IniFile::Key* bind = ini->FindKey("Network", "BindAddress");
    if (bind != nullptr && bind->value[0] != '\0') net_set_bind_address(bind->value);
}

char* GameFile_AskOpen() {
    return nullptr;
}
