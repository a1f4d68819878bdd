/*
 * Turns the bytecode chunks of a data file into installed routines. CODE_Remap copies the code
 * chunk into g_runner.code_chunks and notes where each routine lies, while VARI_Load and FUNC_Load
 * collect the reference chains that run through that code. Code_Finish needs all three to have
 * run: it patches an id into every reference of each chain, validates each routine and only then
 * installs routines and strings together. Positions come in two kinds, offsets in the container
 * and offsets in the chunk copy, and chunk_start is the difference between them.
 */
#include "engine/runner/code_chunks.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/code/bytecode_buffer.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/function_table.h"
#include "engine/code/variable_names.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/game_data_format.h"
#include "engine/data/game_header.h"
#include "engine/interpreter/calls.h"
#include "engine/runner/code_chunks_old.h"
#include "engine/runner/runner_state.h"
#include "engine/script/script_table.h"
#include "engine/variable/builtin_variables.h"

namespace {

// Keeps the first message only. Callers carry on after a failure, and later messages are often
// consequences of the first, so the one reported is the one nearest the cause.
void fail(const std::string& message) {
    if (g_runner.code_chunks.error.empty()) g_runner.code_chunks.error = message;
}

// Records that fit the rest of the chunk: a count larger than that is refused.
bool read_chains(ChunkReader& reader, size_t at, uint64_t count, size_t size, bool variables,
                 std::vector<CodeChunkChain>& out) {
    // The count comes from the file, so the whole array is checked against the chunk before the
    // loop reads or stores anything.
    if (!reader.Array(at, count, size)) return false;
    for (uint64_t i = 0; i < count; ++i, at += size) {
        CodeChunkChain c;
        c.name = reader.Text(at);
        if (variables) {
            c.kind = reader.I32(at + 4);
            c.index = reader.I32(at + 8);
        } else {
            c.kind = c.index = 0;
        }
        // The last two words of a record are the reference count and the first reference in both
        // layouts: at 4 and 8 in a 12-byte record, at 12 and 16 in a 20-byte one.
        c.count = reader.U32(at + size - 8);
        c.first = reader.U32(at + size - 4);
        out.push_back(std::move(c));
    }
    return reader.Ok();
}

// The chunk-copy offset of the operand word of the instruction at a container offset, when that
// word lies inside a routine; else npos.
size_t operand_at(uint32_t instruction) {
    // Tested before the subtraction, which would wrap around for an offset in front of the chunk.
    if (instruction < g_runner.code_chunks.chunk_start) return std::string::npos;
    const size_t at = instruction - g_runner.code_chunks.chunk_start;
    // The instruction word and its operand, 8 bytes in all, have to fit in one routine. With
    // chunk_start 1000, instruction 1040 is at 40; a routine at 32 of length 16 ends at 48, so it
    // fits and the operand is at 44. One of length 12 would not hold it.
    for (const CodeChunkEntry& e : g_runner.code_chunks.entries)
        if (at >= e.code && at + 8 <= e.code + e.length) return at + 4;
    return std::string::npos;
}

// Distance bits of a reference chain link: variables of the current format, of the older one, and
// functions (the whole word, which the id then replaces).
constexpr int kVariableDistanceBits = 28;
// One bit wider than the current distance, while patch_chain still writes an id of 28 bits for
// both formats.
constexpr int kOldVariableDistanceBits = 29;
constexpr int kFunctionDistanceBits = 32;

// Walks a chain, patching each reference; refuses links that leave the code or loop beyond the
// count the chunk gives. A variable keeps the top 4 bits of its operand.
void patch_chain(const CodeChunkChain& c, uint32_t id, int distance_bits, const char* what) {
    // Container offset of the current instruction; operand_at turns it into a position in the copy
    // on every step, so a bad distance is caught before the next word is touched.
    uint32_t at = c.first;
    for (uint32_t i = 0; i < c.count; ++i) {
        const size_t operand = operand_at(at);
        if (operand == std::string::npos)
            return fail("reference chain of " + std::string(what) + " " + c.name + " leaves the code");
        uint8_t* p = &g_runner.code_chunks.chunk[operand];
        const uint32_t word = bytecode::read_word(p);
        const int shift = 32 - distance_bits;
        // Shifting up and back down drops the flag bits and extends the sign. With 28 bits the
        // shift is 4: 0x80000010 gives 16, and 0x8FFFFFF8 gives -8, a step backwards.
        const int32_t distance = int32_t(word << shift) >> shift;
        // The operand holds the link to the next reference until it is patched, so the distance
        // has to be read before this write. Id 100003 (0x186A3) put into 0x80000010 leaves
        // 0x800186A3.
        bytecode::write_word(p, distance_bits < 32 ? (word & 0xF0000000u) | (id & 0x0FFFFFFFu) : id);
        at = uint32_t(int64_t(at) + distance);
    }
}

// A -6 in either field marks a built-in variable, which is looked up by name; a negative result
// means it is unknown. Other variables need no lookup: index 3 becomes VARIABLE_ID_BASE + 3.
int32_t variable_id(const CodeChunkChain& c) {
    if (c.kind == -6 || c.index == -6) return builtin_variable_find(c.name.c_str());
    return c.index + VARIABLE_ID_BASE;
}

// Scripts are asked first, so a script hides a built-in function of the same name. The two share
// one id space: script ids start at VARIABLE_ID_BASE, built-ins use their number in the function
// table, and -1 means neither was found.
int32_t function_id(const std::string& name) {
    const int32_t script = Script_FindByName(name.c_str());
    if (script >= 0) return VARIABLE_ID_BASE + script;
    int32_t number = -1;
    return Function_Find(name.c_str(), &number) ? number : -1;
}

// Bytecode names strings by position, so a zero offset still adds an empty string; skipping it
// would shift every later index. The text starts 4 bytes after the offset listed.
std::vector<std::string> read_strings(const FormContainer& form) {
    std::vector<std::string> strings;
    for (const FormChunk& chunk : form.Chunks()) {
        if (chunk.tag != gamedata::MakeTag("STRG") || chunk.length == 0) continue;
        ChunkReader reader(form, chunk);
        for (uint32_t offset : reader.PointerList(reader.Start()))
            strings.push_back(offset != 0 ? reader.TextAt(offset + 4) : std::string());
    }
    return strings;
}

}  // namespace

// Only counts the entries and stores nothing else, so Code_EntryCount can answer before CODE_Remap
// has read them.
bool Code_FirstPass(ChunkReader& reader) {
    g_runner.code_chunks.code_entries = int32_t(reader.PointerList(reader.Start()).size());
    return reader.Ok();
}

int32_t Code_EntryCount() {
    return g_runner.code_chunks.code_entries;
}

// An entry of the older format: its name, its length and the instructions right after them,
// rewritten to the current opcode numbering.
bool read_old_entry(ChunkReader& reader, uint32_t at, size_t i) {
    if (!reader.Record(at, 8)) return false;
    CodeChunkEntry e;
    e.name = reader.Text(at);
    e.length = reader.U32(at + 4);
    e.locals = e.arguments = 0;
    e.start = 0;
    if (!reader.Span(size_t(at) + 8, e.length)) {
        reader.Fail("code entry " + std::to_string(i) + " (" + e.name + ") lies outside the chunk");
        return false;
    }
    // Stored relative to the chunk, because the code is used from the copy and not from the
    // container.
    e.code = size_t(at) + 8 - reader.Start();
    // An entry listed twice is renumbered once.
    const bool seen = std::any_of(g_runner.code_chunks.entries.begin(), g_runner.code_chunks.entries.end(),
                                  [&](const CodeChunkEntry& other) { return other.code == e.code; });
    // Works on the copy, so CODE_Remap must have filled it already. A second pass over the same
    // words would map the mapped opcodes again: low bits 1 become 5, and 5 would become 9.
    if (!seen) old_bytecode::remap_code(g_runner.code_chunks.chunk.data() + e.code, e.length);
    g_runner.code_chunks.entries.push_back(std::move(e));
    return true;
}

bool CODE_Remap(ChunkReader& reader) {
    CodeChunksState& chunks = g_runner.code_chunks;
    const std::vector<uint32_t> list = reader.PointerList(reader.Start());
    // An empty list is a success that leaves the recorded state as it was, so a game without
    // bytecode passes through here.
    if (!reader.Ok() || list.empty()) return reader.Ok();
    chunks.entries.clear();
    chunks.chunk_start = reader.Start();
    const uint8_t* data = reader.At(reader.Start(), reader.Length());
    // The copy comes before the loop, as the older entries are rewritten inside it while their
    // headers are read from the container.
    chunks.chunk.assign(data, data + reader.Length());
    for (size_t i = 0; i < list.size(); ++i) {
        const uint32_t at = list[i];
        if (!GameHeader().new_bytecode) {
            if (!read_old_entry(reader, at, i)) return false;
            continue;
        }
        if (!reader.Record(at, 20)) return false;
        CodeChunkEntry e;
        e.name = reader.Text(at);
        e.length = reader.U32(at + 4);
        e.locals = reader.U16(at + 8);
        e.arguments = reader.U16(at + 10);
        // The code position is relative to its own field, not to the record, and may point
        // backwards: a record at 2000 holding -1500 at 2012 has its code at 512. The sum is made
        // in 64 bits so that it cannot wrap.
        const int64_t code = int64_t(at) + 12 + reader.I32(at + 12);
        e.start = reader.U32(at + 16);
        // The lower bound is tested first because a negative position must not reach the unsigned
        // cast. The start offset is only bounded here; Code_Finish checks that it falls on an
        // instruction.
        if (code < int64_t(reader.Start()) || !reader.Span(size_t(code), e.length) || e.start > e.length) {
            reader.Fail("code entry " + std::to_string(i) + " (" + e.name + ") lies outside the chunk");
            return false;
        }
        e.code = size_t(code) - reader.Start();
        chunks.entries.push_back(std::move(e));
    }
    return true;
}

bool VARI_Load(ChunkReader& reader) {
    // The older format: records of name, count and first reference fill the chunk.
    if (!GameHeader().new_bytecode)
        return read_chains(reader, reader.Start(), reader.Length() / 12, 12, false,
                           g_runner.code_chunks.variables);
    const size_t start = reader.Start();
    // A 12-byte header precedes the records. Checking it first also keeps the subtraction below
    // from wrapping in a shorter chunk; a length of 92 gives (92 - 12) / 20 = 4 records.
    if (!reader.Span(start, 12)) return false;
    const uint64_t count = (reader.Length() - 12) / 20;
    return read_chains(reader, start + 12, count, 20, true, g_runner.code_chunks.variables);
}

bool FUNC_Load(ChunkReader& reader) {
    if (!GameHeader().new_bytecode)
        return read_chains(reader, reader.Start(), reader.Length() / 12, 12, false,
                           g_runner.code_chunks.functions);
    size_t at = reader.Start();
    const uint32_t count = reader.U32(at);
    at += 4;
    if (!read_chains(reader, at, count, 12, false, g_runner.code_chunks.functions)) return false;
    // read_chains advances its own copy of the position, so the records have to be stepped over
    // here.
    at += size_t(count) * 12;
    if (at >= reader.End()) return true;  // no code-locals block
    const uint32_t codes = reader.U32(at);
    at += 4;
    for (uint32_t i = 0; i < codes && reader.Ok(); ++i) {
        const uint32_t n = reader.U32(at);
        const std::string code = reader.Text(at + 4);
        at += 8;
        if (!reader.Array(at, n, 8)) return false;
        std::vector<std::string> names;
        for (uint32_t k = 0; k < n; ++k, at += 8) names.push_back(reader.Text(at + 4));
        // The pointers are taken in a second loop, after the list of names is complete: growing
        // that vector moves the strings, which would leave earlier pointers dangling.
        std::vector<const char*> pointers;
        for (const std::string& name : names) pointers.push_back(name.c_str());
        Variable_AddLocals(code.c_str(), pointers.data(), int32_t(pointers.size()));
    }
    return reader.Ok();
}

// Nothing is installed until every step has passed. Patching comes first, since validation and the
// count of older locals both read the final ids in the operands.
bool Code_Finish(const FormContainer& form, std::string& error) {
    CodeChunksState& chunks = g_runner.code_chunks;
    if (!chunks.error.empty()) {
        error = chunks.error;
        chunks.error.clear();
        return false;
    }
    // The older format names every variable through one list: a name not yet there is added.
    const bool old = !GameHeader().new_bytecode;
    if (old && (!chunks.entries.empty() || !chunks.variables.empty())) Variable_NamesUseDynamicList();
    for (const CodeChunkChain& c : chunks.variables) {
        const int32_t id = old ? Variable_FindOrAddAny(c.name.c_str()) : variable_id(c);
        // The loop goes on after an unknown name and patches the id -1, but the recorded error
        // makes the end of this function drop all the copies.
        if (id < 0) fail("Error on load\nUnable to find variable " + c.name + "\n");
        patch_chain(c, uint32_t(id), old ? kOldVariableDistanceBits : kVariableDistanceBits, "variable");
    }
    for (const CodeChunkChain& c : chunks.functions) {
        const int32_t id = function_id(c.name);
        if (id < 0) fail("Error on load\nUnable to find function " + c.name + "\n");
        patch_chain(c, uint32_t(id), kFunctionDistanceBits, "function");
    }
    std::vector<std::string> strings = read_strings(form);
    std::vector<std::unique_ptr<VMBuffer>> routines;
    int32_t chain_locals = 0;
    for (const CodeChunkEntry& e : chunks.entries) chain_locals = std::max(chain_locals, e.locals);
    for (size_t i = 0; i < chunks.entries.size() && chunks.error.empty(); ++i) {
        CodeChunkEntry& e = chunks.entries[i];
        const uint8_t* code = chunks.chunk.data() + e.code;
        // Older entries carry no count of locals, so it is worked out from the patched operands;
        // before the chains are patched these hold distances and not ids.
        if (old) e.locals = old_bytecode::locals_needed(code, e.length, Variable_InstanceCount());
        bytecode::Limits limits;
        limits.strings = int32_t(strings.size());
        limits.builtin_variables = builtin_variable_count();
        limits.instance_slots = Variable_InstanceCount();
        limits.global_slots = Variable_GlobalCount();
        limits.locals = e.locals;
        limits.chain_locals = chain_locals;
        limits.functions = Function_Count();
        const std::string problem = bytecode::validate(code, e.length, limits);
        if (!problem.empty()) {
            fail("bytecode of code entry " + std::to_string(i) + " (" + e.name + ") is refused at " +
                 problem);
            break;
        }
        // Catches an offset inside a word; the check after prepare() catches one that is on a word
        // boundary but not on an instruction, such as offset 4 in a routine that opens with an
        // 8-byte instruction.
        if (e.start % 4 != 0)
            fail("code entry " + std::to_string(i) + " (" + e.name + ") starts inside an instruction");
        // The routine gets its own copy of the bytes, which is why the chunk copy can be cleared
        // at the end.
        routines.push_back(std::make_unique<VMBuffer>(std::vector<uint8_t>(code, code + e.length), e.locals,
                                                      e.arguments, e.name));
        routines.back()->start = e.start;
        routines.back()->prepare();
        if (routines.back()->instruction_at(e.start) < 0)
            fail("code entry " + std::to_string(i) + " (" + e.name + ") starts inside an instruction");
    }
    if (!chunks.error.empty()) {
        // Copied out before the reset, which empties the recorded error along with everything
        // else.
        error = chunks.error;
        Code_Reset();
        return false;
    }
    // Without routines the installed tables are left alone. The strings go in with the routines
    // because validation checked string references against exactly this list.
    if (!routines.empty()) {
        bytecode_strings_set(std::move(strings));
        bytecode_routines_set(std::move(routines));
    }
    // Only the working data is dropped; the entry count of the first pass stays for
    // Code_EntryCount.
    chunks.entries.clear();
    chunks.chunk.clear();
    chunks.variables.clear();
    chunks.functions.clear();
    return true;
}

// Drops both the loading state, entry count included, and the installed tables.
void Code_Reset() {
    g_runner.code_chunks = CodeChunksState{};
    bytecode_tables_clear();
}
