#include "engine/script/script_table.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/code/code_object.h"
#include "engine/code/error_channel.h"
#include "engine/runner/chunk_reader.h"

CurrentArguments g_currentArguments;

namespace {
std::vector<std::unique_ptr<CScript>> g_scripts;
std::vector<int32_t> g_globalInit;

bool read_u32(const uint8_t* data, size_t length, size_t offset, uint32_t* out) {
    if (offset > length || length - offset < 4) return false;
    std::memcpy(out, data + offset, 4);
    return true;
}

// A NUL-terminated text inside the data.
bool read_text(const uint8_t* data, size_t length, uint32_t offset, std::string* out) {
    if (offset >= length) return false;
    const void* end = std::memchr(data + offset, 0, length - offset);
    if (end == nullptr) return false;
    out->assign(reinterpret_cast<const char*>(data + offset));
    return true;
}
}  // namespace

CScript::CScript(const char* name_) : name(name_ != nullptr ? name_ : "") {}

CScript::~CScript() {
    delete code_;
}

bool CScript::link_code() {
    compiled = Code_CompiledFunction(code_index);
    return compiled != nullptr && compiled->script != nullptr;
}

bool Script_LoadChunk(const uint8_t* data, size_t data_length, uint32_t chunk_offset, uint32_t chunk_length) {
    if (chunk_offset > data_length || data_length - chunk_offset < chunk_length) return false;
    const size_t end = size_t(chunk_offset) + chunk_length;
    uint32_t count = 0;
    if (!read_u32(data, end, chunk_offset, &count) || count > (chunk_length - 4) / 4) return false;
    std::vector<std::unique_ptr<CScript>> scripts(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = 0, name_offset = 0, code = 0;
        read_u32(data, end, chunk_offset + 4 + 4 * size_t(i), &record);
        if (record == 0) continue;
        std::string name;
        if (!read_u32(data, data_length, record, &name_offset) ||
            !read_u32(data, data_length, size_t(record) + 4, &code) ||
            !read_text(data, data_length, name_offset, &name))
            return false;
        scripts[i] = std::make_unique<CScript>(name.c_str());
        scripts[i]->code_index = int32_t(code);
    }
    g_scripts = std::move(scripts);
    return true;
}

bool Script_LoadChunk(ChunkReader& reader) {
    const std::vector<uint32_t> entries = reader.PointerList(reader.Start());
    if (!reader.Ok()) return false;
    std::vector<std::unique_ptr<CScript>> scripts(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == 0) continue;
        if (!reader.Record(entries[i], 8)) return false;
        const std::string name = reader.Text(entries[i]);
        scripts[i] = std::make_unique<CScript>(name.c_str());
        scripts[i]->code_index = reader.I32(entries[i] + 4);
        if (!reader.Ok()) {
            reader.Fail("record " + std::to_string(i) + " cannot be read");
            return false;
        }
    }
    g_scripts = std::move(scripts);
    return true;
}

void Script_Reset() {
    g_scripts.clear();
    g_globalInit.clear();
}

int32_t Script_Add(const char* name, int32_t code_index) {
    g_scripts.push_back(std::make_unique<CScript>(name));
    g_scripts.back()->code_index = code_index;
    return int32_t(g_scripts.size()) - 1;
}

int32_t Script_Count() {
    return int32_t(g_scripts.size());
}

CScript* Script_Get(int32_t index) {
    return index >= 0 && size_t(index) < g_scripts.size() ? g_scripts[size_t(index)].get() : nullptr;
}

bool Script_IsValid(int32_t index) {
    return Script_Get(index) != nullptr;
}

const char* Script_GetName(int32_t index) {
    const CScript* s = Script_Get(index);
    return s != nullptr ? s->name.c_str() : "<undefined>";
}

int32_t Script_FindByName(const char* name) {
    if (name == nullptr) return -1;
    for (size_t i = g_scripts.size(); i-- > 0;)
        if (g_scripts[i] && g_scripts[i]->name == name) return int32_t(i);
    return -1;
}

bool Script_Run(int32_t index, CInstance* self, CInstance* other, int32_t argument_count, ScriptValue* result,
                ScriptValue* arguments) {
    const CurrentArguments saved = g_currentArguments;
    CScript* script = Script_Get(index);
    if (script == nullptr) return false;
    if (script->compiled == nullptr && !script->link_code()) return false;
    // Restores the caller's arguments state and consumes the arguments, also when unwinding.
    struct Restore {
        CurrentArguments saved;
        ScriptValue* arguments;
        int32_t count;
        ~Restore() {
            for (int32_t i = 0; i < count; ++i) value_set_undefined(&arguments[i]);
            g_currentArguments = saved;
        }
    } restore{saved, arguments, argument_count};
    g_currentArguments = CurrentArguments{arguments, argument_count};
    ScriptValue* small[16];
    std::vector<ScriptValue*> large;
    ScriptValue** pointers = small;
    if (argument_count > 16) {
        large.resize(size_t(argument_count));
        pointers = large.data();
    }
    for (int32_t i = 0; i < argument_count; ++i) pointers[i] = &arguments[i];
    ScriptValue local;
    script->compiled->script(self, other, result != nullptr ? *result : local, argument_count, pointers);
    return true;
}

bool Script_Prepare() {
    for (auto& script : g_scripts) {
        if (script && !script->link_code()) {
            ReportError(("COMPILATION ERROR in Script: " + script->name + "\n" + error_last_text()).c_str(),
                        true);
            return false;
        }
    }
    return true;
}

void Script_Finish() {
    Script_Reset();
}

bool GlobalInit_LoadChunk(ChunkReader& reader) {
    g_globalInit.clear();
    const uint32_t count = reader.U32(reader.Start());
    if (!reader.Array(reader.Start() + 4, count, 4)) return false;
    for (uint32_t i = 0; i < count; ++i)
        g_globalInit.push_back(reader.I32(reader.Start() + 4 + 4 * size_t(i)));
    return true;
}

const std::vector<int32_t>& GlobalInit_Codes() {
    return g_globalInit;
}
