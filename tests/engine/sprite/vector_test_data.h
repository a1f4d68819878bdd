#pragma once
// Vector sprite data written word by word for the tests and the fuzz target: a 40 x 20 pixel
// sprite of three frames made of squares.

#include <cstdint>
#include <cstring>
#include <vector>

class VectorDataWriter {
public:
    std::vector<uint8_t> bytes;

    VectorDataWriter& word(uint32_t w) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(w >> (8 * i)));
        return *this;
    }
    VectorDataWriter& real(float f) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        return word(w);
    }
    // Stored as the bytes red, green, blue, alpha.
    VectorDataWriter& rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        bytes.insert(bytes.end(), {r, g, b, a});
        return *this;
    }
    VectorDataWriter& affine(float a, float b, float tx, float c, float d, float ty) {
        return real(a).real(b).real(tx).real(c).real(d).real(ty);
    }
    VectorDataWriter& header(int32_t version) {
        if (version == 4) return word(0);  // no version word: 4
        return word(0x80000000u).word(uint32_t(version));
    }
    // A shape record of one subshape holding one mesh: a square of `side` twips from (0, 0), two
    // triangles with four fringe edges and outward normals when the version has them.
    VectorDataWriter& square_shape(int32_t id, int32_t version, const std::vector<uint32_t>& fill,
                                   float side) {
        word(1).word(uint32_t(id)).word(0).word(0).word(0).word(0);  // type, id, bounds
        word(1);                                                     // subshapes
        word(fill.empty() ? 0 : 1).word(0).word(1);                  // fills, line colours, meshes
        for (uint32_t w : fill) word(w);
        word(0).word(fill.empty() ? uint32_t(-1) : 0).word(uint32_t(-1));
        word(4).word(0).word(2).word(0).word(0);  // P, Q, T, LP, LT
        const bool fringe = version >= 5;
        if (version >= 5) word(4).word(4);
        if (version >= 6) word(0).word(0);
        real(0).real(0).real(side).real(0).real(side).real(side).real(0).real(side);
        word(0).word(1).word(2).word(0).word(2).word(3);
        if (fringe) {
            word(0).word(1).word(1).word(2).word(2).word(3).word(3).word(0);
            real(-1).real(-1).real(1).real(-1).real(1).real(1).real(-1).real(1);
        }
        return *this;
    }
    // An image record holding its pixels (data before version 8): the data block, the alpha data
    // and the colour table of palette formats.
    VectorDataWriter& image(int32_t id, int32_t format, int32_t width, int32_t height,
                            const std::vector<uint8_t>& data, const std::vector<uint8_t>& table = {},
                            const std::vector<uint8_t>& alpha = {}) {
        word(2).word(uint32_t(id)).word(uint32_t(format)).word(uint32_t(width)).word(uint32_t(height));
        word(uint32_t(data.size())).word(uint32_t(alpha.size())).word(uint32_t(table.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        bytes.insert(bytes.end(), alpha.begin(), alpha.end());
        bytes.insert(bytes.end(), table.begin(), table.end());
        while (bytes.size() % 4 != 0) bytes.push_back(0);
        return *this;
    }
    // One instance (25 words) at a translation in twips.
    VectorDataWriter& instance(int32_t style, int32_t depth, int32_t clip_depth, float tx, float ty,
                               const int32_t multiply[4] = nullptr, const int32_t add[4] = nullptr) {
        word(1).word(uint32_t(style)).word(uint32_t(depth)).word(uint32_t(clip_depth));
        for (int i = 0; i < 4; ++i) word(uint32_t(multiply != nullptr ? multiply[i] : 256));
        for (int i = 0; i < 4; ++i) word(uint32_t(add != nullptr ? add[i] : 0));
        real(0).real(0).real(0).real(0);
        affine(1, 0, tx, 0, 1, ty);
        return word(0).word(0).word(0);
    }
};

constexpr float kSquareTwips = 400;  // 20 pixels

// A colour word as stored: bytes red, green, blue, alpha.
constexpr uint32_t RgbaWord(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

inline uint32_t FloatWord(float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

// The fill words of a black-to-white linear gradient along x over a square of kSquareTwips.
inline std::vector<uint32_t> GradientFill(int32_t version) {
    // u = x / side.
    std::vector<uint32_t> gradient = {2, 0};
    if (version >= 8) gradient.push_back(uint32_t(-1));
    for (float f : {1.0f / kSquareTwips, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}) gradient.push_back(FloatWord(f));
    gradient.insert(gradient.end(), {0, 0, 0, 2, 0, RgbaWord(0, 0, 0), 255, RgbaWord(255, 255, 255)});
    return gradient;
}

// Styles: 0 a red square (id 1), 1 a black-to-white gradient square (id 2), 2 a green 10-pixel
// square (id 3). Frames: 0 the red square at (0, 0); 1 the gradient square at (0, 0) and the red
// square turned blue by its colour transform at (20, 0); 2 the red square clipped by the green one
// (depth 1, clipping up to depth 2) and a red square at (20, 0) at depth 3.
inline std::vector<uint8_t> TestVectorData(int32_t version = 6, uint32_t masks = 0) {
    VectorDataWriter w;
    w.header(version);
    w.word(3);
    w.square_shape(1, version, {1, RgbaWord(255, 0, 0)}, kSquareTwips);
    w.square_shape(2, version, GradientFill(version), kSquareTwips);
    w.square_shape(3, version, {1, RgbaWord(0, 255, 0)}, kSquareTwips / 2);
    w.word(0).word(3).real(0).real(800).real(0).real(400);  // kept word, frames, bounds
    w.word(masks).word(40).word(20);
    w.word(1).real(0).real(400).real(0).real(400);
    w.instance(0, 1, 0, 0, 0);
    const int32_t to_blue_multiply[4] = {0, 256, 256, 256}, to_blue_add[4] = {0, 0, 255, 0};
    w.word(2).real(0).real(800).real(0).real(400);
    w.instance(1, 1, 0, 0, 0);
    w.instance(0, 2, 0, kSquareTwips, 0, to_blue_multiply, to_blue_add);
    w.word(3).real(0).real(800).real(0).real(400);
    w.instance(2, 1, 2, 0, 0);
    w.instance(0, 2, 0, 0, 0);
    w.instance(0, 3, 0, kSquareTwips, 0);
    for (uint32_t i = 0; i < masks; ++i) {
        // Left half solid: each row is 20 ones then 20 zeros.
        std::vector<uint8_t> runs;
        for (int row = 0; row < 20; ++row) runs.insert(runs.end(), {0x80 | 19, 19});
        w.word(uint32_t(runs.size()));
        w.bytes.insert(w.bytes.end(), runs.begin(), runs.end());
        while (w.bytes.size() % 4 != 0) w.bytes.push_back(0);
    }
    return w.bytes;
}

// Styles: 0 an image (id 7) of the given format and size, 1 a square (id 1) filled with it clamped,
// the image spread over the square, 2 the gradient square (id 2). One 40 x 20 frame: the image
// square at (0, 0), the gradient square at (20, 0).
inline std::vector<uint8_t> TestBitmapVectorData(int32_t version, int32_t format, int32_t width,
                                                 int32_t height, const std::vector<uint8_t>& data,
                                                 const std::vector<uint8_t>& table = {},
                                                 const std::vector<uint8_t>& alpha = {}) {
    VectorDataWriter w;
    w.header(version);
    w.word(3);
    w.image(7, format, width, height, data, table, alpha);
    std::vector<uint32_t> fill = {3, 1, 7};
    for (float f : {float(width) / kSquareTwips, 0.0f, 0.0f, 0.0f, float(height) / kSquareTwips, 0.0f})
        fill.push_back(FloatWord(f));
    fill.insert(fill.end(), {0, 0, 0});
    w.square_shape(1, version, fill, kSquareTwips);
    w.square_shape(2, version, GradientFill(version), kSquareTwips);
    w.word(0).word(1).real(0).real(800).real(0).real(400);  // kept word, frames, bounds
    w.word(0).word(40).word(20);
    w.word(2).real(0).real(800).real(0).real(400);
    w.instance(1, 1, 0, 0, 0);
    w.instance(2, 2, 0, kSquareTwips, 0);
    return w.bytes;
}
