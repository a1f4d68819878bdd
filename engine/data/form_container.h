#pragma once
// Checked view of a game data container: a "FORM" header and tagged chunks back to back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FormChunk {
    uint32_t tag;
    uint32_t offset;  // of the chunk header, from the start of the container
    uint32_t length;
    const uint8_t* data;
};

class FormContainer {
public:
    // Checks the whole container: the "FORM" tag, the length word against the size and every
    // chunk against the end. On failure returns false and leaves a message in error().
    bool Open(const uint8_t* data, size_t size);

    const std::vector<FormChunk>& Chunks() const { return chunks_; }
    const FormChunk* Find(uint32_t tag) const;
    const std::string& Error() const { return error_; }
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

    // Bounds-checked reads at an offset from the start of the container.
    bool ReadU32(size_t offset, uint32_t& value) const;
    // A text is referenced by the offset of its characters; a u32 length stands before them
    // and a NUL after them.
    bool ReadText(size_t offset, std::string& text) const;

private:
    bool Fail(std::string message);

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    std::vector<FormChunk> chunks_;
    std::string error_;
};

uint32_t read_le32(const uint8_t* bytes);
