// Where the vertex format, vertex buffer, d3d primitive and model built-ins enter the function
// table, and the model file built-ins reading and writing through the save area.

#include <cstring>
#include <string>

#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/graphics/model_3d.h"
#include "engine/runner/builtin_registration.h"
#include "tests/engine/function/builtin_call.h"
#include "tests/engine/function/save_area_fixture.h"

namespace {

// The position in the table doubles as registration order, which the first case compares; -1
// stands for a name that is not there.
int32_t IndexOf(const char* name) {
    for (int32_t i = 0; i < Function_Count(); ++i)
        if (std::strcmp(Function_Entry(i)->name, name) == 0) return i;
    return -1;
}

class VertexAndModelRegistration : public BuiltinSaveAreaTest {
protected:
    // The table is emptied and the header cleared, but not filled: each case calls
    // InitPVLFunctions itself, after setting any header flag that decides what gets registered.
    void SetUp() override {
        BuiltinSaveAreaTest::SetUp();
        Function_Free();
        GameHeader_Clear();
    }
    void TearDown() override {
        Function_Free();
        GameHeader_Clear();
        model_table_reset();
        BuiltinSaveAreaTest::TearDown();
    }
    static TRoutine Routine(const char* name) {
        const RFunction* entry = Function_Entry(IndexOf(name));
        return entry != nullptr ? entry->routine : nullptr;
    }
};

TEST_F(VertexAndModelRegistration, EachFamilyJoinsItsGroupWithItsCounts) {
    InitPVLFunctions();
    // A larger index means registered later, so these lines place each family relative to a known
    // neighbour.
    EXPECT_GT(IndexOf("vertex_format_begin"), IndexOf("shader_set"));
    EXPECT_GT(IndexOf("vertex_create_buffer"), IndexOf("buffer_copy_from_vertex_buffer"));
    EXPECT_GT(IndexOf("buffer_get_surface"), IndexOf("buffer_get_address"));
    EXPECT_GT(IndexOf("d3d_draw_block"), IndexOf("d3d_set_fog"));
    EXPECT_LT(IndexOf("d3d_model_draw"), IndexOf("ds_list_create"));
    const struct {
        const char* name;
        int32_t argc;
    } cases[] = {
        {"vertex_format_add_custom", 2},
        {"vertex_format_add_texcoord", 0},
        {"vertex_color", 3},
        {"vertex_ubyte4", 5},
        {"vertex_create_buffer_from_buffer_ext", 4},
        {"buffer_create_from_vertex_buffer_ext", 5},
        {"buffer_set_surface", 5},
        {"d3d_vertex_normal_texture_color", 10},
        {"d3d_draw_cylinder", 11},
        {"d3d_model_vertex_normal_texture_colour", 11},
        {"d3d_model_ellipsoid", 10},
        {"d3d_primitive_begin_texture", 2},
    };
    for (const auto& c : cases) {
        const RFunction* entry = Function_Entry(IndexOf(c.name));
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->argument_count, c.argc) << c.name;
    }
    // Both spellings must lead to one routine, not to two copies.
    EXPECT_EQ(Routine("vertex_color"), Routine("vertex_colour"));
    EXPECT_EQ(Routine("d3d_model_vertex_color"), Routine("d3d_model_vertex_colour"));
}

TEST_F(VertexAndModelRegistration, TheLayerFormatHasNoD3dPrimitivesButKeepsVertexBuffers) {
    // Must precede InitPVLFunctions, because the flag decides what is registered there.
    GameHeader().layer_mode = true;
    InitPVLFunctions();
    EXPECT_EQ(IndexOf("d3d_draw_block"), -1);
    EXPECT_EQ(IndexOf("d3d_model_create"), -1);
    EXPECT_GE(IndexOf("vertex_submit"), 0);
    EXPECT_GE(IndexOf("vertex_format_end"), 0);
}

TEST_F(VertexAndModelRegistration, ModelFilesGoToTheSaveAreaAndLoadBack) {
    InitPVLFunctions();
    const double m = call_real(Routine("d3d_model_create"), {});
    call_builtin(Routine("d3d_model_wall"), {m, 0.0, 0.0, 0.0, 10.0, 0.0, 5.0, 1.0, 1.0});
    call_builtin(Routine("d3d_model_cone"), {m, 0.0, 0.0, 0.0, 4.0, 4.0, 4.0, 1.0, 1.0, 1.0, 12.0});
    call_builtin(Routine("d3d_model_save"), {m, "models\\m.d3d"});
    // The backslash in the name given to the built-in separates folders, so the file is found as
    // models/m.d3d under the save area.
    const std::string saved = ReadFile(save_ + "/models/m.d3d");
    // The 2 on the second line matches the two shapes added, the wall and the cone.
    EXPECT_EQ(saved.rfind("100\n2\n14 ", 0), 0u) << saved;
    // The cone's last two arguments, 1 and 12, with four decimals in columns 11 characters wide.
    EXPECT_NE(saved.find("     1.0000    12.0000\n"), std::string::npos) << saved;

    const double copy = call_real(Routine("d3d_model_create"), {});
    EXPECT_EQ(call_real(Routine("d3d_model_load"), {copy, "models\\m.d3d"}), 1);
    ASSERT_NE(model_get(int32_t(copy)), nullptr);
    // Writing the loaded copy out again must give the same text, so nothing the file holds is lost
    // or altered on loading.
    EXPECT_EQ(model_text(*model_get(int32_t(copy)), true), saved);
    // A missing file is an ordinary result of 0 and raises no error, as the empty error list
    // confirms.
    EXPECT_EQ(call_real(Routine("d3d_model_load"), {copy, "missing.d3d"}), 0);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
