#pragma once
// What fuzz targets share: a scratch folder that the file layer may read and write (memory-backed
// where the system has it), removed with what it holds at exit, and inputs read as words of a text.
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
        const bool shm = access("/dev/shm", W_OK) == 0;
        std::snprintf(g_scratch, sizeof g_scratch, "%s/fuzz_scratch_XXXXXX", shm ? "/dev/shm" : "/tmp");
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
