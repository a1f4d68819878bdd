/*
 * Finds which variables each object's events name on their own self, by scanning C++ source as
 * text instead of parsing it. CodeOnly first blanks everything that is not code, so the later
 * steps can match words and brackets without meeting them in comments or literals. Scanner then
 * walks the blanked text, turns each GAME_EVENT body into hits, and steps over WITH bodies. Merge
 * adds the hits to the shared result, grouped by event kind, and rebuilds the ordered lists of the
 * objects it touched. Malformed event code throws with path and line, before that source's hits
 * are merged.
 */
#include "tools/packer/code_scan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// The cast matters: isalnum is undefined for negative values, which plain char can hold for
// non-ASCII bytes.
bool IsIdent(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The identifier that ends just before `end`.
std::string_view IdentBefore(const std::string& text, size_t end) {
    size_t start = end;
    while (start > 0 && IsIdent(text[start - 1])) --start;
    return std::string_view(text).substr(start, end - start);
}

// Whether the line ending at `newline` goes on (a backslash last on it).
bool Spliced(const std::string& text, size_t newline) {
    // Blanks and a carriage return after the backslash are passed over, so files with CRLF line
    // ends splice too.
    size_t at = newline;
    while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\r')) --at;
    return at > 0 && text[at - 1] == '\\';
}

// The text with comments, string and character literals and preprocessor lines turned to spaces;
// newlines stay, so offsets and line numbers are the source's.
std::string CodeOnly(const std::string& text) {
    std::string out(text.size(), ' ');
    // Newlines are copied up front, so the states below can skip over comments and literals
    // without writing anything.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') out[i] = '\n';
    enum class State { Code, LineComment, BlockComment, String, Char, RawString };
    State state = State::Code;
    bool directive = false;
    bool line_start = true;
    std::string raw_end;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        const char next = i + 1 < n ? text[i + 1] : '\0';
        switch (state) {
            case State::Code:
                if (c == '\n') {
                    // A spliced newline keeps the directive open, so the later lines of a
                    // multi-line macro are blanked too.
                    if (directive && !Spliced(text, i)) directive = false;
                    line_start = true;
                    ++i;
                } else if (c == '/' && next == '/') {
                    state = State::LineComment;
                    i += 2;
                } else if (c == '/' && next == '*') {
                    state = State::BlockComment;
                    i += 2;
                } else if (c == '"') {
                    line_start = false;
                    // The prefix decides whether this opens a raw string, whose end depends on its
                    // own delimiter: R"x(a)x" is closed by )x" and a lone quote before that is
                    // plain text. If no '(' follows the delimiter, it is read as an ordinary
                    // string.
                    const std::string_view prefix = IdentBefore(text, i);
                    if (prefix == "R" || prefix == "LR" || prefix == "uR" || prefix == "UR" ||
                        prefix == "u8R") {
                        size_t open = i + 1;
                        while (open < n && open - i <= 17 && text[open] != '(' && !IsSpace(text[open]) &&
                               text[open] != '\\' && text[open] != ')' && text[open] != '"')
                            ++open;
                        if (open < n && text[open] == '(') {
                            raw_end = ")" + text.substr(i + 1, open - i - 1) + "\"";
                            state = State::RawString;
                            i = open + 1;
                            break;
                        }
                    }
                    state = State::String;
                    ++i;
                } else if (c == '\'' && (i == 0 || !IsIdent(text[i - 1]) || IdentBefore(text, i) == "L" ||
                                         IdentBefore(text, i) == "u" || IdentBefore(text, i) == "U" ||
                                         IdentBefore(text, i) == "u8")) {
                    // An apostrophe gets here at the start of a literal or after a prefix such as
                    // L or u8. After other identifier characters it is a digit separator, as in
                    // 1'000, and must not open a literal.
                    line_start = false;
                    state = State::Char;
                    ++i;
                } else {
                    // Comments leave line_start alone, so a '#' after a leading block comment
                    // still starts a directive.
                    if (line_start && c == '#') directive = true;
                    if (!IsSpace(c)) line_start = false;
                    if (!directive) out[i] = c;
                    ++i;
                }
                break;
            case State::LineComment:
                if (c == '\n' && !Spliced(text, i))
                    state = State::Code;  // the newline is the code's, and may end a directive
                else
                    ++i;
                break;
            case State::BlockComment:
                if (c == '*' && next == '/') {
                    state = State::Code;
                    i += 2;
                } else {
                    ++i;
                }
                break;
            case State::String:
            case State::Char:
                if (c == '\\') {
                    // An escape takes two characters, so an escaped quote or backslash cannot end
                    // the literal. At the end of the text i may pass n, which the loop condition
                    // allows.
                    i += 2;
                } else if (c == (state == State::String ? '"' : '\'')) {
                    state = State::Code;
                    ++i;
                } else if (c == '\n') {
                    state = State::Code;  // unterminated: it ends with its line
                } else {
                    ++i;
                }
                break;
            case State::RawString:
                if (text.compare(i, raw_end.size(), raw_end) == 0) {
                    state = State::Code;
                    i += raw_end.size();
                } else {
                    ++i;
                }
                break;
        }
    }
    return out;
}

// ReadEvent rejects a kind that is not listed here, so a misspelt kind stops the scan instead of
// landing in the last group.
const char* const kEventKinds[] = {"Create",     "Destroy", "Alarm",   "Step",     "Collision",
                                   "Keyboard",   "Mouse",   "Other",   "Draw",     "KeyPress",
                                   "KeyRelease", "CleanUp", "Gesture", "PreCreate"};

// Step events, alarms, the rest.
int GroupOfKind(std::string_view kind) {
    return kind == "Step" ? 0 : kind == "Alarm" ? 1 : 2;
}

struct Hit {
    std::string object;
    int group;
    std::string name;  // empty: the event names nothing, but its object is seen
};

// Scans one source. It keeps its own blanked copy of the text but refers to the caller's path,
// which must outlive the scanner.
class Scanner {
public:
    Scanner(const std::string& text, const std::string& path) : s_(CodeOnly(text)), path_(path) {}

    std::vector<Hit> Run() {
        std::vector<Hit> hits;
        const size_t n = s_.size();
        size_t i = 0;
        while (i < n) {
            if (!IsIdent(s_[i])) {
                ++i;
                continue;
            }
            const size_t word_end = WordEnd(i, n);
            if (std::string_view(s_).substr(i, word_end - i) != "GAME_EVENT") {
                i = word_end;
                continue;
            }
            const size_t open = SkipSpace(word_end, n);
            if (open >= n || s_[open] != '(') {
                i = word_end;
                continue;
            }
            i = ReadEvent(i, open, hits);
        }
        return hits;
    }

private:
    static constexpr int kMaxNesting = 256;

    [[noreturn]] void Fail(size_t at, const std::string& message) const {
        // Counting in the blanked text gives the source's line, since CodeOnly keeps its newlines.
        const size_t line = 1 + std::count(s_.begin(), s_.begin() + std::min(at, s_.size()), '\n');
        throw std::runtime_error(path_ + ":" + std::to_string(line) + ": " + message);
    }

    size_t SkipSpace(size_t i, size_t end) const {
        while (i < end && IsSpace(s_[i])) ++i;
        return i;
    }
    size_t WordEnd(size_t i, size_t end) const {
        while (i < end && IsIdent(s_[i])) ++i;
        return i;
    }
    // The word at i, which must start one.
    bool WordIs(size_t i, size_t end, std::string_view word) const {
        return i < end && IsIdent(s_[i]) && std::string_view(s_).substr(i, WordEnd(i, end) - i) == word;
    }

    // The closer that matches the opener at `open`, counting (), [] and {} together, or only braces.
    size_t MatchClose(size_t open, size_t end, bool braces_only, const char* what) const {
        // The opener itself raises depth to 1, so in (a(b)) depth runs 1, 2, 1, 0 and the last ')'
        // is returned.
        int depth = 0;
        for (size_t i = open; i < end; ++i) {
            const char c = s_[i];
            const bool opens = braces_only ? c == '{' : c == '(' || c == '[' || c == '{';
            const bool closes = braces_only ? c == '}' : c == ')' || c == ']' || c == '}';
            if (opens) ++depth;
            if (closes && --depth == 0) return i;
        }
        Fail(open, what);
    }

    // Reads one event from its opening parenthesis on, appends its hits and returns the position
    // after its body, where Run goes on.
    size_t ReadEvent(size_t at, size_t open, std::vector<Hit>& hits) const {
        const size_t n = s_.size();
        const size_t close = MatchClose(open, n, false, "GAME_EVENT's arguments are not closed");
        std::vector<std::string> args(1);
        int depth = 0;
        for (size_t i = open + 1; i < close; ++i) {
            const char c = s_[i];
            if (c == '(' || c == '[' || c == '{') ++depth;
            if (c == ')' || c == ']' || c == '}') --depth;
            // A comma inside brackets belongs to its argument: in GAME_EVENT(obj, Alarm, f(1, 2))
            // the third argument is f(1, 2).
            if (c == ',' && depth == 0)
                args.emplace_back();
            else
                args.back() += c;
        }
        for (std::string& arg : args) {
            const size_t first = arg.find_first_not_of(" \t\r\n\f\v");
            arg = first == std::string::npos
                      ? ""
                      : arg.substr(first, arg.find_last_not_of(" \t\r\n\f\v") - first + 1);
        }
        // The number must be present but is not examined further, so a constant or an expression
        // will do.
        if (args.size() != 3 || args[2].empty())
            Fail(at, "GAME_EVENT wants an object, an event kind and a number");
        if (args[0].empty() || !std::all_of(args[0].begin(), args[0].end(), IsIdent))
            Fail(at, "GAME_EVENT's object '" + args[0] + "' is not a name");
        if (std::find(std::begin(kEventKinds), std::end(kEventKinds), args[1]) == std::end(kEventKinds))
            Fail(at, "GAME_EVENT's event kind '" + args[1] + "' is unknown");
        const size_t body = SkipSpace(close + 1, n);
        if (body >= n || s_[body] != '{') Fail(at, "GAME_EVENT without a body");
        const size_t body_end = MatchClose(body, n, true, "GAME_EVENT's body has unbalanced braces");
        const int group = GroupOfKind(args[1]);
        std::vector<std::string> names;
        Collect(body + 1, body_end, names, 0);
        // This nameless hit comes first so that an event naming nothing still registers its object
        // in Merge.
        hits.push_back({args[0], group, ""});
        for (std::string& name : names) hits.push_back({args[0], group, std::move(name)});
        return body_end + 1;
    }

    // The `self[var::name]` names in [begin, end), leaving out WITH statements' bodies.
    void Collect(size_t begin, size_t end, std::vector<std::string>& names, int nesting) const {
        // The limit bounds the recursion, which happens for a WITH inside another WITH's
        // parentheses; bodies are skipped, not entered.
        if (nesting > kMaxNesting) Fail(begin, "WITH statements nest too deep");
        size_t i = begin;
        while (i < end) {
            if (!IsIdent(s_[i])) {
                ++i;
                continue;
            }
            const size_t word_end = WordEnd(i, end);
            const std::string_view word = std::string_view(s_).substr(i, word_end - i);
            i = word_end;
            if (word == "WITH") {
                const size_t open = SkipSpace(word_end, end);
                if (open >= end || s_[open] != '(') continue;
                const size_t close = MatchClose(open, end, false, "WITH's parentheses are not closed");
                Collect(open + 1, close, names, nesting + 1);  // the target is the outer self's
                // Inside the body self is the WITH's target, so its names must not count for this
                // object. In WITH (self[var::a]) self[var::b] = 1; the name a is collected and b
                // is not.
                i = SkipStatement(close + 1, end, 0);
            } else if (word == "self") {
                if (std::string name = SelfVariable(word_end, end); !name.empty()) names.push_back(name);
            }
        }
    }

    // The name of `[var::name]` at i (spaces allowed between its parts), or "".
    std::string SelfVariable(size_t i, size_t end) const {
        i = SkipSpace(i, end);
        if (i >= end || s_[i] != '[') return "";
        i = SkipSpace(i + 1, end);
        if (!WordIs(i, end, "var")) return "";
        i = SkipSpace(i + 3, end);
        if (i + 1 >= end || s_[i] != ':' || s_[i + 1] != ':') return "";
        i = SkipSpace(i + 2, end);
        if (i >= end || !IsIdent(s_[i]) || std::isdigit(static_cast<unsigned char>(s_[i]))) return "";
        const size_t name_end = WordEnd(i, end);
        const size_t bracket = SkipSpace(name_end, end);
        // Anything but the closing bracket after the name, such as a further index, yields no
        // name.
        if (bracket >= end || s_[bracket] != ']') return "";
        return s_.substr(i, name_end - i);
    }

    // Past the statement that starts at i: a block, a control statement with its body, or up to
    // its ';'.
    size_t SkipStatement(size_t i, size_t end, int nesting) const {
        // Statements are told apart by their first word. For if (a) f(); else g(); the call skips
        // the parentheses, recurses over f(); then sees else and recurses over g();
        if (nesting > kMaxNesting) Fail(i, "statements nest too deep");
        i = SkipSpace(i, end);
        if (i >= end) Fail(i, "WITH without a statement");
        if (s_[i] == '{') return MatchClose(i, end, false, "WITH's block is not closed") + 1;
        if (WordIs(i, end, "if")) {
            i = SkipSpace(i + 2, end);
            if (WordIs(i, end, "constexpr")) i += 9;
            i = SkipStatement(SkipParens(i, end), end, nesting + 1);
            // The recursive call has already taken any else of a nested if, so an else found here
            // belongs to this one. Without one, i is returned right after the body.
            const size_t next = SkipSpace(i, end);
            return WordIs(next, end, "else") ? SkipStatement(next + 4, end, nesting + 1) : i;
        }
        for (std::string_view keyword : {"for", "while", "switch", "WITH"})
            if (WordIs(i, end, keyword))
                return SkipStatement(SkipParens(i + keyword.size(), end), end, nesting + 1);
        if (WordIs(i, end, "do")) i = SkipStatement(i + 2, end, nesting + 1);  // then `while (...);`
        int depth = 0;
        for (; i < end; ++i) {
            const char c = s_[i];
            if (c == '(' || c == '[' || c == '{') ++depth;
            if ((c == ')' || c == ']' || c == '}') && --depth < 0) break;
            // A ';' inside brackets does not end the statement: in f([] { g(); }); the last one
            // does.
            if (c == ';' && depth == 0) return i + 1;
        }
        Fail(i, "WITH's statement has no ';'");
    }

    size_t SkipParens(size_t i, size_t end) const {
        i = SkipSpace(i, end);
        if (i >= end || s_[i] != '(') Fail(i, "a '(' is missing in a WITH statement");
        return MatchClose(i, end, false, "parentheses are not closed in a WITH statement") + 1;
    }

    const std::string s_;
    const std::string& path_;
};

void Merge(const std::vector<Hit>& hits, const std::string& source, EventSelfVariables& into) {
    std::set<std::string> touched;
    // Looking the source up creates its entry, so a file without events is listed with no objects.
    // References into a std::map survive later insertions.
    std::vector<std::string>& defined = into.objects_by_source[source];
    for (const Hit& hit : hits) {
        touched.insert(hit.object);
        if (std::find(defined.begin(), defined.end(), hit.object) == defined.end())
            defined.push_back(hit.object);
        std::vector<std::string>& group = into.groups[hit.object][hit.group];
        if (!hit.name.empty() && std::find(group.begin(), group.end(), hit.name) == group.end())
            group.push_back(hit.name);
    }
    for (const std::string& object : touched) {
        std::vector<std::string>& list = into.by_object[object];
        // The list is rebuilt, not appended to, because a later source may add to an earlier
        // group. If one source gives the alarm name b and the next the step name a, the list must
        // become a, b.
        list.clear();
        std::set<std::string> seen;
        for (const std::vector<std::string>& group : into.groups[object])
            for (const std::string& name : group)
                if (seen.insert(name).second) list.push_back(name);
    }
}

}  // namespace

// The path is also the key in objects_by_source. Run finishes before Merge starts, which is what
// keeps a failing source out of the result.
void ScanEventSource(const std::string& text, const std::string& path, EventSelfVariables& into) {
    // A source that fails adds nothing.
    Merge(Scanner(text, path).Run(), path, into);
}

EventSelfVariables ScanEventCode(const std::vector<std::string>& folders) {
    std::vector<std::pair<std::string, std::string>> files;  // the path, and the one below its folder
    for (const std::string& folder : folders) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) throw std::runtime_error(folder + ": not a folder");
        // A failed listing is reported through error instead of thrown by the iterator: it ends
        // the loop and is raised after it.
        for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it);
             it.increment(error)) {
            const std::string extension = it->path().extension().string();
            if ((extension == ".cpp" || extension == ".h") && it->is_regular_file(error))
                files.emplace_back(it->path().generic_string(),
                                   it->path().lexically_relative(folder).generic_string());
        }
        if (error) throw std::runtime_error(folder + ": " + error.message());
    }
    std::sort(files.begin(), files.end());
    // Overlapping folders list a file more than once: with a and a/b given, a/b/x.cpp appears
    // twice, as b/x.cpp and as x.cpp below its folder. The sort puts b/x.cpp first, and that entry
    // is kept.
    files.erase(std::unique(files.begin(), files.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                files.end());
    EventSelfVariables result;
    for (const auto& [file, below] : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error(file + ": cannot be read");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Errors show the full path, while results are keyed by the path below the folder. Files
        // with the same lower path in different folders share one entry.
        Merge(Scanner(text, file).Run(), below, result);
    }
    return result;
}
