// TrueType fonts: the file is rasterised through FreeType; glyph images go to the glyph cache on
// first use.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/font/font.h"
#include "engine/font/font_state.h"
#include "engine/font/font_table.h"
#include "engine/font/glyph_cache.h"
#include "engine/io/load_save.h"

namespace {
// The whole file from the save area, else from the bundle; empty when neither has it.
std::vector<uint8_t> load_font_file(const char* name) {
    std::vector<uint8_t> bytes;
    size_t size = 0;
    void* data = nullptr;
    if (SaveFile_Exists(name))
        data = SaveFile_Load(name, &size);
    else if (BundleFile_Exists(name))
        data = BundleFile_Load(name, &size);
    // A file of zero bytes ends up as an empty vector too, and the caller treats it like a missing
    // one.
    if (data != nullptr) {
        // Copied into a vector so that the loader's block can be given back to the memory manager
        // at once.
        bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        MemFree(data);
    }
    return bytes;
}
}  // namespace

// Records the request, then rasterises. The character range is only stored, held to 0..255 (-5
// becomes 0, 300 becomes 255); rasterise_file makes glyph records for the characters of the file's
// Unicode map regardless of it.
void CFontPV::create_from_file(const char* file_name, int size_points, bool is_bold, bool is_italic,
                               int first_char, int last_char) {
    destroy();
    face = file_name != nullptr ? file_name : "";
    size = size_points;
    bold = is_bold;
    italic = is_italic;
    first = std::max(first_char, 0);
    last = std::min(last_char, 255);
    charset = 0;
    antialias = 3;
    rasterise_file(face.c_str());
    // rasterise_file sets texture only as its last step, once the glyph cache is running, so a
    // negative value here means it gave up earlier.
    if (texture < 0) create_texture();
}

// Opens the face, measures its glyphs and hands the face to a new glyph cache. Only metrics are
// stored here, no images. Each failure undoes what was opened and returns with a console message
// or an empty glyph list.
void CFontPV::rasterise_file(const char* file_name) {
    // FreeType reads from this buffer for as long as the face is open and does not copy it. It
    // must therefore not be changed or freed before FT_Done_Face, which is why the failure paths
    // close the face first.
    file_bytes_ = load_font_file(file_name);
    if (file_bytes_.empty()) {
        DebugConsole.Output("FreeType :: unable to find font file %s\n", file_name);
        return;
    }
    FT_Library library = Font_FreeTypeLibrary();
    FT_Face ftFace = nullptr;
    FT_Error error = library != nullptr ? FT_New_Memory_Face(library, file_bytes_.data(),
                                                             FT_Long(file_bytes_.size()), 0, &ftFace)
                                        : FT_Err_Invalid_Library_Handle;
    if (error != 0) {
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", error, error,
                            file_name);
        file_bytes_.clear();
        return;
    }
    // FreeType takes the size in 64ths of a point. Size 12 becomes 768, which at 96 dots per inch
    // is 12 * 96 / 72 = 16 pixels per em.
    error = FT_Set_Char_Size(ftFace, 0, FT_F26Dot6(size) * 64, 96, 96);
    if (error != 0) {
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", error, error);
        FT_Done_Face(ftFace);
        file_bytes_.clear();
        return;
    }
    // Makes the codes walked below Unicode values, which is what glyphs are looked up by.
    error = FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE);
    if (error != 0) {
        DebugConsole.Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n",
                            error, error);
        FT_Done_Face(ftFace);
        file_bytes_.clear();
        return;
    }
    std::vector<std::pair<FT_ULong, FT_UInt>> chars;
    FT_UInt index = 0;
    // FreeType reports the end of the map through a glyph index of 0, not through the character
    // code.
    for (FT_ULong ch = FT_Get_First_Char(ftFace, &index); index != 0;
         ch = FT_Get_Next_Char(ftFace, ch, &index))
        chars.emplace_back(ch, index);

    glyphs.clear();
    glyphs.reserve(chars.size() + 1);
    // The space is added by hand with only an advance. Its x and y stay 0, not the -1 that marks a
    // glyph still to be cached.
    FontGlyph space;
    space.character = 32;
    if (FT_Load_Char(ftFace, 32, FT_LOAD_DEFAULT) == 0)
        space.shift = int16_t(pixels_of_26_6(ftFace->glyph->advance.x));
    glyphs.push_back(space);
    for (size_t i = 0; i < chars.size(); ++i) {
        // Code points above 16 bits do not fit a glyph record.
        if (chars[i].first > 0xFFFF || FT_Load_Glyph(ftFace, chars[i].second, FT_LOAD_DEFAULT) != 0) continue;
        const FT_Glyph_Metrics& m = ftFace->glyph->metrics;
        FontGlyph g;
        g.character = uint16_t(chars[i].first);
        g.x = g.y = -1;
        g.width = int16_t(pixels_of_26_6(m.width));
        // Measured from the ascender line down to the glyph's lowest point, so it includes the gap
        // above: ascender 14, bearing 10 and height 12 pixels give 16.
        g.height = int16_t(pixels_of_26_6(m.height + ftFace->size->metrics.ascender - m.horiBearingY));
        g.shift = int16_t(pixels_of_26_6(m.horiAdvance));
        g.offset = int16_t(pixels_of_26_6(m.horiBearingX));
        glyphs.push_back(std::move(g));
    }
    sort_glyphs();
    line_height = int(pixels_of_26_6(ftFace->size->metrics.height));

    cache_ = std::make_unique<GlyphCache>();
    // Read once, at creation; a later change of the setting does not resize this font's page.
    const int pageSize = g_font.table.texture_page_size;
    // When init fails the face is closed here; on success it stays open, since the cache was given
    // it to draw glyphs on first use.
    if (!cache_->init(pageSize, pageSize, ftFace)) {
        FT_Done_Face(ftFace);
        cache_.reset();
        glyphs.clear();
        file_bytes_.clear();
        return;
    }
    // One cell pointer per glyph, at the same index, so this has to follow sort_glyphs, and glyphs
    // must not be reordered afterwards. Null means no cell yet.
    cells_.assign(glyphs.size(), nullptr);
    texture = cache_->texture_index();
    pad = 0.0f;
}
