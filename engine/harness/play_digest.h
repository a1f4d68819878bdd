#pragma once
// The digest of the play state a trace holds every kPlayDigestInterval steps, one line:
//   digest <step> <state> <score> <medal level> <threat level> <rank> <count> <id>:<instance> ...
// <state> is a hash of all the rest and of every instance's whole hash (16 hex digits); then the
// run's score (global.myscore), medal level, threat level and rank; the number of active instances
// and, by id, each one's id with the top byte of a hash of its object, place, motion, image, alarms
// and every variable it holds (2 hex digits). Reals are hashed by their bits, texts by their bytes,
// references by their kind alone, so the same run gives the same line on every machine.

#include <cstdint>
#include <cstdio>

constexpr int64_t kPlayDigestInterval = 60;

// Writes the digest line of the step.
void PlayDigest_Write(FILE* trace, int64_t step);
