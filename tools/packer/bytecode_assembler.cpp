/*
 * Turns the text listing into bytecode by going over the same parsed lines twice. run first splits
 * the text into lines and notes the labels, then calls emit for each line: pass one serves to
 * learn every label's byte offset, pass two yields the bytes that are returned. emit finds the
 * opcode and its type suffixes and writes words to out_, with reference resolving variables and
 * push_constant the literals. An instruction must therefore have the same size in both passes, and
 * the name callbacks, asked in both, must answer alike. The first failure stays in error_ and ends
 * the work, so a result holds bytes or an error, not both.
 */
#include "tools/packer/bytecode_assembler.h"

#include <cstring>
#include <map>
#include <sstream>

#include "engine/code/bytecode_format.h"

namespace bytecode {

namespace {

struct Mnemonic {
    const char* name;
    uint8_t op;
};
// Longest names first where one is the prefix of another.
const Mnemonic kMnemonics[] = {
    {"pushenv", kPushEnv}, {"popenv", kPopEnv}, {"pushv", kPushv}, {"popv", kPopv}, {"popz", kPopz},
    {"push", kPush},       {"pop", kPop},       {"conv", kConv},   {"mul", kMul},   {"div", kDiv},
    {"rem", kRem},         {"mod", kMod},       {"add", kAdd},     {"sub", kSub},   {"and", kAnd},
    {"or", kOr},           {"xor", kXor},       {"neg", kNeg},     {"not", kNot},   {"shl", kShl},
    {"shr", kShr},         {"set", kSet},       {"dup", kDup},     {"ret", kRet},   {"exit", kExit},
    {"bt", kBt},           {"bf", kBf},         {"b", kB},         {"call", kCall}, {"break", kBreak},
};

// The position in kNames is the type number itself, so the order is part of the encoding: "i"
// gives 2, "v" gives 5. Any other text gives -1, which emit reports as a bad suffix.
int type_of_suffix(const std::string& s) {
    static const char* const kNames[] = {"d", "f", "i", "l", "b", "v", "s", "ds"};
    for (int t = 0; t < 8; ++t)
        if (s == kNames[t]) return t;
    if (s == "e") return kImmediate;
    if (s == "delete") return kDelete;  // the listing shows no suffix for the markers
    if (s == "unset") return kUnsetMark;
    return -1;
}

struct Line {
    // Counted from 1 over all source lines, blank and label-only ones included, so that an error
    // points into the text as written.
    int number;
    std::string mnemonic;
    std::vector<std::string> operands;
};

// Splits a line into words; a quoted text stays one word with its quotes.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        // A comma separates like a blank: "call.i name, 2" and "call.i name 2" split alike.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == ',') {
            ++i;
            continue;
        }
        if (line[i] == ';') break;
        size_t j = i;
        if (line[i] == '"') {
            // A backslash steps over two characters, so an escaped quote does not end the text.
            j = i + 1;
            while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
            // An unclosed text takes the rest of the line. After a trailing backslash j lies one
            // past the end, which substr cuts off and the outer loop condition stops on.
            j = j < line.size() ? j + 1 : j;
        } else {
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != ',' && line[j] != ';')
                ++j;
        }
        words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// Base 0 accepts 0x for hexadecimal and a leading 0 for octal, so "010" is 8. The whole word must
// be a number: "12ab" is refused, though out may already hold 12.
bool parse_int(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 0);
    return end != nullptr && *end == '\0';
}

// Serves one text only: labels and the error gather in the fields and run does not clear them.
class Assembler {
public:
    Assembler(const AssemblerNames& names) : names_(names) {}

    AssembledCode run(const std::string& text) {
        std::vector<Line> lines;
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (std::getline(in, raw)) {
            ++number;
            std::vector<std::string> words = split(raw);
            // Several labels may stand before one instruction. A lone ":" has no name and stays an
            // ordinary word.
            while (!words.empty() && words[0].size() > 1 && words[0].back() == ':') {
                // The label is tied to the index the next instruction will get, so it may stand on
                // a line of its own or after the last instruction.
                labels_pending_.push_back({words[0].substr(0, words[0].size() - 1), lines.size()});
                words.erase(words.begin());
            }
            if (words.empty()) continue;
            lines.push_back({number, words[0], {words.begin() + 1, words.end()}});
        }
        // Pass 1: sizes and label offsets; pass 2: the bytes.
        for (int pass = 0; pass < 2 && error_.empty(); ++pass) {
            out_.clear();
            size_t label = 0;
            for (size_t i = 0; i < lines.size() && error_.empty(); ++i) {
                // Labels were noted in line order, so one cursor moving forward meets each of them
                // just before its instruction is written.
                for (; label < labels_pending_.size() && labels_pending_[label].second == i; ++label)
                    labels_[labels_pending_[label].first] = uint32_t(out_.size());
                line_ = lines[i].number;
                final_ = pass == 1;
                emit(lines[i]);
            }
            // What is left stands after the last instruction and gets the end offset, so a branch
            // may lead to the end of the code.
            for (; label < labels_pending_.size(); ++label)
                labels_[labels_pending_[label].first] = uint32_t(out_.size());
        }
        AssembledCode result;
        if (error_.empty())
            result.bytes = out_;
        else
            result.error = error_;
        return result;
    }

private:
    // Keeps the first reason only, since later ones in the same line may just follow from it. The
    // caller goes on until emit returns; run then stops.
    void fail(const std::string& reason) {
        if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + reason;
    }
    void word(uint32_t w) {
        uint8_t b[4];
        write_word(b, w);
        out_.insert(out_.end(), b, b + 4);
    }
    // The low half goes first, as in a little-endian 64-bit value.
    void word64(uint64_t w) {
        word(uint32_t(w));
        word(uint32_t(w >> 32));
    }
    // The opcode takes the top byte, type 2 bits 20 to 23, type 1 bits 16 to 19 and the immediate
    // the low half. For "pop.v.i" types 5 and 2 give 0x250000 below the opcode. An immediate of -1
    // becomes 0xFFFF; higher bits are dropped.
    uint32_t make(uint8_t op, int t1, int t2, uint32_t low) const {
        return uint32_t(op) << 24 | uint32_t(t2 & 15) << 20 | uint32_t(t1 & 15) << 16 | (low & 0xFFFF);
    }
    int64_t number(const std::string& s) {
        int64_t v = 0;
        if (!parse_int(s, v)) fail("not a number: " + s);
        return v;
    }
    const std::string& operand(const Line& l, size_t i) {
        // Static, because the method returns a reference that must outlive the call even when the
        // operand is missing.
        static const std::string kNone;
        if (i < l.operands.size()) return l.operands[i];
        fail("missing operand");
        return kNone;
    }
    // A label, or a number of words.
    int32_t branch(const std::string& label) {
        int64_t words = 0;
        if (parse_int(label, words)) return int32_t(words);
        // A forward label has no offset yet in pass one; 0 will do, since only the instruction's
        // size counts there.
        if (!final_) return 0;
        auto it = labels_.find(label);
        if (it == labels_.end()) {
            fail("unknown label " + label);
            return 0;
        }
        // out_ does not hold the branch word yet, so its size is the branch's own offset. From
        // offset 8 a label at 20 gives 3 words, a label at 0 gives -2.
        return (int32_t(it->second) - int32_t(out_.size())) / 4;
    }

    // "scope.name" or "scope.name[]": the operand word and the scope for the immediate.
    uint32_t reference(const std::string& text, int32_t& scope_immediate) {
        std::string s = text;
        bool indexed = false;
        if (s.size() > 2 && s.compare(s.size() - 2, 2, "[]") == 0) {
            indexed = true;
            s.resize(s.size() - 2);
        }
        // The first dot splits, so a name may itself contain dots.
        const size_t dot = s.find('.');
        if (dot == std::string::npos) {
            fail("variable needs scope.name: " + text);
            return 0;
        }
        const std::string scope = s.substr(0, dot), name = s.substr(dot + 1);
        static const std::map<std::string, int32_t> kScopes = {
            {"self", -1},
            {"other", -2},
            {"all", -3},
            {"noone", -4},
            {"global", -5},
            {"gself", -6},
            {"local", -7},
            {"member", -9},
            {"gchain", kScopeGlobalChain},
            {"chain", kScopeLocalChain},
            {"arg", kScopeArguments},
        };
        uint32_t ref = indexed ? 0u : kRefWhole;
        int32_t scope_number = 0;
        // The scope is popped at run time, so kRefImmediateScope stays clear and the lookup is
        // asked with scope -1.
        if (scope == "stack") {
            scope_immediate = 0;
            scope_number = -1;
        } else {
            auto known = kScopes.find(scope);
            int64_t n = 0;
            if (known != kScopes.end())
                n = known->second;
            else
                n = number(scope);
            scope_number = int32_t(n);
            ref |= kRefImmediateScope;
            // Numbers from 100000 up are instance ids, stored less that base and marked by a flag:
            // 100005 is written as 5. The lookup still gets the full 100005.
            if (n >= 100000) {
                ref |= kRefInstanceId;
                n -= 100000;
            }
            scope_immediate = int32_t(n);
        }
        const int32_t id = names_.variable ? names_.variable(name, scope_number) : -1;
        if (id < 0) {
            int64_t raw = 0;
            // A name the callback does not know may be the id itself: "arg.0x0102" then gives id
            // 258.
            if (!parse_int(name, raw)) {
                fail("unknown variable " + name);
                return 0;
            }
            return ref | (uint32_t(raw) & kRefIdMask);
        }
        return ref | (uint32_t(id) & kRefIdMask);
    }

    void emit(const Line& l) {
        if (l.mnemonic == "word") {
            word(uint32_t(number(operand(l, 0))));
            return;
        }
        // The fast pushes list with their type: "push.i.i" is push.i, "push.l" a push of a long.
        static const Mnemonic kExact[] = {
            {"push.i.i", kPushI}, {"push.l.v", kPushL}, {"push.g.v", kPushG}, {"push.b.v", kPushB}};
        const Mnemonic* m = nullptr;
        std::string rest;
        // These must be tried before the general table, where "push.i.i" would match as a plain
        // push with two type suffixes.
        for (const Mnemonic& candidate : kExact)
            if (l.mnemonic == candidate.name) m = &candidate;
        for (const Mnemonic& candidate : kMnemonics) {
            if (m != nullptr) break;
            const size_t n = std::strlen(candidate.name);
            // The name must end or be followed by a dot, which keeps "b" from matching "bt" or
            // "break".
            if (l.mnemonic.compare(0, n, candidate.name) == 0 &&
                (l.mnemonic.size() == n || l.mnemonic[n] == '.')) {
                m = &candidate;
                rest = l.mnemonic.substr(n);
                break;
            }
        }
        if (m == nullptr) return fail("unknown instruction " + l.mnemonic);
        int types[2] = {0, 0};
        int count = 0;
        // i stands on a dot at each turn. For ".v.i" the first turn reads "v" and moves to the
        // second dot, the next reads "i". A third suffix is refused; a missing one leaves type 0.
        for (size_t i = 0; i < rest.size() && count <= 2;) {
            size_t j = rest.find('.', i + 1);
            if (j == std::string::npos) j = rest.size();
            const std::string suffix = rest.substr(i + 1, j - i - 1);
            // This form has no label, so it is written here, before "exit" would fail as a type.
            if (m->op == kPopEnv && suffix == "exit") {
                word(make(kPopEnv, 0, 0, 0) | 0x00F00000u);
                return;
            }
            const int t = type_of_suffix(suffix);
            if (t < 0 || count == 2) return fail("bad type suffix in " + l.mnemonic);
            types[count++] = t;
            i = j;
        }
        const int t1 = types[0], t2 = types[1];
        const uint8_t op = m->op;
        switch (op) {
            case kB:
            case kBt:
            case kBf:
            case kPushEnv:
            case kPopEnv:
                // The distance is kept in 23 bits, so -2 becomes 0x7FFFFE. Type suffixes are not
                // written for branches; only the "v" of pushenv has an effect, as a flag.
                word(uint32_t(op) << 24 | (uint32_t(branch(operand(l, 0))) & 0x7FFFFF) |
                     (op == kPushEnv && count > 0 && t1 == kVar ? kPushEnvValue : 0u));
                return;
            case kSet: {
                static const std::map<std::string, int> kCompares = {{"lt", 1}, {"le", 2}, {"eq", 3},
                                                                     {"ne", 4}, {"ge", 5}, {"gt", 6}};
                // A named comparison goes into the second byte, so "eq" gives 0x0300. A number is
                // taken as the whole low half.
                auto c = kCompares.find(operand(l, 0));
                int64_t raw = 0;
                if (c != kCompares.end())
                    word(make(op, t1, t2, uint32_t(c->second) << 8));
                else if (parse_int(operand(l, 0), raw))
                    word(make(op, t1, t2, uint32_t(raw) & 0xFFFFu));  // the object runtime's comparisons
                else
                    return fail("bad comparison");
                return;
            }
            case kShr:
                if (!l.operands.empty() && l.operands[0] == "unsigned")
                    word(make(op, t1, t2, 0x8000u));
                else
                    word(make(op, t1, t2, l.operands.empty() ? 0u : uint32_t(number(l.operands[0]))));
                return;
            case kPushI:
                // The value travels in the instruction's low half, with no second word. The exact
                // names leave count at 0, so the type is kInt.
                word(make(op, count ? t1 : kInt, 0, uint32_t(number(operand(l, 0)))));
                return;
            case kDup:
            case kPopv:
            case kPushv:
                // Only dup marks the swap with a bit of its own: "dup.v swap 0x11" gives 0x0111,
                // while popv and pushv write the number alone.
                if (!l.operands.empty() && l.operands[0] == "swap")
                    word(make(op, t1, t2, uint32_t(number(operand(l, 1))) | (op == kDup ? 0x100u : 0u)));
                else
                    word(make(op, t1, t2, l.operands.empty() ? 0u : uint32_t(number(l.operands[0]))));
                return;
            case kBreak:
                word(make(op, 0, 0, uint32_t(number(operand(l, 0)))) | 0x000F0000u);
                return;
            case kCall: {
                // The function comes from the stack, so this call is one word long and carries no
                // id.
                if (t1 == kVar) {
                    // The call of a function value: "call.v 2" (argument count).
                    word(make(kCallV, kVar, 0, uint32_t(number(operand(l, 0)))));
                    return;
                }
                const std::string& name = operand(l, 0);
                int32_t id = names_.function ? names_.function(name) : -1;
                int64_t raw = 0;
                // A number serves as the call number if the name is unknown; a negative one is
                // refused like an unknown name.
                if (id < 0 && parse_int(name, raw)) id = int32_t(raw);
                if (id < 0) return fail("unknown function " + name);
                word(make(op, kInt, 0, uint32_t(number(operand(l, 1)))));
                word(uint32_t(id));
                return;
            }
            case kPushL:
            case kPushG:
            case kPushB: {
                int32_t scope = 0;
                std::string ref_text = operand(l, 0);
                // The opcode implies the scope, so a bare name gets it put in front: "push.l.v n"
                // is read as "local.n".
                if (ref_text.find('.') == std::string::npos)
                    ref_text = std::string(op == kPushL   ? "local."
                                           : op == kPushG ? "global."
                                                          : "noone.") +
                               ref_text;
                // Must come before the instruction word is written, because it also fills in
                // scope, which goes into that word.
                const uint32_t ref = reference(ref_text, scope);
                word(make(op, kVar, 0, uint32_t(scope)));
                word(ref);
                return;
            }
            case kPop:
                // No variable is involved here, so the number after "swap" goes into the low half
                // and no second word follows.
                if (t1 == kImmediate) {
                    // Swap form: "pop.e.v swap 0x0404".
                    word(make(op, t1, t2, uint32_t(number(operand(l, 1)))));
                    return;
                }
                [[fallthrough]];
            case kPush:
                // Only push has constants; a pop goes on to the variable reference whatever its
                // type.
                if (op == kPush && t1 != kVar) return push_constant(l, t1);
                {
                    int32_t scope = 0;
                    const uint32_t ref = reference(operand(l, 0), scope);
                    word(make(op, t1, t2, uint32_t(scope)));
                    word(ref);
                }
                return;
            default:
                // An optional immediate selects a variant ("add.v.v 0x100", "conv.v.v 0x200").
                word(make(op, t1, t2, l.operands.empty() ? 0u : uint32_t(number(l.operands[0]))));
                return;
        }
    }

    // The type fixes the size: double and long add two words, float, int, bool and string one, and
    // an immediate none, since its value sits in the instruction word.
    void push_constant(const Line& l, int t) {
        const std::string& v = operand(l, 0);
        switch (t) {
            case kDouble: {
                double d = std::strtod(v.c_str(), nullptr);
                uint64_t bits;
                // Copies the bit pattern instead of converting the value: 2.5 is
                // 0x4004000000000000, written as the words 0 and 0x40040000.
                std::memcpy(&bits, &d, 8);
                word(make(kPush, t, 0, 0));
                word64(bits);
                return;
            }
            case kFloat: {
                float f = std::strtof(v.c_str(), nullptr);
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                word(make(kPush, t, 0, 0));
                word(bits);
                return;
            }
            case kInt:
                word(make(kPush, t, 0, 0));
                word(uint32_t(number(v)));
                return;
            case kLong:
                word(make(kPush, t, 0, 0));
                word64(uint64_t(number(v)));
                return;
            case kBool:
                word(make(kPush, t, 0, 0));
                word(v == "true" ? 1u : v == "false" ? 0u : uint32_t(number(v)));
                return;
            case kString: {
                // The size test refuses a lone quote, which would otherwise count as both the
                // opening and the closing one.
                if (v.size() < 2 || v.front() != '"' || v.back() != '"') return fail("text needs quotes");
                std::string text;
                for (size_t i = 1; i + 1 < v.size(); ++i) {
                    // The bound keeps the closing quote from being taken as an escaped character.
                    // "\n" becomes a line break; any other escape stands for the character itself,
                    // so an escaped quote or backslash works.
                    if (v[i] == '\\' && i + 2 < v.size()) {
                        ++i;
                        text += v[i] == 'n' ? '\n' : v[i];
                    } else {
                        text += v[i];
                    }
                }
                word(make(kPush, t, 0, 0));
                // Asked once in each pass, so the callback must give a repeated text its earlier
                // index. Without a callback the index is 0.
                word(uint32_t(names_.string ? names_.string(text) : 0));
                return;
            }
            case kImmediate:
                word(make(kPush, t, 0, uint32_t(number(v))));
                return;
            default:
                return fail("bad constant type");
        }
    }

    const AssemblerNames& names_;
    // Bytes of the current pass; the size doubles as the offset of the next word.
    std::vector<uint8_t> out_;
    std::string error_;
    // Byte offsets by label name. Forward branches in pass two still read the values from pass
    // one.
    std::map<std::string, uint32_t> labels_;
    // Label names with the index of the line they precede. Stays filled, as both passes walk it.
    std::vector<std::pair<std::string, size_t>> labels_pending_;
    int line_ = 0;
    bool final_ = false;
};

}  // namespace

AssembledCode assemble(const std::string& text, const AssemblerNames& names) {
    return Assembler(names).run(text);
}

}  // namespace bytecode
