// TrueType fonts added by a game: the font file made from the input, added as a game adds it, its
// strings measured, broken into lines and drawn, so that glyphs are rendered into the cache page
// and its cells reused, then deleted. An input that starts as a font file does (a version tag or a
// collection tag) is the file as it is; any other input is a recipe over a small valid font made
// here: its glyph count, code points, size, cache page size and tables picked by the first bytes,
// then edits of table bytes, then the texts. Without a display device the page lives in memory
// only, as it does until a device exists, and text is drawn into vertices kept in memory (the
// memory vertex method), which no device draws.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/font/font_table.h"
#include "engine/font/graphics_text.h"
#include "engine/graphics/vertex_batch.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void put32(Bytes& out, uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

// An input byte, or 0 past its end.
uint8_t at(const uint8_t* data, size_t size, size_t i) {
    return i < size ? data[i] : 0;
}

struct Table {
    uint32_t tag;
    Bytes bytes;
};

uint32_t Tag(const char* name) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
           uint32_t(uint8_t(name[2])) << 8 | uint8_t(name[3]);
}

// What the first bytes of a recipe pick.
struct Recipe {
    int glyphs = 8;            // .notdef included
    uint32_t first_code = 32;  // the code points of glyphs 1.., every stride-th one
    uint32_t stride = 1;
    int units_per_em = 1024;
    bool long_offsets = false, kerning = true, composite = true, wide_charmap = true;
};

// The last glyph when the recipe has a composite one: the first two glyphs, the second moved.
Bytes CompositeOutline(int em) {
    Bytes out;
    put16(out, 0xFFFF);  // -1 contours: composite
    for (int v : {0, 0, em / 2, em}) put16(out, uint32_t(v));
    // ARG_1_AND_2_ARE_WORDS | ARGS_ARE_XY_VALUES | MORE_COMPONENTS, then the last component.
    put16(out, 0x0001 | 0x0002 | 0x0020);
    put16(out, 1);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0x0001 | 0x0002);
    put16(out, 2);
    put16(out, uint32_t(em / 4));
    put16(out, uint32_t(-em / 8) & 0xFFFF);
    return out;
}

// A glyph outline: a box sized by its index and a triangle inside it; every seventh glyph is empty.
Bytes SimpleOutline(int index, int em) {
    Bytes out;
    if (index > 0 && index % 7 == 0) return out;
    const int w = em / 8 + (index * 37) % (em / 2), h = em / 4 + (index * 53) % (em * 3 / 4);
    const int y0 = -(index % 5) * em / 16;
    const int xs[7] = {0, w, w, 0, w / 4, w * 3 / 4, w / 2};
    const int ys[7] = {y0, y0, y0 + h, y0 + h, y0 + h / 4, y0 + h / 4, y0 + h * 3 / 4};
    put16(out, 2);
    for (int v : {0, y0, w, y0 + h}) put16(out, uint32_t(v) & 0xFFFF);
    put16(out, 3);  // end points of the contours
    put16(out, 6);
    put16(out, 0);                                    // no instructions
    for (int i = 0; i < 7; ++i) out.push_back(0x01);  // on the curve, both coordinates as words
    for (int i = 0; i < 7; ++i) put16(out, uint32_t(xs[i] - (i > 0 ? xs[i - 1] : 0)) & 0xFFFF);
    for (int i = 0; i < 7; ++i) put16(out, uint32_t(ys[i] - (i > 0 ? ys[i - 1] : 0)) & 0xFFFF);
    if (out.size() % 2 != 0) out.push_back(0);
    return out;
}

// The outline of glyph i, each made once: inputs are many, outlines few.
const Bytes& GlyphOutline(int index, const Recipe& recipe) {
    static std::map<std::pair<int, int>, Bytes> made;
    const bool composite = recipe.composite && index == recipe.glyphs - 1 && index >= 3;
    const std::pair<int, int> key(composite ? -1 : index, recipe.units_per_em);
    auto found = made.find(key);
    if (found == made.end())
        found = made.emplace(key, composite ? CompositeOutline(key.second) : SimpleOutline(index, key.second))
                    .first;
    return found->second;
}

// The code point of glyph i (1..), ascending.
uint32_t CodeOf(const Recipe& recipe, int i) {
    return recipe.first_code + uint32_t(i - 1) * recipe.stride;
}

Bytes CharacterMaps(const Recipe& recipe) {
    // Format 4: one segment per code point below 0xFFFF, then the closing one.
    Bytes narrow;
    narrow.reserve(16 + 8 * size_t(recipe.glyphs));
    std::vector<uint32_t> codes;
    for (int i = 1; i < recipe.glyphs; ++i)
        if (CodeOf(recipe, i) < 0xFFFF) codes.push_back(CodeOf(recipe, i));
    const uint32_t segments = uint32_t(codes.size()) + 1;
    uint32_t power = 1, log = 0;
    while (power * 2 <= segments) power *= 2, ++log;
    put16(narrow, 4);
    put16(narrow, 16 + 8 * segments);
    put16(narrow, 0);
    put16(narrow, 2 * segments);
    put16(narrow, 2 * power);
    put16(narrow, log);
    put16(narrow, 2 * segments - 2 * power);
    for (uint32_t code : codes) put16(narrow, code);
    put16(narrow, 0xFFFF);
    put16(narrow, 0);  // reserved
    for (uint32_t code : codes) put16(narrow, code);
    put16(narrow, 0xFFFF);
    for (size_t k = 0; k < codes.size(); ++k) put16(narrow, (uint32_t(k + 1) - codes[k]) & 0xFFFF);
    put16(narrow, 1);
    for (uint32_t k = 0; k < segments; ++k) put16(narrow, 0);
    // Format 12: every code point, each its own group.
    Bytes wide;
    wide.reserve(16 + 12 * size_t(recipe.glyphs));
    put16(wide, 12);
    put16(wide, 0);
    put32(wide, 16 + 12 * uint32_t(recipe.glyphs - 1));
    put32(wide, 0);
    put32(wide, uint32_t(recipe.glyphs - 1));
    for (int i = 1; i < recipe.glyphs; ++i) {
        put32(wide, CodeOf(recipe, i));
        put32(wide, CodeOf(recipe, i));
        put32(wide, uint32_t(i));
    }
    Bytes out;
    const uint32_t maps = recipe.wide_charmap ? 2 : 1;
    put16(out, 0);
    put16(out, maps);
    put16(out, 3);
    put16(out, 1);
    put32(out, 4 + 8 * maps);
    if (recipe.wide_charmap) {
        put16(out, 3);
        put16(out, 10);
        put32(out, 4 + 8 * maps + uint32_t(narrow.size()));
    }
    out.insert(out.end(), narrow.begin(), narrow.end());
    if (recipe.wide_charmap) out.insert(out.end(), wide.begin(), wide.end());
    return out;
}

// Pairs of neighbouring glyphs moved closer, sorted as the table wants them.
Bytes KerningTable(const Recipe& recipe) {
    Bytes out;
    out.reserve(18 + 6 * size_t(recipe.glyphs));
    const uint32_t pairs = uint32_t(std::max(recipe.glyphs - 2, 0));
    put16(out, 0);
    put16(out, 1);
    put16(out, 0);
    put16(out, 14 + 6 * pairs);
    put16(out, 0x0001);
    put16(out, pairs);
    uint32_t power = 1, log = 0;
    while (power * 2 <= pairs) power *= 2, ++log;
    put16(out, 6 * power);
    put16(out, log);
    put16(out, 6 * (pairs - std::min(power, pairs)));
    for (uint32_t left = 1; left <= pairs; ++left) {
        put16(out, left);
        put16(out, left + 1);
        put16(out, uint32_t(-int(left % 9) * recipe.units_per_em / 32) & 0xFFFF);
    }
    return out;
}

std::vector<Table> FontTables(const Recipe& recipe) {
    const int em = recipe.units_per_em, n = recipe.glyphs;
    Bytes glyf, loca;
    glyf.reserve(52 * size_t(n));
    loca.reserve(4 * size_t(n) + 4);
    for (int i = 0; i < n; ++i) {
        recipe.long_offsets ? put32(loca, uint32_t(glyf.size())) : put16(loca, uint32_t(glyf.size() / 2));
        const Bytes& outline = GlyphOutline(i, recipe);
        glyf.insert(glyf.end(), outline.begin(), outline.end());
    }
    recipe.long_offsets ? put32(loca, uint32_t(glyf.size())) : put16(loca, uint32_t(glyf.size() / 2));
    Bytes head;
    put32(head, 0x00010000);
    put32(head, 0x00010000);
    put32(head, 0);  // check sum adjustment
    put32(head, 0x5F0F3CF5);
    put16(head, 0x000B);
    put16(head, uint32_t(em));
    for (int k = 0; k < 4; ++k) put32(head, 0);  // created, modified
    for (int v : {0, -em / 4, em, em}) put16(head, uint32_t(v) & 0xFFFF);
    put16(head, 0);  // style
    put16(head, 8);  // smallest readable size
    put16(head, 2);
    put16(head, recipe.long_offsets ? 1 : 0);
    put16(head, 0);
    Bytes hhea;
    put32(hhea, 0x00010000);
    for (int v : {em * 3 / 4, -em / 4, em / 16, em * 5 / 8, 0, 0, em, 1, 0, 0, 0, 0, 0, 0, 0})
        put16(hhea, uint32_t(v) & 0xFFFF);
    const int metrics = std::max(n - n / 4, 1);  // the last quarter repeats the last advance
    put16(hhea, uint32_t(metrics));
    Bytes maxp;
    put32(maxp, 0x00010000);
    for (int v : {n, 7, 2, 14, 4, 2, 0, 0, 0, 0, 0, 0, 2, 1}) put16(maxp, uint32_t(v));
    Bytes hmtx;
    hmtx.reserve(4 * size_t(n));
    for (int i = 0; i < n; ++i) {
        if (i < metrics) put16(hmtx, uint32_t(em / 4 + (i * 37) % (em / 2) + em / 16));
        put16(hmtx, 0);
    }
    std::vector<Table> tables = {{Tag("cmap"), CharacterMaps(recipe)},
                                 {Tag("glyf"), glyf},
                                 {Tag("head"), head},
                                 {Tag("hhea"), hhea},
                                 {Tag("hmtx"), hmtx}};
    if (recipe.kerning) tables.push_back({Tag("kern"), KerningTable(recipe)});
    tables.push_back({Tag("loca"), loca});
    tables.push_back({Tag("maxp"), maxp});
    return tables;
}

Bytes FontFile(const std::vector<Table>& tables) {
    Bytes out;
    size_t bytes = 12;
    for (const Table& table : tables) bytes += 16 + table.bytes.size() + 3;
    out.reserve(bytes);
    const uint32_t count = uint32_t(tables.size());
    uint32_t power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    put32(out, 0x00010000);
    put16(out, count);
    put16(out, 16 * power);
    put16(out, log);
    put16(out, 16 * (count - power));
    uint32_t offset = 12 + 16 * count;
    for (const Table& table : tables) {
        put32(out, table.tag);
        put32(out, 0);  // check sum, not read
        put32(out, offset);
        put32(out, uint32_t(table.bytes.size()));
        offset += (uint32_t(table.bytes.size()) + 3) & ~3u;
    }
    for (const Table& table : tables) {
        out.insert(out.end(), table.bytes.begin(), table.bytes.end());
        while (out.size() % 4 != 0) out.push_back(0);
    }
    return out;
}

bool StartsAsFontFile(const uint8_t* data, size_t size) {
    if (size < 4) return false;
    for (const char* tag : {"\0\1\0\0", "OTTO", "true", "typ1", "ttcf"})
        if (std::memcmp(data, tag, 4) == 0) return true;
    return false;
}

// Sizes in points, the usual and the edges; cache page sides, and the edges past what a texture may
// be, picked by one byte value in sixteen.
constexpr int kSizes[] = {12, 8, 1, 2, 5, 16, 24, 40, 0, -12, 72, 200, 1000, 30000, 2147483647, -2147483647};
constexpr int kPageSizes[] = {64, 128, 32, 16, 100, 48, 24, 64, 8, 5, 3, 1, 256};
constexpr int kPageEdges[] = {0, -1, -2, -64, 65536, 100000, 1 << 20, 2147483647, -2147483647};
// First code points: ASCII, from 0, the missing-glyph mark, the end of 16 bits, above 16 bits.
constexpr uint32_t kFirstCodes[] = {32, 0, 1, 0x25A0, 0xFF00, 0xFFF0, 0xFFFE, 0x10000, 0x1F600, 0x10FFF0};
constexpr uint32_t kStrides[] = {1, 2, 3, 17, 255, 4099};
constexpr int kUnitsPerEm[] = {1024, 2048, 16, 1000, 16384};

Recipe ReadRecipe(const uint8_t* data, size_t size) {
    Recipe recipe;
    const uint8_t count = at(data, size, 0), flags = at(data, size, 4);
    // Past a small page's cells, and now and then past a large one's.
    recipe.glyphs = 1 + count % 64 + ((flags & 0x80) != 0 && count >= 192 ? count : 0);
    recipe.first_code = kFirstCodes[at(data, size, 3) % std::size(kFirstCodes)];
    recipe.stride = kStrides[(at(data, size, 3) / 16) % std::size(kStrides)];
    recipe.units_per_em = kUnitsPerEm[(flags & 0x70) >> 4 < 5 ? (flags & 0x70) >> 4 : 0];
    recipe.long_offsets = (flags & 1) != 0;
    recipe.kerning = (flags & 2) == 0;
    recipe.composite = (flags & 4) == 0;
    recipe.wide_charmap = (flags & 8) == 0;
    return recipe;
}

// The texts: the empty one, one of a fixed few (picked by the number), the input's pieces between
// zero bytes, and one long text made of the first piece repeated.
std::vector<std::string> Texts(const uint8_t* data, size_t size, unsigned pick) {
    static const char* const kFixed[] = {"Hello, World!", "#line\\#two\r\nthree\n\rfour",
                                         "\xE2\x96\xAF \xEF\xBF\xBF \xEF\xBF\xBE \xF0\x9F\x98\x80 \xC3",
                                         "\x01\x7F\xC0\x80 \xE0\x80\xAF \xED\xA0\x80"};
    std::vector<std::string> texts = {"", kFixed[pick % std::size(kFixed)]};
    std::string piece;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            texts.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(char(data[i]));
        }
    }
    texts.push_back(piece);
    const std::string& first = texts[2].empty() ? texts[1] : texts[2];
    std::string long_text;
    while (long_text.size() < 256) long_text += first;
    texts.push_back(long_text);
    return texts;
}

// Code points past 16 bits in four bytes, as a game's text holds them.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
    } else if (code < 0x10000) {
        out += {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
    } else {
        out += {char(0xF0 | (code >> 18 & 7)), char(0x80 | (code >> 12 & 0x3F)),
                char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
    }
}

// Each text in a buffer of its own length, as the built-ins hand it over: they change it in place.
std::unique_ptr<char[]> Copy(const std::string& text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size() + 1);
    return copy;
}

// A font file and what the game adds it with and writes with it.
struct Case {
    Bytes file;
    int size = 12;
    int page_size = 256;
    uint8_t flags = 0;
    std::vector<std::string> texts;
    std::string every_character;  // those of the made font in order, to fill its cache
};

// A recipe's bytes: 0 the glyph count (its top bits the fixed text), 1 the size, 2 the page side (and
// where a cut file ends), 3 the first code point and the stride, 4 flags (long offsets, no kerning,
// no composite glyph, no 32-bit character map, units per em in bits 4-6, many glyphs), 5 the
// number of edits and where they fall; the edits; the texts.
Case ReadCase(const uint8_t* data, size_t size) {
    Case made;
    if (StartsAsFontFile(data, size)) {
        made.file.assign(data, data + size);
        made.texts = Texts(nullptr, 0, 0);
        return made;
    }
    const Recipe recipe = ReadRecipe(data, size);
    for (int i = 1; i < recipe.glyphs; ++i) AppendUtf8(made.every_character, CodeOf(recipe, i));
    std::vector<Table> tables = FontTables(recipe);
    // Edits: four bytes each (table, offset in it as a word, value), up to seven as the sixth byte
    // says; with its top bit set the offset is in the whole file, table directory included.
    const size_t edits = std::min<size_t>(at(data, size, 5) % 8, size > 6 ? (size - 6) / 4 : 0);
    const bool in_file = (at(data, size, 5) & 0x80) != 0;
    const size_t first_edit = std::min<size_t>(6, size), used = first_edit + 4 * edits;
    for (size_t at_edit = first_edit; !in_file && at_edit < used; at_edit += 4) {
        Table& table = tables[data[at_edit] % tables.size()];
        table.bytes[(size_t(data[at_edit + 1]) << 8 | data[at_edit + 2]) % table.bytes.size()] =
            data[at_edit + 3];
    }
    made.file = FontFile(tables);
    for (size_t at_edit = first_edit; in_file && at_edit < used; at_edit += 4)
        made.file[(size_t(data[at_edit]) << 16 | size_t(data[at_edit + 1]) << 8 | data[at_edit + 2]) %
                  made.file.size()] = data[at_edit + 3];
    const uint8_t page = at(data, size, 2);
    made.flags = at(data, size, 4);
    if ((made.flags & 0x08) != 0 && (at(data, size, 1) & 0xC0) == 0xC0)
        made.file.resize(made.file.size() * page / 256);  // cut short
    made.size = kSizes[at(data, size, 1) % std::size(kSizes)];
    made.page_size =
        page < 240 ? kPageSizes[page % std::size(kPageSizes)] : kPageEdges[page % std::size(kPageEdges)];
    made.texts = Texts(data + used, size - used, at(data, size, 0) >> 6);
    return made;
}

// Added as a game adds it (the file from the save area), every text measured, broken at a width
// and drawn plain and transformed in four colours, then deleted.
void AddAndUse(const Case& input) {
    const std::string path = fuzz::scratch_file("input.ttf", input.file.data(), input.file.size());
    font_set_texture_page_size(input.page_size);
    const int32_t font =
        font_add_direct(path.c_str(), input.size, (input.flags & 1) != 0, (input.flags & 2) != 0, 32, 127);
    text_set_font(font);
    constexpr int kLimits[] = {-1, 0, 1, 7, 64, 300};
    for (size_t i = 0; i < input.texts.size(); ++i) {
        const std::string& text = input.texts[i];
        const int limit = kLimits[(i + input.flags) % std::size(kLimits)];
        text_measure_width(Copy(text).get(), -1, limit);
        text_measure_height(Copy(text).get(), int(i) - 2, limit);
        text_draw(10, 20, Copy(text).get(), -1, limit);
        text_draw_transformed_colour(5, 5, Copy(text).get(), 4, limit, 2.0f, -1.0f, 30.0f, 0xFF, 0xFF00,
                                     0xFF0000, 0, 0.5f);
    }
    text_measure_width(Copy(input.every_character).get(), -1, -1);
    text_set_font(-1);
    font_delete_direct(font);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Refusals are expected; the vertices of drawn text are kept in memory.
    static const bool ready =
        (Console_SetPrintSuppressed(true), Font_Reset(), vertex_buffer_method_set(2), true);
    (void)ready;
    AddAndUse(ReadCase(data, size));
    return 0;
}
