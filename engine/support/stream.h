#pragma once
// Growable in-memory byte stream with little-endian readers and writers. The buffer is a
// memory-manager block owned by the stream unless it is borrowed.

#include <cstdint>

class CStream {
public:
    // An owned, zeroed buffer of capacity bytes (none for 0); size = capacity, position 0.
    explicit CStream(int64_t capacity = 0);
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;
    ~CStream();

    void SetPosition(int64_t position) { position_ = position; }
    int64_t GetPosition() const { return position_; }
    int64_t GetSize() const { return size_; }
    uint8_t* GetBuffer() const { return buffer_; }
    bool IsBorrowed() const { return borrowed_; }
    // Works on the given buffer from position 0 (the borrowed flag is unchanged).
    void Attach(uint8_t* buffer, int64_t size);
    void FreeBuffer();

    // Reads never grow the stream.
    int64_t Read(void* destination, int64_t count);
    int32_t ReadInteger();
    int64_t ReadInt64();
    double ReadReal();
    // New memory-manager text, or null for a length of 0 or one that the stream cannot hold.
    char* ReadString();

    // Writers grow the buffer to the larger of twice the size and position + length.
    int64_t Write(const void* source, int64_t count);
    void WriteInteger(int32_t value);
    void WriteInt64(int64_t value);
    void WriteReal(double value);
    void WriteString(const char* text);

    // origin 0 start, 1 current position, 2 size.
    int64_t Seek(int64_t offset, int origin);

    // Takes count bytes (0: the whole source) from the source's position; borrowing points into the
    // source's buffer instead of copying.
    void CopyFrom(CStream* source, int64_t count, bool borrow);

    // The bytes before the position as upper-case hexadecimal; null when the position is 0.
    char* ToHex() const;
    // Replaces the contents with the bytes of the text's hexadecimal pairs.
    void FromHex(const char* text);

    // Keyed byte substitution in place, from start for count bytes (count <= 0: to the size).
    void Unscramble(int32_t key, int64_t start, int64_t count);
    // The table Unscramble applies; writers scramble with its inverse.
    static void BuildUnscrambleTable(int32_t key, uint8_t table[256]);

    // Decompresses a zlib stream from the source's position into the destination: 0 on success,
    // -3 for data that ends early or needs a dictionary, zlib's data or memory error, -1 when the
    // destination cannot take the output.
    static int Inflate(CStream* source, CStream* destination);

private:
    bool Grow(int64_t needed_end);

    bool borrowed_ = false;
    int64_t size_ = 0;
    int64_t position_ = 0;
    uint8_t* buffer_ = nullptr;
};

// Reads a length L (0: the whole stream) and decompresses the L bytes that follow into a new
// stream at position 0; null on a decompression error.
CStream* ZDecompressStream(CStream* stream);
