#pragma once
// One fuzz target's settings, built with the target (fuzz_target.cpp); the driver is built once for
// every target.

namespace fuzz {

extern const char* const kTargetName;    // as in tests/fuzz/corpus/<name>/
extern const char* const kCorpusFolder;  // the inputs that once crashed it
extern const int kRounds;                // random tails per prefix of the generated inputs

}  // namespace fuzz
