/*
 * Turns one room record of the game data into a CRoom resource. The record is a row of 32-bit
 * words, four of which point to lists that read_records unpacks into backgrounds, views, instances
 * and tiles. Cameras, layers and code entries follow, as they build on those records. A failed
 * read makes Load return null, and the half-filled room is freed with its unique_ptr. No instances
 * are made here; CRoom::assign does that from the records.
 */
#include "engine/room/room.h"

#include "engine/code/code_object.h"
#include "engine/code/function_table.h"
#include "engine/data/chunk_reader.h"
#include "engine/data/game_data_format.h"
#include "engine/data/game_header.h"
#include "engine/room/camera.h"
#include "engine/room/layer_data.h"

namespace {

// Reads every record of a pointer list of fixed-size records; words[i] is word i of the record.
template <class Record, class Fill>
bool read_records(ChunkReader& reader, uint32_t list, uint32_t words, std::vector<Record>& out, Fill fill) {
    for (uint32_t at : reader.PointerList(list)) {
        // Checks the whole record at once, before fill reads its words.
        if (!reader.Record(at, 4 * size_t(words))) return false;
        Record record;
        // fill gets two readers for the same words, one giving the raw unsigned value and one a
        // float; the caller chooses for each word by its number.
        fill(
            record, [&reader, at](uint32_t word) { return reader.U32(at + 4 * word); },
            [&reader, at](uint32_t word) { return reader.F32(at + 4 * word); });
        out.push_back(record);
    }
    // A list that could not be read may also yield no records; Ok() tells that apart from a list
    // that is merely empty.
    return reader.Ok();
}

}  // namespace

std::unique_ptr<CRoom> CRoom::Load(ChunkReader& reader, uint32_t offset) {
    using namespace gamedata;
    if (!reader.Record(offset, 4 * kRoomRecordWords)) return nullptr;
    auto room = std::make_unique<CRoom>();
    // Word n starts 4 * n bytes into the record, so word(2), the width, is at bytes 8 to 11.
    const auto word = [&](uint32_t n) { return reader.U32(offset + 4 * n); };
    room->caption = reader.Text(offset + 4);
    room->width = int32_t(word(2));
    room->height = int32_t(word(3));
    room->speed = int32_t(word(4));
    room->persistent = word(5) != 0;
    room->colour = word(6);
    room->show_colour = word(7) != 0;
    room->code = int32_t(word(8));
    room->flags = word(9);
    room->physics = word(14) != 0;
    room->gravity_x = reader.F32(offset + 4 * 19);
    room->gravity_y = reader.F32(offset + 4 * 20);
    room->pixels_to_metres = reader.F32(offset + 4 * 21);
    // The lists are read in turn and the chain stops at the first that fails.
    const bool ok =
        read_records(
            reader, word(10), kRoomBackgroundWords, room->backgrounds,
            [](RoomBackgroundRecord& b, auto u, auto) {
                // Positions and speeds are stored as signed integers. The word is made signed
                // before it becomes a float, so 0xFFFFFFFF gives -1 and not about 4.29 billion.
                b = {u(0) != 0, u(1) != 0, int32_t(u(2)),        float(int32_t(u(3))), float(int32_t(u(4))),
                     u(5) != 0, u(6) != 0, float(int32_t(u(7))), float(int32_t(u(8))), u(9) != 0};
            }) &&
        read_records(reader, word(11), kRoomViewWords, room->views,
                     [](RoomViewRecord& v, auto u, auto) {
                         v.visible = u(0) != 0;
                         // Words 1 to 4 fill the area as floats and words 5 to 13 the integer
                         // fields, so the order in these two arrays must match the data.
                         float* area[] = {&v.x_view, &v.y_view, &v.w_view, &v.h_view};
                         for (uint32_t i = 0; i < 4; ++i) *area[i] = float(int32_t(u(i + 1)));
                         int32_t* fields[] = {&v.x_port,   &v.y_port,  &v.w_port,  &v.h_port, &v.h_border,
                                              &v.v_border, &v.h_speed, &v.v_speed, &v.object};
                         for (uint32_t i = 0; i < 9; ++i) *fields[i] = int32_t(u(i + 5));
                     }) &&
        read_records(reader, word(12), kRoomInstanceWords, room->instances,
                     [](RoomInstanceRecord& i, auto u, auto f) {
                         i = {int32_t(u(0)), int32_t(u(1)), int32_t(u(2)), int32_t(u(3)), int32_t(u(4)),
                              f(5),          f(6),          u(7),          f(8),          int32_t(u(9))};
                     }) &&
        read_records(reader, word(13), kRoomTileWords, room->tiles, [](RoomTileRecord& t, auto u, auto f) {
            t = {int32_t(u(0)), int32_t(u(1)), int32_t(u(2)), int32_t(u(3)), int32_t(u(4)), int32_t(u(5)),
                 int32_t(u(6)), int32_t(u(7)), int32_t(u(8)), f(9),          f(10),         u(11)};
        });
    if (!ok) return nullptr;
    // In layer mode a view works through a camera, so one is made from each view record and its id
    // is stored there.
    if (GameHeader().layer_mode)
        for (RoomViewRecord& v : room->views)
            v.camera =
                camera_create_view(v.x_view, v.y_view, v.w_view, v.h_view, 0, v.object, float(v.h_speed),
                                   float(v.v_speed), float(v.h_border), float(v.v_border))
                    ->id;
    // Rooms of format version 2 and later list their layers in word 22.
    const int16_t version = int16_t(word(9) >> 16);
    // The version is the upper half of the flags word: 0x00020001 gives version 2. The record is
    // then one word longer than the size checked at the start, hence the second check.
    if (version >= 2) {
        if (!reader.Record(offset, 4 * (kRoomRecordWords + 1)) ||
            !room_build_layers_from_data(reader, room.get(), word(kRoomRecordWords)))
            return nullptr;
    }
    room->name = reader.Text(offset);
    if (room->code >= 0 && function_table_compiled_mode())
        room->creation_code = std::make_shared<CCode>(room->code, 0);
    for (RoomInstanceRecord& record : room->instances) {
        // -1 stands for no code. CRoom::assign later passes these entries to code_get when it
        // makes the instance.
        record.code_entry = record.code != -1 ? code_table_add(record.code, 0) : -1;
        record.pre_create_entry =
            record.pre_create_code != -1 ? code_table_add(record.pre_create_code, 0) : -1;
    }
    return room;
}
