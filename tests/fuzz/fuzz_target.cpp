// A fuzz target's settings, from its build's definitions.
#include "tests/fuzz/fuzz_target.h"

// A target whose every input is slow to run builds with fewer random tails.
#ifndef FUZZ_ROUNDS
#define FUZZ_ROUNDS 64
#endif

namespace fuzz {

const char* const kTargetName = FUZZ_NAME;
const char* const kCorpusFolder = FUZZ_CORPUS_DIR;
const int kRounds = FUZZ_ROUNDS;

}  // namespace fuzz
