/*
 * Exercises the in-memory byte stream: growth, typed values, refused reads and writes, hex text,
 * copying or borrowing between streams, byte unscrambling and zlib decompression. Reads and writes
 * share one position, so tests rewind with SetPosition before reading back what they wrote. Size
 * is the length of the buffer, not of the data written, and may include a zero tail after growth.
 * Text from ReadString and ToHex is released with MemFree, while streams from ZDecompressStream
 * are deleted.
 */
#include "engine/support/stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"

namespace {

std::vector<uint8_t> StreamBytes(const CStream& stream) {
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

// The buffer starts at zlib's worst-case size; compress then stores the real length, and the
// vector is cut down to it.
std::vector<uint8_t> Compress(const std::string& text) {
    uLongf length = compressBound(uLong(text.size()));
    std::vector<uint8_t> out(length);
    EXPECT_EQ(compress(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size())),
              Z_OK);
    out.resize(length);
    return out;
}

TEST(StreamTest, NewStreamIsZeroedAtPositionZero) {
    CStream stream(6);
    EXPECT_EQ(stream.GetSize(), 6);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(StreamBytes(stream), std::vector<uint8_t>(6, 0));
    CStream empty(0);
    EXPECT_EQ(empty.GetBuffer(), nullptr);
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(StreamTest, WritersGrowToTwiceTheSizeOrTheNeededEnd) {
    // The new size is the larger of twice the old one and the needed end. After the integer the
    // size is 4; the next 8 bytes need 12, which beats 8. Below, 10 bytes at position 6 need 16,
    // exactly twice 8.
    CStream stream(0);
    stream.WriteInteger(0x01020304);
    EXPECT_EQ(stream.GetSize(), 4);
    stream.WriteInt64(-2);
    EXPECT_EQ(stream.GetSize(), 12);
    EXPECT_EQ(stream.GetPosition(), 12);

    CStream eight(8);
    eight.SetPosition(6);
    const char block[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(eight.Write(block, 10), 10);
    EXPECT_EQ(eight.GetSize(), 16);
    EXPECT_EQ(eight.GetPosition(), 16);
}

TEST(StreamTest, ValuesRoundTripLittleEndian) {
    // Layout: the integer at 0, the 64-bit value at 4, the real at 12 and the text at 20, as a
    // four-byte length followed by its characters without a terminator. A null text is stored as
    // length 0.
    CStream stream(0);
    stream.WriteInteger(-5);
    stream.WriteInt64(0x1122334455667788LL);
    stream.WriteReal(2.5);
    stream.WriteString("abc");
    stream.WriteString(nullptr);
    const std::vector<uint8_t> bytes = StreamBytes(stream);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 6), (std::vector<uint8_t>{0x88, 0x77}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 20, bytes.begin() + 27),
              (std::vector<uint8_t>{3, 0, 0, 0, 'a', 'b', 'c'}));

    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadInteger(), -5);
    EXPECT_EQ(stream.ReadInt64(), 0x1122334455667788LL);
    EXPECT_EQ(stream.ReadReal(), 2.5);
    char* text = stream.ReadString();
    EXPECT_STREQ(text, "abc");
    MemFree(text);
    EXPECT_EQ(stream.ReadString(), nullptr);  // stored length 0
}

TEST(StreamTest, ReadsAtTheEndYieldNothing) {
    CStream stream(0);
    stream.WriteInteger(7);
    stream.WriteInteger(8);
    stream.SetPosition(stream.GetSize());
    EXPECT_EQ(stream.ReadInteger(), 0);
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    // Two of the eight bytes are left. Typed reads are all or nothing: they return zero and leave
    // the position at 6. Read takes the two bytes that exist and moves to 8.
    stream.SetPosition(6);
    EXPECT_EQ(stream.ReadInteger(), 0);
    EXPECT_EQ(stream.ReadInt64(), 0);
    EXPECT_EQ(stream.ReadReal(), 0.0);
    EXPECT_EQ(stream.GetPosition(), 6);
    char out[8] = {};
    EXPECT_EQ(stream.Read(out, 8), 2);
    EXPECT_EQ(stream.GetPosition(), 8);
    EXPECT_EQ(stream.Read(out, 8), 0);
    EXPECT_EQ(stream.Read(nullptr, 1), 0);
}

TEST(StreamTest, HostileReadsAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int64_t position;
    };
    // Stored lengths are little endian: the first is 2147483647 and the second -2, while the third
    // claims 5 with only 2 bytes left. In the fourth, the length itself is cut off after two
    // bytes.
    const Case cases[] = {
        {"huge text length", {0xFF, 0xFF, 0xFF, 0x7F, 'a'}, 0},
        {"negative text length", {0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'}, 0},
        {"length beyond the end", {5, 0, 0, 0, 'a', 'b'}, 0},
        {"partial length", {1, 0}, 0},
        {"negative position", {1, 0, 0, 0, 'a'}, -3},
        {"position beyond the end", {1, 0, 0, 0, 'a'}, 40},
    };
    for (const Case& c : cases) {
        CStream stream(int64_t(c.bytes.size()));
        std::memcpy(stream.GetBuffer(), c.bytes.data(), c.bytes.size());
        // SetPosition accepts a position outside the buffer; it is the reads that have to refuse
        // it. The position is set again before each further read, so the checks do not depend on
        // each other.
        stream.SetPosition(c.position);
        EXPECT_EQ(stream.ReadString(), nullptr) << c.what;
        if (c.position < 0 || c.position >= int64_t(c.bytes.size())) {
            char out[16];
            stream.SetPosition(c.position);
            EXPECT_EQ(stream.Read(out, 16), 0) << c.what;
            stream.SetPosition(c.position);
            EXPECT_EQ(stream.ReadInteger(), 0) << c.what;
        }
    }
}

TEST(StreamTest, WriteRefusals) {
    CStream stream(0);
    const char byte = 1;
    EXPECT_EQ(stream.Write(&byte, 0), 0);
    EXPECT_EQ(stream.Write(nullptr, 1), 0);
    // The size must be refused before anything is copied, because the source is a single byte.
    EXPECT_EQ(stream.Write(&byte, int64_t(1) << 31), 0);
    stream.SetPosition(-1);
    EXPECT_EQ(stream.Write(&byte, 1), 0);
    EXPECT_EQ(stream.GetSize(), 0);
}

TEST(StreamTest, FailedGrowthKeepsTheBuffer) {
    CStream stream(0);
    stream.WriteString("keep");
    uint8_t* buffer = stream.GetBuffer();
    const int64_t size = stream.GetSize();
    // Four bytes from here would end at 2^31 + 2. The write must fail without releasing or
    // resizing the old buffer, so pointer, size and contents are all compared.
    stream.SetPosition((int64_t(1) << 31) - 2);
    const char more[4] = {};
    EXPECT_EQ(stream.Write(more, 4), 0);
    EXPECT_EQ(stream.GetBuffer(), buffer);
    EXPECT_EQ(stream.GetSize(), size);
    stream.SetPosition(0);
    char* text = stream.ReadString();
    EXPECT_STREQ(text, "keep");
    MemFree(text);
}

TEST(StreamTest, Seek) {
    CStream stream(10);
    // The second argument picks the origin: 0 the start, 1 the current position (4 + 3 = 7), 2 the
    // end (10 - 2 = 8). An unknown origin leaves the position alone.
    EXPECT_EQ(stream.Seek(4, 0), 4);
    EXPECT_EQ(stream.Seek(3, 1), 7);
    EXPECT_EQ(stream.Seek(-2, 2), 8);
    EXPECT_EQ(stream.Seek(1, 9), 8);
}

TEST(StreamTest, HexRoundTrip) {
    CStream stream(0);
    const uint8_t bytes[] = {0x00, 0xAB, 0x10};
    stream.Write(bytes, 3);
    char* hex = stream.ToHex();
    EXPECT_STREQ(hex, "00AB10");
    MemFree(hex);

    CStream decoded(0);
    decoded.FromHex("00ab10");
    EXPECT_EQ(StreamBytes(decoded), (std::vector<uint8_t>{0x00, 0xAB, 0x10}));
    EXPECT_EQ(decoded.GetPosition(), 0);

    // Decoding replaces the earlier bytes, and the odd last digit is dropped. Empty text leaves
    // the stream as it was.
    decoded.FromHex("0A1");
    EXPECT_EQ(StreamBytes(decoded), (std::vector<uint8_t>{0x0A}));
    decoded.FromHex("");
    EXPECT_EQ(StreamBytes(decoded), (std::vector<uint8_t>{0x0A}));

    // Four bytes are allocated but the position is still 0: size alone gives ToHex nothing to
    // encode.
    CStream empty(4);
    EXPECT_EQ(empty.ToHex(), nullptr);
}

TEST(StreamTest, CopyFromWritesOrBorrows) {
    CStream source(0);
    source.WriteString("hello");  // 9 bytes
    source.SetPosition(4);

    CStream copy(0);
    // The count is limited to what remains after the source position: 9 - 4 = 5 bytes.
    copy.CopyFrom(&source, 100, false);
    EXPECT_EQ(source.GetPosition(), 9);
    EXPECT_EQ(copy.GetSize(), 5);
    EXPECT_EQ(std::memcmp(copy.GetBuffer(), "hello", 5), 0);

    source.SetPosition(4);
    CStream borrowed(0);
    // Borrowing copies nothing: the buffer points into the source, which must stay alive and keep
    // its buffer as long as the loan lasts. Both positions still advance by 3.
    borrowed.CopyFrom(&source, 3, true);
    EXPECT_TRUE(borrowed.IsBorrowed());
    EXPECT_EQ(borrowed.GetBuffer(), source.GetBuffer() + 4);
    EXPECT_EQ(borrowed.GetSize(), 3);
    EXPECT_EQ(borrowed.GetPosition(), 3);
    EXPECT_EQ(source.GetPosition(), 7);

    // Growing a borrowed buffer copies it; the source is untouched.
    borrowed.WriteString("more");
    EXPECT_FALSE(borrowed.IsBorrowed());
    EXPECT_NE(borrowed.GetBuffer(), source.GetBuffer() + 4);
    EXPECT_EQ(std::memcmp(borrowed.GetBuffer(), "hel", 3), 0);
    EXPECT_EQ(std::memcmp(source.GetBuffer() + 4, "hello", 5), 0);

    CStream whole(0);
    // A count of 0 means the whole source from its start, although its position is 7 at this
    // point.
    whole.CopyFrom(&source, 0, false);
    EXPECT_EQ(StreamBytes(whole), StreamBytes(source));
    EXPECT_EQ(source.GetPosition(), source.GetSize());
}

TEST(StreamTest, UnscrambleUndoesItsInverse) {
    const std::string text = "var x = 1; // some script text";
    uint8_t table[256];
    CStream::BuildUnscrambleTable(99, table);
    uint8_t inverse[256];
    // Inverting works only if the table is a permutation, so that each of the 256 entries is
    // filled. A character c is stored as inverse[c], and unscrambling looks that byte up in the
    // table, which gives c again.
    for (int i = 0; i < 256; ++i) inverse[table[i]] = uint8_t(i);

    CStream stream(0);
    stream.WriteInteger(0);
    for (char c : text) stream.Write(&inverse[uint8_t(c)], 1);
    stream.Unscramble(99, 4, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.GetBuffer()) + 4, text.size()), text);
    EXPECT_EQ(stream.GetBuffer()[0], 0);  // bytes before start are untouched
}

TEST(StreamTest, ZDecompressWithLeadingLength) {
    const std::string text(50000, 'z');
    const std::vector<uint8_t> packed = Compress(text + "end");
    CStream stream(0);
    stream.WriteInteger(int32_t(packed.size()));
    stream.Write(packed.data(), int64_t(packed.size()));
    // A marker behind the packed data: reading 77 later proves that decompression left the
    // position right after the block, not at the end of the stream.
    stream.WriteInteger(77);
    stream.SetPosition(0);

    testing::internal::CaptureStderr();
    CStream* result = ZDecompressStream(&stream);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(log, "ZDecompressStream " + std::to_string(packed.size()) + "\nDone ZDecompressStream\n");
    EXPECT_EQ(result->GetPosition(), 0);
    // The size is the grown buffer's; the output is at its start, the tail zero.
    const std::string expected = text + "end";
    ASSERT_GE(result->GetSize(), int64_t(expected.size()));
    EXPECT_EQ(std::memcmp(result->GetBuffer(), expected.data(), expected.size()), 0);
    EXPECT_EQ(result->GetBuffer()[expected.size()], 0);
    EXPECT_EQ(stream.ReadInteger(), 77);
    delete result;
}

TEST(StreamTest, ZDecompressWholeStreamWhenNoLengthIsThere) {
    const std::vector<uint8_t> packed = Compress("whole buffer");
    CStream stream(0);
    stream.Write(packed.data(), int64_t(packed.size()));  // position at the size: no length there
    testing::internal::CaptureStderr();
    CStream* result = ZDecompressStream(&stream);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(result, nullptr);
    // The output arrives in an empty stream, whose first growth goes to the needed end, so here
    // the size is exactly the text's 12 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(result->GetBuffer()), size_t(result->GetSize())),
              "whole buffer");
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    delete result;
}

TEST(StreamTest, ZDecompressFailures) {
    std::vector<uint8_t> packed = Compress(std::string(1000, 'q'));
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    // The first case is valid data that ends too early, the second is no zlib data at all. Both
    // must give null rather than partial output.
    const Case cases[] = {
        {"cut short", std::vector<uint8_t>(packed.begin(), packed.begin() + long(packed.size() / 2))},
        {"garbage", {0x12, 0x34, 0x56, 0x78, 0x9A}},
    };
    for (const Case& c : cases) {
        CStream stream(0);
        stream.WriteInteger(int32_t(c.data.size()));
        stream.Write(c.data.data(), int64_t(c.data.size()));
        stream.SetPosition(0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ZDecompressStream(&stream), nullptr) << c.what;
        testing::internal::GetCapturedStderr();
    }
    // A length beyond the data takes only what is there.
    CStream stream(0);
    stream.WriteInteger(1 << 30);
    stream.Write(packed.data(), int64_t(packed.size()));
    stream.SetPosition(0);
    testing::internal::CaptureStderr();
    CStream* result = ZDecompressStream(&stream);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(result, nullptr);
    ASSERT_GE(result->GetSize(), 1000);
    EXPECT_EQ(result->GetBuffer()[999], 'q');
    delete result;
}

TEST(StreamTest, InflateStatusCodes) {
    const std::vector<uint8_t> packed = Compress("abc");
    CStream source(0);
    // Only the last two bytes of the trailing checksum are missing, so the text itself could be
    // inflated. The stream still counts as incomplete, and the result is -3, zlib's Z_DATA_ERROR.
    source.Write(packed.data(), int64_t(packed.size()) - 2);
    source.SetPosition(0);
    CStream destination(0);
    EXPECT_EQ(CStream::Inflate(&source, &destination), -3);
}

}  // namespace
