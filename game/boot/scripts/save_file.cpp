#include "game/boot/scripts/save_file.h"

namespace game {

bool save_file_present(const ScriptValue& name) {
    if (global[var::USE_EXT] > 0.5) {
        const ScriptValue beside = self_var(builtin_var::working_directory) + name;
        if (call(builtin_fn::file_exists_ns, beside) > 0.5) {
            script(pvl_Script_scr_file_trans, name, 0);
            return true;
        }
    }
    return call(builtin_fn::file_exists, name) > 0.5;
}

double save_file_open_checked(const ScriptValue& name, const SaveFileKind& kind) {
    const double handle = real_of(call(builtin_fn::file_text_open_read, name));
    if (handle < 0) return -1;
    const ScriptValue check =
        script(pvl_Script_scr_decrypt, call(builtin_fn::file_text_read_string, handle), kind.key);
    call(builtin_fn::file_text_readln, handle);
    if (check == ScriptValue(kind.check_phrase)) return handle;
    call(builtin_fn::show_message, "Error loading file, likely corrupted. Resetting " + name);
    call(builtin_fn::file_text_close, handle);
    call(builtin_fn::file_rename, name, "broke_" + name);
    return -1;
}

ScriptValue save_file_read_line(double handle, const SaveFileKind& kind) {
    const ScriptValue line =
        script(pvl_Script_scr_decrypt, call(builtin_fn::file_text_read_string, handle), kind.key);
    call(builtin_fn::file_text_readln, handle);
    return line;
}

double save_file_create(const ScriptValue& name, const SaveFileKind& kind) {
    const double handle = real_of(call(builtin_fn::file_text_open_write, name));
    if (handle >= 0) save_file_write_line(handle, kind.check_phrase, kind);
    return handle;
}

void save_file_write_line(double handle, const ScriptValue& text, const SaveFileKind& kind) {
    call(builtin_fn::file_text_write_string, handle, script(pvl_Script_scr_encrypt, text, kind.key));
    call(builtin_fn::file_text_writeln, handle);
}

void save_file_finish(double handle, const ScriptValue& name) {
    call(builtin_fn::file_text_close, handle);
    if (global[var::USE_EXT] > 0.5) script(pvl_Script_scr_file_trans, name, 1);
}

}  // namespace game
