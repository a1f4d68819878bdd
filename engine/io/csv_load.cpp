/*
 * CSV text becomes a grid of strings in two passes over the same buffer. The text is first cut
 * into lines in place, the first line fixes the width, and the size is checked against the text
 * before a grid is allocated. Then csv_fill_grid walks each line and writes its fields. The line
 * pointers refer into the caller's buffer, which must stay alive and unchanged until the grid is
 * filled. Any refusal gives -1 and stores no grid.
 */
#include "engine/io/csv_load.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/io/load_save.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_tables.h"

namespace {

// Starts of the lines, one per line break and one for text after the last break (null for an
// empty line); breaks become NULs.
std::vector<char*> csv_split_lines(char* text) {
    std::vector<char*> lines;
    // This pass counts before anything is overwritten, as it looks back at p[-1] to take CR LF as
    // one break. "a", CR LF, CR LF, "b" counts 3 lines: "a", an empty one and "b".
    size_t count = 0;
    const char* p = text;
    for (; *p != '\0'; ++p)
        if (*p == '\r' || (*p == '\n' && (p == text || p[-1] != '\r'))) ++count;
    // A last line without a line break is kept.
    if (p != text && p[-1] != '\r' && p[-1] != '\n') ++count;
    if (count == 0) return lines;
    lines.assign(count, nullptr);
    size_t current = 0;
    bool at_line_start = true;
    // Kept apart from the buffer because the break before this character has already been replaced
    // by a NUL.
    char previous = '\0';
    for (char* p = text; *p != '\0' && current < count; ++p) {
        const char c = *p;
        if (c == '\r' || c == '\n') {
            *p = '\0';
            // The LF of a CR LF pair does not advance, which matches the count above.
            if (c == '\r' || previous != '\r') ++current;
            at_line_start = true;
        } else if (at_line_start) {
            lines[current] = p;
            at_line_start = false;
        }
        previous = c;
    }
    return lines;
}

// Only commas outside quotes separate: a,"b,c",d has 3 fields. An empty or null line has 1, so the
// width is never 0.
int32_t csv_count_fields(const char* line) {
    int32_t fields = 1;
    bool in_quotes = false, after_comma = false;
    for (const char* p = line; p != nullptr && *p != '\0'; ++p) {
        const char c = *p;
        if (c == ',' && !in_quotes) {
            ++fields;
            after_comma = true;
            continue;
        }
        if (c == '"') {
            // A closing quote must stand right before a comma or the end of the line; any other
            // quote inside quotes leaves the state alone.
            if (in_quotes && (p[1] == ',' || p[1] == '\0'))
                in_quotes = false;
            else if (!in_quotes && (p == line || after_comma))
                in_quotes = true;
        }
        after_comma = false;
    }
    return fields;
}

void csv_set_cell(CDS_Grid& grid, int32_t column, int32_t row, const std::string& text) {
    // Fields beyond the width of the first line fall outside the grid and are dropped here.
    if (!grid.inside(column, row)) return;
    const ScriptValue value(text.c_str());
    grid.set_cell(column, row, &value);
}

void csv_fill_grid(const std::vector<char*>& lines, CDS_Grid& grid) {
    for (size_t r = 0; r < lines.size(); ++r) {
        const char* line = lines[r] != nullptr ? lines[r] : "";
        int32_t column = 0;
        // The quote rules must agree with csv_count_fields, or the first line would yield another
        // number of fields than the grid has columns.
        bool in_quotes = false, after_comma = false, pending_quote = false;
        std::string field;
        for (const char* p = line; *p != '\0'; ++p) {
            const char c = *p;
            if (c == ',' && !in_quotes) {
                csv_set_cell(grid, column++, int32_t(r), field);
                field.clear();
                after_comma = true;
                continue;
            }
            if (c == '"') {
                if (in_quotes && (p[1] == ',' || p[1] == '\0')) {
                    in_quotes = false;
                } else if (p == line || after_comma) {
                    in_quotes = true;
                } else if (pending_quote) {
                    field.push_back('"');
                    pending_quote = false;
                } else {
                    // The first quote of a doubled pair is only remembered and the second one
                    // writes it, so "a""b" gives a"b.
                    pending_quote = true;
                }
            } else {
                field.push_back(c);
            }
            after_comma = false;
        }
        // The last field has no comma after it, so it is written once the line ends.
        csv_set_cell(grid, column, int32_t(r), field);
    }
}

// A grid larger than this many cells per byte of text is mostly cells the text cannot fill (a
// wide first line over many empty lines); grids past the cap are refused whatever the text.
constexpr uint64_t kCsvCellsPerByte = 64;
// 16777216 cells.
constexpr uint64_t kCsvMaxCells = uint64_t(1) << 24;

}  // namespace

int32_t csv_load_text(char* text) {
    if (text == nullptr || text[0] == '\0') return -1;
    const size_t length = std::strlen(text);
    const std::vector<char*> lines = csv_split_lines(text);
    if (lines.empty()) return -1;
    const int32_t width = csv_count_fields(lines[0]);
    if (lines.size() > size_t(INT32_MAX)) return -1;
    // Computed in 64 bits so that the product cannot wrap before the test. 1000 commas followed by
    // 1000 line breaks ask for 1001 x 1000 cells from 2000 bytes; the limit is 64 x 2001 = 128064,
    // so that is refused.
    const uint64_t cells = uint64_t(width) * lines.size();
    if (cells > kCsvCellsPerByte * (uint64_t(length) + 1) || cells > kCsvMaxCells) {
        DebugConsole.Output("load_csv: a grid of %d x %zu cells is more than the text can fill; refused\n",
                            width, lines.size());
        return -1;
    }
    auto* grid = new CDS_Grid(width, int32_t(lines.size()));
    // A grid that did not get the requested size is deleted before it receives a handle.
    if (grid->width() != width || grid->height() != int32_t(lines.size())) {
        delete grid;
        return -1;
    }
    csv_fill_grid(lines, *grid);
    return ds_grid_store(grid);
}

int32_t load_csv_direct(const char* name) {
    size_t length = 0;
    void* bytes = nullptr;
    if (SaveFile_Exists(name))
        bytes = SaveFile_Load(name, &length);
    else if (BundleFile_Exists(name))
        bytes = BundleFile_Load(name, &length);
    if (bytes == nullptr) return -1;
    // The text ends at the first zero byte; make sure there is one.
    std::string text(static_cast<const char*>(bytes), length);
    // The string holds its own copy by now, so the loaded block can go before parsing. The copy is
    // also writable, which the in-place cutting needs.
    MemFree(bytes);
    return csv_load_text(text.data());
}
