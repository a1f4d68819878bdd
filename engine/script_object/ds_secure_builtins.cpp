#include "engine/script_object/ds_secure_builtins.h"
#include "engine/code/builtin_registrar.h"

#include <cstring>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/buffer/base64.h"
#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/sha1.h"
#include "engine/code/argument_getters.h"
#include "engine/io/load_save.h"
#include "engine/script_object/json_builtins.h"
#include "engine/script_object/script_object_state.h"
#include "engine/support/machine_guid.h"

namespace {

constexpr size_t kTagLength = 80;

std::string sha1_text(const std::string& bytes) {
    SHA1Context context;
    sha1_reset(&context);
    sha1_input(&context, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    sha1_result(&context);
    char text[41];
    sha1_digest_text(context, text);
    return text;
}

}  // namespace

void ds_secure_set_identity(const char* identity) {
    g_script_object.secure_identity = identity != nullptr ? identity : "";
}

std::string ds_secure_machine_tag() {
    const std::string identity =
        g_script_object.secure_identity.empty() ? get_machine_guid() : g_script_object.secure_identity;
    const std::string first = sha1_text("ds_map_secure:" + identity);
    return first + sha1_text(first + identity);
}

std::string ds_map_secure_record(int32_t map) {
    std::string json;
    ds_map_to_json_text(map, &json);
    if (json.empty()) json = "{ }";
    std::vector<char> encoded(base64_encoded_size(json.size() + 1));
    base64_encode_bytes(reinterpret_cast<const uint8_t*>(json.c_str()), json.size() + 1, encoded.data());
    return ds_secure_machine_tag() + encoded.data();
}

int32_t ds_map_secure_parse(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length < kTagLength) return -1;
    if (std::memcmp(bytes, ds_secure_machine_tag().data(), kTagLength) != 0) return -1;
    const std::string text(reinterpret_cast<const char*>(bytes) + kTagLength, length - kTagLength);
    // Decoding stops at the first byte outside the alphabet; the output is always terminated.
    std::vector<uint8_t> decoded(text.size() + 2, 0);
    base64_decode_bytes(text.c_str(), decoded.size(), decoded.data(), true);
    decoded.back() = 0;
    return int32_t(json_text_to_ds_map(reinterpret_cast<const char*>(decoded.data()), -1));
}

void ds_map_secure_save(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t map = arg_int32(args, 0);
    const char* name = arg_string(args, 1);
    const std::string record = ds_map_secure_record(map);
    if (name != nullptr) SaveFile_Write(name, record.data(), record.size());
    value_set_real(&result, 0);
}

void ds_map_secure_load(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, -1);
    const char* name = arg_string(args, 0);
    if (name == nullptr) return;
    size_t length = 0;
    void* bytes = SaveFile_Load(name, &length);
    if (bytes == nullptr) bytes = BundleFile_Load(name, &length);
    if (bytes == nullptr) return;
    value_set_real(&result, ds_map_secure_parse(static_cast<uint8_t*>(bytes), length));
    MemFree(bytes);
}

void ds_map_secure_save_buffer(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t map = arg_int32(args, 0);
    const int32_t buffer = arg_int32(args, 1);
    ScriptValue text(ds_map_secure_record(map).c_str());
    value_set_real(&result, buffer_write_by_index(buffer, BUFFER_TEXT, &text));
}

void ds_map_secure_load_buffer(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, -1);
    IBuffer* buffer = buffer_get(arg_int32(args, 0));
    if (buffer == nullptr || buffer->m_data == nullptr) return;
    const int32_t start = buffer->m_position < 0 ? 0 : buffer->m_position;
    if (start >= buffer->m_size) return;
    value_set_real(&result, ds_map_secure_parse(buffer->m_data + start, size_t(buffer->m_size - start)));
    buffer->m_position = buffer->m_size;
}

void register_ds_secure_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"ds_map_secure_save", ds_map_secure_save, 2, 1},
        {"ds_map_secure_load", ds_map_secure_load, 1, 1},
        {"ds_map_secure_save_buffer", ds_map_secure_save_buffer, 2, 1},
        {"ds_map_secure_load_buffer", ds_map_secure_load_buffer, 1, 1},
    };
    add_builtins(builtins, kEntries);
}
