/*
 * Exercises the buffer class directly, without handles or the table. Typed values go in through
 * Write or Poke and come back through Read or Peek: the first pair of each moves a shared position
 * and applies the alignment, while Poke and Peek take an explicit offset and leave the position
 * alone. The buffer kind decides what happens at the end of the memory, where a buffer may grow,
 * wrap to offset 0 or refuse. Many checks look at m_position, m_size and m_data, because the
 * return code alone does not show where the bytes went.
 */
#include "engine/buffer/ibuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Sets the kind and the 64-bit field directly, so that the integer never passes through a double.
ScriptValue u64(int64_t n) {
    ScriptValue v;
    v.kind = VALUE_INT64;
    v.i64 = n;
    return v;
}

// Integers that do not fit keep their low bits: 300 - 256 = 44, 200 - 256 = -56, 70000 - 65536 =
// 4464 and 40000 - 65536 = -25536. The width column is also the position expected after one write,
// as alignment 1 adds no gap.
TEST(IBufferTest, EveryDataTypeRoundTrips) {
    const struct {
        int32_t type;
        ScriptValue in;
        double out;
        int32_t width;
    } cases[] = {
        {BUFFER_U8, 300.0, 44, 1},
        {BUFFER_S8, 200.0, -56, 1},
        {BUFFER_U16, 70000.0, 4464, 2},
        {BUFFER_S16, 40000.0, -25536, 2},
        {BUFFER_U32, 3000000000.0, 3000000000.0, 4},
        {BUFFER_S32, -7.0, -7, 4},
        {BUFFER_F32, 0.1, double(0.1f), 4},
        {BUFFER_F64, 0.1, 0.1, 8},
        {BUFFER_BOOL, 0.7, 1, 1},
    };
    for (const auto& c : cases) {
        IBuffer b(16, BUFFER_FIXED, 1);
        ScriptValue in(c.in), out;
        EXPECT_EQ(b.Write(c.type, &in), 0);
        EXPECT_EQ(b.m_position, c.width);
        b.Seek(0, 0);
        EXPECT_EQ(b.Read(c.type, &out), 0);
        EXPECT_EQ(out.real, c.out) << c.type;
        // Offset 8 leaves 8 bytes in the 16-byte buffer, just enough for the widest type.
        b.Poke(8, c.type, &in);
        b.Peek(8, c.type, &out);
        EXPECT_EQ(out.real, c.out) << c.type;
    }
    IBuffer b(32, BUFFER_FIXED, 1);
    ScriptValue big = u64(1LL << 50), text("hi"), out;
    EXPECT_EQ(b.Write(BUFFER_U64, &big), 0);
    EXPECT_EQ(b.Write(BUFFER_STRING, &text), 0);
    EXPECT_EQ(b.Write(BUFFER_TEXT, &text), 0);
    // BUFFER_STRING stores "hi" with its NUL, 3 bytes, while BUFFER_TEXT stores the 2 letters
    // alone.
    EXPECT_EQ(b.m_position, 8 + 3 + 2);
    b.Seek(0, 0);
    b.Read(BUFFER_U64, &out);
    EXPECT_EQ(out.kind, uint32_t(VALUE_INT64));
    EXPECT_EQ(out.i64, 1LL << 50);
    b.Read(BUFFER_STRING, &out);
    EXPECT_STREQ(value_get_text(&out), "hi");
    b.Read(BUFFER_TEXT, &out);  // reads on to the next NUL
    EXPECT_STREQ(value_get_text(&out), "hi");
    ScriptValue one(1.0);
    // An F16, an unknown type and a number passed where a string belongs are all turned down with
    // -1.
    EXPECT_EQ(b.Write(BUFFER_F16, &one), -1);
    EXPECT_EQ(b.Write(99, &one), -1);
    EXPECT_EQ(b.Write(BUFFER_STRING, &one), -1);
}

TEST(IBufferTest, AlignmentSkipsBytes) {
    IBuffer b(16, BUFFER_FIXED, 4);
    ScriptValue v(255.0);
    b.Write(BUFFER_U8, &v);
    b.Write(BUFFER_U32, &v);
    // The byte goes to 0, the 4-byte value moves up from 1 to 4, and the position ends at 8.
    EXPECT_EQ(b.m_position, 8);
    EXPECT_EQ(b.m_data[1] | b.m_data[2] | b.m_data[3], 0);
    // The constructor clamps 5000 to 1024, whereas buffer_create refuses an alignment that is too
    // large.
    EXPECT_EQ(IBuffer(1, BUFFER_FIXED, 3).m_alignment, 4);
    EXPECT_EQ(IBuffer(1, BUFFER_FIXED, 5000).m_alignment, 1024);
}

TEST(IBufferTest, WrapBufferContinuesAtZeroAndTracksThePhase) {
    IBuffer b(10, BUFFER_WRAP, 4);
    b.Seek(0, 8);
    ScriptValue v(0x04030201);
    EXPECT_EQ(b.Write(BUFFER_U32, &v), 0);
    EXPECT_EQ(b.m_data[8], 1);
    EXPECT_EQ(b.m_data[9], 2);
    EXPECT_EQ(b.m_data[0], 3);
    EXPECT_EQ(b.m_data[1], 4);
    EXPECT_EQ(b.m_position, 2);
    // The phase carries the alignment across the wrap. One lap of 10 bytes is 2 past a multiple of
    // 4, so position 2 with phase 2 counts as aligned and the next byte needs no gap.
    EXPECT_EQ(b.m_wrap_phase, 2);
    ScriptValue one(1.0);
    b.Write(BUFFER_U8, &one);
    EXPECT_EQ(b.m_data[2], 1);  // 2 + 2 is a multiple of 4
    ScriptValue out;
    b.Peek(9, BUFFER_U16, &out);
    EXPECT_EQ(out.real, 2 + 3 * 256);
    // Relative seeks wrap both ways: 3 - 5 = -2 becomes 8, and then 8 + 25 = 33 becomes 3.
    EXPECT_EQ(b.Seek(1, -5), 8);
    EXPECT_EQ(b.Seek(1, 25), 3);
}

TEST(IBufferTest, GrowBuffersDoubleAndFixedOnesRefuse) {
    IBuffer g(4, BUFFER_GROW, 1);
    g.Seek(0, 4);
    ScriptValue one(1.0);
    g.Write(BUFFER_U8, &one);
    EXPECT_EQ(g.m_size, 8);
    IBuffer s(4, BUFFER_GROW, 1);
    ScriptValue text("123456789");
    s.Write(BUFFER_STRING, &text);
    // Nine characters and the NUL need 10 bytes, so the size doubles from 4 to 8 and on to 16.
    EXPECT_EQ(s.m_size, 16);
    IBuffer f(4, BUFFER_FIXED, 1);
    f.Seek(0, 2);
    EXPECT_EQ(f.Write(BUFFER_U32, &one), -2);
    EXPECT_EQ(f.m_position, 2);
    ScriptValue out;
    f.Seek(0, 4);
    EXPECT_EQ(f.Read(BUFFER_U8, &out), -1);
    EXPECT_EQ(out.real, -3);
    f.Seek(0, 0);
    // The unsupported read fails but still moves the position by the 2 bytes of the type, unlike
    // the refused write above, which leaves it where it was.
    EXPECT_EQ(f.Read(BUFFER_F16, &out), -1);
    EXPECT_EQ(f.m_position, 2);
    IBuffer empty;
    EXPECT_EQ(empty.Write(BUFFER_U8, &one), 0);
    EXPECT_EQ(empty.m_size, 1);
}

TEST(IBufferTest, SeekPeekPokeBounds) {
    IBuffer b(10, BUFFER_FIXED, 1);
    // From the end, the offset is subtracted: 10 - 3 = 7. Results below 0 become 0, a position
    // past the end is kept, and an unknown base changes nothing.
    EXPECT_EQ(b.Seek(2, 3), 7);
    EXPECT_EQ(b.Seek(2, 20), 0);
    EXPECT_EQ(b.Seek(1, -4), 0);
    EXPECT_EQ(b.Seek(0, 50), 50);
    EXPECT_EQ(b.Seek(9, 1), 50);
    ScriptValue v(7.0), out(5.0);
    b.Poke(9, BUFFER_U16, &v);  // does not fit
    b.Poke(-1, BUFFER_U8, &v);
    b.Poke(9, BUFFER_U8, &v);
    EXPECT_EQ(b.m_data[9], 7);
    // A peek that does not fit sets the output to 0; the 5.0 put there earlier would show if it
    // were left untouched.
    b.Peek(9, BUFFER_U16, &out);
    EXPECT_EQ(out.real, 0);
    b.Peek(9, BUFFER_BOOL, &out);
    EXPECT_EQ(out.real, 7);
    ScriptValue f(1.5);
    b.Poke(0, BUFFER_F64, &f);
    b.Peek(0, BUFFER_F64, &out);
    EXPECT_EQ(out.real, 1.5);
}

TEST(IBufferTest, ResizeCopyAndFill) {
    IBuffer b(8, BUFFER_FIXED, 1);
    b.Seek(0, 6);
    EXPECT_EQ(b.Resize(4), 4);
    // The old position 6 lies outside the 4 bytes that remain, so it goes back to 0.
    EXPECT_EQ(b.m_position, 0);
    IBuffer fill(10, BUFFER_FIXED, 4);
    std::memset(fill.m_data, 9, 10);
    ScriptValue v(5.0);
    // The memory holds nines beforehand so that the zeroing of the alignment gaps shows. Values
    // land at 0, 4 and 8.
    fill.Fill(0, 10, BUFFER_U8, &v, -1, true);
    const uint8_t expected[10] = {5, 0, 0, 0, 5, 0, 0, 0, 5, 0};
    EXPECT_EQ(std::memcmp(fill.m_data, expected, 10), 0);
    IBuffer src(4, BUFFER_FIXED, 1), dst(2, BUFFER_WRAP, 1), grow(1, BUFFER_GROW, 1);
    for (int i = 0; i < 4; ++i) src.m_data[i] = uint8_t(i + 1);
    src.Copy(0, -1, &dst, 1);
    EXPECT_EQ(dst.m_data[0], 4);  // 1 at 1, 2 at 0, 3 at 1, 4 at 0
    src.Copy(1, 3, &grow, 2);
    // Copy grows the target to exactly offset 2 + 3 bytes = 5, not by doubling as Write does.
    EXPECT_EQ(grow.m_size, 5);
    EXPECT_EQ(grow.m_data[4], 4);
}

TEST(IBufferTest, Base64AndDigests) {
    IBuffer b(3, BUFFER_FIXED, 1);
    std::memcpy(b.m_data, "abc", 3);
    ScriptValue out;
    b.Base64Encode(&out, 0, -1);
    EXPECT_STREQ(value_get_text(&out), "YWJj");
    b.MD5(&out, 0, -1);
    EXPECT_STREQ(value_get_text(&out), "900150983cd24fb0d6963f7d28e17f72");
    b.SHA1(&out, 0, -1);
    EXPECT_STREQ(value_get_text(&out), "a9993e364706816aba3e25717850c26c9cd0d89d");
    IBuffer decoded;
    EXPECT_TRUE(decoded.Base64Decode("YWJj", 0, -1));
    EXPECT_EQ(decoded.m_size, 3);
    EXPECT_EQ(std::memcmp(decoded.m_data, "abc", 3), 0);
    EXPECT_FALSE(decoded.Base64Decode(nullptr, 0, -1));
    IBuffer wrap(3, BUFFER_WRAP, 1);
    std::memcpy(wrap.m_data, "cab", 3);
    wrap.MD5(&out, 1, 3);  // "abc" across the end
    EXPECT_STREQ(value_get_text(&out), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(IBufferTest, RawBytesAndFastBuffers) {
    IBuffer wrap(4, BUFFER_WRAP, 1);
    wrap.Seek(0, 3);
    EXPECT_EQ(wrap.buffer_write_bytes("xyz", 3, 1), 3);
    EXPECT_EQ(wrap.m_position, 2);
    EXPECT_EQ(wrap.m_data[0], 'y');
    IBuffer fixed(4, BUFFER_FIXED, 1);
    fixed.Seek(0, 2);
    // A fixed buffer takes what fits, here 2 of 3 bytes. The read below asks for 8 and gets 4,
    // which is all that back can hold.
    EXPECT_EQ(fixed.buffer_write_bytes("xyz", 3, 1), 2);
    char back[4] = {};
    fixed.Seek(0, 0);
    EXPECT_EQ(fixed.buffer_read_bytes(back, 8, 1), 4);
    EXPECT_EQ(back[3], 'y');
    Buffer_Fast fast(2, BUFFER_FAST, 1);
    ScriptValue v(3.0), out;
    // A fast buffer accepts single bytes only: a wider type gives -4, and a full buffer gives -2.
    EXPECT_EQ(fast.Write(BUFFER_U16, &v), -4);
    EXPECT_EQ(fast.Write(BUFFER_U8, &v), 0);
    EXPECT_EQ(fast.Write(BUFFER_U8, &v), 0);
    EXPECT_EQ(fast.Write(BUFFER_U8, &v), -2);
    fast.Peek(1, BUFFER_U8, &out);
    EXPECT_EQ(out.real, 3);
}

}  // namespace
