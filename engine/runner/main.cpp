#include "engine/code/game_descriptor.h"
#include "engine/runner/runner.h"

int main(int argc, char** argv) {
    return RunnerMain(argc, argv, GameDescriptor_Get());
}
