// Text files: the input opened as a text file of the script built-ins and read in the order its own
// bytes pick (strings, reals, lines, the end tests), the same bytes (NULs included) through the file
// handle's reads and seeks, and the input as the header text of an HTTP response split into its map.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/async_request.h"
#include "engine/io/file_builtins.h"
#include "engine/io/file_handle.h"
#include "engine/support/ds_tables.h"

namespace {

using Builtin = void (*)(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*);

ScriptValue Call(Builtin routine, ScriptValue argument) {
    ScriptValue result;
    routine(result, nullptr, nullptr, 1, &argument);
    value_release(&argument);
    return result;
}

void ReadAsScriptFile(const std::string& text, const uint8_t* choices, size_t count) {
    ScriptValue name;
    text_create(&name, text.c_str());
    ScriptValue opened = Call(F_file_text_open_from_string, name);
    const double slot = opened.real;
    value_release(&opened);
    if (slot < 0) return;
    static const Builtin kReads[] = {F_file_text_read_string, F_file_text_read_real, F_file_text_readln,
                                     F_file_text_eoln};
    for (size_t i = 0; i <= text.size() + 1; ++i) {
        ScriptValue read = Call(kReads[count > 0 ? choices[i % count] % 4 : i % 4], ScriptValue(slot));
        value_release(&read);
        ScriptValue end = Call(F_file_text_eof, ScriptValue(slot));
        const bool at_end = end.real > 0.5;
        value_release(&end);
        if (at_end) break;
    }
    ScriptValue closed = Call(F_file_text_close, ScriptValue(slot));
    value_release(&closed);
}

void ReadThroughTheHandle(const uint8_t* data, size_t size) {
    FileHandle* handle = file_handle_open_memory(reinterpret_cast<const char*>(data), size);
    for (size_t i = 0; i < size + 2 && !file_handle_eof(handle); ++i) {
        switch (data[i % size] % 4) {
            case 0:
                file_handle_read_real(handle);
                break;
            case 1:
                file_handle_eoln(handle);
                file_handle_read_char(handle);
                break;
            case 2:
                file_handle_seek(handle, int8_t(data[(i + 1) % size]), 1);
                file_handle_read_char(handle);
                break;
            default:
                file_handle_read_char(handle);
                break;
        }
    }
    file_handle_close(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAsScriptFile(text.c_str(), data, size);
    if (size > 0) ReadThroughTheHandle(data, size);

    auto* response = new HTTP_REQ_CONTEXT(nullptr, 0, nullptr, nullptr, nullptr, true);
    std::vector<char> headers(text.begin(), text.end());
    headers.push_back('\0');
    http_parse_response_headers(response, headers.data());
    async_requests_clear();
    ds_tables_reset();
    return 0;
}
