/*
 * Writes script values to a buffer, reads them back and checks that damaged input is refused. The
 * stream is a 4-byte kind word followed by the payload; for an array that is a row count, then for
 * each row a length and its items, which are values in the same form, so reading recurses. The
 * tests cover exact round trips, bytes made by hand with false counts or early ends, and the
 * amount of memory a refused input can make the reader request.
 */
#include "engine/buffer/value_serialise.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/base/thread.h"
#include "engine/buffer/ibuffer.h"
#include "tests/engine/code/error_capture.h"

namespace {

using ValueSerialiseTest = ErrorCaptureTest;

// The payload is stored raw and not checked against the kind, so an array made with the default 0
// has no record behind it.
ScriptValue with_kind(uint32_t kind, int64_t payload = 0) {
    ScriptValue v;
    v.i64 = payload;
    v.kind = kind;
    return v;
}

ScriptValue round_trip(const ScriptValue& v, int32_t* written = nullptr) {
    IBuffer buffer(16, BUFFER_GROW, 1);
    buffer.m_used_size = 0;
    value_serialise(&v, &buffer);
    if (written != nullptr) *written = buffer.m_position;
    // The used size is set to the end of what was written, so the check after reading proves that
    // the reader consumed every byte and no more. The written count has to be taken before Seek
    // moves the position.
    buffer.m_used_size = buffer.m_position;
    buffer.Seek(0, 0);
    ScriptValue out;
    EXPECT_TRUE(value_deserialise(&out, &buffer));
    EXPECT_EQ(buffer.m_position, buffer.m_used_size);
    return out;
}

// Reads hostile bytes.
bool read_bytes(const std::vector<uint8_t>& bytes, ScriptValue* out) {
    // The bytes come in as const while the buffer needs a mutable pointer. The copy is declared
    // first, so it is destroyed after the buffer that was given its memory.
    std::vector<uint8_t> copy = bytes;
    IBuffer buffer(copy.data(), int32_t(copy.size()), BUFFER_FIXED, 1, false);
    return value_deserialise(out, &buffer);
}

void put32(std::vector<uint8_t>* bytes, int32_t n) {
    uint8_t b[4];
    std::memcpy(b, &n, 4);
    bytes->insert(bytes->end(), b, b + 4);
}

TEST_F(ValueSerialiseTest, ScalarsRoundTrip) {
    ScriptValue b = with_kind(VALUE_BOOL);
    b.real = 1.0;
    ScriptValue i = with_kind(VALUE_INT32);
    i.i32 = -123456;
    const ScriptValue cases[] = {ScriptValue(2.5),
                                 b,
                                 i,
                                 with_kind(VALUE_INT64, -(1LL << 50)),
                                 with_kind(VALUE_PTR, 0x7FFF12345678LL),
                                 ScriptValue(),
                                 with_kind(VALUE_NULL),
                                 with_kind(VALUE_UNSET)};
    for (const ScriptValue& v : cases) {
        ScriptValue out = round_trip(v);
        EXPECT_EQ(out.kind, v.kind);
        // Undefined and null are compared by kind alone. For the others the whole 64-bit payload
        // must match, which for an int32 includes the half that its value does not use.
        if (v.kind_of() != VALUE_UNDEFINED && v.kind_of() != VALUE_NULL) {
            EXPECT_EQ(out.i64, v.i64) << v.kind;
        }
    }
}

TEST_F(ValueSerialiseTest, StringsRoundTrip) {
    ScriptValue out = round_trip(ScriptValue("hello world"));
    EXPECT_STREQ(value_get_text(&out), "hello world");
    out = round_trip(ScriptValue(""));
    EXPECT_STREQ(value_get_text(&out), "");
}

TEST_F(ValueSerialiseTest, MarkedRealKeepsPayloadAndMarks) {
    ScriptValue map = with_kind(VALUE_REAL | VALUE_MARK_MAP);
    map.real = 3.0;
    int32_t written = 0;
    ScriptValue out = round_trip(map, &written);
    // The size is 4 bytes of kind word plus 8 of payload. The kind is compared raw, because the
    // mark bit has to survive as well.
    EXPECT_EQ(written, 12);
    EXPECT_EQ(out.kind, VALUE_REAL | VALUE_MARK_MAP);
    EXPECT_EQ(out.real, 3.0);
}

TEST_F(ValueSerialiseTest, NestedArraysRoundTrip) {
    ScriptValue inner;
    const ScriptValue s("x"), one(1.0);
    value_set_indexed(&inner, &s, 0);
    // Rows hold 32000 items, so index 64001 is row 2, item 1. Row 1 is never filled and must come
    // back with length 0, not be dropped, or the later row would shift.
    value_set_indexed(&inner, &one, 32000 * 2 + 1);
    ScriptValue outer;
    value_set_indexed(&outer, &inner, 0);
    value_set_indexed(&outer, &one, 32000);
    ScriptValue out = round_trip(outer);
    ASSERT_EQ(out.kind, VALUE_ARRAY);
    // The record points back at the value that holds it, and that link must name this variable
    // even though the value was returned from a helper.
    EXPECT_EQ(out.array->owner, &out);
    ASSERT_EQ(out.array->row_count, 2);
    const ScriptValue& copy = out.array->rows[0].items[0];
    ASSERT_EQ(copy.kind, VALUE_ARRAY);
    ASSERT_EQ(copy.array->row_count, 3);
    EXPECT_STREQ(value_get_text(&copy.array->rows[0].items[0]), "x");
    EXPECT_EQ(copy.array->rows[1].length, 0);
    EXPECT_EQ(copy.array->rows[2].length, 2);
    EXPECT_EQ(copy.array->rows[2].items[1].real, 1.0);
    EXPECT_EQ(out.array->rows[1].items[0].real, 1.0);
}

TEST_F(ValueSerialiseTest, ArrayWithoutRecordStaysInStep) {
    IBuffer buffer(0, BUFFER_GROW, 1);
    const ScriptValue bare = with_kind(VALUE_ARRAY);
    const ScriptValue after(9.0);
    // An array with no record must still write a row count of 0. Without it the reader would take
    // the kind word of the next value for the count.
    value_serialise(&bare, &buffer);
    value_serialise(&after, &buffer);
    buffer.m_used_size = buffer.m_position;
    buffer.Seek(0, 0);
    ScriptValue a, b;
    EXPECT_TRUE(value_deserialise(&a, &buffer));
    EXPECT_TRUE(value_deserialise(&b, &buffer));
    EXPECT_EQ(a.kind, VALUE_ARRAY);
    EXPECT_EQ(a.array->row_count, 0);
    EXPECT_EQ(b.real, 9.0);
}

TEST_F(ValueSerialiseTest, HostileBytesAreRefused) {
    std::vector<std::vector<uint8_t>> cases;
    std::vector<uint8_t> b;
    // Commas run left to right, so the finished bytes are copied into the list before b is emptied
    // for the next case.
    put32(&b, VALUE_ARRAY), put32(&b, -1), cases.push_back(b), b.clear();                // negative rows
    put32(&b, VALUE_ARRAY), put32(&b, 0x7FFFFFFF), cases.push_back(b), b.clear();        // huge rows
    put32(&b, VALUE_ARRAY), put32(&b, 1), put32(&b, -5), cases.push_back(b), b.clear();  // negative length
    put32(&b, VALUE_ARRAY), put32(&b, 1), put32(&b, 100000000), cases.push_back(b), b.clear();  // huge length
    // The row promises two items, but the bytes end after the kind word of the first.
    put32(&b, VALUE_ARRAY), put32(&b, 1), put32(&b, 2), put32(&b, VALUE_REAL), cases.push_back(b), b.clear();
    put32(&b, VALUE_REAL), b.push_back(0), cases.push_back(b), b.clear();  // short double
    put32(&b, VALUE_INT64), put32(&b, 1), cases.push_back(b), b.clear();
    b.push_back(1), b.push_back(0), cases.push_back(b), b.clear();  // short kind word
    cases.push_back({});
    for (int depth = 0; depth < 5000; ++depth) put32(&b, VALUE_ARRAY), put32(&b, 1), put32(&b, 1);
    cases.push_back(b), b.clear();  // nesting without end
    for (size_t k = 0; k < cases.size(); ++k) {
        ScriptValue out;
        EXPECT_FALSE(read_bytes(cases[k], &out)) << k;
        // A refused read must leave undefined behind, not a half-built array.
        EXPECT_EQ(out.kind, VALUE_UNDEFINED) << k;
    }
}

TEST_F(ValueSerialiseTest, TruncatedArrayOfStringsIsRefusedWithoutLeaks) {
    ScriptValue a;
    const ScriptValue s("text");
    for (int i = 0; i < 4; ++i) value_set_indexed(&a, &s, i);
    IBuffer buffer(0, BUFFER_GROW, 1);
    value_serialise(&a, &buffer);
    const int32_t full = buffer.m_position;
    for (int32_t cut = 0; cut < full; ++cut) {
        // Both limits are lowered, so the reader cannot reach the bytes after the cut, which are
        // still in memory. Every shorter length must fail, from 0 to one byte below the full size.
        buffer.m_used_size = cut;
        buffer.m_size = cut;
        buffer.Seek(0, 0);
        ScriptValue out;
        EXPECT_FALSE(value_deserialise(&out, &buffer)) << cut;
    }
    // One reference belongs to s and four to the items of a, so the failed reads must have left
    // none of their own.
    EXPECT_EQ(s.text->ref_count, 5);
}

// Bytes the memory manager handed out while reading, from its allocation log.
uint64_t bytes_allocated_reading(const std::vector<uint8_t>& bytes) {
    // The process id keeps test processes that run at the same time from sharing a log file.
    const std::string path = testing::TempDir() + "value_serialise_log_" + std::to_string(getpid()) + ".bin";
    main_thread_mark();
    EXPECT_TRUE(MemLog_Open(path.c_str()));
    ScriptValue out;
    EXPECT_FALSE(read_bytes(bytes, &out));
    MemLog_Close();
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    auto u32 = [&log](size_t at) {
        uint32_t n;
        std::memcpy(&n, &log[at], 4);
        return n;
    };
    uint64_t total = 0;
    // A log record is a 4-byte tag, a 4-byte length and that many bytes, so each step is 8 +
    // length. The size of an allocation is a 64-bit number 16 bytes into its record. Frees are not
    // subtracted, so the total counts everything requested.
    for (size_t at = 0; at + 8 <= log.size(); at += 8 + u32(at + 4)) {
        if (std::memcmp(&log[at], "ALLC", 4) != 0) continue;
        uint64_t size;
        std::memcpy(&size, &log[at + 16], 8);
        total += size;
    }
    return total;
}

TEST_F(ValueSerialiseTest, NestedArraysNeverAllocateMoreThanTheInputCanFill) {
    // Each level announces a row as long as the rest of the input allows, then nests again.
    constexpr int kLevels = 500;
    // An item takes at least a 4-byte kind word, so 16384 / 4 = 4096 items look possible at every
    // level. The input is 500 * 12 + 16384 = 22384 bytes and the bound 358144. Reserving each
    // announced row in full would mean 500 * 4096 = 2048000 items, far above it even at one byte
    // each.
    constexpr int32_t kPadding = 16 * 1024;
    std::vector<uint8_t> b;
    for (int level = 0; level < kLevels; ++level)
        put32(&b, VALUE_ARRAY), put32(&b, 1), put32(&b, kPadding / 4);
    b.resize(b.size() + kPadding, 0);
    EXPECT_LT(bytes_allocated_reading(b), 16 * b.size());
}

}  // namespace
