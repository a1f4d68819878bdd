#pragma once
// A vertex format: its elements with their offsets, types and usages, and the vertex size.

#include <cstdint>
#include <vector>

constexpr uint32_t kVertexFormatIdBit = 0x1000000;
constexpr int kVertexFormatMaxElements = 32;

struct VertexElement {
    int32_t offset;  // bytes from the start of the vertex
    int32_t type;    // 1..4 floats, 5 colour, 6 four unsigned bytes
    int32_t usage;   // 1..14
    uint32_t bit;    // 1 << position in the format
};

struct VertexFormat {
    int32_t id = 0;
    std::vector<VertexElement> elements;
    bool declared = false;  // the device holds its layout
    uint32_t element_mask = 0;
    int32_t vertex_size = 0;
    uint32_t usage_mask = 0;
};
