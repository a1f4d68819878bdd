// The four hiscore tables (rows 1 to 5; columns initials, stage, ship, score) and "score.qzr":
// the check line, then each table column by column, row by row, one enciphered field a line.

#include "game/boot/scripts/hiscore_table.h"
#include "game/boot/scripts/save_file.h"

#include <string>

#include "engine/io/save_merge.h"

namespace {

const game::SaveFileKind kHiscoreFile{"Vk7Rq2TzHs9WbLc4NpXe1MdYu6G",
                                      "Skyward Barrage hiscore tables written by this game v1.", 80};

constexpr int32_t kTables[4] = {var::hiscore, var::hiscore2, var::hiscore3, var::hiscore4};

using hiscore_table::field;

struct DefaultRow {
    const char* initials;
    double stage[3], ship[3], score[3];  // hiscore, hiscore2, hiscore3 and hiscore4
};
const DefaultRow kDefaults[5] = {
    {"LMD", {5, 6, 5}, {1, 1, 1}, {1000000, 20000000, 1000000}},
    {"PNU", {4, 5, 4}, {2, 2, 2}, {800000, 10000000, 500000}},
    {"TUC", {3, 4, 3}, {1, 1, 1}, {600000, 5000000, 200000}},
    {"WEJ", {2, 3, 2}, {2, 2, 2}, {400000, 2500000, 100000}},
    {"AXN", {1, 2, 1}, {1, 1, 1}, {200000, 1250000, 50000}},
};

// An entry this copy of the game made: its table and its four fields.
struct Entry {
    int32_t table;
    std::string initials;
    double stage, ship, score;
};

// The entries made since the file was last read or written are the save area's rows to merge: a
// save puts them into the tables the file holds then, so that another copy of the game running at
// once keeps its own. After a reset the tables in memory replace the file's instead.
SaveMergeRow row_of(const Entry& entry) {
    return {entry.table, entry.initials, {entry.stage, entry.ship, entry.score}};
}

Entry entry_of(const SaveMergeRow& row) {
    return {row.table, row.text, row.numbers[0], row.numbers[1], row.numbers[2]};
}

void forget_entries(bool replace_file) {
    save_merge_clear_rows();
    save_merge_set_replaces(replace_file);
}

void read_tables(double file) {
    for (const int32_t table : kTables)
        for (int column = 0; column < 4; ++column)
            for (int row = 1; row <= 5; ++row) {
                const ScriptValue text = game::save_file_read_line(file, kHiscoreFile);
                field(table, row, column) = column == 0 ? text : real(text);
            }
}

// Enters a score into the table; a tie ranks below the entry already there.
void insert_entry(const Entry& entry) {
    const ScriptValue score = entry.score;
    if (!hiscore_table::enters(entry.table, score)) return;
    int insert = 0;
    for (int row = 5; row > 0; --row) {
        if (score > field(entry.table, row, 3)) {
            for (int column = 0; column < 4; ++column)
                field(entry.table, row + 1, column) = field(entry.table, row, column);
            insert = row;
        }
    }
    if (insert > 0) {
        field(entry.table, insert, 0) = entry.initials.c_str();
        field(entry.table, insert, 1) = entry.stage;
        field(entry.table, insert, 2) = entry.ship;
        field(entry.table, insert, 3) = score;
    }
}

// The entry is in its table already (a file another copy merged it into).
bool held(const Entry& entry) {
    for (int row = 1; row <= 5; ++row)
        if (field(entry.table, row, 0) == ScriptValue(entry.initials.c_str()) &&
            field(entry.table, row, 1) == ScriptValue(entry.stage) &&
            field(entry.table, row, 2) == ScriptValue(entry.ship) &&
            field(entry.table, row, 3) == ScriptValue(entry.score))
            return true;
    return false;
}

// The tables as the file's bytes hold them (the save folder's file as read now), with this copy's
// new entries entered. With no new entries the file's tables are taken as they are.
void merge_with_file(const std::string& bytes) {
    if (save_merge_replaces()) return;
    const double file = game::save_file_open_bytes(bytes, kHiscoreFile);
    if (file < 0) return;
    read_tables(file);
    file_text_close(file);
    for (const SaveMergeRow& row : save_merge_rows())
        if (!held(entry_of(row))) insert_entry(entry_of(row));
}

// The save folder's file as read back holds every field just written.
bool reads_back(const ScriptValue& name) {
    const double file = game::save_file_open_saved(name);
    if (file < 0) return false;
    bool same = game::save_file_read_line(file, kHiscoreFile) == ScriptValue(kHiscoreFile.check_phrase);
    for (const int32_t table : kTables)
        for (int column = 0; column < 4; ++column)
            for (int row = 1; row <= 5; ++row) {
                const ScriptValue value = field(table, row, column);
                same = same && game::save_file_read_line(file, kHiscoreFile) ==
                                   (column == 0 ? value : game::save_file_number_text(value));
            }
    file_text_close(file);
    return same;
}

}  // namespace

// scr_hiscore_reset(): the default tables.
GAME_SCRIPT(scr_hiscore_reset) {
    forget_entries(true);
    for (int t = 0; t < 4; ++t) {
        const int kind = t < 2 ? t : 2;
        for (int r = 1; r <= 5; ++r) {
            const DefaultRow& row = kDefaults[r - 1];
            field(kTables[t], r, 0) = row.initials;
            field(kTables[t], r, 1) = row.stage[kind];
            field(kTables[t], r, 2) = row.ship[kind];
            field(kTables[t], r, 3) = row.score[kind];
        }
    }
    return 0;
}

// scr_hiscore_save(name): the whole file, then its copy beside the executable; 0, or -1 when the
// file does not read back as written.
GAME_SCRIPT(scr_hiscore_save) {
    const ScriptValue name = argument[0];
    const game::SaveFolderLock lock;
    lock.tell_if_without();
    const bool made = game::save_file_write_merging(
        name, kHiscoreFile,
        [](double file) {
            for (const int32_t table : kTables)
                for (int column = 0; column < 4; ++column)
                    for (int row = 1; row <= 5; ++row) {
                        const ScriptValue value = field(table, row, column);
                        game::save_file_write_line(
                            file, column == 0 ? value : game::save_file_number_text(value), kHiscoreFile);
                    }
        },
        [](const std::string& bytes, bool) { merge_with_file(bytes); });
    if (!made) return -1;
    if (!reads_back(name) && !game::save_file_replaced_since(name)) return -1;
    forget_entries(false);
    return 0;
}

// scr_hiscore_load(name): 0, or -1 when the file was damaged (its check line wrong, or cut short
// before its 80 fields) and was reset.
GAME_SCRIPT(scr_hiscore_load) {
    const ScriptValue name = argument[0];
    forget_entries(false);
    if (!game::save_file_present(name, kHiscoreFile)) {
        script(pvl_Script_scr_hiscore_reset);
        script(pvl_Script_scr_hiscore_save, name);
        return 0;
    }
    const double file = game::save_file_open_checked(name, kHiscoreFile);
    if (file < 0) {
        script(pvl_Script_scr_hiscore_reset);
        script(pvl_Script_scr_hiscore_save, name);
        return -1;
    }
    read_tables(file);
    file_text_close(file);
    return 0;
}

// scr_hiscore_update(initials, stage, ship, score): enters a run into its mode's table; a tie
// ranks below the entry already there.
GAME_SCRIPT(scr_hiscore_update) {
    const ScriptValue initials = string(argument[0]);
    const char* text = value_get_text(&initials);
    const Entry entry{hiscore_table::of_current_mode(), text != nullptr ? text : "",
                      game::real_of(real(argument[1])), game::real_of(real(argument[2])),
                      game::real_of(real(argument[3]))};
    if (!hiscore_table::enters(entry.table, entry.score)) return 0;
    insert_entry(entry);
    save_merge_add_row(row_of(entry));
    return 0;
}
