/*
 * Supplies main, which runs the benchmarks that the linked files register.
 */
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
