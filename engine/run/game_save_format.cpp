/*
 * Turns the running game into a flat run of buffer values and back. GameSave_Write walks the live
 * state, GameSave_Read parses the same run into a separate SavedGame, and GameSave_Apply builds
 * cameras, rooms and instances from that record and puts them in play. The values carry no field
 * names, so each write helper and its read helper must handle the same fields in the same order
 * and width; a field added to one belongs in the other, and in the record size where there is one.
 * Reading checks the counts and indexes that the later steps rely on, and applying trusts that
 * this was done.
 */
#include "engine/run/game_save_format.h"
#include "engine/graphics/draw_state_builtins.h"

#include <algorithm>
#include <cstring>

#include "engine/base/random_generator.h"
#include "engine/buffer/ibuffer.h"
#include "engine/buffer/value_serialise.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/code/variable_names.h"
#include "engine/data/game_header.h"
#include "engine/event/game_run.h"
#include "engine/event/game_values.h"
#include "engine/event/step_hooks.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/instance_store.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/particle/particle_system.h"
#include "engine/room/layer_instances.h"
#include "engine/room/layer_model.h"
#include "engine/room/room_life.h"
#include "engine/room/room_table.h"
#include "engine/run/frame_step.h"
#include "engine/variable/global_variables.h"

namespace {

// Rooms are written with exactly this many backgrounds and views and no count ahead of them, so a
// change here changes the format for both the writer and the reader.
constexpr int kRoomBackgrounds = 8, kRoomViews = 8;
// Smallest sizes of the counted records, to check a count against the bytes left.
constexpr int32_t kTileBytes = 14 * 4;
// With twelve alarms an instance has 64 words up to its layer id, then the variable flag and the
// slot count: 66 words, or 264 bytes. The variables and slot values come on top.
constexpr int32_t kInstanceBytes = 66 * 4;
// A room that is not in play takes up its presence flag and nothing more.
constexpr int32_t kRoomFlagBytes = 4;
// Two 16-bit fields and ten 32-bit ones, 44 bytes.
constexpr int32_t kVirtualKeyBytes = 2 * 2 + 10 * 4;
// The presence flag, the id, six 4 by 4 matrices, nine floats, four integers and two booleans: 452
// bytes.
constexpr int32_t kCameraBytes = 4 + 4 + 6 * 16 * 4 + 9 * 4 + 4 * 4 + 2 * 4;
constexpr int32_t kLayerBytes = 11 * 4 + 4 + 4 * 4;  // fields, the shortest name, four counts
constexpr int32_t kBackgroundDataBytes = 13 * 4;
constexpr int32_t kTilemapBytes = 7 * 4 + 4 + 4;
constexpr int32_t kSpriteElementBytes = 10 * 4;
constexpr int32_t kTileElementBytes = 13 * 4;

// ---- writing

class Writer {
public:
    // Borrows the buffer and keeps no position of its own, so code that writes to the same buffer
    // directly can be mixed in between its calls.
    explicit Writer(IBuffer* buffer) : b_(buffer) {}
    // Passing through a double loses nothing, as a double holds every 32-bit integer exactly.
    void I(int32_t n) { Put(BUFFER_S32, double(n)); }
    // A boolean takes a full 32-bit word, which is why the record sizes count four bytes for it.
    void B(bool on) { I(on ? 1 : 0); }
    void U(uint32_t n) { Put(BUFFER_U32, double(n)); }
    // Wraps to 16 signed bits: 65535 is stored as -1, and the reader's cast to uint16_t gives
    // 65535 again.
    void H(int32_t n) { Put(BUFFER_S16, double(int16_t(n))); }
    void F(float f) { Put(BUFFER_F32, double(f)); }
    void D(double d) { Put(BUFFER_F64, d); }
    // A null text is stored as an empty one, so the two are the same after a load.
    void T(const char* text) {
        ScriptValue v(text != nullptr ? text : "");
        b_->Write(BUFFER_STRING, &v);
    }
    IBuffer* buffer() const { return b_; }

private:
    void Put(int32_t type, double x) {
        ScriptValue v{x};
        b_->Write(type, &v);
    }
    IBuffer* b_;
};

void write_instance(Writer& w, CInstance* i) {
    // Brings the box up to date before it is stored, because make_instance takes the saved box as
    // current.
    instance_refresh_bbox(i);
    w.I(i->id);
    w.B(i->deactivated());
    w.I(i->object_index);
    w.I(i->sprite_index());
    for (float f : std::initializer_list<float>{i->image_index(), i->image_speed(), i->image_xscale(),
                                                i->image_yscale(), i->image_angle(), i->image_alpha()})
        w.F(f);
    w.U(i->image_blend());
    w.I(i->mask_index());
    w.F(i->depth());
    w.B(i->precise);
    for (float f : {i->x(), i->y(), i->xstart(), i->ystart(), i->xprevious(), i->yprevious()}) w.F(f);
    for (float f :
         std::initializer_list<float>{i->direction(), i->speed(), i->friction(), i->gravity_direction(),
                                      i->gravity(), i->hspeed(), i->vspeed()})
        w.F(f);
    for (int32_t n : {i->bbox_left, i->bbox_right, i->bbox_top, i->bbox_bottom}) w.I(n);
    for (bool on : {i->visible(), i->solid, i->persistent}) w.B(on);
    for (int32_t a : i->alarms()) w.I(a);
    w.B(i->marked());
    w.I(i->path_index());
    for (float f : {i->path_position(), i->path_positionprevious(), i->path_speed(), i->path_scale(),
                    i->path_orientation()})
        w.F(f);
    w.I(i->path_endaction());
    w.F(i->path_xstart());
    w.F(i->path_ystart());
    w.I(i->timeline_index());
    for (float f : {i->timeline_position_previous(), i->timeline_position(), i->timeline_speed()}) w.F(f);
    for (bool on : {i->timeline_running(), i->timeline_loop(), i->outside_room}) w.B(on);
    w.I(i->layer_id());
    // A flag ahead of the list says whether there is one, so a reader never has to guess.
    w.B(i->variables() != nullptr);
    if (i->variables() != nullptr) variable_list_serialise(i->variables(), w.buffer());
    // Every variable id the instance counts: those of the name registry and any it gained since,
    // unset where it holds no value.
    const int32_t n = i->id_count();
    w.I(n);
    for (int32_t k = 0; k < n; ++k) value_serialise(i->read_slot(k), w.buffer());
}

void WriteInstances(Writer& w, const InstanceList& list) {
    w.I(list.count());
    for (CInstance* i : list) write_instance(w, i);
}

// The elements of one kind, from the first of the layer's list to the last.
template <typename Element>
void write_elements(Writer& w, const CRoomLayer& layer, int32_t kind,
                    void (*write)(Writer&, const Element&)) {
    // The count stands ahead of the records, so the list is walked twice with the same test on
    // kind; the two walks must agree or the reader loses its place.
    int32_t n = 0;
    for (const CLayerElement* e = layer.first; e != nullptr; e = e->next) n += e->kind == kind;
    w.I(n);
    for (const CLayerElement* e = layer.first; e != nullptr; e = e->next)
        if (e->kind == kind) write(w, static_cast<const Element&>(*e));
}

void write_layer(Writer& w, const CRoomLayer& l) {
    w.I(l.id);
    w.T(l.name.c_str());
    w.I(l.depth);
    for (float f : {l.x, l.y, l.hspeed, l.vspeed}) w.F(f);
    w.B(l.visible);
    w.B(l.dynamic);
    for (int32_t n : {l.begin_script, l.end_script, l.shader}) w.I(n);
    // Backgrounds, tilemaps, sprites and tiles follow in the order read_layer expects. Instances
    // are not written here: they are saved in the room's two lists, and make_room places them on
    // the layers again.
    write_elements<CBackgroundElement>(w, l, kLayerBackground, [](Writer& w, const CBackgroundElement& e) {
        // An element without data is written as a default record, so the record keeps its 13
        // words. After a load it does have data.
        const BackgroundElementData d = e.data != nullptr ? *e.data : BackgroundElementData{};
        w.B(d.visible);
        w.B(d.foreground);
        w.I(d.sprite);
        w.B(d.htiled);
        w.B(d.vtiled);
        w.F(d.xscale);
        w.F(d.yscale);
        w.B(d.stretch);
        w.I(int32_t(d.blend));
        for (float f : {d.alpha, d.image_index, d.image_speed}) w.F(f);
        w.I(d.speed_type);
    });
    write_elements<CTilemapElement>(w, l, kLayerTilemap, [](Writer& w, const CTilemapElement& e) {
        w.I(e.tileset);
        w.T(e.name.c_str());
        w.F(e.x);
        w.F(e.y);
        w.I(e.width);
        w.I(e.height);
        w.F(e.frame);
        // No cell count is written. The reader works it out as width times height, so a 20 by 15
        // map must hold exactly 300 cells or the mask and all that follows would be read from the
        // wrong place.
        for (uint32_t cell : e.cells) w.U(cell);
        w.U(e.mask);
    });
    write_elements<CSpriteElement>(w, l, kLayerSprite, [](Writer& w, const CSpriteElement& e) {
        w.I(e.sprite);
        w.F(e.image_speed);
        w.I(e.speed_type);
        for (float f : {e.xscale, e.yscale, e.angle}) w.F(f);
        w.U(e.blend);
        for (float f : {e.alpha, e.x, e.y}) w.F(f);
    });
    write_elements<CTileElement>(w, l, kLayerTile, [](Writer& w, const CTileElement& e) {
        w.B(e.visible);
        w.I(e.sprite);
        w.F(e.x);
        w.F(e.y);
        w.I(e.width);
        w.I(e.height);
        for (float f : {e.xscale, e.yscale, e.extra}) w.F(f);
        w.U(e.blend);
        w.F(e.alpha);
        w.I(e.left);
        w.I(e.top);
    });
}

void write_cameras(Writer& w) {
    const int32_t count = camera_manager_count();
    w.I(count);
    for (int32_t k = 0; k < count; ++k) {
        const CCamera& c = *camera_manager_at(k);
        // The presence flag matches the one read_cameras tests before each record.
        w.B(true);
        w.I(c.id);
        for (const float* m : {c.proj, c.view, c.view_proj, c.inv_proj, c.inv_view, c.inv_view_proj})
            for (int e = 0; e < 16; ++e) w.F(m[e]);
        for (float f : {c.x, c.y, c.width, c.height, c.speed_x, c.speed_y, c.border_x, c.border_y, c.angle})
            w.F(f);
        for (int32_t n : {c.target, c.begin_script, c.end_script, c.update_script}) w.I(n);
        w.B(c.is_2d);
        w.B(c.changed);
    }
}

void write_room(Writer& w, const CRoom& r) {
    w.T(r.caption.c_str());
    w.I(r.width);
    w.I(r.height);
    w.I(r.speed);
    w.B(r.persistent);
    w.U(r.colour);
    w.B(r.show_colour);
    w.T(r.code_text.c_str());
    // All eight slots are written even when the room has fewer, with default records filling the
    // rest. The views below are treated the same way.
    for (int k = 0; k < kRoomBackgrounds; ++k) {
        const CRoomBackground b =
            size_t(k) < r.background_state.size() ? r.background_state[size_t(k)] : CRoomBackground{};
        w.B(b.visible);
        w.B(b.foreground);
        w.I(b.index);
        w.F(b.x);
        w.F(b.y);
        w.B(b.htiled);
        w.B(b.vtiled);
        w.F(b.hspeed);
        w.F(b.vspeed);
        w.F(b.xscale);
        w.F(b.yscale);
        w.I(int32_t(b.blend));
        w.F(b.alpha);
    }
    // Bit 0 is the one flag bit saved; make_room takes the others from the room's resource.
    w.B((r.flags & 1) != 0);
    for (int k = 0; k < kRoomViews; ++k) {
        const CRoomView v = size_t(k) < r.view_state.size() ? r.view_state[size_t(k)] : CRoomView{};
        w.B(v.visible);
        for (float f : {v.xview, v.yview, v.wview, v.hview}) w.F(f);
        for (int32_t n : {v.xport, v.yport, v.wport, v.hport}) w.I(n);
        w.F(v.angle);
        for (int32_t n : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object, v.surface_id, v.camera}) w.I(n);
    }
    w.I(int32_t(r.tile_table.size()));
    for (const CTile& t : r.tile_table) {
        w.F(t.x);
        w.F(t.y);
        for (int32_t n : {t.background, t.left, t.top, t.width, t.height}) w.I(n);
        w.F(t.depth);
        w.I(t.id);
        w.F(t.xscale);
        w.F(t.yscale);
        w.I(int32_t(t.blend));
        w.F(t.alpha);
        w.B(t.visible);
    }
    // The reader expects exactly this many layers, so the list's count must match the chain walked
    // next.
    w.I(r.layers.count);
    for (const CRoomLayer* l = r.layers.first; l != nullptr; l = l->next) write_layer(w, *l);
    WriteInstances(w, r.active);
    WriteInstances(w, r.deactivated);
}

// ---- reading

class Reader {
public:
    // Failure sticks: after the first bad read each getter gives 0, false or an empty text and
    // leaves the buffer alone. Callers can therefore read a long run of fields and test ok() once,
    // before using a value that matters.
    explicit Reader(IBuffer* buffer) : b_(buffer) {}
    bool ok() const { return ok_; }
    // Can be negative when the position has passed the end, which is why Fits tests it before
    // dividing.
    int32_t left() const { return b_->m_size - b_->m_position; }
    IBuffer* buffer() const { return b_; }
    void fail() { ok_ = false; }
    int32_t I() { return int32_t(Get(BUFFER_S32)); }
    bool B() { return I() != 0; }
    uint32_t U() { return uint32_t(Get(BUFFER_U32)); }
    int32_t H() { return int32_t(Get(BUFFER_S16)); }
    float F() { return float(Get(BUFFER_F32)); }
    double D() { return Get(BUFFER_F64); }
    // Any result other than a string, or an earlier failure, gives an empty text and marks the
    // reader as failed.
    std::string T() {
        ScriptValue v;
        if (!ok_ || b_->Read(BUFFER_STRING, &v) != 0 || v.kind_of() != VALUE_STRING) {
            ok_ = false;
            return {};
        }
        // A text without its NUL before the end is cut short.
        if (b_->m_position > b_->m_used_size) {
            ok_ = false;
            return {};
        }
        const char* t = value_get_text(&v);
        return t != nullptr ? t : "";
    }
    // A count that its records of at least `bytes` each could fill from what is left.
    int32_t Count(int32_t bytes) {
        // With 1000 bytes left and 264 for an instance, 3 is accepted, as 1000 / 264 is 3, and 4
        // is refused. Zero is returned on failure, so a resize with the result cannot be driven by
        // a damaged number.
        const int32_t n = I();
        if (n < 0 || !Fits(n, bytes)) ok_ = false;
        return ok_ ? n : 0;
    }
    // Whether `count` records of at least `bytes` each fit in what is left; no product overflows.
    bool Fits(int64_t count, int32_t bytes) const {
        return count >= 0 && left() >= 0 && count <= left() / bytes;
    }

private:
    double Get(int32_t type) {
        ScriptValue v;
        // A read that gives something other than a number counts as a failure too, so the value's
        // real field is not taken from another kind.
        if (!ok_ || b_->Read(type, &v) != 0 || v.kind_of() != VALUE_REAL) {
            ok_ = false;
            return 0;
        }
        return v.real;
    }
    IBuffer* b_;
    bool ok_ = true;
};

// The fields follow write_instance one for one. A false result means the record is partly filled
// and must be dropped.
bool read_instance(Reader& r, SavedInstance& s) {
    s.id = r.I();
    s.deactivated = r.B();
    s.object_index = r.I();
    // Marks the failure without leaving; the reads below then yield zeros until the test after the
    // slot count returns.
    if (Object_Get(s.object_index) == nullptr) r.fail();  // not an object of this game
    s.sprite_index = r.I();
    for (float* f :
         {&s.image_index, &s.image_speed, &s.image_xscale, &s.image_yscale, &s.image_angle, &s.image_alpha})
        *f = r.F();
    s.image_blend = r.U();
    s.mask_index = r.I();
    s.depth = r.F();
    s.precise = r.B();
    for (float* f : {&s.x, &s.y, &s.xstart, &s.ystart, &s.xprevious, &s.yprevious}) *f = r.F();
    for (float* f :
         {&s.direction, &s.speed, &s.friction, &s.gravity_direction, &s.gravity, &s.hspeed, &s.vspeed})
        *f = r.F();
    for (int32_t* n : {&s.bbox_left, &s.bbox_right, &s.bbox_top, &s.bbox_bottom}) *n = r.I();
    for (bool* on : {&s.visible, &s.solid, &s.persistent}) *on = r.B();
    for (int32_t& a : s.alarm) a = r.I();
    s.marked = r.B();
    s.path_index = r.I();
    for (float* f :
         {&s.path_position, &s.path_positionprevious, &s.path_speed, &s.path_scale, &s.path_orientation})
        *f = r.F();
    s.path_endaction = r.I();
    s.path_xstart = r.F();
    s.path_ystart = r.F();
    s.timeline_index = r.I();
    for (float* f : {&s.timeline_position_previous, &s.timeline_position, &s.timeline_speed}) *f = r.F();
    for (bool* on : {&s.timeline_running, &s.timeline_loop, &s.outside_room}) *on = r.B();
    s.layer_id = r.I();
    // ok() is tested as well because the list is read from the buffer directly, past the reader's
    // own failure flag.
    if (r.B() && r.ok()) {
        s.variables = std::make_unique<CVariableList>();
        if (!variable_list_deserialise(s.variables.get(), r.buffer())) r.fail();
    }
    const int32_t n = r.Count(4);  // each value has at least its kind word
    if (!r.ok()) return false;
    // A save with fewer slots than the game now counts is still accepted after the warning. The
    // slots it lacks keep whatever the new instance starts with.
    if (n < Variable_InstanceCount())
        DebugConsole.Output("WARNING! game_load variable mismatch - unpredictable results!\n");
    s.slots.resize(size_t(n));
    // These values also bypass the reader's flag, so a failure has to be returned here or r.ok()
    // would miss it.
    for (ScriptValue& v : s.slots)
        if (!value_deserialise(&v, r.buffer())) return false;
    return r.ok();
}

bool read_instances(Reader& r, std::vector<SavedInstance>* out) {
    // The count is held to what the remaining bytes could contain, so the resize below stays in
    // proportion to the size of the save.
    const int32_t n = r.Count(kInstanceBytes);
    out->resize(size_t(n));
    for (SavedInstance& s : *out)
        if (!read_instance(r, s)) return false;
    return r.ok();
}

bool read_layer(Reader& r, SavedLayer& saved) {
    CRoomLayer& l = saved.layer;
    l.id = r.I();
    l.name = r.T();
    // Not stored in the save but derived: a layer counts as named when its text is not empty.
    l.named = !l.name.empty();
    l.depth = r.I();
    for (float* f : {&l.x, &l.y, &l.hspeed, &l.vspeed}) *f = r.F();
    l.visible = r.B();
    l.dynamic = r.B();
    for (int32_t* n : {&l.begin_script, &l.end_script, &l.shader}) *n = r.I();
    // The loop stops at the first failed read. The element being filled is still added, but the
    // false result at the end discards the whole layer.
    for (int32_t n = r.Count(kBackgroundDataBytes); n > 0 && r.ok(); --n) {
        auto e = std::make_unique<CBackgroundElement>();
        e->data = std::make_unique<BackgroundElementData>();
        BackgroundElementData& d = *e->data;
        d.visible = r.B();
        d.foreground = r.B();
        d.sprite = r.I();
        d.htiled = r.B();
        d.vtiled = r.B();
        d.xscale = r.F();
        d.yscale = r.F();
        d.stretch = r.B();
        d.blend = uint32_t(r.I());
        for (float* f : {&d.alpha, &d.image_index, &d.image_speed}) *f = r.F();
        d.speed_type = r.I();
        saved.elements.push_back(std::move(e));
    }
    for (int32_t n = r.Count(kTilemapBytes); n > 0 && r.ok(); --n) {
        auto e = std::make_unique<CTilemapElement>();
        e->tileset = r.I();
        e->set_name(r.T(), true);
        e->x = r.F();
        e->y = r.F();
        e->width = r.I();
        e->height = r.I();
        e->frame = r.F();
        // Must come before the product: -2 by -3 would give 6 and look like a valid size.
        if (e->width < 0 || e->height < 0) return false;
        const int64_t cells = int64_t(e->width) * e->height;  // below 2^62
        // Checked before the resize. A claimed 40000 by 40000 map would need 1.6 billion cells, or
        // 6.4 GB, and is refused unless that many bytes are really left.
        if (!r.Fits(cells, 4)) return false;
        e->cells.resize(size_t(cells));
        for (uint32_t& cell : e->cells) cell = r.U();
        e->mask = r.U();
        saved.elements.push_back(std::move(e));
    }
    for (int32_t n = r.Count(kSpriteElementBytes); n > 0 && r.ok(); --n) {
        auto e = std::make_unique<CSpriteElement>();
        e->sprite = r.I();
        e->image_speed = r.F();
        e->speed_type = r.I();
        for (float* f : {&e->xscale, &e->yscale, &e->angle}) *f = r.F();
        e->blend = r.U();
        for (float* f : {&e->alpha, &e->x, &e->y}) *f = r.F();
        saved.elements.push_back(std::move(e));
    }
    for (int32_t n = r.Count(kTileElementBytes); n > 0 && r.ok(); --n) {
        auto e = std::make_unique<CTileElement>();
        e->visible = r.B();
        e->sprite = r.I();
        e->x = r.F();
        e->y = r.F();
        e->width = r.I();
        e->height = r.I();
        for (float* f : {&e->xscale, &e->yscale, &e->extra}) *f = r.F();
        e->blend = r.U();
        e->alpha = r.F();
        e->left = r.I();
        e->top = r.I();
        saved.elements.push_back(std::move(e));
    }
    return r.ok();
}

bool read_cameras(Reader& r, std::vector<std::unique_ptr<CCamera>>* out) {
    // Four bytes is the least an entry can take, as an absent camera is a lone zero flag.
    for (int32_t n = r.Count(4); n > 0 && r.ok(); --n) {
        if (!r.B()) continue;
        // The flag has been read already, so the rest of the record is 452 - 4 = 448 bytes.
        // Testing it first avoids building a camera from a cut-off record.
        if (r.left() < kCameraBytes - 4) return false;
        auto c = std::make_unique<CCamera>();
        c->id = r.I();
        for (float* m : {c->proj, c->view, c->view_proj, c->inv_proj, c->inv_view, c->inv_view_proj})
            for (int e = 0; e < 16; ++e) m[e] = r.F();
        for (float* f : {&c->x, &c->y, &c->width, &c->height, &c->speed_x, &c->speed_y, &c->border_x,
                         &c->border_y, &c->angle})
            *f = r.F();
        for (int32_t* n : {&c->target, &c->begin_script, &c->end_script, &c->update_script}) *n = r.I();
        c->is_2d = r.B();
        c->changed = r.B();
        out->push_back(std::move(c));
    }
    return r.ok();
}

// Mirrors write_room. The fixed fields are read without tests in between, and the counts and the
// final ok() catch a failure among them.
bool ReadRoom(Reader& r, SavedRoom& room) {
    room.caption = r.T();
    room.width = r.I();
    room.height = r.I();
    room.speed = r.I();
    room.persistent = r.B();
    room.colour = r.U();
    room.show_colour = r.B();
    room.code_text = r.T();
    room.backgrounds.resize(kRoomBackgrounds);
    for (CRoomBackground& b : room.backgrounds) {
        b.visible = r.B();
        b.foreground = r.B();
        b.index = r.I();
        b.x = r.F();
        b.y = r.F();
        b.htiled = r.B();
        b.vtiled = r.B();
        b.hspeed = r.F();
        b.vspeed = r.F();
        b.xscale = r.F();
        b.yscale = r.F();
        // The colour was written as a signed word, so a value with the top bit set comes back
        // negative and the cast restores its bits: -1 becomes 0xFFFFFFFF.
        b.blend = uint32_t(r.I());
        b.alpha = r.F();
    }
    room.views_enabled = r.B();
    room.views.resize(kRoomViews);
    for (CRoomView& v : room.views) {
        v.visible = r.B();
        for (float* f : {&v.xview, &v.yview, &v.wview, &v.hview}) *f = r.F();
        for (int32_t* n : {&v.xport, &v.yport, &v.wport, &v.hport}) *n = r.I();
        v.angle = r.F();
        for (int32_t* n : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object, &v.surface_id, &v.camera})
            *n = r.I();
    }
    room.tiles.resize(size_t(r.Count(kTileBytes)));
    for (CTile& t : room.tiles) {
        t.x = r.F();
        t.y = r.F();
        for (int32_t* n : {&t.background, &t.left, &t.top, &t.width, &t.height}) *n = r.I();
        t.depth = r.F();
        t.id = r.I();
        t.xscale = r.F();
        t.yscale = r.F();
        t.blend = uint32_t(r.I());
        t.alpha = r.F();
        t.visible = r.B();
    }
    room.layers.resize(size_t(r.Count(kLayerBytes)));
    for (SavedLayer& layer : room.layers)
        if (!read_layer(r, layer)) return false;
    // The active list comes first in the data, and the short circuit keeps the second list from
    // being read once anything has failed.
    return r.ok() && read_instances(r, &room.active) && read_instances(r, &room.deactivated);
}

// ---- applying

CInstance* make_instance(SavedInstance& s, bool current_room) {
    // Builds a new instance that the caller must put into a list of its room. It moves the slot
    // values out of the record, so a record can be used for one instance only.
    auto* i = new CInstance(s.x, s.y, s.id, s.object_index, false);
    i->set_deactivated(s.deactivated);
    i->set_object_index(s.object_index, current_room && !s.deactivated);
    i->sprite_index() = s.sprite_index;
    i->image_index() = s.image_index;
    i->image_speed() = s.image_speed;
    i->restore_image_transform(s.image_xscale, s.image_yscale, s.image_angle);
    i->set_image_alpha(s.image_alpha);
    i->set_image_blend(s.image_blend);
    i->mask_index() = s.mask_index;
    i->set_depth(s.depth);
    i->precise = s.precise;
    i->x() = s.x;
    i->y() = s.y;
    i->set_xstart(s.xstart);
    i->set_ystart(s.ystart);
    i->xprevious() = s.xprevious;
    i->yprevious() = s.yprevious;
    i->keep_direction(s.direction);
    i->keep_speed(s.speed);
    i->set_friction(s.friction);
    i->set_gravity_direction(s.gravity_direction);
    i->set_gravity(s.gravity);
    i->hspeed() = s.hspeed;
    i->vspeed() = s.vspeed;
    i->bbox_left = s.bbox_left;
    i->bbox_right = s.bbox_right;
    i->bbox_top = s.bbox_top;
    i->bbox_bottom = s.bbox_bottom;
    // The saved box was refreshed just before writing, so it is marked as up to date. This follows
    // the position, scale and mask assignments, so the box stands with the values it was saved
    // with.
    i->bbox_dirty() = false;
    i->visible() = s.visible;
    i->solid = s.solid;
    i->persistent = s.persistent;
    i->set_alarms(s.alarm);
    i->set_marked(s.marked);
    // An instance saved while marked for deletion has to be in the count of pending deletions as
    // well, or the count would be short by one.
    if (i->marked()) ++instance_deletion_count();
    i->set_path_index(s.path_index);
    i->set_path_place({s.path_position, s.path_positionprevious});
    i->set_path_speed(s.path_speed);
    i->set_path_scale(s.path_scale);
    i->set_path_orientation(s.path_orientation);
    i->set_path_endaction(s.path_endaction);
    i->set_path_xstart(s.path_xstart);
    i->set_path_ystart(s.path_ystart);
    i->set_timeline_index(s.timeline_index);
    i->set_timeline_position_previous(s.timeline_position_previous);
    i->set_timeline_position(s.timeline_position);
    i->set_timeline_speed(s.timeline_speed);
    i->set_timeline_running(s.timeline_running);
    i->set_timeline_loop(s.timeline_loop);
    i->outside_room = s.outside_room;
    i->set_layer_id(s.layer_id);
    i->created = true;
    if (s.variables != nullptr) {
        // The list is created just when the new instance has none, and the saved variables are
        // then copied into it.
        if (i->variables() == nullptr) i->set_variables(new CVariableList);
        i->variables()->copy_from(s.variables.get());
    }
    // An unset value needs no slot: the instance reads it as unset already.
    for (size_t k = 0; k < s.slots.size(); ++k)
        if (s.slots[k].kind != VALUE_UNSET || i->held_slot(int(k)) != nullptr)
            *i->get_slot(int(k)) = std::move(s.slots[k]);
    // Skipped slots can leave the count short. If 12 slots were saved and the last 5 were unset,
    // the instance must still count 12, since write_instance saves as many slots as it counts.
    if (i->slot_count < int32_t(s.slots.size())) i->slot_count = int32_t(s.slots.size());
    return i;
}

// Returns a new room that the caller takes over. The current argument is true for the room being
// played, whose instances are also entered in the id map and placed on layers.
CRoom* make_room(int32_t index, SavedRoom& s, bool current) {
    auto* room = new CRoom;
    uint32_t kept_flags = 0;  // the record holds only whether views are on
    // The name, code, creation code and physics flag are not in the save, so they come from the
    // room's resource when there is one.
    if (const CRoom* resource = Room_Get(index)) {
        room->name = resource->name;
        room->code = resource->code;
        room->creation_code = resource->creation_code;
        room->physics = resource->physics;
        // Drops the resource's views bit and keeps the rest. With resource flags 7 and views off
        // in the save, 7 & ~1 gives 6, and the room ends with 6.
        kept_flags = resource->flags & ~1u;
    }
    room->caption = s.caption;
    room->width = s.width;
    room->height = s.height;
    room->speed = s.speed;
    room->persistent = s.persistent;
    room->colour = s.colour;
    room->show_colour = s.show_colour;
    room->code_text = s.code_text;
    room->flags = kept_flags | (s.views_enabled ? 1u : 0u);
    room->background_state = s.backgrounds;
    room->view_state = s.views;
    room->tile_table = s.tiles;
    // Each layer's elements go in at its front, as new elements with new ids.
    for (SavedLayer& saved : s.layers) {
        auto* layer = new CRoomLayer;
        *layer = saved.layer;
        room_insert_layer(room, layer);
        // Moves the id counter past the saved id, so a layer created later does not get one that
        // is already in use.
        layer_ids_reserve_through(layer->id);
        // release() gives up the record's hold on the element, so the saved layer cannot supply it
        // a second time.
        for (auto& e : saved.elements) layer_insert_element(room, layer, e.release(), current);
    }
    for (SavedInstance& si : s.active) {
        // Active instances are placed by depth, while the deactivated ones below keep the order
        // they were saved in.
        CInstance* i = make_instance(si, current);
        room->active.insert_by_depth(i);
        // Instances of rooms not being played stay out of the map, so a lookup by id finds those
        // of the current room.
        if (current) InstanceStore::map_id(i->id, i);
    }
    for (SavedInstance& si : s.deactivated) {
        CInstance* i = make_instance(si, false);
        room->deactivated.append(i);
        if (current) InstanceStore::map_id(i->id, i);
    }
    // The instances of the room in play go back onto their layers; other rooms' go at their start.
    if (current) {
        // Runs after the layers and both lists are complete, since placing an instance needs its
        // layer to be in the room already.
        for (InstanceList* list : {&room->active, &room->deactivated})
            for (CInstance* i : *list) layer_place_instance(room, i);
        for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next)
            layer_move_deactivated_to_end(layer);
    }
    return room;
}

}  // namespace

bool GameSave_Write(IBuffer* buffer) {
    // All rooms are checked before the first value is written, so a refusal leaves the buffer as
    // it was. A single physics room in play is enough to refuse, even if it is not the current
    // one.
    const int32_t rooms = Room_Count();
    for (int32_t k = 0; k < rooms; ++k)
        if (const CRoom* r = Room_InPlay(k); r != nullptr && r->physics) {
            ShowRuntimeError("ERROR: game_save unavailable for rooms using physics", false);
            return false;
        }
    Writer w(buffer);
    const GameValues& g = game_values();
    w.I(kGameSaveTag);
    w.I(GameHeader().game_id);
    w.I(room_current_index());
    w.I(pending_room());
    w.I(transition_kind());
    w.I(g.score);
    w.B(g.show_score);
    w.B(g.caption_set);
    w.T(game_caption_text(g.caption_score));
    w.I(g.lives);
    w.B(g.show_lives);
    w.T(game_caption_text(g.caption_lives));
    w.D(g.health);
    w.B(g.show_health);
    w.T(game_caption_text(g.caption_health));
    w.I(g.cursor_sprite);
    w.I(int32_t(frame_step_counters().frame_counter));
    w.B(draw_events_enabled());
    // Goes straight to the buffer at the position the writer has reached; GameSave_Read makes the
    // matching direct call at the same point.
    globals_save(buffer);
    write_cameras(w);
    // Counts every room of the game, not just those in play, so that a room's place in the data is
    // its index.
    w.I(rooms);
    w.I(Room_LastInstanceId());
    w.I(Room_LastTileId());
    for (int32_t k = 0; k < rooms; ++k) {
        const CRoom* r = Room_InPlay(k);
        w.B(r != nullptr);
        if (r != nullptr) write_room(w, *r);
    }
    // The opening tag again, after the data of varying length. A reader that lost its place in the
    // rooms is likely to find something else here and refuse the save.
    w.I(kGameSaveTag);
    const VirtualKey* keys = IO_VirtualKeys();
    // Without a key table a zero count is written, so the section is still there for the reader.
    const int32_t key_count = keys != nullptr ? IO_VirtualKeyCount() : 0;
    w.I(key_count);
    for (int32_t k = 0; k < key_count; ++k) {
        const VirtualKey& v = keys[k];
        w.H(v.flags);
        w.H(v.index);
        for (int32_t n : {v.x, v.y, v.right, v.bottom, v.width, v.height, v.u, v.v, v.key, v.button}) w.I(n);
    }
    // Comes last because the reader accepts data that ends before it.
    w.I(kGameSaveRandomTag);
    const uint32_t* words = Random_State();
    for (int k = 0; k < 16; ++k) w.U(words[k]);
    w.I(Random_Index());
    w.U(Random_GetSeed());
    return true;
}

// Returns null on the first thing it cannot accept, and the unique_ptr frees what was read so far.
// The running game's rooms, values and cameras are not replaced here.
std::unique_ptr<SavedGame> GameSave_Read(IBuffer* buffer) {
    Reader r(buffer);
    auto s = std::make_unique<SavedGame>();
    if (r.I() != kGameSaveTag || !r.ok()) return nullptr;
    // Object, room and variable indexes mean something only within the game that saved them, so
    // data of another game is refused before the rest is read.
    if (r.I() != GameHeader().game_id) return nullptr;
    s->room = r.I();
    s->pending_room = r.I();
    s->transition_kind = r.I();
    s->score = r.I();
    s->show_score = r.B();
    s->caption_set = r.B();
    s->caption_score = r.T();
    s->lives = r.I();
    s->show_lives = r.B();
    s->caption_lives = r.T();
    s->health = r.D();
    s->show_health = r.B();
    s->caption_health = r.T();
    s->cursor_sprite = r.I();
    s->step_counter = r.I();
    s->draw_enabled = r.B();
    // The reader's state is tested first because globals_read works on the buffer directly and
    // knows nothing of an earlier failure.
    if (!r.ok() || !globals_read(buffer, &s->globals, &s->global_flags)) return nullptr;
    if (!read_cameras(r, &s->cameras)) return nullptr;
    const int32_t rooms = r.Count(kRoomFlagBytes);
    s->last_instance_id = r.I();
    s->last_tile_id = r.I();
    if (!r.ok()) return nullptr;
    s->rooms.resize(size_t(rooms));
    for (auto& room : s->rooms) {
        // An absent room leaves a null entry, so the later rooms keep their indexes.
        if (!r.B()) continue;
        room = std::make_unique<SavedRoom>();
        if (!r.ok() || !ReadRoom(r, *room)) return nullptr;
    }
    // The rooms must be this game's, and the one played must be there.
    if (rooms != Room_Count() || s->room < 0 || s->room >= rooms || s->rooms[size_t(s->room)] == nullptr)
        return nullptr;
    if (r.I() != kGameSaveTag) return nullptr;
    const int32_t keys = r.Count(kVirtualKeyBytes);
    // Refuses more keys than the game has slots for before the array is sized.
    if (!r.ok() || keys > kVirtualKeySlots) return nullptr;
    s->virtual_keys.resize(size_t(keys));
    for (VirtualKey& v : s->virtual_keys) {
        v.flags = uint16_t(r.H());
        v.index = uint16_t(r.H());
        for (int32_t* n :
             {&v.x, &v.y, &v.right, &v.bottom, &v.width, &v.height, &v.u, &v.v, &v.key, &v.button})
            *n = r.I();
    }
    if (!r.ok()) return nullptr;
    // Data that ends after the keys is still accepted, with has_random left unset. If anything
    // follows, it must be a complete random section.
    if (r.left() > 0) {
        if (r.I() != kGameSaveRandomTag) return nullptr;
        for (uint32_t& word : s->random_state) word = r.U();
        s->random_index = r.I();
        s->random_seed = r.U();
        // The index selects one of the 16 state words, so anything outside 0 to 15 is refused
        // before the generator could use it.
        if (!r.ok() || s->random_index < 0 || s->random_index > 15) return nullptr;
        s->has_random = true;
    }
    return s;
}

// Expects a record that GameSave_Read returned, as nothing is validated again here. It empties the
// record while working, moving out cameras, layer elements and slot values, so a record can be
// applied once.
void GameSave_Apply(SavedGame& s) {
    GameValues& g = game_values();
    pending_room_set(s.pending_room);
    transition_kind_set(s.transition_kind);
    g.score = s.score;
    g.show_score = s.show_score;
    g.caption_set = s.caption_set;
    // Builds the text as a script value and hands over its shared text while v still exists; a
    // value that is not a string gives a null caption.
    const auto caption = [](SharedText** slot, const std::string& text) {
        ScriptValue v(text.c_str());
        game_caption_hold(slot, v.kind_of() == VALUE_STRING ? v.text : nullptr);
    };
    caption(&g.caption_score, s.caption_score);
    g.lives = s.lives;
    g.show_lives = s.show_lives;
    caption(&g.caption_lives, s.caption_lives);
    g.health = s.health;
    g.show_health = s.show_health;
    caption(&g.caption_health, s.caption_health);
    g.cursor_sprite = s.cursor_sprite;
    frame_step_counters().frame_counter = s.step_counter;
    draw_set_events_enabled(s.draw_enabled);
    globals_apply(&s.globals, &s.global_flags);
    camera_manager_replace_all(std::move(s.cameras));
    // The function is given a room index and returns the rebuilt room, or null for one that was
    // not in play. An index equal to s.room is built as the current room.
    Room_ReplaceAllInPlay(
        [&](int32_t k) {
            return s.rooms[size_t(k)] != nullptr ? make_room(k, *s.rooms[size_t(k)], k == s.room) : nullptr;
        },
        int32_t(s.rooms.size()), s.room);
    // Follows the room replacement because the layers are new objects by then.
    Particle_SystemsAttachToLayers(true);
    // Set after the rooms are built, so the saved counters are what stands, whatever the building
    // did to them.
    Room_SetInstanceIdCounter(s.last_instance_id);
    Room_SetTileIdCounter(s.last_tile_id);
    // Copies no further than the shorter of the saved list and the live table; live keys beyond
    // the saved ones stay as they are.
    if (VirtualKey* keys = IO_VirtualKeys())
        for (size_t k = 0; k < s.virtual_keys.size() && int(k) < IO_VirtualKeyCount(); ++k)
            keys[k] = s.virtual_keys[k];
    // Without a random section the generator carries on from its present state.
    if (s.has_random) Random_Restore(s.random_state.data(), s.random_index, s.random_seed);
}
