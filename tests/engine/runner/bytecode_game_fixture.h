#pragma once
// A packed game whose code is bytecode: routines assembled from text into a CODE chunk with a
// script per routine, loaded through the game data loader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/game_header.h"
#include "engine/interpreter/calls.h"
#include "engine/runner/code_chunks.h"
#include "engine/runner/game_loader.h"
#include "tests/engine/code/exec_fixture.h"
#include "tools/packer/bytecode_chunks.h"
#include "tools/packer/form_writer.h"

class BytecodeGame : public ExecTest {
protected:
    void SetUp() override {
        ExecTest::SetUp();
        builtin_variables_init();
        Code_SetCompiledFunctions(nullptr, 0);
        saved_ = GameHeader().new_bytecode;
        GameHeader().new_bytecode = true;
    }
    void TearDown() override {
        GameHeader().new_bytecode = saved_;
        Code_Reset();
        ExecTest::TearDown();
    }

    // SCPT: script i named after routine i, running routine i.
    static ChunkBuilder scripts(const std::vector<bytecode::RoutineSource>& routines) {
        ChunkBuilder chunk("SCPT");
        const size_t list = chunk.PointerList(routines.size());
        for (size_t i = 0; i < routines.size(); ++i) {
            chunk.PointAt(list + 4 * i, chunk.Size());
            chunk.Text(routines[i].name);
            chunk.U32(uint32_t(i));
        }
        return chunk;
    }

    // SCPT names script i after routine i; extra chunks follow CODE.
    std::vector<uint8_t> pack(const std::vector<bytecode::RoutineSource>& routines,
                              std::vector<ChunkBuilder> extra = {}) {
        bytecode::AssemblerNames names;
        names.function = [&](const std::string& name) -> int32_t {
            for (size_t i = 0; i < routines.size(); ++i)
                if (routines[i].name == name) return 100000 + int32_t(i);
            int32_t number = -1;
            return Function_Find(name.c_str(), &number) ? number : -1;
        };
        names.variable = [](const std::string& name, int32_t) { return Variable_IdFromName(name.c_str()); };
        bytecode::CodeChunk code = bytecode::build_code_chunk(routines, names);
        EXPECT_EQ(code.error, "");
        std::vector<ChunkBuilder> chunks;
        chunks.push_back(scripts(routines));
        chunks.push_back(std::move(code.chunk));
        for (ChunkBuilder& c : extra) chunks.push_back(std::move(c));
        chunks.emplace_back("STRG");
        return WriteForm(std::move(chunks), code.strings);
    }

    // Loads the container; the log of the load.
    std::string load(const std::vector<uint8_t>& bytes, bool expected) {
        Console_SetPrintSuppressed(false);
        // The verbose console's lines on standard output, the debug console's on standard error.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        chunk_first_pass(bytes.data(), bytes.size());
        const bool loaded = chunk_dispatch(bytes.data(), bytes.size());
        std::string log = testing::internal::GetCapturedStderr();
        log = testing::internal::GetCapturedStdout() + log;
        Console_SetPrintSuppressed(true);
        EXPECT_EQ(loaded, expected) << log;
        return log;
    }

    bool saved_ = false;
};
