#pragma once
// Builds the bytes of one chunk. Offsets inside the file are absolute, so texts and in-chunk
// positions are written as placeholders and patched once the whole container is laid out.

#include <cstdint>
#include <string>
#include <vector>

class ChunkBuilder {
public:
    explicit ChunkBuilder(std::string tag) : tag_(std::move(tag)) {}

    const std::string& Tag() const { return tag_; }
    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    void U8(uint8_t value) { bytes_.push_back(value); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I32(int32_t value) { U32(uint32_t(value)); }
    void U64(uint64_t value);
    void F32(float value);
    void Raw(const void* data, size_t size);
    void Align(size_t alignment);

    // A reference to a text: the absolute offset of its characters in the string table.
    void Text(const std::string& text);
    // A u32 to be filled with the absolute offset of a position in this chunk; returns the
    // placeholder's own position.
    size_t OffsetPlaceholder();
    void PointAt(size_t placeholder, size_t position);
    // A u32 holding the absolute offset of a position in another chunk of the container.
    void ChunkOffset(const std::string& tag, size_t position);
    // A pointer list of count entries; returns the position of the first entry placeholder.
    size_t PointerList(size_t count);

    struct TextFixup {
        size_t at;
        std::string text;
    };
    struct LocalFixup {
        size_t at;
        size_t position;
    };
    struct ForeignFixup {
        size_t at;
        std::string tag;
        size_t position;
    };
    const std::vector<TextFixup>& TextFixups() const { return textFixups_; }
    const std::vector<LocalFixup>& LocalFixups() const { return localFixups_; }
    const std::vector<ForeignFixup>& ForeignFixups() const { return foreignFixups_; }

    void Patch32(size_t at, uint32_t value);

private:
    std::string tag_;
    std::vector<uint8_t> bytes_;
    std::vector<TextFixup> textFixups_;
    std::vector<LocalFixup> localFixups_;
    std::vector<ForeignFixup> foreignFixups_;
};
