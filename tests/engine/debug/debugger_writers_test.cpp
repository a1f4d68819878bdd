// The debugger's byte layouts: values, data-structure ranges, the instance record.
#include "engine/debug/debugger_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/buffer/ibuffer.h"
#include "engine/code/bytecode_buffer.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/code/exec_fixture.h"
#include "tests/engine/debug/debugger_reply.h"
#include "tools/packer/bytecode_assembler.h"

namespace {

// Each test writes into buffer_ and reads the bytes back through written(), which builds a new
// reader that starts at the first byte. Several records in one test must be read in the order they
// were written, unless m_position is rewound between them.
class DebuggerWriters : public ExecTest {
protected:
    void TearDown() override {
        // The structure tables and the captured output are shared by the whole process, so both
        // are emptied here, before the base fixture is torn down.
        ds_tables_reset();
        debug_output_reset();
        ExecTest::TearDown();
    }
    ReplyReader written() const { return ReplyReader(buffer_); }

    // A list holding the reals 0 .. n-1.
    static int32_t list_of(int32_t n) {
        // The pointer is handed to the list table and not deleted here; the caller keeps only the
        // returned index.
        auto* list = new CDS_List;
        for (int32_t i = 0; i < n; ++i) {
            ScriptValue v{double(i)};
            list->add(&v);
        }
        return ds_list_store(list);
    }

    // The size is only a starting point: the 400 cells of a 20x20 grid cannot fit in 256 bytes, so
    // the buffer has to grow.
    IBuffer buffer_{256, BUFFER_GROW, 1};
};

TEST_F(DebuggerWriters, ValuesCarryTheirWholeKindWordAndThePayloadOfTheirKind) {
    ScriptValue real(2.5), text("ab"), i32, i64, b, undefined, marked(7.0);
    // Kind and payload field are set as a pair, because the writer picks the payload by the kind.
    // A bool keeps its value in real, not in i32.
    i32.kind = VALUE_INT32;
    i32.i32 = -3;
    i64.kind = VALUE_INT64;
    // The low 32 bits of this number are zero, so a payload cut to 32 bits would read back as 0.
    i64.i64 = int64_t(1) << 40;
    b.kind = VALUE_BOOL;
    b.real = 1;
    // The mark is added to the kind word of a real, whose own kind is 0. The writer has to ignore
    // it when picking the payload, yet still send it, so the reader gets VALUE_MARK_MAP and then
    // 7.
    marked.kind |= VALUE_MARK_MAP;
    for (const ScriptValue* v : {&real, &text, &i32, &i64, &b, &undefined, &marked})
        debug_write_value(&buffer_, v);
    ReplyReader r = written();
    EXPECT_EQ(r.value(), "0 2.5");
    EXPECT_EQ(r.value(), "1 ab");
    EXPECT_EQ(r.value(), "7 -3");
    EXPECT_EQ(r.value(), "10 1099511627776");
    EXPECT_EQ(r.value(), "13 1");
    // An undefined value is its kind word alone, with no payload after it.
    EXPECT_EQ(r.value(), "5");
    EXPECT_EQ(r.value(), std::to_string(VALUE_MARK_MAP) + " 7");
    EXPECT_EQ(r.left(), 0u);
}

TEST_F(DebuggerWriters, TextsAreCountedWithTheirTerminatorAndANullTextIsNamedSo) {
    debug_write_string(&buffer_, "hey");
    debug_write_string(&buffer_, nullptr);
    ReplyReader r = written();
    EXPECT_EQ(r.u32(), 4u);
    // Reading the count used it up, so a new reader starts over to take count and text together.
    r = written();
    EXPECT_EQ(r.text(), "hey");
    EXPECT_EQ(r.text(), "<null>");
}

TEST_F(DebuggerWriters, ListRangesSendAtMostFiftyItemsFromTheStart) {
    const int32_t big = list_of(120), small = list_of(30);
    // From a start inside the list, at most 50 items go out: start 100 of 120 leaves 20, while
    // start 10 leaves 110, cut to 50. A start past the end sends none. Start -1 asks for the whole
    // list, which the 30 items get and the 120 do not; the total is sent either way.
    const struct {
        int32_t list, start;
        uint32_t total, sent, first;
    } cases[] = {{big, 100, 120, 20, 100}, {big, -1, 120, 0, 0},   {small, -1, 30, 30, 0},
                 {big, 130, 120, 0, 0},    {big, 10, 120, 50, 10}, {small, 29, 30, 1, 29}};
    for (const auto& c : cases) {
        // Without the rewind each record would land behind the previous one, and the reader would
        // see the first case again.
        buffer_.m_position = 0;
        debug_write_ds_list(&buffer_, c.list, c.start);
        ReplyReader r = written();
        EXPECT_EQ(r.u32(), c.total) << c.start;
        // This is an ASSERT because a wrong count would make the loop below read past the items
        // sent.
        ASSERT_EQ(r.u32(), c.sent) << c.start;
        for (uint32_t i = 0; i < c.sent; ++i) EXPECT_EQ(r.value(), "0 " + std::to_string(c.first + i));
        EXPECT_EQ(r.left(), 0u);
    }
}

TEST_F(DebuggerWriters, StacksQueuesAndPriorityQueuesSendInTheirOwnOrder) {
    auto* stack = new CDS_Stack;
    auto* queue = new CDS_Queue;
    auto* priority = new CDS_Priority;
    for (int i = 0; i < 5; ++i) {
        // Each priority is ten times its value, so value 3 pairs with 30 and a swapped pair would
        // show.
        ScriptValue v{double(i)}, p{double(10 * i)};
        stack->push(&v);
        queue->enqueue(&v);
        priority->add(&v, &p);
    }
    ScriptValue gone;
    queue->dequeue(&gone);
    // The three records follow one another without a rewind, so a wrong length in one puts the
    // reads of the next out of step.
    debug_write_ds_stack(&buffer_, ds_stack_store(stack), 1);
    debug_write_ds_queue(&buffer_, ds_queue_store(queue), 1);
    debug_write_ds_priority(&buffer_, ds_priority_store(priority), 3);
    ReplyReader r = written();
    // Stack: from the top, skipping one.
    EXPECT_EQ(r.u32(), 5u);
    EXPECT_EQ(r.u32(), 4u);
    for (int v : {3, 2, 1, 0}) EXPECT_EQ(r.value(), "0 " + std::to_string(v));
    // Queue: from the head (1 after the dequeue), skipping one.
    EXPECT_EQ(r.u32(), 4u);
    EXPECT_EQ(r.u32(), 3u);
    for (int v : {2, 3, 4}) EXPECT_EQ(r.value(), "0 " + std::to_string(v));
    // Priority queue: value then priority from position 3.
    EXPECT_EQ(r.u32(), 5u);
    EXPECT_EQ(r.u32(), 2u);
    EXPECT_EQ(r.value(), "0 3");
    // The priority is a bare double: unlike the value before it, it has no kind word.
    EXPECT_EQ(r.f64(), 30.0);
    EXPECT_EQ(r.value(), "0 4");
    EXPECT_EQ(r.f64(), 40.0);
    EXPECT_EQ(r.left(), 0u);
}

TEST_F(DebuggerWriters, MapsSendKeyAndValuePairsInStorageOrder) {
    const int32_t handle = ds_map_alloc_slot();
    ASSERT_TRUE(ds_map_add_real_checked(handle, "a", 1));
    ASSERT_TRUE(ds_map_add_real_checked(handle, "b", 2));
    debug_write_ds_map(&buffer_, handle, -1);
    ReplyReader r = written();
    EXPECT_EQ(r.u32(), 2u);
    ASSERT_EQ(r.u32(), 2u);
    std::vector<std::string> pairs;
    for (int i = 0; i < 2; ++i) {
        // The key is read in a statement of its own, because C++ does not fix which of two reads
        // inside one + expression runs first.
        const std::string key = r.value();
        pairs.push_back(key + "=" + r.value());
    }
    // Sorting keeps the check independent of the order in which the map stores its two entries.
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, (std::vector<std::string>{"1 a=0 1", "1 b=0 2"}));
}

TEST_F(DebuggerWriters, GridsSendWholeColumnsAndNeverAColumnOutsideTheGrid) {
    // Start -1 asks for the whole grid: 20x20 is sent in full, but 30x20 gets only its size and a
    // column count of 0. Another start asks for that single column; 20 in a grid 20 wide is
    // already one past the last.
    const struct {
        int32_t width, height, start;
        uint32_t columns;
        int32_t first;
    } cases[] = {
        {30, 20, -1, 0, 0}, {20, 20, -1, 20, 0}, {20, 20, 3, 1, 3}, {20, 20, 20, 0, 0}, {4, 2, 99, 0, 0}};
    for (const auto& c : cases) {
        auto* grid = new CDS_Grid(c.width, c.height);
        for (int32_t x = 0; x < c.width; ++x)
            for (int32_t y = 0; y < c.height; ++y) {
                // Heights stay below 100, so the number names its cell: column 3, row 7 holds 307.
                // A grid sent row by row would fail the check.
                ScriptValue v(double(x * 100 + y));
                grid->set_cell(x, y, &v);
            }
        const int32_t handle = ds_grid_store(grid);
        buffer_.m_position = 0;
        debug_write_ds_grid(&buffer_, handle, c.start);
        ReplyReader r = written();
        EXPECT_EQ(r.u32(), uint32_t(c.width));
        EXPECT_EQ(r.u32(), uint32_t(c.height));
        ASSERT_EQ(r.u32(), c.columns) << c.width << "x" << c.height << " from " << c.start;
        for (uint32_t x = 0; x < c.columns; ++x)
            for (int32_t y = 0; y < c.height; ++y)
                EXPECT_EQ(r.value(), "0 " + std::to_string((c.first + int32_t(x)) * 100 + y));
        EXPECT_EQ(r.left(), 0u);
        ds_grid_free_slot(handle);
    }
}

TEST_F(DebuggerWriters, AnIndexThatNamesNoStructureIsAnsweredWithAllOnes) {
    const int32_t list = list_of(1);
    using Writer = void (*)(IBuffer*, int32_t, int32_t);
    for (Writer w : {debug_write_ds_list, debug_write_ds_map, debug_write_ds_stack, debug_write_ds_queue,
                     debug_write_ds_priority, debug_write_ds_grid}) {
        // One index is negative, one is just past the only list made, and one is far out of range.
        // For the other five writers there is no structure at any index.
        for (int32_t index : {-1, list + 1, 1 << 30}) {
            buffer_.m_position = 0;
            w(&buffer_, index, 0);
            ReplyReader r = written();
            EXPECT_EQ(r.u32(), kDebugMissing);
            // The marker stands alone, with no counts or items after it.
            EXPECT_EQ(r.left(), 0u);
        }
    }
}

TEST_F(DebuggerWriters, TheInstanceRecordHasItsFieldsInOrderThenItsSetVariables) {
    const int32_t sprite_index = Sprite_CreateEmpty();
    CSprite* sprite = Sprite_Get(sprite_index);
    ASSERT_NE(sprite, nullptr);
    // Size, origin and scales are chosen so that the four scaled results differ: 16*2 = 32, 8*0.5
    // = 4, 4*2 = 8 and 2*0.5 = 1. They are read back after the box.
    sprite->width = 16;
    sprite->height = 8;
    sprite->xorigin = 4;
    sprite->yorigin = 2;
    CInstance* in = make(3);
    in->x() = 12.5f;
    in->y() = -4;
    in->sprite_index() = sprite_index;
    in->set_image_xscale(2);
    in->set_image_yscale(0.5f);
    in->set_alarm(0, 30);
    in->set_alarm(11, -1);
    in->mask_index() = -1;
    in->set_depth(-100);
    in->visible() = true;
    in->solid = true;
    in->set_timeline_index(4);
    in->set_timeline_loop(true);
    *in->get_slot(2) = ScriptValue(9.0);
    debug_write_instance(&buffer_, in);
    ReplyReader r = written();
    EXPECT_EQ(r.u32(), uint32_t(in->id));
    EXPECT_EQ(r.u32(), 3u);
    EXPECT_EQ(r.f32(), 12.5f);
    EXPECT_EQ(r.f32(), -4.f);
    // Fields that are not checked must still be read, each with its own width, or the later reads
    // would slip.
    for (int i = 0; i < 9; ++i) r.f32();  // direction .. yprevious
    EXPECT_EQ(r.u32(), uint32_t(sprite_index));
    r.f32();  // image_alpha
    r.f32();  // image_angle
    r.u32();  // image_blend
    r.f32();  // image_index
    r.u32();  // image_number
    r.f32();  // image_speed
    EXPECT_EQ(r.f32(), 2.f);
    EXPECT_EQ(r.f32(), 0.5f);
    EXPECT_EQ(r.u32(), 30u);
    for (int i = 1; i < 11; ++i) r.u32();
    // The stored -1 comes back as all ones when read unsigned.
    EXPECT_EQ(r.u32(), 0xFFFFFFFFu);      // alarm 11
    for (int i = 0; i < 9; ++i) r.u32();  // path_index .. ystart
    EXPECT_EQ(r.u32(), 0u);               // persistent
    EXPECT_EQ(r.f32(), -100.f);
    EXPECT_EQ(r.u32(), 1u);               // visible
    EXPECT_EQ(r.s32(), -1);               // mask_index
    EXPECT_EQ(r.u32(), 1u);               // solid
    for (int i = 0; i < 4; ++i) r.s32();  // the box
    EXPECT_EQ(r.f32(), 32.f);
    EXPECT_EQ(r.f32(), 4.f);
    EXPECT_EQ(r.f32(), 8.f);
    EXPECT_EQ(r.f32(), 1.f);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(r.u32(), 0u) << "physics field " << i;
    EXPECT_EQ(r.u32(), 4u);  // timeline_index
    r.u32();
    r.f32();
    r.f32();
    EXPECT_EQ(r.u32(), 1u);  // timeline_loop
    // Everything up to here is a fixed part of 79 four-byte words, 316 bytes. Adding or dropping a
    // field moves the variables that follow.
    EXPECT_EQ(r.at(), 79u * 4);
    // Only slot 2 was set, so one variable is sent and the unset slots before it are left out. Its
    // key is the base plus the slot number.
    ASSERT_EQ(r.u32(), 1u);
    EXPECT_EQ(r.s32(), kDebugInstanceKeyBase + 2);
    EXPECT_EQ(r.value(), "0 9");
    EXPECT_EQ(r.left(), 0u);
    Sprite_FreeAll();
}

TEST_F(DebuggerWriters, TheRenderStateIsTheCachesWordsThenColourAlphaAndThreeDMode) {
    const uint32_t colour = g_graphics.colour.colour, alpha = g_graphics.colour.alpha;
    RenderStateCache::set_render_state(kRsAlphaRef, 77);
    RenderStateCache::set_render_state(kRsAlphaDestBlend, 5);
    g_graphics.colour.colour = 0xFF112233;
    g_graphics.colour.alpha = 128;
    g_graphics.transforms.three_d.mode_3d = true;
    debug_write_render_state(&buffer_, true);
    debug_write_render_state(&buffer_, false);
    // The globals are put back before the first check, since a failed ASSERT leaves the test at
    // once.
    g_graphics.transforms.three_d.mode_3d = false;
    g_graphics.colour.colour = colour;
    g_graphics.colour.alpha = alpha;
    RenderStateCache::reset();
    ReplyReader r = written();
    // 35 cache words and the three added ones make 38. State numbers start at 1, so a state's word
    // is at its number minus one.
    ASSERT_EQ(r.u32(), 38u);
    std::vector<uint32_t> words;
    for (int i = 0; i < 38; ++i) words.push_back(r.u32());
    EXPECT_EQ(words[kRsAlphaRef - 1], 77u);
    EXPECT_EQ(words[kRsAlphaDestBlend - 1], 5u);
    EXPECT_EQ(words[35], 0xFF112233u);
    EXPECT_EQ(words[36], 128u);
    EXPECT_EQ(words[37], 1u);
    // The second write, made with false, consists of a single zero word.
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.left(), 0u);
}

TEST_F(DebuggerWriters, CapturedOutputIsSentOnceAndATextThatDoesNotFitIsDropped) {
    debug_output_append("one ");
    // The long text is dropped whole, and "two" is still accepted after it. The first write hands
    // the text over, so the second finds it empty.
    debug_output_append(std::string(32767, 'x').c_str());
    debug_output_append("two");
    debug_write_output_text(&buffer_);
    debug_write_output_text(&buffer_);
    ReplyReader r = written();
    EXPECT_EQ(r.text(), "one two");
    EXPECT_EQ(r.text(), "");
}

TEST_F(DebuggerWriters, CodeAddressesNameOnlyInstructionStartsOfKnownRoutines) {
    std::vector<std::unique_ptr<VMBuffer>> routines;
    for (const char* text : {"push.i 1\npopz.i", "popz.i"}) {  // 8 + 4 bytes, 4 bytes
        const bytecode::AssembledCode a = bytecode::assemble(text, {});
        ASSERT_EQ(a.error, "");
        routines.push_back(std::make_unique<VMBuffer>(a.bytes, 0, 0, text));
    }
    // The pointer is taken before the vector is moved away. Moving the unique_ptr leaves the
    // buffer itself where it is, so second stays valid.
    VMBuffer* second = routines[1].get();
    bytecode_routines_set(std::move(routines));
    // An address has the routine index in its high 32 bits and the byte offset in the low ones:
    // routine 1, offset 0 is 1 << 32.
    EXPECT_EQ(debug_code_address(second, 0), uint64_t(1) << 32);
    VMBuffer* found = nullptr;
    uint32_t offset = 99;
    EXPECT_TRUE(debug_code_at(8, &found, &offset));
    EXPECT_EQ(found, bytecode_routine(0));
    EXPECT_EQ(offset, 8u);
    // In turn: inside the 8-byte push, one past the 12 bytes of routine 0, a third routine that
    // does not exist, all ones, and the middle of routine 1's only instruction.
    for (uint64_t bad : {uint64_t(4), uint64_t(12), uint64_t(2) << 32, ~uint64_t(0), (uint64_t(1) << 32) | 2})
        EXPECT_FALSE(debug_code_at(bad, &found, &offset)) << std::hex << bad;
    bytecode_tables_clear();
}

}  // namespace
