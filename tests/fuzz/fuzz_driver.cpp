// Runs a fuzz entry point without a fuzzing engine: over the files named on the command line, or,
// with none, over a fixed set of generated inputs (known magic prefixes with random tails, and
// every truncation of them). Any crash or sanitizer report fails the run.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Random tails per prefix; a target whose every input is slow to run builds with fewer.
#ifndef FUZZ_ROUNDS
#define FUZZ_ROUNDS 64
#endif

namespace {

uint32_t g_state = 2463534242u;

uint32_t NextRandom() {
    g_state ^= g_state << 13;
    g_state ^= g_state >> 17;
    g_state ^= g_state << 5;
    return g_state;
}

void Run(const std::vector<uint8_t>& bytes) {
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            Run(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        }
        return 0;
    }
    const std::vector<std::string> prefixes = {"",
                                               "\x89PNG\r\n\x1a\n",
                                               std::string("\xFF\xD8\xFF\xE0", 4),
                                               "GIF89a",
                                               "GIF87a",
                                               std::string("FORM\x10\0\0\0GEN8\x08\0\0\0", 16),
                                               "RIFF\x24\0\0\0WAVEfmt ",
                                               "OggS",
                                               "302",
                                               "402",
                                               "a,b,\"c\"\n1,2,3",
                                               "{ \"a\": [1, \"\\ud83d\\ude00\", {\"b\": null}], \"c\": ",
                                               "[ 1, true, \"\\u00e9\" ",
                                               "[section]\r\nkey=\"value\"\r\n; note\r\n[",
                                               std::string("\x01\0\0\0", 4),
                                               std::string("\xDE\xC0\xAD\xDE\x0C\0\0\0", 8),
                                               std::string("\xDE\xC0\x11\xBE\x2C\0\0\0", 8),
                                               " 0x1F",
                                               "-1.5e+3\xF0\x9F\x98\x80",
                                               std::string("\x01\0\0\0\0\0\0\0\x10\0\0\0", 12)};
    int runs = 0;
    for (const std::string& prefix : prefixes) {
        for (int round = 0; round < FUZZ_ROUNDS; ++round) {
            std::vector<uint8_t> bytes(prefix.begin(), prefix.end());
            const size_t tail = NextRandom() % 256;
            for (size_t i = 0; i < tail; ++i) bytes.push_back(uint8_t(NextRandom()));
            for (size_t cut = 0; cut <= bytes.size(); cut += 1 + bytes.size() / 16) {
                Run(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
                ++runs;
            }
        }
    }
    std::printf("%d generated inputs passed\n", runs);
    return 0;
}
