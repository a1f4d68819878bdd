// The four hiscore tables (rows 1 to 5; columns initials, stage, ship, score) and "score.qzr":
// the check line, then each table column by column, row by row, one enciphered field a line; then
// each row's mark, table by table, row by row ("" for a row without one). A load reads the 80
// fields alone, and a file that ends after them holds rows without marks.

#include "game/boot/scripts/hiscore_table.h"
#include "game/boot/scripts/save_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/save_merge.h"

namespace {

bool merge_in_scores(const ScriptValue& name, const std::string& copy);

const game::SaveFileKind kHiscoreFile{"Vk7Rq2TzHs9WbLc4NpXe1MdYu6G",
                                      "Skyward Barrage hiscore tables written by this game v1.", 80,
                                      merge_in_scores};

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

// A row of a table: its four fields and its mark. An entry this copy of the game makes is marked
// (save_merge_new_mark), so that an equal entry, made again here or in another copy, is a row of
// its own; the rows of a file that kept no marks have none.
struct Row {
    int32_t table;
    ScriptValue initials, stage, ship, score;
    std::string mark;
    bool operator==(const Row& other) const {
        return table == other.table && initials == other.initials && stage == other.stage &&
               ship == other.ship && score == other.score && mark == other.mark;
    }
};

// The place of a table's row among the marks (rows 1 to 6: the sixth is where an insert pushes
// the fifth).
size_t place_of(int32_t table, int row) {
    size_t number = 0;
    while (number < 3 && kTables[number] != table) ++number;
    return number * 7 + size_t(row);
}

Row row_at(int32_t table, int row) {
    return {table,
            field(table, row, 0),
            field(table, row, 1),
            field(table, row, 2),
            field(table, row, 3),
            save_merge_mark(place_of(table, row))};
}

// The entries made since the file was last read or written are the save area's rows to merge: a
// save puts them into the tables the file holds then, so that another copy of the game running at
// once keeps its own. After a reset the tables in memory replace the file's instead.
SaveMergeRow merge_row_of(const Row& row) {
    const char* initials = value_get_text(&row.initials);
    return {row.table,
            initials != nullptr ? initials : "",
            {game::real_of(row.stage), game::real_of(row.ship), game::real_of(row.score)},
            row.mark};
}

Row row_of(const SaveMergeRow& row) {
    return {row.table, row.text.c_str(), row.numbers[0], row.numbers[1], row.numbers[2], row.mark};
}

void forget_entries(bool replace_file) {
    save_merge_clear_rows();
    save_merge_set_replaces(replace_file);
}

// The tables and the marks after them, from a file opened past its check line.
void read_tables(double file) {
    for (const int32_t table : kTables)
        for (int column = 0; column < 4; ++column)
            for (int row = 1; row <= 5; ++row) {
                const ScriptValue text = game::save_file_read_line(file, kHiscoreFile);
                field(table, row, column) = column == 0 ? text : real(text);
            }
    for (const int32_t table : kTables)
        for (int row = 1; row <= 5; ++row) {
            const bool more = !call(builtin_fn::file_text_eof, file);
            const ScriptValue text = more ? game::save_file_read_line(file, kHiscoreFile) : ScriptValue("");
            const char* mark = value_get_text(&text);
            save_merge_set_mark(place_of(table, row),
                                mark != nullptr && save_merge_is_mark(mark) ? mark : std::string());
        }
}

// Enters a row into its table; a tie ranks below the entry already there.
void insert_row(const Row& entry) {
    if (!hiscore_table::enters(entry.table, entry.score)) return;
    int insert = 0;
    for (int row = 5; row > 0; --row) {
        if (entry.score > field(entry.table, row, 3)) {
            for (int column = 0; column < 4; ++column)
                field(entry.table, row + 1, column) = field(entry.table, row, column);
            save_merge_set_mark(place_of(entry.table, row + 1), save_merge_mark(place_of(entry.table, row)));
            insert = row;
        }
    }
    if (insert > 0) {
        field(entry.table, insert, 0) = entry.initials;
        field(entry.table, insert, 1) = entry.stage;
        field(entry.table, insert, 2) = entry.ship;
        field(entry.table, insert, 3) = entry.score;
        save_merge_set_mark(place_of(entry.table, insert), entry.mark);
    }
}

// The tables as the file's bytes hold them (the save folder's file as read now), with every row
// this copy holds besides entered: in the first round of a save its new entries; in a later one,
// where the file is one another copy put in place of this copy's last, the tables this copy wrote
// then, which hold every row an earlier round merged. A row the file holds already is not entered
// again: of equal rows (their marks alike), as many as the file holds or this copy does, whichever
// is more.
void merge_with_file(const std::string& bytes, bool again) {
    if (save_merge_replaces()) return;
    const double file = game::save_file_open_bytes(bytes, kHiscoreFile);
    if (file < 0) return;
    std::vector<Row> held;
    if (again) {
        for (const int32_t table : kTables)
            for (int row = 1; row <= 5; ++row) held.push_back(row_at(table, row));
    } else {
        for (const SaveMergeRow& row : save_merge_rows()) held.push_back(row_of(row));
    }
    read_tables(file);
    file_text_close(file);
    std::vector<Row> in_file;
    for (const int32_t table : kTables)
        for (int row = 1; row <= 5; ++row) in_file.push_back(row_at(table, row));
    for (size_t k = 0; k < held.size(); ++k) {
        const Row& row = held[k];
        const auto before = std::count(held.begin(), held.begin() + std::ptrdiff_t(k), row);
        if (before >= std::count(in_file.begin(), in_file.end(), row)) insert_row(row);
    }
}

// A copy of the file the save folder never wrote (another machine's): its rows are entered into
// the save folder's tables as this copy's new entries are by a save, so that the tables hold the
// best rows of both, an equal row (its mark alike) once.
bool merge_in_scores(const ScriptValue& name, const std::string& copy) {
    const double file = game::save_file_open_bytes(copy, kHiscoreFile);
    if (file < 0) return false;
    read_tables(file);
    file_text_close(file);
    forget_entries(false);
    for (const int32_t table : kTables)
        for (int row = 1; row <= 5; ++row) save_merge_add_row(merge_row_of(row_at(table, row)));
    const bool saved = script(pvl_Script_scr_hiscore_save, name) == 0;
    forget_entries(false);
    return saved;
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
    for (const int32_t table : kTables)
        for (int row = 1; row <= 5; ++row)
            same = same && game::save_file_read_line(file, kHiscoreFile) ==
                               ScriptValue(save_merge_mark(place_of(table, row)).c_str());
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
            save_merge_set_mark(place_of(kTables[t], r), "");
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
            for (const int32_t table : kTables)
                for (int row = 1; row <= 5; ++row)
                    game::save_file_write_line(file, save_merge_mark(place_of(table, row)).c_str(),
                                               kHiscoreFile);
        },
        [](const std::string& bytes, bool again) { merge_with_file(bytes, again); });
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
    const Row entry{hiscore_table::of_current_mode(), text != nullptr ? text : "",
                    game::real_of(real(argument[1])), game::real_of(real(argument[2])),
                    game::real_of(real(argument[3])), save_merge_new_mark()};
    if (!hiscore_table::enters(entry.table, entry.score)) return 0;
    insert_row(entry);
    save_merge_add_row(merge_row_of(entry));
    return 0;
}
