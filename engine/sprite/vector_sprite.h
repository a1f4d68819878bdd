#pragma once
// Vector sprite data: pre-triangulated shapes placed by the frames of a vector sprite, with
// solid, gradient and bitmap fills and fringe geometry for antialiased edges. Coordinates are in
// twips (1/20 pixel). Every count, index and length of the data is checked while it is read;
// data that does not hold together is refused as a whole.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/game_data_format.h"

constexpr float kTwipsToPixels = gamedata::kVectorTwipsToPixels;
// At most this many points of one mesh are transformed (the size of the shared point tables).
constexpr int kVectorMaxPoints = 65536;

struct VectorGradientStop {
    int32_t position;  // 0..255
    uint32_t colour;   // 0xAARRGGBB
};

// 2-D affine matrix as stored: x' = a·x + b·y + tx, y' = c·x + d·y + ty.
struct VectorAffine {
    float a, b, tx, c, d, ty;
};

struct VectorFillStyle {
    int32_t kind = 0;  // 1 solid, 2 gradient, 3 bitmap; anything else fills nothing
    uint32_t colour = 0;
    int32_t gradient_kind = 0;  // 0 linear, 1 radial
    int32_t page_entry = -1;    // index into the sprite's page entries, -1 none
    VectorAffine matrix{};
    std::vector<VectorGradientStop> stops;
    int32_t texture = -1;   // gradient texture id
    int32_t fill_mode = 0;  // bitmaps: 0 and 2 repeat, 1 and 3 clamp
    int32_t bitmap_id = 0;
    int32_t bitmap_record = -1;  // index of the image record, -1 none
};

struct VectorMesh {
    int32_t fill_style = -1;
    int32_t line_colour = -1;
    std::vector<float> points;        // x, y pairs
    std::vector<uint16_t> triangles;  // three point indices each
    std::vector<float> line_points;   // x, y pairs
    std::vector<uint16_t> line_triangles;
    std::vector<uint16_t> fill_edges;  // two point indices each
    std::vector<float> fill_normals;   // one x, y pair per point
    std::vector<uint16_t> line_edges;
    std::vector<float> line_normals;
};

struct VectorSubshape {
    std::vector<VectorFillStyle> fills;
    std::vector<uint32_t> line_colours;
    std::vector<VectorMesh> meshes;
};

struct VectorStyle {
    int32_t type = 0;  // 1 shape, 2 bitmap image
    int32_t id = 0;
    std::vector<VectorSubshape> subshapes;
    // Bitmap images.
    int32_t format = 0, width = 0, height = 0;
    int32_t page_entry = -1;
    int32_t texture = -1;
};

struct VectorInstance {
    bool has_shape = false;
    int32_t style = 0;
    int32_t depth = 0;
    int32_t clip_depth = 0;
    int32_t multiply[4] = {256, 256, 256, 256};  // red, green, blue, alpha; 256 = 1.0
    int32_t add[4] = {0, 0, 0, 0};
    float bounds[4] = {0, 0, 0, 0};
    float matrix[16] = {};  // row-major 4 × 4 embedding the 2-D matrix, translation in twips
};

struct VectorFrame {
    float bounds[4] = {0, 0, 0, 0};  // left, right, top, bottom in pixels
    std::vector<VectorInstance> instances;
};

struct VectorSprite {
    int32_t version = 4;
    std::vector<VectorStyle> styles;
    float bounds[4] = {0, 0, 0, 0};  // left, right, top, bottom in pixels
    int32_t frame_count = 0;
    std::vector<VectorFrame> frames;
    int32_t mask_width = 0, mask_height = 0;
    std::vector<std::vector<uint8_t>> masks;  // run-length data per mask

    ~VectorSprite();
    // Releases every texture the records made.
    void free_textures();
};

// Reads vector data of `length` bytes. Null, with the reason in `error`, when any count, index or
// length does not fit the data.
std::unique_ptr<VectorSprite> vector_sprite_read(const uint8_t* data, size_t length, std::string& error);

// The colour of a gradient at a position 0..255, as 0xAARRGGBB.
uint32_t gradient_colour(const VectorFillStyle& fill, int32_t position);
void create_gradient_texture(VectorFillStyle& fill);
// Makes the texture of one image record from its stored bytes; a failed decode leaves none.
void decode_vector_bitmap(VectorStyle& record, const uint8_t* data, size_t data_length, const uint8_t* alpha,
                          size_t alpha_length, const uint8_t* table, size_t table_length,
                          const uint8_t* jpeg_tables, size_t jpeg_tables_length);
// Expands run-length mask data into a mask of `size` bytes (1 solid, 0 empty).
void vector_mask_expand(const uint8_t* runs, size_t length, std::vector<uint8_t>& mask);
// A bound in pixels truncated to an integer; bounds beyond the integers are held at their ends and
// a bound that is not a number gives 0.
int32_t vector_bound_to_int(float bound);
