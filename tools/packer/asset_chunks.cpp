/*
 * Lays the art and sound resources out as chunks, mostly a pointer list followed by the records it
 * points at. BuildTextureChunks has to run first: it packs the images and notes where each page
 * entry lies in TPAG, and the sprite, background and font chunks turn those positions into
 * offsets. Its lists are indexed by a resource's place in the project, so the later calls need the
 * same resources in the same order.
 */
#include "tools/packer/asset_chunks.h"

#include <algorithm>

#include "engine/data/game_data_format.h"
#include "tools/packer/png_image.h"
#include "tools/packer/texture_packer.h"
#include "tools/packer/vector_data.h"

namespace {

// Reserves a 4-byte slot per item, then points each slot at the chunk's current end just before
// its item is written, so items may differ in length.
template <typename Items, typename Write>
void PointerListOf(ChunkBuilder& chunk, const Items& items, Write write) {
    const size_t first = chunk.PointerList(items.size());
    size_t i = 0;
    for (const auto& item : items) {
        chunk.PointAt(first + 4 * i++, chunk.Size());
        write(item);
    }
}

// An offset of 0 tells the reader that there is no image.
void PageEntryOffset(ChunkBuilder& chunk, size_t position) {
    if (position == TextureChunks::kNone)
        chunk.U32(0);
    else
        chunk.ChunkOffset("TPAG", position);
}

// A sprite frame cut to the box of its pixels with any alpha, and where that box starts in the
// frame; a frame without such pixels keeps one transparent pixel at its origin.
struct TrimmedFrame {
    Image image;
    int32_t left = 0, top = 0;
};

TrimmedFrame TrimToPixels(const Image& frame) {
    // The box starts inside out, so the first visible pixel sets all four edges; right stays -1 if
    // there is none.
    int32_t left = frame.width, top = frame.height, right = -1, bottom = -1;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x)
            if (frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4 + 3] != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    TrimmedFrame out;
    out.image.source = frame.source;
    // A frame without visible pixels still needs an image, because later steps count one entry per
    // frame.
    if (right < 0) {
        out.image.width = out.image.height = 1;
        out.image.rgba.assign(4, 0);
        return out;
    }
    out.left = left, out.top = top;
    // Both edges are inclusive: pixels in columns 3 to 5 give a width of 3.
    out.image.width = right - left + 1;
    out.image.height = bottom - top + 1;
    for (int32_t y = top; y <= bottom; ++y) {
        const auto row = frame.rgba.begin() + long((size_t(y) * size_t(frame.width) + size_t(left)) * 4);
        out.image.rgba.insert(out.image.rgba.end(), row, row + long(out.image.width) * 4);
    }
    return out;
}

}  // namespace

std::vector<uint8_t> PackedMask(const Image& frame) {
    // Rows start on a whole byte: a width of 10 takes 2 bytes, and the pixel at x = 9 is bit 0x40
    // of the second.
    const size_t rowBytes = (size_t(frame.width) + 7) / 8;
    std::vector<uint8_t> mask(rowBytes * size_t(frame.height), 0);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.rgba[(size_t(y) * size_t(frame.width) + size_t(x)) * 4 + 3] != 0)
                mask[size_t(y) * rowBytes + size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
    return mask;
}

// Works in three steps: collect the images in a fixed order (sprite frames, vector images,
// backgrounds, fonts), compute where each one's entry will lie, then write the entries and the
// pages. The steps share nothing but an image's index, so a change to the order or to what is left
// out must be made in all of them.
TextureChunks BuildTextureChunks(const GameProject& project, int pageSize) {
    TextureChunks out;
    // Sprite frames go on the pages cut to their pixels; the entry keeps where the cut starts and
    // the frame's full size (proportional sprite fonts take each glyph's width from it).
    std::vector<TrimmedFrame> trimmed;
    for (const SpriteResource& sprite : project.sprites)
        for (const Image& frame : sprite.frames) trimmed.push_back(TrimToPixels(frame));
    // Pointers into trimmed are taken only now that it is full, since growing it could move its
    // elements. The same holds for vectors below.
    std::vector<const Image*> images;
    // Runs parallel to the start of images, as the uncut frames are needed for their full size.
    std::vector<const Image*> originals;
    size_t frameIndex = 0;
    for (const SpriteResource& sprite : project.sprites)
        for (const Image& frame : sprite.frames) {
            images.push_back(&trimmed[frameIndex++].image);
            originals.push_back(&frame);
        }
    // Vector sprites' images go whole, after the frames.
    std::vector<PreparedVectorData> vectors;
    // Bitmap sprites get an empty element, so that an index into vectors is also an index into the
    // sprites.
    for (const SpriteResource& sprite : project.sprites)
        vectors.push_back(sprite.vectorData.empty() ? PreparedVectorData{}
                                                    : PrepareVectorData(sprite.vectorData, sprite.name));
    for (const PreparedVectorData& vector : vectors)
        for (const Image& image : vector.images) images.push_back(&image);
    // Backgrounds and fonts without pixels take no entry; the loops that hand out positions repeat
    // this test to stay in step.
    for (const BackgroundResource& background : project.backgrounds)
        if (!background.image.rgba.empty()) images.push_back(&background.image);
    for (const FontResource& font : project.fonts)
        if (!font.page.rgba.empty()) images.push_back(&font.page);
    const PackedPages packed = PackTexturePages(images, pageSize);

    // Entries follow the pointer list back to back, in image order.
    const size_t firstEntry = 4 + 4 * images.size();
    auto entryAt = [firstEntry](size_t index) { return firstEntry + gamedata::kPageEntrySize * index; };
    // Walks the images in the order they were collected; each use of entryAt takes the next index.
    size_t next = 0;
    for (const SpriteResource& sprite : project.sprites) {
        // Added for sprites without frames too, which keeps the list indexed by sprite.
        out.spriteFrames.emplace_back();
        for (size_t frame = 0; frame < sprite.frames.size(); ++frame)
            out.spriteFrames.back().push_back(entryAt(next++));
    }
    for (const PreparedVectorData& vector : vectors) {
        out.vectorImages.emplace_back();
        for (size_t image = 0; image < vector.images.size(); ++image)
            out.vectorImages.back().push_back(entryAt(next++));
    }
    for (const BackgroundResource& background : project.backgrounds)
        out.backgrounds.push_back(background.image.rgba.empty() ? TextureChunks::kNone : entryAt(next++));
    for (const FontResource& font : project.fonts)
        out.fonts.push_back(font.page.rgba.empty() ? TextureChunks::kNone : entryAt(next++));

    ChunkBuilder& entries = out.entries;
    const size_t list = entries.PointerList(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        entries.PointAt(list + 4 * i, entries.Size());
        const PagePlacement& at = packed.placements[i];
        // The first trimmed.size() images are the sprite frames. A 32x32 frame with pixels only in
        // columns 4 to 11 and rows 8 to 15 is stored as 8x8, with target 4, 8 and full size 32x32;
        // other images have target 0, 0 and their own size.
        const bool frame = i < trimmed.size();
        entries.U16(at.x);
        entries.U16(at.y);
        entries.U16(at.width);
        entries.U16(at.height);
        entries.U16(frame ? uint16_t(trimmed[i].left) : 0);  // target x, y: where the cut starts
        entries.U16(frame ? uint16_t(trimmed[i].top) : 0);
        entries.U16(at.width);
        entries.U16(at.height);
        entries.U16(frame ? uint16_t(originals[i]->width) : at.width);  // full image size
        entries.U16(frame ? uint16_t(originals[i]->height) : at.height);
        entries.U16(uint16_t(at.page));
    }

    // Moving the bytes out is fine here: the page packing is done, and only the box is still read.
    for (PreparedVectorData& vector : vectors) {
        out.vectorData.push_back(std::move(vector.bytes));
        out.vectorBoxes.push_back(vector.box);
    }

    ChunkBuilder& textures = out.textures;
    const size_t pageList = textures.PointerList(packed.pages.size());
    // Where each page record keeps the pointer to its image data, filled in by the second loop
    // once the records are all written.
    std::vector<size_t> dataWords;
    for (size_t i = 0; i < packed.pages.size(); ++i) {
        textures.PointAt(pageList + 4 * i, textures.Size());
        textures.U32(0);                                        // flags
        if (project.header.majorVersion >= 2) textures.U32(0);  // the layer format's further word
        dataWords.push_back(textures.OffsetPlaceholder());
    }
    for (size_t i = 0; i < packed.pages.size(); ++i) {
        // Aligning comes before PointAt, or the pointer would name the padding instead of the PNG.
        textures.Align(4);
        textures.PointAt(dataWords[i], textures.Size());
        const std::vector<uint8_t> png = EncodePng(packed.pages[i], PngRows::kUnfiltered);
        textures.Raw(png.data(), png.size());
    }
    return out;
}

// Writes each sprite as either a vector or a bitmap record. The index follows the sprites through
// the lists in textures, so both branches must advance it exactly once.
ChunkBuilder SpriteChunk(const std::vector<SpriteResource>& sprites, const TextureChunks& textures,
                         bool layerFormat) {
    ChunkBuilder chunk("SPRT");
    size_t index = 0;
    PointerListOf(chunk, sprites, [&](const SpriteResource& sprite) {
        chunk.Text(sprite.name);
        if (!sprite.vectorData.empty()) {
            // A box the description gives, else the data's.
            const VectorBox box = sprite.bboxMode == 2 ? VectorBox{sprite.bboxLeft, sprite.bboxTop,
                                                                   sprite.bboxRight, sprite.bboxBottom}
                                                       : textures.vectorBoxes[index];
            // The box goes out as left, right, bottom, top. The closing -1 stands where a bitmap
            // sprite has its frame count, which tells the two kinds of record apart.
            for (int32_t word :
                 {sprite.width, sprite.height, box.left, box.right, box.bottom, box.top,
                  int32_t(sprite.transparent), int32_t(sprite.smooth), int32_t(sprite.preload),
                  sprite.bboxMode, int32_t(sprite.precise), sprite.xOrigin, sprite.yOrigin, -1})
                chunk.I32(word);
            chunk.U32(1);  // extended entry version
            chunk.U32(1);  // kind: vector
            if (layerFormat) {
                chunk.F32(1);  // playback: one frame per game frame
                chunk.I32(1);
            }
            // The layout number depends on whether there are images: 7 goes straight on to the
            // data, 8 puts a count and the offsets before it.
            const std::vector<size_t>& entries = textures.vectorImages[index];
            if (entries.empty()) {
                chunk.U32(7);  // vector layout without page entries
            } else {
                chunk.U32(8);
                chunk.U32(uint32_t(entries.size()));
                for (size_t position : entries) chunk.ChunkOffset("TPAG", position);
            }
            const std::vector<uint8_t>& data = textures.vectorData[index];
            chunk.Raw(data.data(), data.size());
            chunk.Align(4);
            // Needed before the early return, or the next sprite would read this one's lists.
            ++index;
            return;
        }
        for (int32_t word :
             {sprite.width, sprite.height, sprite.bboxLeft, sprite.bboxRight, sprite.bboxBottom,
              sprite.bboxTop, int32_t(sprite.transparent), int32_t(sprite.smooth), int32_t(sprite.preload),
              sprite.bboxMode, int32_t(sprite.precise), sprite.xOrigin, sprite.yOrigin,
              int32_t(sprite.frames.size())})
            chunk.I32(word);
        // The reader expects as many offsets as the frame count just written.
        for (size_t position : textures.spriteFrames[index]) chunk.ChunkOffset("TPAG", position);
        ++index;
        // Precise sprites keep a mask per frame; the others one mask of every frame's pixels.
        if (sprite.precise || sprite.frames.size() <= 1) {
            // A sprite without frames writes a count of 0 and no mask.
            chunk.U32(uint32_t(sprite.frames.size()));
            for (const Image& frame : sprite.frames) {
                // Made from the uncut frame, so the mask covers the sprite's full area and not the
                // trimmed box.
                const std::vector<uint8_t> mask = PackedMask(frame);
                chunk.Raw(mask.data(), mask.size());
            }
        } else {
            std::vector<uint8_t> combined;
            for (const Image& frame : sprite.frames) {
                const std::vector<uint8_t> mask = PackedMask(frame);
                // The first frame sets the size, so the frames of one sprite must share their
                // dimensions. Rows 0x80 and 0x01 combine to 0x81.
                if (combined.empty()) combined.assign(mask.size(), 0);
                for (size_t i = 0; i < mask.size(); ++i) combined[i] |= mask[i];
            }
            chunk.U32(1);
            chunk.Raw(combined.data(), combined.size());
        }
        // Masks can end at any byte; the padding brings the next record back to a multiple of
        // four.
        chunk.Align(4);
    });
    return chunk;
}

ChunkBuilder BackgroundChunk(const std::vector<BackgroundResource>& backgrounds,
                             const TextureChunks& textures, bool layerFormat) {
    ChunkBuilder chunk("BGND");
    size_t index = 0;
    PointerListOf(chunk, backgrounds, [&](const BackgroundResource& background) {
        chunk.Text(background.name);
        chunk.U32(background.transparent ? 1 : 0);
        chunk.U32(background.smooth ? 1 : 0);
        chunk.U32(background.preload ? 1 : 0);
        // The index advances here, ahead of the early returns, so it moves on for backgrounds of
        // every sort.
        PageEntryOffset(chunk, textures.backgrounds[index++]);
        if (!layerFormat) return;
        // The tile-set version: 2 with the tile set's words and ids, 1 without.
        chunk.U32(background.tileSet ? 2 : 1);
        if (!background.tileSet) return;
        for (int32_t word :
             {background.tileWidth, background.tileHeight, background.borderX, background.borderY,
              background.columns, background.framesPerTile, background.tileCount})
            chunk.I32(word);
        chunk.U32(0);
        // The low half of the frame time goes first.
        chunk.U32(uint32_t(background.frameTime));
        chunk.U32(uint32_t(background.frameTime >> 32));
        for (uint32_t id : background.ids) chunk.U32(id);
    });
    return chunk;
}

ChunkBuilder FontChunk(const GameProject& project, const TextureChunks& textures) {
    ChunkBuilder chunk("FONT");
    size_t index = 0;
    PointerListOf(chunk, project.fonts, [&](const FontResource& font) {
        chunk.Text(font.name);
        chunk.Text(font.face);
        chunk.I32(font.size);
        chunk.U32(font.bold ? 1 : 0);
        chunk.U32(font.italic ? 1 : 0);
        // Three values share one word: first 32, charset 1 and antialias 3 give 0x03010020. The
        // masks keep a large or negative value out of its neighbours.
        chunk.U32((uint32_t(font.first) & 0xFFFFu) | (uint32_t(font.charset) & 0xFFu) << 16 |
                  (uint32_t(font.antialias) & 0xFFu) << 24);
        chunk.I32(font.last);
        PageEntryOffset(chunk, textures.fonts[index++]);
        chunk.F32(font.xScale);
        chunk.F32(font.yScale);
        // A second pointer list inside the font's record, needed because glyphs vary in length
        // with their kerning pairs.
        const size_t glyphs = chunk.PointerList(font.glyphs.size());
        for (size_t g = 0; g < font.glyphs.size(); ++g) {
            const FontGlyphSource& glyph = font.glyphs[g];
            chunk.PointAt(glyphs + 4 * g, chunk.Size());
            chunk.U16(glyph.character);
            for (int16_t field : {glyph.x, glyph.y, glyph.width, glyph.height, glyph.shift, glyph.offset})
                chunk.U16(uint16_t(field));
            chunk.U16(uint16_t(glyph.kerning.size()));
            for (const auto& [other, amount] : glyph.kerning) {
                chunk.U16(other);
                chunk.U16(uint16_t(amount));
            }
        }
        chunk.Align(4);
    });
    // The code table follows the last font, outside the pointer list, and is written even when
    // there are no fonts.
    for (uint16_t code : project.fontCodeTable) chunk.U16(code);
    return chunk;
}

// Holds descriptions only; the sound bytes themselves go into AudioChunk.
ChunkBuilder SoundChunk(const std::vector<SoundResource>& sounds) {
    ChunkBuilder chunk("SOND");
    PointerListOf(chunk, sounds, [&chunk](const SoundResource& sound) {
        chunk.Text(sound.name);
        chunk.I32(sound.kind);
        chunk.Text(sound.typeText);
        chunk.Text(sound.fileName);
        chunk.U32(sound.effects);
        chunk.F32(sound.volume);
        chunk.F32(sound.pitch);
        chunk.I32(sound.audioGroup);
        chunk.I32(sound.audioIndex);
    });
    return chunk;
}

ChunkBuilder AudioGroupChunk(const std::vector<std::string>& groups) {
    ChunkBuilder chunk("AGRP");
    PointerListOf(chunk, groups, [&chunk](const std::string& name) { chunk.Text(name); });
    return chunk;
}

ChunkBuilder AudioChunk(const std::vector<std::vector<uint8_t>>& audio) {
    ChunkBuilder chunk("AUDO");
    PointerListOf(chunk, audio, [&chunk](const std::vector<uint8_t>& bytes) {
        // The length leaves out the padding: 5 bytes of sound are recorded as 5, whatever Align
        // adds after them.
        chunk.U32(uint32_t(bytes.size()));
        chunk.Raw(bytes.data(), bytes.size());
        chunk.Align(4);
    });
    return chunk;
}
