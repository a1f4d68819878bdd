/*
 * Builds vertex layouts one element at a time for scripts and keeps the closed ones in a table in
 * g_graphics. Begin opens a single format, the add built-ins all go through add_element, and end
 * gives the format an id, declares it on the device and moves it into the table. Lookups go
 * through a one-entry cache holding a raw pointer into that table, so code that removes a format
 * must also clear the cache. Deleting flushes the graphics first and then releases the device's
 * declaration.
 */
#include "engine/graphics/vertex_format.h"

#include <algorithm>
#include <memory>

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/script_value.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"

namespace {

// The format of the id, or the table's end.
std::vector<std::unique_ptr<VertexFormat>>::iterator find_format(VertexFormatTable& t, int32_t id) {
    // A linear scan by id. It returns an iterator rather than a pointer so that deletion can erase
    // at the position found.
    return std::find_if(t.formats.begin(), t.formats.end(), [id](const auto& f) { return f->id == id; });
}

void declare_on_device(VertexFormat& format) {
    std::vector<GpuVertexElement> elements;
    elements.reserve(format.elements.size());
    // Counts the elements already seen of each usage, so that repeated usages get rising indices:
    // two texture coordinates (usage 4) are declared as 4/0 and 4/1.
    int same_usage[16] = {};
    for (const VertexElement& e : format.elements) {
        // The mask keeps the index inside the 16 counters; usages accepted from scripts are 1 to
        // 14, so no two of them share a counter.
        const int usage = e.usage & 15;
        elements.push_back(
            {uint16_t(e.offset), uint8_t(e.type), uint8_t(e.usage), uint8_t(same_usage[usage]++)});
    }
    format.declared =
        g_gpu_device.CreateVertexDeclaration(uint32_t(format.id), elements.data(), int(elements.size()));
    // A failed declaration is only logged. The format still enters the table with declared false,
    // and its id and vertex size work as usual.
    if (!format.declared) DebugConsole.Output("Could not create native vertex format\n");
}

// Releases only what the device accepted, and clearing the flag makes a second call do nothing.
void release_declaration(VertexFormat& format) {
    if (format.declared) g_gpu_device.ReleaseVertexDeclaration(uint32_t(format.id));
    format.declared = false;
}

// Adds an element to the format being built; the texts name the built-in for its two refusals.
void add_element(int32_t type, int32_t usage, const char* no_format, const char* too_many) {
    VertexFormatTable& t = g_graphics.vertex_formats;
    // Tested before the element limit because next_bit is also 0 after a format has been closed;
    // the other order would then report too many elements instead of a missing begin.
    if (!t.building) {
        ShowRuntimeError(no_format, false);
        return;
    }
    // The bit moves up by one per element and is shifted out of its 32 bits after the 32nd, so
    // zero means the format is full.
    if (t.next_bit == 0) {
        ShowRuntimeError(too_many, false);
        return;
    }
    VertexFormat& f = *t.building;
    int32_t offset = 0;
    // The new element starts where the earlier ones end, with no padding. A 3D position, a colour
    // and a texture coordinate land at offsets 0, 12 and 16 and give a vertex of 24 bytes.
    for (const VertexElement& e : f.elements) offset += vertex_element_size(e.type);
    f.elements.push_back({offset, type, usage, t.next_bit});
    f.element_mask |= t.next_bit;
    f.vertex_size = offset + vertex_element_size(type);
    // Records which usages occur, one bit per usage: position (1) and colour (2) give 0b110. A
    // repeated usage leaves the mask unchanged.
    f.usage_mask |= 1u << (uint32_t(usage) & 31);
    t.next_bit <<= 1;
}

}  // namespace

// Types 1 to 4 are that many 4-byte floats, while the packed types 5 and 6 take 4 bytes in all.
// Offsets and vertex sizes are sums of these values, so they must match what the device reads for
// each type.
int32_t vertex_element_size(int32_t type) {
    switch (type) {
        case 1:
            return 4;
        case 2:
            return 8;
        case 3:
            return 12;
        case 4:
            return 16;
        case 5:
        case 6:
            return 4;
        default:
            return 0;
    }
}

VertexFormat* vertex_format_find(int32_t id) {
    VertexFormatTable& t = g_graphics.vertex_formats;
    // Serves repeated lookups of the same id without a scan. The cached pointer survives growth of
    // the table, because the vector moves only the unique_ptrs and not the formats they own.
    if (t.cache != nullptr && t.cache->id == id) return t.cache;
    const auto found = find_format(t, id);
    // A miss empties the cache, so an unknown id is searched for again on each call.
    t.cache = found != t.formats.end() ? found->get() : nullptr;
    return t.cache;
}

int32_t vertex_format_vertex_size(uint32_t id) {
    const VertexFormat* f = vertex_format_find(int32_t(id));
    return f != nullptr ? f->vertex_size : 0;
}

void vertex_formats_free_all() {
    // Flushed first, so that pending drawing goes out while the declarations still exist.
    GraphicsFlush();
    for (auto& format : g_graphics.vertex_formats.formats) release_declaration(*format);
    // A format still being built, its next bit and the running number are not touched here; the
    // cache is cleared because its target has just been destroyed.
    g_graphics.vertex_formats.formats.clear();
    g_graphics.vertex_formats.cache = nullptr;
}

void F_vertex_format_begin(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue*) {
    // The result is -1 on every path, success included; a script gets the id only from
    // vertex_format_end.
    value_set_real(&result, -1.0);
    VertexFormatTable& t = g_graphics.vertex_formats;
    if (argc != 0) {
        ShowRuntimeError("vertex_format_begin(): Illegal argument count", false);
        return;
    }
    if (t.building) {
        ShowRuntimeError("vertex_format_begin(): Can't start a new format, still creating another one.",
                         false);
        return;
    }
    t.building = std::make_unique<VertexFormat>();
    // The first element gets bit 0; from here on a zero next_bit stands for a full format.
    t.next_bit = 1;
}

void F_vertex_format_add_position(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    add_element(2, 1, "vertex_format_add_position(): haven't started a new format.",
                "vertex_format_add_position(): Too many elements");
}

void F_vertex_format_add_position_3d(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    add_element(3, 1, "vertex_format_add_position_3d(): haven't started a new format.",
                "vertex_format_add_position_3d(): Too many elements");
}

void F_vertex_format_add_colour(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    add_element(5, 2, "vertex_format_add_colour(): haven't started a new format.",
                "vertex_format_add_colour(): Too many elements");
}

void F_vertex_format_add_normal(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    add_element(3, 3, "vertex_format_add_normal(): haven't started a new format.",
                "vertex_format_add_normal(): Too many elements");
}

void F_vertex_format_add_textcoord(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    add_element(2, 4, "vertex_format_add_textcoord(): haven't started a new format.",
                "vertex_format_add_textcoord(): Too many elements");
}

// The arguments are checked before add_element looks for an open format, so an illegal type is
// reported as such even when no format was begun.
void F_vertex_format_add_custom(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t type = arg_int32(args, 0);
    const int32_t usage = arg_int32(args, 1);
    if (type < 1 || type > 6) {
        ShowRuntimeError("vertex_format_add_custom(): illegal types", false);
        return;
    }
    if (usage < 1 || usage > 14) {
        ShowRuntimeError("vertex_format_add_custom(): illegal usage", false);
        return;
    }
    add_element(type, usage, "vertex_format_add_custom(): haven't started a new format.",
                "vertex_format_add_custom(): Too many elements");
}

void F_vertex_format_end(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    VertexFormatTable& t = g_graphics.vertex_formats;
    // On this refusal the result is left as the caller passed it in.
    if (!t.building) {
        ShowRuntimeError("vertex_format_end(): Can't end format, you haven't started one yet.", false);
        return;
    }
    // Moving the pointer out leaves building null, which is what lets the next begin succeed.
    std::unique_ptr<VertexFormat> f = std::move(t.building);
    // Running number 5 gives id 0x1000005. The id must be set before declare_on_device, which
    // registers the layout under it.
    f->id = int32_t(kVertexFormatIdBit | uint32_t(t.running_number++));
    declare_on_device(*f);
    // Copied now because f is null once it has been moved into the table.
    const int32_t id = f->id;
    t.formats.push_back(std::move(f));
    t.next_bit = 0;
    value_set_real(&result, double(id));
}

void F_vertex_format_delete(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    // Drawing already batched may use the format, so it is sent before the declaration goes. The
    // flush happens even if the id turns out to be unknown, which is otherwise ignored.
    GraphicsFlush();
    VertexFormatTable& t = g_graphics.vertex_formats;
    const auto found = find_format(t, int32_t(arg_uint32(args, 0)));
    if (found == t.formats.end()) return;
    release_declaration(**found);
    // Has to precede the erase, which destroys the format and would leave the cache dangling.
    if (t.cache == found->get()) t.cache = nullptr;
    t.formats.erase(found);
}

void register_vertex_format_functions(const BuiltinContext& builtins) {
    // The colour/color and textcoord/texcoord pairs are two spellings of one function; messages
    // raised through either use the first spelling.
    static constexpr BuiltinEntry kEntries[] = {
        {"vertex_format_begin", F_vertex_format_begin, 0, 0},
        {"vertex_format_add_position", F_vertex_format_add_position, 0, 0},
        {"vertex_format_add_position_3d", F_vertex_format_add_position_3d, 0, 0},
        {"vertex_format_add_colour", F_vertex_format_add_colour, 0, 0},
        {"vertex_format_add_color", F_vertex_format_add_colour, 0, 0},
        {"vertex_format_add_normal", F_vertex_format_add_normal, 0, 0},
        {"vertex_format_add_textcoord", F_vertex_format_add_textcoord, 0, 0},
        {"vertex_format_add_texcoord", F_vertex_format_add_textcoord, 0, 0},
        {"vertex_format_add_custom", F_vertex_format_add_custom, 2, 0},
        {"vertex_format_end", F_vertex_format_end, 0, 0},
        {"vertex_format_delete", F_vertex_format_delete, 1, 0},
    };
    add_builtins(builtins, kEntries);
}
