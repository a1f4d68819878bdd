// Runs a fuzz entry point without a fuzzing engine. With files or folders on the command line it
// runs each file (a folder: every file in it) once: the kept corpus. With none it runs a fixed set
// of generated inputs (known magic prefixes with random tails, and truncations of them), then new
// inputs for a time budget (FUZZ_SECONDS, 20 by default): the fixed inputs and the corpus mutated
// from a seed, printed. The seed is the same at every run, so a test run is the same on any machine
// (a faster one only goes further along the same inputs); FUZZ_SEED=<seed> takes another one and
// FUZZ_SEED=random a new one at every run, to look for faults. An input that crashes the entry
// point (a signal, a sanitizer report, an uncaught exception) is written to a file named in the
// output, to be kept in the corpus with the fix. Errors the inputs raise are reported headless (no
// dialog, nothing printed), as in a headless run.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Set by the sanitizers' run-time where it is linked.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

uint32_t g_state = 2463534242u;

uint32_t NextRandom() {
    g_state ^= g_state << 13;
    g_state ^= g_state >> 17;
    g_state ^= g_state << 5;
    return g_state;
}

// The input being run, for the crash report; written by the crash handlers with system calls only.
const std::vector<uint8_t>* g_current = nullptr;
char g_crashPath[256] = "";

void WriteText(const char* text) {
    (void)!write(STDERR_FILENO, text, std::strlen(text));
}

void KeepCrashingInput() {
    static volatile sig_atomic_t kept = 0;
    if (kept != 0 || g_current == nullptr) return;
    kept = 1;
    const int file = open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file >= 0) {
        (void)!write(file, g_current->data(), g_current->size());
        close(file);
    }
    WriteText("\nThe input that crashed ");
    WriteText(fuzz::kTargetName);
    WriteText(" is kept in ");
    WriteText(g_crashPath);
    WriteText(": keep it in tests/fuzz/corpus/");
    WriteText(fuzz::kTargetName);
    WriteText("/ with the fix.\n");
}

void CrashSignal(int signal) {
    KeepCrashingInput();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void InstallCrashHandlers() {
    std::snprintf(g_crashPath, sizeof g_crashPath, "%s/crash-%s-%d.bin",
                  std::filesystem::current_path().c_str(), fuzz::kTargetName, int(getpid()));
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(signal, CrashSignal);
    if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(KeepCrashingInput);
}

void Run(const std::vector<uint8_t>& bytes) {
    g_current = &bytes;
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    g_current = nullptr;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The files of a folder in name order.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The files named, folders read as their files in name order.
std::vector<std::filesystem::path> CorpusFiles(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!std::filesystem::is_directory(argv[i])) {
            files.emplace_back(argv[i]);
            continue;
        }
        const std::vector<std::filesystem::path> inFolder = FilesIn(argv[i]);
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

// One random change of the input: bytes flipped, set to edge values, inserted, removed, repeated or
// cut, so that counts, sizes and offsets take values the tails alone rarely give.
void Mutate(std::vector<uint8_t>& bytes) {
    static const uint8_t kEdges[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE};
    const size_t at = bytes.empty() ? 0 : NextRandom() % bytes.size();
    switch (NextRandom() % 7) {
        case 0:
            if (!bytes.empty()) bytes[at] ^= uint8_t(1u << (NextRandom() % 8));
            break;
        case 1:
            if (!bytes.empty()) bytes[at] = kEdges[NextRandom() % sizeof kEdges];
            break;
        case 2:  // a 32-bit word of edge bytes, as a count or a size
            for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
                bytes[at + k] = kEdges[NextRandom() % sizeof kEdges];
            break;
        case 3:
            bytes.insert(bytes.begin() + long(at), uint8_t(NextRandom()));
            break;
        case 4:
            if (!bytes.empty()) bytes.erase(bytes.begin() + long(at));
            break;
        case 5: {  // a stretch repeated
            const size_t length = std::min<size_t>(bytes.size() - at, 1 + NextRandom() % 16);
            const std::vector<uint8_t> stretch(bytes.begin() + long(at), bytes.begin() + long(at + length));
            bytes.insert(bytes.begin() + long(at), stretch.begin(), stretch.end());
            break;
        }
        default:
            bytes.resize(at);
            break;
    }
}

std::vector<std::vector<uint8_t>> GeneratedInputs() {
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
    std::vector<std::vector<uint8_t>> inputs;
    for (const std::string& prefix : prefixes) {
        for (int round = 0; round < fuzz::kRounds; ++round) {
            std::vector<uint8_t> bytes(prefix.begin(), prefix.end());
            const size_t tail = NextRandom() % 256;
            for (size_t i = 0; i < tail; ++i) bytes.push_back(uint8_t(NextRandom()));
            for (size_t cut = 0; cut <= bytes.size(); cut += 1 + bytes.size() / 16)
                inputs.emplace_back(bytes.begin(), bytes.begin() + long(cut));
        }
    }
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    InstallCrashHandlers();
    error_state().headless = true;
    Console_SetPrintSuppressed(true);
    if (argc > 1) {
        const std::vector<std::filesystem::path> files = CorpusFiles(argc, argv);
        for (const std::filesystem::path& file : files) Run(ReadFile(file));
        std::printf("%zu corpus inputs passed\n", files.size());
        return 0;
    }
    const std::vector<std::vector<uint8_t>> generated = GeneratedInputs();
    for (const std::vector<uint8_t>& input : generated) Run(input);
    std::printf("%zu generated inputs passed\n", generated.size());

    // New inputs for the budget: the seeds are the generated inputs and the kept corpus.
    std::vector<std::vector<uint8_t>> seeds = generated;
    if (std::filesystem::is_directory(fuzz::kCorpusFolder))
        for (const std::filesystem::path& file : FilesIn(fuzz::kCorpusFolder))
            seeds.push_back(ReadFile(file));
    const char* budgetText = std::getenv("FUZZ_SECONDS");
    const double budget = budgetText != nullptr ? std::atof(budgetText) : 20.0;
    // Unnamed, the seed is where the generated inputs left the sequence.
    const char* named = std::getenv("FUZZ_SEED");
    if (named != nullptr && std::strcmp(named, "random") == 0)
        g_state = uint32_t(std::chrono::system_clock::now().time_since_epoch().count()) | 1u;
    else if (named != nullptr)
        g_state = std::max(uint32_t(std::strtoul(named, nullptr, 10)), 1u);  // never the stuck 0
    const uint32_t seed = g_state;
    std::printf("new inputs for %.0f s from seed %u (FUZZ_SEED=%u repeats them)\n", budget, seed, seed);
    std::fflush(stdout);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(budget);
    long runs = 0;
    while (std::chrono::steady_clock::now() < until && !seeds.empty()) {
        std::vector<uint8_t> input = seeds[NextRandom() % seeds.size()];
        const int changes = 1 + int(NextRandom() % 8);
        for (int k = 0; k < changes; ++k) Mutate(input);
        Run(input);
        ++runs;
    }
    std::printf("%ld new inputs passed\n", runs);
    return 0;
}
