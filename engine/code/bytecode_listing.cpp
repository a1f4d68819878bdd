/*
 * Turns bytecode into readable text, one instruction per line, and maps instruction offsets to
 * source lines. listing_line decodes a single word, lays out its bytes, name, type suffixes and
 * operand in fixed columns, and reports where the next instruction starts; DumpCode follows that
 * value through a whole buffer. The debug lookup is a separate path: debug_info_find picks the
 * pair for an offset, and debug_info_line_of counts line ends back from that pair's source
 * position. No state is kept between calls.
 */
#include "engine/code/bytecode_listing.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/code/bytecode_buffer.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/consoles.h"
#include "engine/code/function_table.h"
#include "engine/code/variable_names.h"

// The pairs must be in ascending order of code offset, since the scan stops at the first one
// above. With pairs at 0, 8 and 20, offset 12 yields the pair at 8. The result points into the
// buffer's bytes, so it must not outlive them.
const int32_t* debug_info_find(const VMBuffer* debug, uint32_t offset) {
    if (debug == nullptr) return nullptr;
    const size_t pairs = debug->bytes.size() / 8;
    const int32_t* found = nullptr;
    for (size_t i = 0; i < pairs; ++i) {
        const int32_t* pair = reinterpret_cast<const int32_t*>(debug->bytes.data() + 8 * i);
        int32_t code_offset;
        std::memcpy(&code_offset, pair, 4);
        if (int64_t(offset) < int64_t(code_offset)) break;
        found = pair;
    }
    return found;
}

int debug_info_line_of(const int32_t* entry, const char* text, std::string* marker) {
    if (marker != nullptr) marker->clear();
    if (entry == nullptr || text == nullptr) return -1;
    int32_t p;
    std::memcpy(&p, entry + 1, 4);
    const int64_t length = int64_t(std::strlen(text));
    // A position past the end is pulled back to the last character. For an empty text that gives
    // -1, which the next test turns into a failure.
    if (p > length) p = int32_t(length - 1);
    if (p < 0) return -1;
    int count = 0;
    int64_t mark = -1;
    for (int64_t i = int64_t(p) - 1; i >= 0; --i) {
        if (text[i] != '\n') continue;
        ++count;
        if (std::strncmp(text + i + 1, "#line ", 6) == 0) {
            mark = i + 1;
            break;
        }
    }
    // Without a marker the line is the number of line ends before the position plus one, so a
    // position in the first line gives 1.
    if (mark < 0) return count + 1;
    const char* q = text + mark + 6;
    const char* name_start = q;
    while (*q != '\0' && *q != ' ' && *q != '\t' && *q != '\n' && *q != '\r') ++q;
    if (marker != nullptr) marker->assign(name_start, size_t(q - name_start));
    while (*q == ' ' || *q == '\t') ++q;
    // N numbers the line right after the marker. In "\n#line a 10\nfoo" a position in foo crosses
    // two line ends, so the result is 10 + 1 - 1 = 10.
    const int n = std::atoi(q);
    // count included the line end just before the marker.
    return n + (count - 1) - 1;
}

int debug_info_source_line(const VMBuffer* debug, const char* text, uint32_t offset, std::string* marker) {
    return debug_info_line_of(debug_info_find(debug, offset), text, marker);
}

namespace {
void pad(std::string& line, size_t column) {
    if (line.size() < column) line.append(column - line.size(), ' ');
}
}  // namespace

std::string listing_line(const char* name, const uint8_t* code, uint32_t size, uint32_t offset,
                         uint32_t* next) {
    char buffer[160];
    std::snprintf(buffer, sizeof(buffer), "%08x : ", offset);
    std::string line = buffer;
    // An offset above size makes the subtraction wrap to a large number, which is why the second
    // test is needed. A tail shorter than a word gets a line with the offset alone, and next
    // becomes size so that a walk ends.
    if (size - offset < 4 || offset > size) {
        if (next != nullptr) *next = size;
        return line + "\n";
    }
    const uint32_t word = bytecode::read_word(code + offset);
    uint32_t length = uint32_t(bytecode::instruction_length(word));
    if (length > size - offset) length = size - offset;
    for (uint32_t i = 0; i < length; ++i) {
        std::snprintf(buffer, sizeof(buffer), "%02x", code[offset + i]);
        line += buffer;
    }
    // The offset takes 11 characters and a 12-byte instruction 24 more, 35 in all, so column 36
    // still leaves a blank before the name.
    pad(line, 36);
    line += bytecode::opcode_name(bytecode::opcode(word));
    if (bytecode::is_single_type_form(word)) {
        line += bytecode::type_suffix(bytecode::type1(word));
    } else if (!bytecode::is_branch_form(word)) {
        line += bytecode::type_suffix(bytecode::type1(word));
        line += bytecode::type_suffix(bytecode::type2(word));
    }
    pad(line, 46);
    const uint8_t* operand = code + offset + 4;
    const bool complete = length == uint32_t(bytecode::instruction_length(word));
    // The operand test must come before the branch test: the breakpoint word 0xFFFF0000 has both
    // the operand bit and the branch bits, and it shows its immediate rather than a target.
    if (bytecode::has_operand(word) && complete) {
        switch (bytecode::type1(word)) {
            case bytecode::kDouble: {
                double d;
                std::memcpy(&d, operand, 8);
                std::snprintf(buffer, sizeof(buffer), "%f", d);
                break;
            }
            case bytecode::kFloat: {
                float f;
                std::memcpy(&f, operand, 4);
                std::snprintf(buffer, sizeof(buffer), "%f", double(f));
                break;
            }
            case bytecode::kInt: {
                const int32_t n = int32_t(bytecode::read_word(operand));
                const RFunction* f = bytecode::opcode(word) == bytecode::kCall && n >= 0 && n <= 99999
                                         ? Function_Entry(n)
                                         : nullptr;
                if (f != nullptr)
                    std::snprintf(buffer, sizeof(buffer), "%s", f->name);
                else
                    std::snprintf(buffer, sizeof(buffer), "%d", n);
                break;
            }
            case bytecode::kLong:
                std::snprintf(buffer, sizeof(buffer), "%" PRId64,
                              int64_t(uint64_t(bytecode::read_word(operand)) |
                                      uint64_t(bytecode::read_word(operand + 4)) << 32));
                break;
            case bytecode::kBool:
                std::snprintf(buffer, sizeof(buffer), "%s",
                              bytecode::read_word(operand) != 0 ? "true" : "false");
                break;
            case bytecode::kVar: {
                const uint32_t ref = bytecode::read_word(operand);
                // Only references with this bit carry their scope in the immediate. The instance
                // bit moves the scope up by 100000, so immediate 5 is looked up as scope 100005.
                if ((ref & bytecode::kRefImmediateScope) != 0) {
                    const int32_t scope =
                        bytecode::immediate(word) + ((ref & bytecode::kRefInstanceId) != 0 ? 100000 : 0);
                    const char* v = Variable_GetName(name, scope, int32_t(ref & bytecode::kRefIdMask));
                    std::snprintf(buffer, sizeof(buffer), "$%s$", v != nullptr ? v : "");
                } else {
                    std::snprintf(buffer, sizeof(buffer), "$unknown$");
                }
                break;
            }
            case bytecode::kString:
            case bytecode::kDebugString: {
                const std::string* text = bytecode_string(int32_t(bytecode::read_word(operand)));
                // The text goes straight into the line because it may be longer than the buffer,
                // which is then emptied for the shared append below.
                line += "\"" + (text != nullptr ? *text : std::string()) + "\"";
                buffer[0] = '\0';
                break;
            }
            case bytecode::kImmediate:
                std::snprintf(buffer, sizeof(buffer), "%d", int(bytecode::immediate(word)));
                break;
            default:
                buffer[0] = '\0';
                break;
        }
        line += buffer;
    } else if (bytecode::is_branch_form(word)) {
        // The offset counts words from the branch itself: at 0x10 an offset of -2 gives 0x10 - 8 =
        // 0x00000008.
        std::snprintf(buffer, sizeof(buffer), "0x%08x",
                      uint32_t(int64_t(offset) + 4 * int64_t(bytecode::branch_offset(word))));
        line += buffer;
    }
    if (next != nullptr) *next = offset + length;
    return line + "\n";
}

void DumpInstruction(const char* name, const VMBuffer& code, uint32_t offset, tagIConsole& console) {
    console.Output("%s", listing_line(name, code.bytes.data(), code.size(), offset, nullptr).c_str());
}

void DumpCode(const char* name, const VMBuffer& code, tagIConsole& console) {
    for (uint32_t offset = 0; offset < code.size();) {
        uint32_t next = offset;
        console.Output("%s", listing_line(name, code.bytes.data(), code.size(), offset, &next).c_str());
        // Guards against an endless loop should the offset fail to advance.
        if (next <= offset) break;
        offset = next;
    }
}
