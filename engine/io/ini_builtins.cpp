#include "engine/io/ini_builtins.h"
#include "engine/code/builtin_registrar.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/ini_file.h"
#include "engine/base/memory_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/value_text.h"
#include "engine/io/ini_load.h"
#include "engine/io/io_state.h"

namespace {

const char* const kReadMessage = "Trying to read from undefined INI file";
const char* const kChangeMessage = "Trying to change undefined INI file";

bool ini_check(const char* message) {
    if (g_io.files.current_ini != nullptr) return true;
    builtin_error("%s", message);
    return false;
}

const char* ini_text_or_empty(const char* text) {
    return text != nullptr ? text : "";
}

void write_real(const char* section, const char* key, double x) {
    char text[256];
    std::snprintf(text, sizeof(text), "%f", x);
    g_io.files.current_ini->Write(section, key, text);
}

}  // namespace

void ini_close_direct() {
    if (g_io.files.current_ini == nullptr) return;
    MemFree(g_io.files.current_ini->ToText());
    delete g_io.files.current_ini;
    g_io.files.current_ini = nullptr;
}

void ini_open_direct(const char* name) {
    if (name == nullptr) return;
    ini_close_direct();
    g_io.files.current_ini = new IniFile();
    IniFile_Load(*g_io.files.current_ini, name);
}

double ini_read_real_direct(const char* section, const char* key, double defaultValue) {
    if (!ini_check(kReadMessage)) return defaultValue;
    const IniFile::Key* entry = g_io.files.current_ini->FindKey(section, key);
    return entry != nullptr ? std::atof(entry->value) : defaultValue;
}

void ini_write_real_direct(const char* section, const char* key, double x) {
    if (!ini_check(kReadMessage)) return;
    write_real(section, key, x);
}

BUILTIN_ROUTINE(ini_open) {
    ini_open_direct(arg_string(args, 0));
}

BUILTIN_ROUTINE(ini_open_from_string) {
    const char* text = ini_text_or_empty(arg_string(args, 0));
    ini_close_direct();
    g_io.files.current_ini = new IniFile();
    g_io.files.current_ini->OpenFromText(text);
}

BUILTIN_ROUTINE(ini_close) {
    if (g_io.files.current_ini == nullptr) {
        result_set_text(result, "");
        return;
    }
    char* text = g_io.files.current_ini->ToText();
    result_set_text(result, ini_text_or_empty(text));
    MemFree(text);
    delete g_io.files.current_ini;
    g_io.files.current_ini = nullptr;
}

BUILTIN_ROUTINE(ini_read_string) {
    const char* section = arg_string(args, 0);
    const char* key = arg_string(args, 1);
    if (!ini_check(kReadMessage)) return;
    const IniFile::Key* entry = g_io.files.current_ini->FindKey(section, key);
    if (entry != nullptr) {
        result_set_text(result, ini_text_or_empty(entry->value));
        return;
    }
    char* text = math_value_to_new_text(&args[2]);
    result_set_text(result, ini_text_or_empty(text));
    MemFree(text);
}

BUILTIN_ROUTINE(ini_read_real) {
    const char* section = arg_string(args, 0);
    const char* key = arg_string(args, 1);
    result_set_real(result, ini_read_real_direct(section, key, arg_real(args, 2)));
}

BUILTIN_ROUTINE(ini_write_string) {
    const char* section = arg_string(args, 0);
    const char* key = arg_string(args, 1);
    const char* value = arg_string(args, 2);
    if (!ini_check(kReadMessage)) return;
    g_io.files.current_ini->Write(section, key, ini_text_or_empty(value));
}

BUILTIN_ROUTINE(ini_write_real) {
    const char* section = arg_string(args, 0);
    const char* key = arg_string(args, 1);
    ini_write_real_direct(section, key, arg_real(args, 2));
}

BUILTIN_ROUTINE(ini_key_exists) {
    const char* section = arg_string(args, 0);
    const char* key = arg_string(args, 1);
    if (!ini_check(kReadMessage)) return;
    result_set_real(result, g_io.files.current_ini->FindKey(section, key) != nullptr ? 1.0 : 0.0);
}

BUILTIN_ROUTINE(ini_section_exists) {
    const char* section = arg_string(args, 0);
    if (!ini_check(kReadMessage)) return;
    result_set_real(result, g_io.files.current_ini->FindSection(section) != nullptr ? 1.0 : 0.0);
}

BUILTIN_ROUTINE(ini_key_delete) {
    const char* section = arg_string(args, 0);
    const char* key = arg_string(args, 1);
    if (!ini_check(kChangeMessage)) return;
    g_io.files.current_ini->DeleteKey(section, key);
}

BUILTIN_ROUTINE(ini_section_delete) {
    const char* section = arg_string(args, 0);
    if (!ini_check(kChangeMessage)) return;
    g_io.files.current_ini->DeleteSection(section);
}

void register_ini_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"ini_open_from_string", F_ini_open_from_string, 1},
        {"ini_open", F_ini_open, 1},
        {"ini_close", F_ini_close, 0},
        {"ini_read_string", F_ini_read_string, 3},
        {"ini_read_real", F_ini_read_real, 3},
        {"ini_write_string", F_ini_write_string, 3},
        {"ini_write_real", F_ini_write_real, 3},
        {"ini_key_exists", F_ini_key_exists, 2},
        {"ini_section_exists", F_ini_section_exists, 1},
        {"ini_key_delete", F_ini_key_delete, 2},
        {"ini_section_delete", F_ini_section_delete, 1},
    };
    add_builtins(builtins, kEntries);
}
