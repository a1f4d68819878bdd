/*
 * Hands the process arguments and the built-in game descriptor to the runner.
 */
#include "engine/code/game_descriptor.h"
#include "engine/runner/runner.h"

int main(int argc, char** argv) {
    return runner_main(argc, argv, GameDescriptor_Get());
}
