/*
 * Exercises the saved text form of the data structures, which writes a structure as hexadecimal
 * digits and rebuilds it from them. Numbers are stored in little-endian byte order behind a
 * leading word that tells which kind of structure follows; maps also accept an older compact
 * layout, and the other readers take a flag for legacy values. The tests pin exact texts, send
 * structures through a write and a read, and feed in damaged texts. Problems are reported on
 * DebugConsole, so tests that check messages capture it and must release it before their local log
 * goes away.
 */
#include "engine/support/ds_text_form.h"

#include <gtest/gtest.h>

#include "engine/code/consoles.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"
#include "tests/engine/function/ds_test_support.h"

namespace {

using DsTextFormTest = DsTest;

TEST_F(DsTextFormTest, KnownTexts) {
    CDS_List list;
    EXPECT_EQ(ds_list_write_text(list), "2E01000000000000");
    const ScriptValue one(1.0), a("a");
    list.add(&one);
    list.add(&a);
    // The text splits into 2E010000 (302), 02000000 (two elements), kind 0 with the double 1.0 as
    // 000000000000F03F, then kind 1 with length 1 and the byte 61 for "a".
    EXPECT_EQ(ds_list_write_text(list), "2E0100000200000000000000000000000000F03F010000000100000061");
    CDS_Map map;
    const ScriptValue k("k"), five = int32_value(5);
    map.add(&k, &five);
    // 92010000 is 402, followed by one entry: the key as a text of length 1, 6B for "k", and the
    // value as kind 7, a 32-bit integer, with 5.
    EXPECT_EQ(ds_map_write_text(map), "920100000100000001000000010000006B0700000005000000");
}

TEST_F(DsTextFormTest, ListRoundTripKeepsKindsAndMakesCapacityTheSize) {
    CDS_List list;
    ScriptValue arr;
    const ScriptValue x(2.5);
    // The array has to come back with the element at the same index, so it is checked by reading
    // that index and not with ds_compare, which covers the first five values only.
    value_set_indexed(&arr, &x, 32001);
    const ScriptValue values[] = {1.0, "text", int32_value(-3), int64_value(1LL << 40), ScriptValue(), arr};
    for (const auto& v : values) list.add(&v);
    CDS_List back;
    ds_list_read_text(back, ds_list_write_text(list).c_str(), false);
    ASSERT_EQ(back.size(), 6);
    EXPECT_EQ(back.capacity(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ds_compare(back.at(i), &values[i]), 0) << i;
    ScriptValue element;
    value_get_indexed(&element, back.at(5), 32001);
    EXPECT_EQ(element.real, 2.5);
}

TEST_F(DsTextFormTest, EveryKindRoundTrips) {
    CDS_Stack stack;
    CDS_Queue queue;
    CDS_Priority pq;
    CDS_Grid grid(2, 2);
    for (int i = 0; i < 4; ++i) {
        const ScriptValue v{double(i)};
        stack.push(&v);
        queue.enqueue(&v);
        pq.add(&v, &v);
        grid.set_cell(i / 2, i % 2, &v);
    }
    ScriptValue out;
    // Two removals move the head to 2 while the tail stays at 4. The text must keep both
    // positions, and the head value read back is 2, the third one queued.
    queue.dequeue(&out);
    queue.dequeue(&out);
    CDS_Stack s2;
    ds_stack_read_text(s2, ds_stack_write_text(stack).c_str(), false);
    s2.top(&out);
    EXPECT_EQ(out.real, 3);
    CDS_Queue q2;
    ds_queue_read_text(q2, ds_queue_write_text(queue).c_str(), false);
    EXPECT_EQ(q2.head_index(), 2);
    EXPECT_EQ(q2.tail_index(), 4);
    q2.head(&out);
    EXPECT_EQ(out.real, 2);
    CDS_Priority p2;
    ds_priority_read_text(p2, ds_priority_write_text(pq).c_str(), false);
    // Four items with priorities 0 to 3 put the highest at position 3.
    EXPECT_EQ(p2.max_position(), 3);
    // Cells are written column by column: (0,0), (0,1), (1,0), (1,1).
    const std::string text = ds_grid_write_text(grid);
    // The first 24 digits are three 4-byte words: the leading word, the width and the height. Each
    // real then takes 24 digits, 8 for its kind and 16 for the double, so the cell (0,1) with
    // value 1 starts at 48.
    EXPECT_EQ(text.substr(24, 24), "000000000000000000000000");
    EXPECT_EQ(text.substr(48, 24), "00000000000000000000F03F");
    // Starting from an empty grid shows that the width and height come from the text.
    CDS_Grid g2(0, 0);
    ds_grid_read_text(g2, text.c_str(), false);
    EXPECT_EQ(g2.cell(1, 1)->real, 3);
}

TEST_F(DsTextFormTest, ForeignVersionsAndShortTexts) {
    CDS_List list;
    const ScriptValue v(4.0);
    list.add(&v);
    CDS_Queue queue;
    // The text of a queue is refused, and the list keeps the element it had.
    ds_list_read_text(list, ds_queue_write_text(queue).c_str(), false);
    EXPECT_EQ(list.size(), 1);
    // Version 302 and size 3, one real only: the rest read as the real 0.
    ds_list_read_text(list, "2E01000003000000000000000000000000000840", false);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0)->real, 3);
    EXPECT_EQ(list.at(2)->real, 0);
    CDS_Map map;
    map.add(&v, &v);
    ds_map_read_text(map, ds_list_write_text(list).c_str());
    // A map given another kind's text ends up empty, while the list above kept its content.
    EXPECT_EQ(map.size(), 0);
}

TEST_F(DsTextFormTest, MarkedValuesAreWrittenBareAndReadAsUndefined) {
    CDS_List list;
    ScriptValue v(1.0);
    // The mark is the top bit of the kind, so the messages below print the kind as the signed
    // number -2147483648. The writer puts out the kind word 00000080 with no payload, and the
    // reader turns it into undefined, so the element count still holds.
    v.kind |= VALUE_MARK_MAP;
    list.add(&v);
    std::string log;
    DebugConsole.CaptureInto(&log);
    const std::string text = ds_list_write_text(list);
    CDS_List back;
    ds_list_read_text(back, text.c_str(), false);
    DebugConsole.CaptureInto(nullptr);
    EXPECT_EQ(log,
              "Attempting to WriteValue for unsupported type -2147483648\n"
              "Attempting to ReadValue for unsupported type -2147483648\n");
    EXPECT_EQ(text,
              "2E010000010000000000008"
              "0");
    EXPECT_EQ(back.at(0)->kind, uint32_t(VALUE_UNDEFINED));
}

TEST_F(DsTextFormTest, CompactMapLayoutAndLegacyValues) {
    CDS_Map map;
    // Each entry opens with a digit: 1 for a text key with a real value, 2 for a real key with a
    // text value. Doubles are written with the high byte first here, so 4004000000000000 is 2.5,
    // unlike the little-endian order of the main layout.
    ds_map_read_text(map, "1:6B:4004000000000000,2:3FF0000000000000:6B");
    const ScriptValue k("k"), one(1.0);
    ASSERT_EQ(map.size(), 2);
    EXPECT_EQ(map.find(&k)->value.real, 2.5);
    EXPECT_EQ(text_of(map.find(&one)->value), "k");
    // Legacy layout: kind word, double, text for every value.
    CDS_List list;
    // Every value has all three parts whatever its kind. The first is kind 1, a zero double,
    // length 1 and 78 for "x"; the second is kind 0, the double 3 and an empty text. The final
    // argument selects this layout.
    ds_list_read_text(list,
                      "2E01000002000000"
                      "01000000000000000000000001000000"
                      "78"
                      "000000000000000000000840"
                      "00000000",
                      true);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(text_of(*list.at(0)), "x");
    EXPECT_EQ(list.at(1)->real, 3);
}

TEST_F(DsTextFormTest, HostileTextsNeverReadOutsideOrAllocateHugely) {
    // The sizes named in these texts must be measured against the digits that follow before
    // anything is allocated or read.
    const char* texts[] = {
        "",
        "Z",
        "2E01",
        "2E010000FFFFFF7F",                  // list of 2^31-1 elements
        "2E01000000000080",                  // negative size
        "C9000000FFFFFF7F00000000FFFFFF7F",  // queue with absurd counts
        "C9000000050000000600000010000000",  // head above tail
        "5A020000FFFF0000FFFF0000",          // grid 65535 x 65535
        "2E0100000100000002000000FFFFFF7F",  // array of 2^31-1 rows
        "2E01000001000000010000000000FF7F",  // text longer than the record
        "xyz!2E0100",
        "1:",
        "1:6:",
        "3:GG:ZZZZZZZZZZZZZZZZZZZZZZZZZ,",
        "0:0:0,0:0:0,",
        "92010000FFFFFF7F",
    };
    for (const char* text : texts) {
        CDS_List list;
        CDS_Map map;
        CDS_Queue queue;
        CDS_Grid grid(1, 1);
        CDS_Stack stack;
        CDS_Priority pq;
        // The same structures are read into twice, so the legacy pass starts from whatever the
        // first pass left behind.
        for (const bool legacy : {false, true}) {
            ds_list_read_text(list, text, legacy);
            ds_queue_read_text(queue, text, legacy);
            ds_grid_read_text(grid, text, legacy);
            ds_stack_read_text(stack, text, legacy);
            ds_priority_read_text(pq, text, legacy);
        }
        ds_map_read_text(map, text);
        EXPECT_LE(list.capacity(), 5000) << text;
        // Widened first, because 65535 x 65535 is over four thousand million and does not fit in a
        // 32-bit int.
        EXPECT_LE(int64_t(grid.width()) * grid.height(), 5000) << text;
        EXPECT_LE(queue.capacity(), 5000) << text;
    }
    // Deep nesting of arrays is cut, not followed.
    std::string deep = "2E01000001000000";
    // Each round adds an array of one row with one element, and that element is the next array, so
    // the text nests 2000 levels deep. The list still ends with its one outer element.
    for (int i = 0; i < 2000; ++i) deep += "020000000100000001000000";
    CDS_List list;
    ds_list_read_text(list, deep.c_str(), false);
    EXPECT_EQ(list.size(), 1);
}

TEST_F(DsTextFormTest, RefusedTextsSaySo) {
    // The lambdas capture nothing, so they convert to plain function pointers, and each builds a
    // structure of its own kind to read into. The second row hands a list reader a text with
    // another leading word, the others a fitting one with impossible sizes or positions.
    const struct {
        const char* text;
        void (*read)(const char*);
        const char* message;
    } cases[] = {
        {"2E010000FFFFFF7F",
         [](const char* t) {
             CDS_List l;
             ds_list_read_text(l, t, false);
         },
         "ds_list_read"},
        {"C9000000FFFFFF7F",
         [](const char* t) {
             CDS_List l;
             ds_list_read_text(l, t, false);
         },
         "ds_list_read"},
        {"5A020000FFFF0000FFFF0000",
         [](const char* t) {
             CDS_Grid g(1, 1);
             ds_grid_read_text(g, t, false);
         },
         "ds_grid_read"},
        {"C9000000050000000600000010000000",
         [](const char* t) {
             CDS_Queue q;
             ds_queue_read_text(q, t, false);
         },
         "ds_queue_read"},
        {"92010000FFFFFF7F",
         [](const char* t) {
             CDS_Map m;
             ds_map_read_text(m, t);
         },
         "ds_map_read"},
        {"66000000FFFFFF7F",
         [](const char* t) {
             CDS_Stack s;
             ds_stack_read_text(s, t, false);
         },
         "ds_stack_read"},
        {"F6010000FFFFFF7F",
         [](const char* t) {
             CDS_Priority p;
             ds_priority_read_text(p, t, false);
         },
         "ds_priority_read"},
    };
    for (const auto& c : cases) {
        // A new log for each case makes the exact comparison prove that one refusal prints its
        // line once.
        std::string log;
        DebugConsole.CaptureInto(&log);
        c.read(c.text);
        DebugConsole.CaptureInto(nullptr);
        EXPECT_EQ(log, std::string(c.message) + ": the text is not a valid saved data structure; refused\n")
            << c.text;
    }
    // A valid text reads without a word.
    CDS_List list;
    const ScriptValue v(2.0);
    list.add(&v);
    std::string log;
    DebugConsole.CaptureInto(&log);
    CDS_List back;
    ds_list_read_text(back, ds_list_write_text(list).c_str(), false);
    DebugConsole.CaptureInto(nullptr);
    EXPECT_EQ(log, "");
    EXPECT_EQ(back.size(), 1);
}

}  // namespace
