/*
 * Keeps 3D models as lists of commands and draws them through recordings. Adding, or loading text
 * from a file or buffer, fills a model's list, and saving writes the same text form. The first
 * draw with a texture replays the list through the primitive functions into a new recorder; later
 * draws reuse that recorder while it is valid. Models live in g_graphics.models, where a null slot
 * is free, and scripts name them by slot index. Adding, loading, saving and replaying must agree
 * on which values are integers, as model_value_is_integer lays down.
 */
#include "engine/graphics/model_3d.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/buffer/buffer_manager.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/primitives_3d.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"

namespace {

// Above this a texture value is the address of a TexturePageEntry; from 0 up to it, it is a
// texture number. -1 means no texture.
constexpr intptr_t kModelPageEntryThreshold = 16384;

// Reads lines: a line ends at a line feed, a carriage return, a NUL or the end; terminators at
// the start of a line are skipped.
class LineReader {
public:
    // Keeps the pointer and copies nothing, so the data must outlive the reader.
    LineReader(const char* data, size_t length) : data_(data), length_(length) {}
    bool next(std::string& line) {
        while (pos_ < length_ && IsEnd(data_[pos_])) ++pos_;
        if (pos_ >= length_) {
            // Emptied so that a caller who ignores the result, as model_load_text does for the
            // count, sees no text from the line before.
            line.clear();
            return false;
        }
        const size_t start = pos_;
        while (pos_ < length_ && !IsEnd(data_[pos_])) ++pos_;
        line.assign(data_ + start, pos_ - start);
        return true;
    }
    // Lines left (each holds at least one character).
    size_t remaining_lines() const {
        // Counts the starts of lines without moving the reader, and skips empty lines as next()
        // does: "a", two line feeds and "b" make 2.
        size_t lines = 0;
        bool in_line = false;
        for (size_t i = pos_; i < length_; ++i) {
            const bool end = IsEnd(data_[i]);
            if (!end && !in_line) ++lines;
            in_line = !end;
        }
        return lines;
    }

private:
    static bool IsEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }
    const char* data_;
    size_t length_;
    size_t pos_ = 0;
};

DeviceTexture* device_of(intptr_t texture) {
    if (texture == -1) return nullptr;
    if (texture > kModelPageEntryThreshold) {
        // The value is followed as a pointer, so the page entry must still exist at this point.
        const int id = reinterpret_cast<const TexturePageEntry*>(texture)->texture;
        return GR_Texture_IsValid(id) ? GR_Texture_GetDevice(id) : nullptr;
    }
    return texture >= 0 && GR_Texture_IsValid(int(texture)) ? GR_Texture_GetDevice(int(texture)) : nullptr;
}

bool recorder_still_valid(const GraphicsRecorder& r) {
    const intptr_t t = r.texture_value();
    // No texture and page entries pass without a check. A texture number must still lead to the
    // device texture that was recorded, because the number may have been given another one since.
    if (t == -1 || t > kModelPageEntryThreshold) return true;
    return t >= 0 && GR_Texture_IsValid(int(t)) && GR_Texture_GetDevice(int(t)) == r.texture();
}

float F(const ModelCommand& c, int k) {
    return c.values[k].f;
}
int32_t I(const ModelCommand& c, int k) {
    return c.values[k].i;
}

// Replays a command through the builder; true when it took the drawing colour.
bool Replay(const ModelCommand& c, intptr_t texture) {
    // Vertices without a colour of their own and all the shapes take the drawing colour and give
    // true; the coloured vertices give false. An unknown kind, which a loaded text may contain, is
    // passed over.
    switch (c.kind) {
        case 0:
            // The primitive kind is stored as a float, so it is rounded: 3.9999 gives 4, where a
            // plain cast would give 3.
            d3d_primitive_begin_direct(int(std::lround(F(c, 0))), texture);
            return false;
        case 1:
            d3d_primitive_end_direct();
            return false;
        case 2:
            d3d_vertex_direct(F(c, 0), F(c, 1), F(c, 2));
            return true;
        case 3:
            d3d_vertex_colour_direct(F(c, 0), F(c, 1), F(c, 2), I(c, 3), F(c, 4));
            return false;
        case 4:
            d3d_vertex_texture_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4));
            return true;
        case 5:
            d3d_vertex_texture_colour_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), I(c, 5), F(c, 6));
            return false;
        case 6:
            d3d_vertex_normal_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5));
            return true;
        case 7:
            d3d_vertex_normal_colour_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), I(c, 6),
                                            F(c, 7));
            return false;
        case 8:
            d3d_vertex_normal_texture_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), F(c, 6),
                                             F(c, 7));
            return true;
        case 9:
            d3d_vertex_normal_texture_colour_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5),
                                                    F(c, 6), F(c, 7), I(c, 8), F(c, 9));
            return false;
        case 10:
            d3d_draw_block_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), texture, F(c, 6),
                                  F(c, 7));
            return true;
        case 11:
            // Only the low byte of the flag counts: 256 is false here.
            d3d_draw_cylinder_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), texture, F(c, 6),
                                     F(c, 7), (I(c, 8) & 0xFF) != 0, I(c, 9));
            return true;
        case 12:
            d3d_draw_cone_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), texture, F(c, 6),
                                 F(c, 7), (I(c, 8) & 0xFF) != 0, I(c, 9));
            return true;
        case 13:
            d3d_draw_ellipsoid_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), texture, F(c, 6),
                                      F(c, 7), I(c, 8));
            return true;
        case 14:
            d3d_draw_wall_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), texture, F(c, 6),
                                 F(c, 7));
            return true;
        case 15:
            d3d_draw_floor_direct(F(c, 0), F(c, 1), F(c, 2), F(c, 3), F(c, 4), F(c, 5), texture, F(c, 6),
                                  F(c, 7));
            return true;
        default:
            return false;
    }
}

bool ReadFile(const char* path, std::string& out) {
    // Opened as binary so that the bytes arrive unchanged; LineReader deals with both styles of
    // line ending.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

// In the vertex kinds the integer is the packed colour, which follows the coordinates. Kind 9 has
// three for position, three for the normal and two for the texture, so its colour is at 8 and its
// alpha, a float, at 9. A new kind with an integer value needs a case here as well as in Replay.
bool model_value_is_integer(int32_t kind, int k) {
    switch (kind) {
        case 3:
            return k == 3;
        case 5:
            return k == 5;
        case 7:
            return k == 6;
        case 9:
            return k == 8;
        case 11:
        case 12:
            return k == 8 || k == 9;
        case 13:
            return k == 8;
        default:
            return false;
    }
}

Graphics3DModel::~Graphics3DModel() = default;

// The recorders go too, because they hold what the old commands drew.
void Graphics3DModel::clear() {
    commands.clear();
    recorders.clear();
}

Graphics3DModel* model_get(int32_t index) {
    // Gives null for an index out of range and also for a destroyed model, so callers need one
    // test for both.
    if (index < 0 || size_t(index) >= g_graphics.models.size()) return nullptr;
    return g_graphics.models[size_t(index)].get();
}

void model_table_reset() {
    g_graphics.models.clear();
}

int32_t d3d_model_create_direct() {
    // The lowest free slot is used first: with models 0, 1 and 2, destroying 1 makes the next
    // create return 1. An index that a script kept can therefore come to mean a new model.
    for (size_t i = 0; i < g_graphics.models.size(); ++i)
        if (!g_graphics.models[i]) {
            g_graphics.models[i] = std::make_unique<Graphics3DModel>();
            return int32_t(i);
        }
    g_graphics.models.push_back(std::make_unique<Graphics3DModel>());
    return int32_t(g_graphics.models.size() - 1);
}

void d3d_model_destroy_direct(int32_t index) {
    // Empties the slot and leaves it in the table, since erasing it would shift the indexes of the
    // models behind it.
    if (model_get(index) != nullptr) g_graphics.models[size_t(index)].reset();
}

void d3d_model_clear_direct(int32_t index) {
    if (Graphics3DModel* m = model_get(index)) m->clear();
}

std::string model_text(const Graphics3DModel& model, bool file_form) {
    std::string text = "100\n" + std::to_string(model.commands.size()) + "\n";
    // Large enough for ten of the largest floats: each takes at most 46 characters with its space,
    // so with the kind a line stays under 480.
    char line[512];
    for (const ModelCommand& c : model.commands) {
        int n = std::snprintf(line, sizeof line, "%d", c.kind);
        for (int k = 0; k < 10; ++k) {
            const double value =
                model_value_is_integer(c.kind, k) ? double(c.values[k].i) : double(c.values[k].f);
            n += std::snprintf(line + n, sizeof line - size_t(n), file_form ? " %10.4f" : " %.4f", value);
            // snprintf returns the length it wanted, so n could pass the end; stopping here keeps
            // the remaining size from wrapping round.
            if (n >= int(sizeof line) - 1) break;
        }
        text += line;
        text += '\n';
    }
    return text;
}

bool d3d_model_save_direct(int32_t index, const char* path) {
    const Graphics3DModel* m = model_get(index);
    // Tested before the file is opened, so a bad index does not empty an existing file.
    if (m == nullptr || path == nullptr) return false;
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    const std::string text = model_text(*m, true);
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so that it runs even after a failed write. Its result counts because
    // buffered data may be written only then.
    return std::fclose(f) == 0 && ok;
}

bool d3d_model_save_buffer_direct(int32_t index, int32_t buffer) {
    const Graphics3DModel* m = model_get(index);
    IBuffer* b = buffer_get(buffer);
    if (m == nullptr || b == nullptr) return false;
    const std::string text = model_text(*m, false);
    size_t start = 0;
    while (start < text.size()) {
        // model_text ends each line with a line feed, so the search always succeeds. Without the
        // last one, npos + 1 would be 0 and the loop would start over.
        const size_t end = text.find('\n', start) + 1;
        b->buffer_write_string(text.substr(start, end - start).c_str());
        start = end;
    }
    b->Seek(0, 0);
    return true;
}

bool model_load_text(Graphics3DModel& model, const char* data, size_t length) {
    // Cleared before any check, so a failed load leaves an empty model, not the old one.
    model.clear();
    if (data == nullptr) return false;
    LineReader reader(data, length);
    std::string line;
    if (!reader.next(line) || line != "100") return false;
    reader.next(line);
    // A missing or unreadable count gives 0, and the load then succeeds with no commands.
    long count = std::strtol(line.c_str(), nullptr, 10);
    // The count cannot promise more commands than there are lines.
    if (count < 0) count = 0;
    // Limits the reserve below as well as the loop: a count of 1000000 followed by three lines
    // becomes 3.
    if (size_t(count) > reader.remaining_lines()) count = long(reader.remaining_lines());
    model.commands.reserve(size_t(count));
    int kind = 0;
    // Declared outside the loop, and sscanf leaves fields it cannot match alone, so a short line
    // takes its remaining numbers from the line before.
    float scanned[10] = {};
    for (long i = 0; i < count; ++i) {
        reader.next(line);
        std::sscanf(line.c_str(), "%d %f %f %f %f %f %f %f %f %f %f", &kind, &scanned[0], &scanned[1],
                    &scanned[2], &scanned[3], &scanned[4], &scanned[5], &scanned[6], &scanned[7], &scanned[8],
                    &scanned[9]);
        ModelCommand c;
        c.kind = kind;
        for (int k = 0; k < 10; ++k) {
            // Converting a float outside the int32_t range is undefined, so such values,
            // infinities and NaN become 0. Integers pass through a float here, which is exact up
            // to 16777216 and so holds any 0xBBGGRR colour.
            if (model_value_is_integer(kind, k))
                c.values[k].i = std::isfinite(scanned[k]) && std::fabs(scanned[k]) < 2147483648.0f
                                    ? int32_t(scanned[k])
                                    : 0;
            else
                c.values[k].f = scanned[k];
        }
        model.commands.push_back(c);
    }
    return true;
}

bool d3d_model_load_direct(int32_t index, const char* path) {
    Graphics3DModel* m = model_get(index);
    if (m == nullptr) return false;
    m->clear();
    std::string data;
    if (path == nullptr || !ReadFile(path, data) || data.empty()) return false;
    return model_load_text(*m, data.data(), data.size());
}

bool d3d_model_load_buffer_direct(int32_t index, int32_t buffer) {
    Graphics3DModel* m = model_get(index);
    if (m == nullptr) return false;
    m->clear();
    const IBuffer* b = buffer_get(buffer);
    if (b == nullptr || b->m_data == nullptr || b->m_used_size <= 0) return false;
    // Takes the smaller of the two sizes so that the read stays inside the buffer's memory.
    const int32_t used = b->m_used_size < b->m_size ? b->m_used_size : b->m_size;
    return model_load_text(*m, reinterpret_cast<const char*>(b->m_data), size_t(used));
}

void d3d_model_draw_direct(int32_t index, float x, float y, float z, intptr_t texture) {
    Graphics3DModel* m = model_get(index);
    if (m == nullptr) return;
    // The lowest bit is dropped before the comparison with the marker, so 0xFFFFFF and 0xFFFFFE
    // count as the same colour.
    const uint32_t colour = g_graphics.colour.colour & 0xFFFFFFFEu;
    for (auto it = m->recorders.begin(); it != m->recorders.end(); ++it) {
        if ((*it)->texture_value() != texture) continue;
        if (recorder_still_valid(**it)) {
            if ((*it)->colour_marker() != colour) (*it)->set_colour(colour);
            (*it)->draw(x, y, z);
            return;
        }
        // Erasing ends the use of the iterator, so the loop stops here and the code below records
        // the model again for this texture.
        m->recorders.erase(it);
        break;
    }
    m->recorders.push_back(std::make_unique<GraphicsRecorder>(texture, device_of(texture), colour));
    GraphicsRecorder* recorder = m->recorders.back().get();
    // Kept and put back after the replay, so that a recording already under way goes on with its
    // own recorder.
    GraphicsRecorder* previous = primitives_3d_recorder();
    primitives_3d_set_recorder(recorder);
    bool took_colour = false;
    // |= evaluates Replay for every command; a short-circuiting || would stop replaying after the
    // first one that took the colour.
    for (const ModelCommand& c : m->commands) took_colour |= Replay(c, texture);
    primitives_3d_set_recorder(previous);
    // The marker goes to 0 when no command used the drawing colour, in place of the colour passed
    // at construction.
    if (!took_colour) recorder->set_colour_marker(0);
    recorder->draw(x, y, z);
}

void d3d_model_add_direct(int32_t index, int32_t kind, const double* values, int count) {
    Graphics3DModel* m = model_get(index);
    if (m == nullptr) return;
    ModelCommand c;
    c.kind = kind;
    // Values past the tenth are ignored, in line with the ten that saving and loading handle.
    for (int k = 0; k < count && k < 10; ++k) {
        if (model_value_is_integer(kind, k))
            c.values[k].i = int32_t(values[k]);
        else
            c.values[k].f = float(values[k]);
    }
    m->add_command(c);
}
