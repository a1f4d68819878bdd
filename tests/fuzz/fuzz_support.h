#pragma once
// What fuzz targets share: a scratch folder that the file layer may read and write, removed with
// what it holds at exit, and inputs read as words of a text. The folder lies in FUZZ_SCRATCH_ROOT
// where that is set (a test run's own, which goes with the run even when a target is killed), else
// in memory where the system has it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/load_save.h"

namespace fuzz {

// Kept in a static array, which outlives the exit handlers.
inline char g_scratch[256];

inline const char* scratch_folder() {
    if (g_scratch[0] == '\0') {
        const char* named = std::getenv("FUZZ_SCRATCH_ROOT");
        const char* root = named != nullptr && access(named, W_OK) == 0 ? named
                           : access("/dev/shm", W_OK) == 0              ? "/dev/shm"
                                                                        : "/tmp";
        std::snprintf(g_scratch, sizeof g_scratch, "%s/fuzz_scratch_XXXXXX", root);
        if (mkdtemp(g_scratch) == nullptr) std::snprintf(g_scratch, sizeof g_scratch, "/tmp");
        LoadSave_AllowWrite(g_scratch, true);
        std::atexit([] {
            std::error_code ignored;
            if (std::string(g_scratch) != "/tmp") std::filesystem::remove_all(g_scratch, ignored);
        });
    }
    return g_scratch;
}

// The bytes written to a file of that name in the scratch folder; its path.
inline std::string scratch_file(const char* name, const uint8_t* data, size_t size) {
    const std::string path = std::string(scratch_folder()) + "/" + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

// The input's bytes, each as one of the words (by its value modulo their count), joined.
template <size_t kCount>
std::string as_words(const uint8_t* data, size_t size, const char* const (&words)[kCount]) {
    std::string out;
    for (size_t i = 0; i < size; ++i) out += words[data[i] % kCount];
    return out;
}

}  // namespace fuzz
