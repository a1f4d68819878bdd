// What the player has earned across runs, and "unlock.qzr": the check line, then the 28 values in
// the order below, one enciphered value a line.

#include "game/boot/scripts/progress_file.h"

#include "game/boot/scripts/save_file.h"

#include <string>

#include "engine/io/save_merge.h"

namespace {

bool merge_in_progress(const ScriptValue& name, const std::string& copy);

const game::SaveFileKind kProgressFile{"Pf3JwZ8nKa5QrTy0BvEc2LhXs7D",
                                       "Skyward Barrage unlock progress written by the game v1.", 28,
                                       merge_in_progress};

constexpr int32_t kProgress[28] = {
    var::coins,           var::medaltotal,     var::axelunlocked,
    var::raijinunlocked,  var::karinunlocked,  var::shopkeeperunlocked,
    var::ameliaunlocked,  var::TLBStageSelect, var::unlimitedcontinues,
    var::rushunlocked,    var::rushunlocked2,  var::secretwallpaper,
    var::st1clear,        var::st2clear,       var::st3clear,
    var::st4clear,        var::st5clear,       var::st6clear,
    var::st1expertclear,  var::st2expertclear, var::st3expertclear,
    var::st4expertclear,  var::st5expertclear, var::st6expertclear,
    var::st7expertclear,  var::tlbclear,       var::bossrushclear,
    var::bossrushexclear,
};

// Coins and medals are counted: another copy of the game running at once adds to them and spends
// them too. Every other value is a flag: the one this copy set since, else the file's.
bool is_count(int32_t value) {
    return value == var::coins || value == var::medaltotal;
}

constexpr size_t kMedals = 1;

size_t index_of(int32_t value) {
    size_t index = 0;
    while (index < 27 && kProgress[index] != value) ++index;
    return index;
}

// The values as this copy of the game last read or wrote them are the save area's values to merge;
// 28 zeroes before the first load. What this copy changed since is its own values less these.
void note_baseline() {
    for (int i = 0; i < 28; ++i) save_merge_note_value(i, game::real_of(global[kProgress[i]]));
}

// The values as the file's bytes hold them (the save folder's file as read now), with what this copy changed
// since its last read or write: the counts moved by as much, the flags it set as it set them. The file's
// values are then the ones last read: a write that fails after the merge leaves this copy's changes counted
// once, on top of them, for the next save.
//
// A purchase among those changes is one event: where the file holds its flag set already (another copy
// bought it) or too few medals left for it (another copy spent them), it is given back, and the flag and
// the medals are the file's, as the shop alone would have refused it.
void progress_file_merge_with_file(const std::string& bytes) {
    const double file = game::save_file_open_bytes(bytes, kProgressFile);
    if (file < 0) return;
    double saved[28], mine[28], merged[28];
    for (int i = 0; i < 28; ++i) {
        saved[i] = game::real_of(real(game::save_file_read_line(file, kProgressFile)));
        mine[i] = game::real_of(global[kProgress[i]]);
        const double baseline = save_merge_value(i);
        // A value this copy left as it was is the file's (an infinite count moved by nothing stays
        // infinite, where inf - inf would be no number).
        merged[i] = mine[i] == baseline      ? saved[i]
                    : is_count(kProgress[i]) ? saved[i] + (mine[i] - baseline)
                                             : mine[i];
    }
    file_text_close(file);
    for (SaveMergeSpend& spend : save_merge_spends()) {
        // Unchanged since this copy's last read or write: the file it wrote then holds the purchase.
        if (spend.given_back || mine[spend.value] == save_merge_value(spend.value)) continue;
        if (saved[spend.value] == mine[spend.value] || merged[spend.count] < 0) {
            merged[spend.value] = saved[spend.value];
            merged[spend.count] += spend.amount;
            spend.given_back = true;
        }
    }
    for (int i = 0; i < 28; ++i) {
        global[kProgress[i]] = merged[i];
        save_merge_note_value(i, saved[i]);
    }
}

// A copy of the file the save folder never wrote (another machine's) shares no last read with it:
// each value is the larger of the two, a flag set where either has it set and a count as high as
// either (the counts of two copies earned from one start cannot be summed without it). Saved as
// this copy's changes since it read the save folder's file.
bool merge_in_progress(const ScriptValue& name, const std::string& copy) {
    std::string bytes;
    if (!game::save_file_read_saved(name, &bytes)) return false;
    const double own = game::save_file_open_bytes(bytes, kProgressFile);
    if (own < 0) return false;
    const double theirs = game::save_file_open_bytes(copy, kProgressFile);
    if (theirs < 0) {
        file_text_close(own);
        return false;
    }
    for (int i = 0; i < 28; ++i) {
        const double ours = game::real_of(real(game::save_file_read_line(own, kProgressFile)));
        const double other = game::real_of(real(game::save_file_read_line(theirs, kProgressFile)));
        save_merge_note_value(i, ours);
        global[kProgress[i]] = other > ours ? other : ours;
    }
    file_text_close(own);
    file_text_close(theirs);
    return script(pvl_Script_scr_unlock_save, name) == 0;
}

// The save folder's file as read back holds every value just written.
bool progress_file_reads_back(const ScriptValue& name) {
    const double file = game::save_file_open_saved(name);
    if (file < 0) return false;
    bool same = game::save_file_read_line(file, kProgressFile) == ScriptValue(kProgressFile.check_phrase);
    for (const int32_t value : kProgress)
        same = same &&
               game::save_file_read_line(file, kProgressFile) == game::save_file_number_text(global[value]);
    file_text_close(file);
    return same;
}

}  // namespace

// scr_unlock_reset(): every progress value 0.
GAME_SCRIPT(scr_unlock_reset) {
    for (const int32_t value : kProgress) global[value] = 0;
    return 0;
}

// scr_unlock_save(name): the whole file, then its copy beside the executable; 0, or -1 when the
// file does not read back as written.
GAME_SCRIPT(scr_unlock_save) {
    const ScriptValue name = argument[0];
    const game::SaveFolderLock lock;
    lock.tell_if_without();
    const bool made = game::save_file_write_merging(
        name, kProgressFile,
        [](double file) {
            for (const int32_t value : kProgress)
                game::save_file_write_line(file, game::save_file_number_text(global[value]), kProgressFile);
        },
        [](const std::string& bytes, bool again) {
            double written[28];
            if (again)
                for (int i = 0; i < 28; ++i) written[i] = game::real_of(global[kProgress[i]]);
            progress_file_merge_with_file(bytes);
            // The file now holds what was just written: the next round's changes count from it.
            if (again)
                for (int i = 0; i < 28; ++i) save_merge_note_value(i, written[i]);
        });
    if (!made) return -1;
    if (!progress_file_reads_back(name) && !game::save_file_replaced_since(name)) return -1;
    note_baseline();
    return 0;
}

// scr_unlock_load(name): 0, or -1 when the file was damaged (its check line wrong, or cut short
// before its 28 values) and was reset.
GAME_SCRIPT(scr_unlock_load) {
    const ScriptValue name = argument[0];
    if (!game::save_file_present(name, kProgressFile)) {
        script(pvl_Script_scr_unlock_reset);
        note_baseline();
        script(pvl_Script_scr_unlock_save, name);
        return 0;
    }
    const double file = game::save_file_open_checked(name, kProgressFile);
    if (file < 0) {
        script(pvl_Script_scr_unlock_reset);
        note_baseline();
        script(pvl_Script_scr_unlock_save, name);
        return -1;
    }
    for (const int32_t value : kProgress)
        global[value] = real(game::save_file_read_line(file, kProgressFile));
    file_text_close(file);
    note_baseline();
    return 0;
}

progress_file::Purchase progress_file::buy(int32_t flag, double price) {
    save_merge_clear_spends();
    save_merge_add_spend({index_of(flag), kMedals, price});
    global[flag] = 1;
    global[var::medaltotal] -= price;
    const bool saved = script(pvl_Script_scr_unlock_save, "unlock.qzr") == 0;
    const bool given_back = save_merge_spends().front().given_back;
    save_merge_clear_spends();
    if (!saved) {
        if (!given_back) {
            global[flag] = 0;
            global[var::medaltotal] += price;
        }
        return Purchase::kNotSaved;
    }
    if (!given_back) return Purchase::kBought;
    return global[flag] == 1 ? Purchase::kBoughtElsewhere : Purchase::kTooFewMedals;
}
