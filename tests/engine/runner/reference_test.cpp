// docs/reference.md, the reference of every built-in function, built-in variable and constant, is
// what the engine's own tables give: the test makes the text from them and fails when the file
// differs, writing the text it made beside the test program to copy over the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/code/builtin_variable_table.h"
#include "engine/code/constants.h"
#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/runner/builtin_registration.h"
#include "engine/variable/builtin_variables.h"

namespace {

// Whole values below 1e15 in size print as plain integers, so 16777215 stays "16777215" with no
// exponent. Other values get 17 significant digits, enough to read the same double back: 0.5 gives
// "0.5", while 0.1 gives "0.10000000000000001". Infinity fails the size test and NaN the equality,
// so both take the second form too.
std::string reference_number_text(double value) {
    // The longest text either format makes is 24 characters, such as -1.7976931348623157e+308, so
    // 32 leaves room for the end mark.
    char text[32];
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof(text), "%.0f", value);
    else
        std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

// The reference as the tables give it: the built-ins by name, the constants in their table's order.
std::string reference_from_tables() {
    std::string text =
        "# Built-ins and constants\n"
        "\n"
        "Every built-in function, built-in variable and constant of the engine, as its own tables\n"
        "give them: `tests/engine/runner/reference_test.cpp` makes this page from the tables and fails\n"
        "when it differs (it then writes the page it made beside the test program, to copy here).\n"
        "A game's code calls a function as `call(builtin_fn::<name>, ...)` and names it in\n"
        "`functions.txt`; it reads and writes a variable as `self[builtin_var::<name>]` and names it\n"
        "under `[builtin]` in `variables.txt` (`docs/making-a-game.md`).\n"
        "\n"
        "## Functions\n"
        "\n"
        "Each with the number of arguments it takes (any: as many as the call gives).\n"
        "\n"
        "| function | arguments |\n"
        "|---|---|\n";
    // The map sorts the rows by name, so the page does not depend on the order of registration. If
    // a name occurs twice, emplace keeps the first entry.
    std::map<std::string, int32_t> functions;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        const RFunction* entry = Function_Entry(i);
        functions.emplace(entry->name, entry->argument_count);
    }
    // A negative argument count marks a function that takes any number; zero and above are printed
    // as they are.
    for (const auto& [name, count] : functions)
        text += "| `" + name + "` | " + (count < 0 ? std::string("any") : std::to_string(count)) + " |\n";

    text +=
        "\n"
        "## Variables\n"
        "\n"
        "An instance's own or the game's; an element of an array variable is "
        "`self[builtin_var::<name>][i]`.\n"
        "\n"
        "| variable | written |\n"
        "|---|---|\n";
    std::map<std::string, bool> variables;
    for (int32_t i = 0; i < builtin_variable_count(); ++i) {
        const RVariableRoutine* entry = builtin_variable_entry(i);
        // Slots without an entry or a name give no row.
        if (entry != nullptr && entry->name != nullptr) variables.emplace(entry->name, entry->settable);
    }
    for (const auto& [name, settable] : variables)
        text += "| `" + name + "` | " + (settable ? "yes" : "read only") + " |\n";

    text +=
        "\n"
        "## Constants\n"
        "\n"
        "All reals, named alike in game code (`call(builtin_fn::keyboard_check, vk_left)`), in the\n"
        "play script (`30 press vk_left`) and in the data (`KeyPress_vk_space`, `Other_ev_user0`).\n"
        "Game code has words of its own for `self`, `other`, `global`, `true` and `false`.\n"
        "\n"
        "| constant | value |\n"
        "|---|---|\n";
    // No map here: rows follow the table's index, so reordering the constants changes the page and
    // fails the test.
    for (int32_t i = 0; i < constants_count(); ++i) {
        const char* name = nullptr;
        const ScriptValue* value = nullptr;
        // An index for which the table reports no entry is left out. The value is read as a real
        // without looking at its kind.
        if (constant_entry(i, &name, &value))
            text += "| `" + std::string(name) + "` | " + reference_number_text(value->real) + " |\n";
    }
    return text;
}

class ReferencePage : public ::testing::Test {
protected:
    // The tables are shared by the whole process, so what an earlier test registered would
    // otherwise show up in the page.
    void SetUp() override {
        Function_Free();
        GameHeader_Clear();
        constants_free();
        builtin_variable_table_clear();
    }
    void TearDown() override {
        Function_Free();
        GameHeader_Clear();
        constants_free();
        builtin_variable_table_clear();
    }
};

TEST_F(ReferencePage, TheDocsReferenceIsWhatTheTablesGive) {
    // Registration has to come before the page is made, since SetUp left the tables empty.
    InitPVLFunctions();
    builtin_variables_init();
    constants_register_builtin();
    // Stops here when registration did not fill the table, before a nearly empty page could be
    // written out as the one to copy.
    ASSERT_GT(Function_Count(), 1000);
    const std::string made = reference_from_tables();
    const std::filesystem::path file =
        std::filesystem::path(TEST_FIXTURES_DIR) / ".." / ".." / "docs" / "reference.md";
    // Binary mode keeps the comparison byte for byte. A missing file reads as empty text, which
    // differs from the made page and so is reported like an outdated one.
    std::ifstream in(file, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (kept != made) {
        // The link names the running program on Linux, so the page lands beside it whatever the
        // current folder is.
        const std::filesystem::path fresh =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "reference.md";
        // The temporary stream closes at the end of this statement, so the page is on disk before
        // the failure names it.
        std::ofstream(fresh, std::ios::binary) << made;
        // FAIL returns from the test, so the sample rows below are checked only once the page
        // matches.
        FAIL() << file.lexically_normal() << " differs from the engine's tables: the page they give is in "
               << fresh << "; copy it over the file";
    }
    // What an engine user's first game needs is there.
    for (const char* entry : {"| `keyboard_check` | 1 |", "| `draw_text` | 3 |", "| `vk_space` | 32 |",
                              "| `c_white` | 16777215 |", "| `x` | yes |"})
        EXPECT_NE(made.find(entry), std::string::npos) << entry;
}

}  // namespace
