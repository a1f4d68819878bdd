#pragma once
// Bounds-checked reads of one chunk's records. Offsets count from the start of the container;
// a record read outside the chunk, or a count that cannot fit in it, fails the reader with a
// message, and every later read answers 0 so a reader can finish its walk without checks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/form_container.h"

class ChunkReader {
public:
    ChunkReader(const FormContainer& form, const FormChunk& chunk);

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // Keeps the first failure only.
    void Fail(const std::string& message);

    const FormContainer& Form() const { return form_; }
    size_t Start() const { return start_; }  // first data byte
    size_t End() const { return end_; }      // one past the last data byte
    uint32_t Length() const { return uint32_t(end_ - start_); }

    // True when [offset, offset + size) lies inside the chunk; otherwise fails.
    bool Span(size_t offset, size_t size);
    // True when count elements of the size fit at the offset inside the chunk; otherwise fails.
    bool Array(size_t offset, uint64_t count, size_t elementSize);
    // True when [offset, offset + size) lies in the container (records of other chunks).
    bool InContainer(size_t offset, size_t size);
    // The bytes at the offset when the span is inside the chunk, else null.
    const uint8_t* At(size_t offset, size_t size);
    uint32_t U32(size_t offset);
    int32_t I32(size_t offset) { return int32_t(U32(offset)); }
    uint16_t U16(size_t offset);
    float F32(size_t offset);
    // The text whose character offset is stored at the offset; 0 gives "" (and `present` false).
    std::string Text(size_t offset, bool* present = nullptr);
    // A text by its character offset, anywhere in the container.
    std::string TextAt(uint32_t characters, bool* present = nullptr);
    // A pointer list at the offset: its count must fit in the chunk; entries are returned as
    // stored (0 for an empty slot).
    std::vector<uint32_t> PointerList(size_t offset);
    // A record offset from a pointer list: non-zero and inside the chunk with room for size bytes.
    bool Record(uint32_t offset, size_t size);

private:
    const FormContainer& form_;
    size_t start_;
    size_t end_;
    std::string tag_;
    std::string error_;
};

// Loads a pointer-list chunk into an indexed table: the count becomes the chunk's count; an
// offset of 0 leaves an empty slot; any other makes a resource with read(reader, offset) (null on
// failure) named by the text at the record's first word. False, with the reader failed, when a
// record cannot be read.
template <class Table, class Read>
bool LoadTableChunk(Table& table, ChunkReader& reader, Read read) {
    const std::vector<uint32_t> entries = reader.PointerList(reader.Start());
    if (!reader.Ok()) return false;
    table.Resize(int32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == 0) {
            table.Set(int32_t(i), nullptr, {});
            continue;
        }
        if (!reader.Record(entries[i], 4)) return false;
        std::string name = reader.Text(entries[i]);
        auto item = read(reader, entries[i]);
        if (!reader.Ok() || item == nullptr) {
            reader.Fail("record " + std::to_string(i) + " cannot be read");
            return false;
        }
        table.Set(int32_t(i), std::move(item), std::move(name));
    }
    return true;
}
