#include "tools/packer/bytecode_chunks_old.h"

#include <cstdlib>
#include <map>

#include "engine/code/bytecode_format.h"

namespace bytecode {

namespace {

// Stand-in ids the assembler writes for names, replaced by chain links afterwards; far above any
// id written as a number.
constexpr uint32_t kVariableMark = 0x0F000000u;
// Both marks leave an id positive as int32_t, since the assembler takes a negative answer for an
// unknown name. Function operands are compared whole, variable ids only after masking with
// kRefIdMask.
constexpr uint32_t kFunctionMark = 0x7F000000u;

struct Reference {
    size_t position;  // of the instruction in the CODE chunk
    // The operand as assembled; link still needs its top bits.
    uint32_t operand;
};

// References to one name, in code order.
struct Named {
    std::string name;
    std::vector<Reference> references;
};

// Adds the name when it is new, so the list is in order of first reference.
size_t named_index(std::vector<Named>& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return i;
    list.push_back({name, {}});
    return list.size() - 1;
}

// Must accept the same numbers as the assembler, which writes the id itself once the callbacks
// answer -1.
bool is_number(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtoll(s.c_str(), &end, 0);
    return end != nullptr && *end == '\0';
}

// Writes the chain: each operand holds the distance to the next reference (variables in their
// low 29 bits, keeping the top 3 bits of the reference).
void link(ChunkBuilder& code, const std::vector<Reference>& refs, bool variable) {
    for (size_t i = 0; i < refs.size(); ++i) {
        // Distances run from instruction to instruction, and the last is 0: positions 100, 140 and
        // 200 give 40, 60 and 0.
        const int64_t distance =
            i + 1 < refs.size() ? int64_t(refs[i + 1].position) - int64_t(refs[i].position) : 0;
        const uint32_t operand = variable
                                     ? (refs[i].operand & 0xE0000000u) | (uint32_t(distance) & 0x1FFFFFFFu)
                                     : uint32_t(distance);
        // The operand is the word after the instruction word, hence the 4.
        code.Patch32(refs[i].position + 4, operand);
    }
}

void chain_records(ChunkBuilder& chunk, const std::vector<Named>& list) {
    for (const Named& n : list) {
        // front() below needs at least one reference.
        if (n.references.empty()) continue;
        chunk.Text(n.name);
        chunk.U32(uint32_t(n.references.size()));
        chunk.ChunkOffset("CODE", n.references.front().position);
    }
}

}  // namespace

bool old_word(uint32_t word, uint32_t& old) {
    // Only the low five bits are renumbered: 5 to 20 become 1 to 16, 22 to 29 become 23 to 30, and
    // 30 and 31 both become 31.
    const uint32_t op = word >> 24, low = op & 0x1F;
    uint32_t old_low;
    if (low == 0)
        old_low = 0;
    else if (low <= 4)
        return false;  // push.l, push.g, push.b, push.i
    else if (low <= 20)
        old_low = low - 4;
    else if (low == 21) {
        const int comparison = variant(word);
        if (comparison < kLess || comparison > kGreater) return false;
        // The older format has an opcode for each comparison: number 3 becomes opcode 19. The mask
        // also clears the second byte, so the comparison is not stored twice.
        old = (word & 0x00FF00FFu) | (16u + uint32_t(comparison)) << 24;
        return true;
    } else if (low <= 29)
        old_low = low + 1;
    else
        old_low = 31;  // popz and break
    old = (word & 0xE0FFFFFFu) | old_low << 24;
    return true;
}

OldCodeChunks build_old_code_chunks(const std::vector<RoutineSource>& routines) {
    OldCodeChunks out;
    std::map<std::string, int32_t> string_index;
    std::vector<std::string> variable_names, function_names;
    std::vector<std::vector<uint8_t>> codes;
    for (const RoutineSource& routine : routines) {
        AssemblerNames names;
        // The scope is ignored: self.hits and global.hits get one id and end up in one chain.
        names.variable = [&](const std::string& name, int32_t) -> int32_t {
            if (is_number(name)) return -1;
            for (size_t i = 0; i < variable_names.size(); ++i)
                if (variable_names[i] == name) return int32_t(kVariableMark + i);
            variable_names.push_back(name);
            return int32_t(kVariableMark + variable_names.size() - 1);
        };
        names.function = [&](const std::string& name) -> int32_t {
            if (is_number(name)) return -1;
            for (size_t i = 0; i < function_names.size(); ++i)
                if (function_names[i] == name) return int32_t(kFunctionMark + i);
            function_names.push_back(name);
            return int32_t(kFunctionMark + function_names.size() - 1);
        };
        names.string = [&](const std::string& text) -> int32_t {
            auto [it, added] = string_index.emplace(text, int32_t(out.strings.size()));
            if (added) out.strings.push_back(text);
            return it->second;
        };
        AssembledCode code = assemble(routine.text, names);
        if (!code.error.empty()) {
            out.error = routine.name + ": " + code.error;
            return out;
        }
        codes.push_back(std::move(code.bytes));
    }

    ChunkBuilder& c = out.code;
    std::vector<Named> variables, functions;
    const size_t list = c.PointerList(routines.size());
    for (size_t i = 0; i < routines.size(); ++i) {
        c.PointAt(list + 4 * i, c.Size());
        c.Text(routines[i].name);
        c.U32(uint32_t(codes[i].size()));
        const size_t start = c.Size();
        std::vector<uint8_t>& bytes = codes[i];
        for (size_t offset = 0; offset + 4 <= bytes.size();) {
            const uint32_t word = read_word(&bytes[offset]);
            // Taken from the newer word, before it is overwritten with the older one.
            const size_t length = size_t(instruction_length(word));
            uint32_t old = 0;
            if (!old_word(word, old)) {
                out.error = routines[i].name + ": " + opcode_name(opcode(word)) + " has no older form";
                return out;
            }
            write_word(&bytes[offset], old);
            if (length == 8) {
                const uint32_t operand = read_word(&bytes[offset + 4]);
                const uint8_t op = opcode(word);
                const uint32_t id = operand & kRefIdMask;
                // The type decides whether an operand is a variable: a push.i constant may have
                // any value, even one in the range of the marks, and must stay as it is.
                if ((type1(word) == kVar || (op == kPop && type1(word) == kInt)) &&
                    (op == kPush || op == kPop) && id >= kVariableMark)
                    variables[named_index(variables, variable_names[id - kVariableMark])]
                        .references.push_back({start + offset, operand});
                else if (op == kCall && operand >= kFunctionMark)
                    functions[named_index(functions, function_names[operand - kFunctionMark])]
                        .references.push_back({start + offset, operand});
            }
            offset += length;
        }
        // Appended right after the length, so that start + offset is the instruction's place in
        // the chunk.
        c.Raw(bytes.data(), bytes.size());
    }
    // Has to wait for all routines, because a chain may lead from one into the next and Patch32
    // needs the bytes in place.
    for (const Named& n : variables) link(c, n.references, true);
    for (const Named& n : functions) link(c, n.references, false);
    chain_records(out.variables, variables);
    chain_records(out.functions, functions);
    return out;
}

}  // namespace bytecode
