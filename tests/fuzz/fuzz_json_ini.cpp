// JSON and INI texts: decoding into maps and lists, and parsing, editing and writing back INI.
#include <cstdint>
#include <string>

#include "engine/base/ini_file.h"
#include "engine/base/memory_manager.h"
#include "engine/script_object/json_builtins.h"
#include "engine/support/ds_tables.h"

// Decodes the input as JSON, encodes a resulting map again, then treats the same text as an INI
// file that is walked, changed and written out. The two halves share nothing but the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const int32_t map = json_decode_text(text.c_str());
    if (map >= 0) json_encode_map(map);
    json_text_to_ds_map(text.c_str(), -1);
    // Drops the maps and lists made above, so they do not pile up over many inputs.
    ds_tables_reset();

    IniFile ini;
    ini.OpenFromText(text.c_str());
    for (const IniFile::Section* section = ini.Sections(); section != nullptr; section = section->next)
        for (const IniFile::Key* key = section->keys; key != nullptr; key = key->next)
            ini.ReadString(section->name, key->name, "");
    ini.Write("fuzz", "key", text.c_str());
    ini.DeleteSection("");
    MemFree(ini.ToText());
    return 0;
}
