#pragma once
// A 3-D model: its list of drawing commands and the recorders its draws replay them into.

#include <cstdint>
#include <memory>
#include <vector>

class GraphicsRecorder;

struct ModelCommand {
    int32_t kind = 0;
    // Ten values; the colours of kinds 3, 5, 7 and 9 and closed and steps of kinds 11 to 13 are
    // integers, the rest floats. Unused values are 0.
    union Value {
        float f;
        int32_t i;
    } values[10] = {};
};

struct Graphics3DModel {
    std::vector<ModelCommand> commands;
    std::vector<std::unique_ptr<GraphicsRecorder>> recorders;
    ~Graphics3DModel();
    void clear();
    void add_command(const ModelCommand& command) { commands.push_back(command); }
};
