// Vertex formats and script vertex buffers: layouts, the writers' placement and refusals, growth,
// release-mode writers, buffers made from byte buffers and back.

#include "engine/graphics/vertex_buffer.h"
#include "engine/code/builtin_registrar.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/code/function_table.h"
#include "engine/graphics/buffer_graphics.h"
#include "engine/graphics/vertex_format.h"
#include "engine/interpreter/calls.h"
#include "engine/runner/release_mode.h"
#include "tests/engine/function/builtin_call.h"

namespace {

using VertexBufferArgs = std::vector<ScriptValue>;

// Fixture for tests of formats and vertex buffers that need no drawing: they call the builtins,
// then look into the format and buffer records directly. Errors go to the list kept by the base
// class.
class VertexFormatTest : public ErrorCaptureTest {
protected:
    // Ending a format when none is open reports an error, so this runs while the base class is
    // still capturing. The tables are emptied to keep ids and buffers of one test out of the next.
    void TearDown() override {
        call_builtin(F_vertex_format_end, {});  // closes a format a test left open
        vertex_buffer_table_reset();
        buffer_table_reset();
        ErrorCaptureTest::TearDown();
    }
    // A format of the listed adders, closed.
    static int32_t Format(const std::vector<TRoutine>& adders) {
        // The adders take no arguments, as each stands for a fixed type and usage. Their order in
        // the list is the order in the vertex.
        call_builtin(F_vertex_format_begin, {});
        for (TRoutine add : adders) call_builtin(add, {});
        return int32_t(call_real(F_vertex_format_end, {}));
    }
    // Looks for the text anywhere in any captured message, so a test can quote just the part that
    // matters.
    bool Reported(const std::string& text) const {
        for (const std::string& e : errors())
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
    // The buffer is returned still open for writing. A test that wants to submit it has to call
    // vertex_end itself.
    static double NewBuffer(int32_t format) {
        const double b = call_real(F_vertex_create_buffer, {});
        call_builtin(F_vertex_begin, {b, double(format)});
        return b;
    }
};

// Checks the layout of a position, a colour and a texture coordinate: 8 + 4 + 8 bytes, each
// element starting where the one before it ends.
TEST_F(VertexFormatTest, ElementsLieEndToEndAndIdsCountUp) {
    const int32_t id =
        Format({F_vertex_format_add_position, F_vertex_format_add_colour, F_vertex_format_add_textcoord});
    const VertexFormat* f = vertex_format_find(id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(uint32_t(id) & kVertexFormatIdBit, kVertexFormatIdBit);
    ASSERT_EQ(f->elements.size(), 3u);
    EXPECT_EQ(f->elements[0].offset, 0);
    EXPECT_EQ(f->elements[1].offset, 8);
    EXPECT_EQ(f->elements[2].offset, 12);
    EXPECT_EQ(f->vertex_size, 20);
    // One bit per element in order of adding: 1 + 2 + 4.
    EXPECT_EQ(f->element_mask, 7u);
    // One bit per usage number: position is 1, colour 2 and texture coordinate 4, so 2 + 4 + 16 =
    // 0x16.
    EXPECT_EQ(f->usage_mask, 0x16u);
    EXPECT_TRUE(f->declared);
    // Another layout gets the next id.
    EXPECT_EQ(Format({F_vertex_format_add_normal}), id + 1);
    EXPECT_TRUE(errors().empty());
}

// Makes each kind of refused call around one open format, then closes it and counts its elements
// to show that the refusals added nothing and lost nothing.
TEST_F(VertexFormatTest, RefusedCallsReportAndLeaveTheOpenFormatAsItWas) {
    // With no format open there is no id to return, so the result is undefined and not a number.
    EXPECT_EQ(call_builtin(F_vertex_format_end, {}).kind_of(), uint32_t(VALUE_UNDEFINED));
    EXPECT_TRUE(Reported("vertex_format_end(): Can't end format, you haven't started one yet."));
    call_builtin(F_vertex_format_add_normal, {});
    EXPECT_TRUE(Reported("vertex_format_add_normal(): haven't started a new format."));

    call_builtin(F_vertex_format_begin, {});
    call_builtin(F_vertex_format_add_position, {});
    // The second begin is refused and the position added before it survives, as the final size
    // shows.
    call_builtin(F_vertex_format_begin, {});
    EXPECT_TRUE(Reported("Can't start a new format, still creating another one."));
    // Types 0 and 7 lie just outside the accepted range, and so does usage 15.
    const struct {
        double type, usage;
        const char* text;
    } customs[] = {{7, 1, "vertex_format_add_custom(): illegal types"},
                   {0, 1, "vertex_format_add_custom(): illegal types"},
                   {1, 15, "vertex_format_add_custom(): illegal usage"}};
    for (const auto& c : customs) {
        call_builtin(F_vertex_format_add_custom, {c.type, c.usage});
        EXPECT_TRUE(Reported(c.text)) << c.text;
    }
    // With the position this makes 32 elements, the most a format can hold when each owns one bit
    // of a 32-bit mask. The next add must fail.
    for (int i = 1; i < 32; ++i) call_builtin(F_vertex_format_add_custom, {1.0, 13.0});
    EXPECT_FALSE(Reported("Too many elements"));
    call_builtin(F_vertex_format_add_textcoord, {});
    EXPECT_TRUE(Reported("vertex_format_add_textcoord(): Too many elements"));
    const VertexFormat* f = vertex_format_find(int32_t(call_real(F_vertex_format_end, {})));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->elements.size(), 32u);
    EXPECT_EQ(f->elements[31].bit, 0x80000000u);
    // The two-float position takes 8 bytes and each of the 31 single floats 4, which makes 132.
    EXPECT_EQ(f->vertex_size, 8 + 31 * 4);
}

// A format id is not recycled, so a script that keeps an old one can't end up with somebody else's
// layout. Vertex buffer indices behave differently and are reused.
TEST_F(VertexFormatTest, DeletedIdsAreGoneForGoodAndNeverHandedOutAgain) {
    const int32_t id = Format({F_vertex_format_add_position});
    call_builtin(F_vertex_format_delete, {double(id)});
    EXPECT_EQ(vertex_format_find(id), nullptr);
    // Deleting the same id twice is silent.
    call_builtin(F_vertex_format_delete, {double(id)});
    EXPECT_TRUE(errors().empty());
    EXPECT_GT(Format({F_vertex_format_add_position}), id);
}

// Writers place data by the element's offset and not by the order of calls, so the colour can come
// first and still land after the position.
TEST_F(VertexFormatTest, ElementsMayComeInAnyOrderWithinAVertex) {
    const int32_t fmt = Format({F_vertex_format_add_position_3d, F_vertex_format_add_colour});
    const double b = NewBuffer(fmt);
    // Script colours hold red in the low byte, so 0x0000FF with alpha 1 is stored as 0xFFFF0000.
    call_builtin(F_vertex_colour, {b, 0x0000FF, 1.0});
    // A vertex counts once all its elements are written, so the colour alone leaves the number at
    // 0.
    EXPECT_EQ(call_real(F_vertex_get_number, {b}), 0);
    call_builtin(F_vertex_position_3d, {b, 1.0, 2.0, 3.0});
    EXPECT_EQ(call_real(F_vertex_get_number, {b}), 1);
    call_builtin(F_vertex_end, {b});
    const VertexBuffer* vb = vertex_buffer_get(int32_t(b));
    float xyz[3];
    uint32_t argb = 0;
    std::memcpy(xyz, vb->data, 12);
    // Offset 12 follows the three floats of the position.
    std::memcpy(&argb, vb->data + 12, 4);
    EXPECT_EQ(xyz[0], 1.0f);
    EXPECT_EQ(xyz[2], 3.0f);
    EXPECT_EQ(argb, 0xFFFF0000u);
    EXPECT_EQ(vb->write_offset, 16u);
    EXPECT_EQ(vb->format_id, fmt);
    EXPECT_TRUE(errors().empty());
}

// The rows run in order on one shared buffer, and the later ones depend on what the earlier ones
// left behind. Reordering them changes which refusal applies.
TEST_F(VertexFormatTest, WritersRefuseWhatTheFormatOrTheBufferCannotTake) {
    const int32_t fmt = Format({F_vertex_format_add_position, F_vertex_format_add_colour});
    // Created but not begun, for the rows that need a buffer without an open format.
    const double idle = call_real(F_vertex_create_buffer, {});
    const double b = NewBuffer(fmt);
    // The accepted position in the middle opens a vertex. After it a second position is a repeat,
    // and vertex_end is refused because the colour is still missing.
    const struct {
        TRoutine routine;
        VertexBufferArgs args;
        const char* text;
    } cases[] = {
        {F_vertex_position,
         {idle, 1.0, 2.0},
         "VERTEX BUILDER: Must use vertex_begin() before writing to buffer"},
        {F_vertex_position, {99.0, 1.0, 2.0}, "VERTEX BUILDER: Illegal vertex buffer specified."},
        {F_vertex_position, {b, 1.0}, "VERTEX BUILDER: Illegal argument count"},
        {F_vertex_texcoord, {b, 0.0, 0.0}, "VERTEX BUILDER: Vertex format does not contain selected type."},
        {F_vertex_position, {b, 1.0, 2.0}, nullptr},
        {F_vertex_position,
         {b, 3.0, 4.0},
         "VERTEX BUILDER: element already written, must write the whole vertex"},
        {F_vertex_end, {b}, "vertex_end: Must finish writing vertex before end."},
        {F_vertex_submit,
         {idle, 4.0, -1.0},
         "vertex_submit: Must finish with vertex_end() before submitting."},
        {F_vertex_begin, {b, 12345.0}, "vertex_create_buffer: Illegal vertex format specified"},
    };
    for (const auto& c : cases) {
        captured_errors().clear();
        call_builtin(c.routine, c.args);
        // A null text marks a call that must succeed.
        if (c.text == nullptr)
            EXPECT_TRUE(errors().empty());
        else
            EXPECT_TRUE(Reported(c.text)) << c.text;
    }
    float xy[2];
    std::memcpy(xy, vertex_buffer_get(int32_t(b))->data, 8);
    EXPECT_EQ(xy[0], 1.0f);  // the refused second position changed nothing
}

// Small requests are raised to 256 bytes and larger ones taken as given. A full block grows to its
// size plus half plus one vertex.
TEST_F(VertexFormatTest, BlocksStartAtTheirSizeAndGrowByHalfPlusAVertex) {
    EXPECT_EQ(call_real(F_vertex_get_buffer_size, {call_real(F_vertex_create_buffer_ext, {10.0})}), 256);
    EXPECT_EQ(call_real(F_vertex_get_buffer_size, {call_real(F_vertex_create_buffer_ext, {1000.0})}), 1000);
    const int32_t fmt =
        Format({F_vertex_format_add_position, F_vertex_format_add_colour, F_vertex_format_add_textcoord});
    const double b = call_real(F_vertex_create_buffer_ext, {10.0});
    call_builtin(F_vertex_begin, {b, double(fmt)});
    for (int i = 0; i < 13; ++i) {
        call_builtin(F_vertex_position, {b, double(i), 0.0});
        // Twelve vertices of 20 bytes use 240 of the 256. The thirteenth would end at 260, so its
        // first element already triggers the growth, although that element alone would fit: 256 +
        // 128 + 20 = 404.
        EXPECT_EQ(call_real(F_vertex_get_buffer_size, {b}), i < 12 ? 256 : 404) << i;
        call_builtin(F_vertex_argb, {b, double(0xFF000000u + uint32_t(i))});
        call_builtin(F_vertex_texcoord, {b, 0.5, 0.5});
    }
    EXPECT_EQ(call_real(F_vertex_get_buffer_size, {b}), 404);
    uint32_t argb = 0;
    // Vertex 12 starts at byte 240 and its colour 8 bytes later. Finding it intact shows that
    // writing went on correctly in the grown block.
    std::memcpy(&argb, vertex_buffer_get(int32_t(b))->data + 12 * 20 + 8, 4);
    EXPECT_EQ(argb, 0xFF00000Cu);
}

// The freed slot is handed out again, so a + 1 still names no buffer in the calls that follow.
TEST_F(VertexFormatTest, DeletedBufferIndexIsReusedAndMissingBuffersAreReported) {
    const double a = call_real(F_vertex_create_buffer, {});
    call_builtin(F_vertex_delete_buffer, {a});
    EXPECT_EQ(call_real(F_vertex_create_buffer, {}), a);
    call_builtin(F_vertex_delete_buffer, {a + 1});
    EXPECT_TRUE(Reported("vertex_delete_buffer: Invalid vertex buffer specified"));
    // A missing buffer counts as having 0 vertices, with a report.
    EXPECT_EQ(call_real(F_vertex_get_number, {a + 1}), 0);
    EXPECT_TRUE(Reported("vertex_get_number: specified vertex buffer doesn't exists"));
}

// Release mode binds the writers' names to the fast set, which writes in the order given and
// never outside a buffer, whatever it is handed.
TEST_F(VertexFormatTest, ReleaseModeWritersFollowTheCallOrderAndStayInsideTheBuffer) {
    int32_t number = -1;
    // Registration is skipped when the name is already in the function table, so the test works
    // whether or not the builtins were registered before it.
    if (!Function_Find("vertex_position", &number)) register_vertex_buffer_functions({Function_Add});
    ASSERT_TRUE(Function_Find("vertex_position", &number));
    // Looks the name up afresh on each call, because the binding changes with the release mode. A
    // pointer kept across SetReleaseMode would belong to the old set.
    const auto routine = [](const char* name) {
        int32_t n = -1;
        TRoutine r = nullptr;
        EXPECT_TRUE(Function_Find(name, &n));
        Function_Get(n, nullptr, &r, nullptr, nullptr);
        return r;
    };
    // Here false selects the fast set and true brings the F_ routines back, as the two comparisons
    // with F_vertex_position show.
    SetReleaseMode(false);
    EXPECT_NE(routine("vertex_position"), F_vertex_position);
    const int32_t fmt = Format({F_vertex_format_add_position, F_vertex_format_add_colour});
    const double b = call_real(F_vertex_create_buffer_ext, {0.0});
    call_builtin(F_vertex_begin, {b, double(fmt)});
    // The fast writers must grow the block too: 40 vertices of 12 bytes don't fit in the starting
    // size.
    for (int i = 0; i < 40; ++i) {  // 480 bytes: past the first block
        call_builtin(routine("vertex_position"), {b, double(i), 1.0});
        call_builtin(routine("vertex_argb"), {b, 7.0});
    }
    // The fast set ignores a missing buffer without a report, so the error list stays empty to the
    // end.
    call_builtin(routine("vertex_float4"), {99.0, 1.0, 2.0, 3.0, 4.0});  // no such buffer
    const VertexBuffer* vb = vertex_buffer_get(int32_t(b));
    EXPECT_EQ(vb->vertex_count, 40);
    EXPECT_EQ(vb->write_offset, 480u);
    EXPECT_GE(vb->capacity, 480u);
    float x = 0;
    // The last vertex starts at 39 × 12 = 468.
    std::memcpy(&x, vb->data + 39 * 12, 4);
    EXPECT_EQ(x, 39.0f);
    // Put back so that the names lead to the checking writers again after this test.
    SetReleaseMode(true);
    EXPECT_EQ(routine("vertex_position"), F_vertex_position);
    EXPECT_TRUE(errors().empty());
}

// Copies bytes into vertex buffers, whole and in part, then back into byte buffers, and ends with
// the refusals.
TEST_F(VertexFormatTest, ByteBuffersBecomeVertexBuffersAndBack) {
    const int32_t fmt = Format({F_vertex_format_add_position, F_vertex_format_add_colour});  // 12 bytes
    const int32_t bytes = buffer_new(41, BUFFER_FIXED, 1);
    IBuffer* source = buffer_get(bytes);
    // Each byte holds its own index, so a value read later tells which source byte it came from.
    for (int i = 0; i < 41; ++i) source->m_data[i] = uint8_t(i);
    source->m_used_size = 41;

    const double whole = call_real(F_vertex_create_buffer_from_buffer, {double(bytes), double(fmt)});
    const VertexBuffer* vb = vertex_buffer_get(int32_t(whole));
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->vertex_count, 3);  // 41 / 12, the rest ignored
    // All 41 bytes are copied, though the last 5 don't make up a vertex.
    EXPECT_EQ(vb->write_offset, 41u);
    EXPECT_EQ(vb->capacity, 256u);
    EXPECT_EQ(vb->data[40], 40);

    // From byte 36 on, two vertices: the copy stops at the end of a fixed buffer, zeros after.
    const double part =
        call_real(F_vertex_create_buffer_from_buffer_ext, {double(bytes), double(fmt), 36.0, 2.0});
    vb = vertex_buffer_get(int32_t(part));
    ASSERT_NE(vb, nullptr);
    // The partial copy gets just the 2 × 12 bytes asked for, without the 256-byte minimum.
    EXPECT_EQ(vb->capacity, 24u);
    EXPECT_EQ(vb->data[0], 36);
    EXPECT_EQ(vb->data[4], 40);
    EXPECT_EQ(vb->data[5], 0);
    source->m_type = BUFFER_WRAP;  // a ring goes on from its start
    const double wrapped =
        call_real(F_vertex_create_buffer_from_buffer_ext, {double(bytes), double(fmt), 36.0, 2.0});
    EXPECT_EQ(vertex_buffer_get(int32_t(wrapped))->data[5], 0);
    // This byte tells the two kinds apart: reading past 40 wraps to 0 and then 1. The byte before
    // it is 0 in both cases.
    EXPECT_EQ(vertex_buffer_get(int32_t(wrapped))->data[6], 1);
    EXPECT_EQ(call_real(F_vertex_create_buffer_from_buffer_ext, {double(bytes), double(fmt), 0.0, -1.0}), -1);
    EXPECT_TRUE(Reported("vertex_create_buffer_from_buffer_ext: could not create vertex buffer"));
    // The report just checked must not count in the emptiness check further down.
    captured_errors().clear();

    // Starts at vertex 1 and asks for 5, but two remain, so 24 bytes come back: source bytes 12 to
    // 35.
    ScriptValue r = call_builtin(buffer_create_from_vertex_buffer_ext, {whole, 0.0, 1.0, 1.0, 5.0});
    IBuffer* back = buffer_get(int32_t(r.real));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_size, 24);  // vertices 1 and 2: the count is cut at the last vertex
    EXPECT_EQ(back->m_data[0], 12);
    EXPECT_EQ(back->m_data[23], 35);

    // One vertex at offset 2 needs 14 bytes, so the 4-byte target has to grow.
    const int32_t target = buffer_new(4, BUFFER_GROW, 1);
    call_builtin(buffer_copy_from_vertex_buffer, {whole, 2.0, 1.0, double(target), 2.0});
    EXPECT_GE(buffer_get(target)->m_size, 14);
    EXPECT_EQ(buffer_get(target)->m_data[2], 24);
    EXPECT_EQ(buffer_get(target)->m_data[13], 35);
    EXPECT_TRUE(errors().empty());

    // Start vertex 3 is the first one past the end, since the buffer holds vertices 0 to 2.
    const struct {
        TRoutine routine;
        VertexBufferArgs args;
        const char* text;
    } refusals[] = {
        {buffer_create_from_vertex_buffer, {77.0, 0.0, 1.0}, "Specified vertex buffer doesn't exist."},
        {buffer_create_from_vertex_buffer, {whole, 0.0, 2000.0}, "Illegal alignment size"},
        {buffer_create_from_vertex_buffer_ext,
         {whole, 0.0, 1.0, 3.0, 1.0},
         "Specified start vertex out of range."},
        {buffer_create_from_vertex_buffer_ext,
         {whole, 0.0, 1.0, 0.0, 0.0},
         "Specified number of verts invalid."},
        {buffer_copy_from_vertex_buffer, {whole, 0.0, 1.0, 99.0, 0.0}, "Illegal Destination Buffer Index"},
    };
    for (const auto& c : refusals) {
        captured_errors().clear();
        const ScriptValue result = call_builtin(c.routine, c.args);
        // The create routines return -1 on refusal. The copy routine makes no buffer, so its
        // result is not checked.
        if (c.routine != buffer_copy_from_vertex_buffer) {
            EXPECT_EQ(result.real, -1) << c.text;
        }
        EXPECT_TRUE(Reported(c.text)) << c.text;
    }
}

}  // namespace
