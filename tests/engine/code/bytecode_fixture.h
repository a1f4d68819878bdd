/*
 * Assembles short bytecode texts, runs them in the interpreter and records the errors they raise,
 * so a test can compare a result or a message as plain text. A text passes through code(), which
 * assembles it with the lookups from names() and keeps the buffer and code object in the fixture;
 * run() then executes it and hands back the result, which describe() turns into a string. Errors
 * go to lists that outlive a single test, so SetUp empties them and installs the handler that
 * fills them, and TearDown puts the previous handler back.
 */
#pragma once
// Runs assembled bytecode in a clean engine: names resolve through the engine's registries (the
// locals of a routine through the fixture's list), errors are captured instead of reported.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/bytecode_buffer.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/code_object.h"
#include "engine/code/code_state.h"
#include "engine/interpreter/bytecode_interpreter.h"
#include "engine/interpreter/calls.h"
#include "tests/engine/code/exec_fixture.h"
#include "tools/packer/bytecode_assembler.h"

inline std::vector<std::string>& bytecode_errors() {
    static std::vector<std::string> errors;
    return errors;
}

// The call-stack line of the innermost record when the first error was raised.
inline int& bytecode_error_line() {
    // -2 means that no error was raised, or that the first one came while the call stack was
    // empty.
    static int line = -2;
    return line;
}

class BytecodeTest : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        Code_SetCompiledFunctions(nullptr, 0);
        bytecode_errors().clear();
        bytecode_error_line() = -2;
        previous_ = error_set_report_handler([](const char* text, bool) {
            // The line is taken before the text is appended; the other way round the list would
            // never be empty here and no line would be stored.
            if (bytecode_errors().empty())
                bytecode_error_line() =
                    g_hot.code.call_stack() != nullptr ? g_hot.code.call_stack()->line : -2;
            bytecode_errors().push_back(text);
        });
    }
    void TearDown() override {
        // The code objects hold plain pointers into buffers_, so they go first, while the buffers
        // still exist.
        codes_.clear();
        bytecode_tables_clear();
        error_set_report_handler(previous_);
        ExecTest::TearDown();
    }

    bytecode::AssemblerNames names() {
        bytecode::AssemblerNames n;
        // A local gets the next free number the first time it is named and the same one after
        // that: with "sum" then "n", n is VARIABLE_ID_BASE + 1. The lookups capture this, so they
        // must not outlive the fixture.
        n.variable = [this](const std::string& name, int32_t scope) -> int32_t {
            if (scope == -7 || scope == bytecode::kScopeLocalChain) {
                for (size_t i = 0; i < locals_.size(); ++i)
                    if (locals_[i] == name) return VARIABLE_ID_BASE + int32_t(i);
                locals_.push_back(name);
                return VARIABLE_ID_BASE + int32_t(locals_.size() - 1);
            }
            // A global that is not registered falls through to the general lookup by name.
            if (scope == -5) {
                const int32_t g = Variable_FindGlobal(name.c_str());
                if (g >= 0) return VARIABLE_ID_BASE + g;
            }
            return Variable_IdFromName(name.c_str());
        };
        n.function = [](const std::string& name) -> int32_t {
            // Scripts are tried first, so a script hides a builtin of the same name. Script
            // numbers start at VARIABLE_ID_BASE, builtins keep their own, and an unknown name
            // gives -1.
            const int32_t script = Script_FindByName(name.c_str());
            if (script >= 0) return VARIABLE_ID_BASE + script;
            int32_t number = -1;
            return Function_Find(name.c_str(), &number) ? number : -1;
        };
        n.string = [this](const std::string& text) -> int32_t {
            for (size_t i = 0; i < strings_.size(); ++i)
                if (strings_[i] == text) return int32_t(i);
            strings_.push_back(text);
            // The whole table is handed over again after each new text. Entries are only appended,
            // so indexes in code assembled earlier stay valid.
            bytecode_strings_set(strings_);
            return int32_t(strings_.size() - 1);
        };
        return n;
    }

    // A code object over the assembled text (its locals named as the text names them).
    CCode* code(const std::string& text, const char* name = "gml_test") {
        // The list must be empty here, because its size after assembling is the local count given
        // to the buffer.
        locals_.clear();
        const bytecode::AssembledCode assembled = bytecode::assemble(text, names());
        EXPECT_EQ(assembled.error, "");
        auto buffer = std::make_unique<VMBuffer>(assembled.bytes, int32_t(locals_.size()), 0, name);
        auto c = std::make_unique<CCode>(-1, 0);
        c->code = buffer.get();
        // Points into the buffer's own string. Moving the unique_ptr below does not move the
        // buffer, so the pointer stays good.
        c->name = buffer->name.c_str();
        buffers_.push_back(std::move(buffer));
        codes_.push_back(std::move(c));
        return codes_.back().get();
    }

    // Runs the text with self and other; the run's result.
    ScriptValue run(const std::string& text, CInstance* self = nullptr, CInstance* other = nullptr) {
        ScriptValue result;
        vm_execute(code(text), self, other, &result);
        return result;
    }

    const std::vector<std::string>& errors() const { return bytecode_errors(); }
    std::string first_error() const { return errors().empty() ? std::string() : errors().front(); }

    std::vector<std::string> locals_;
    std::vector<std::string> strings_;
    std::vector<std::unique_ptr<VMBuffer>> buffers_;
    std::vector<std::unique_ptr<CCode>> codes_;

private:
    ErrorReportHandler previous_ = nullptr;
};

// "kind value" of a value: "real 3", "int32 7", "int64 -5", "bool 1", "string ab", "undefined".
inline std::string describe(const ScriptValue& v) {
    switch (v.kind_of()) {
        case VALUE_REAL: {
            char text[64];
            // Ten significant digits, so 4294967295 prints in full and 0.1 + 0.2 prints as 0.3.
            std::snprintf(text, sizeof(text), "real %.10g", v.real);
            return text;
        }
        case VALUE_INT32:
            return "int32 " + std::to_string(v.i32);
        case VALUE_INT64:
            return "int64 " + std::to_string(v.i64);
        case VALUE_BOOL:
            // A bool keeps its number in the real field.
            return v.real != 0.0 ? "bool 1" : "bool 0";
        case VALUE_STRING:
            return std::string("string ") + (v.text != nullptr && v.text->text ? v.text->text : "");
        case VALUE_UNDEFINED:
            return "undefined";
        case VALUE_ARRAY:
            return "array";
        default:
            return "kind " + std::to_string(v.kind_of());
    }
}
