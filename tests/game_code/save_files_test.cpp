// The boot's save files through the game's own scripts: the line cipher, the hiscore and progress
// files with their check lines, the settings file, and the hiscore table update.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/code/consoles.h"
#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace save_files_test {
using namespace game_test;
using namespace game_test;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path SaveFile(const char* name) {
    return SaveFolder() / "SkywardBarrage" / name;
}

// The table element [row, column] of a two-dimensional global.
double TableScore(const char* table, int row) {
    ScriptValue array = Global(table);
    ScriptValue element;
    value_get_indexed(&element, &array, row * 32000 + 3);
    return element.real;
}

class SaveFiles : public GameTest {};

TEST_F(SaveFiles, CipherMatchesTheStreamCipherVectorsThroughBase64) {
    struct Case {
        const char *plain, *key, *cipher;
    };
    for (const Case& c : {Case{"Plaintext", "Key", "u/MW6NlArwrT"}, Case{"pedia", "Wiki", "ECG/BCA="},
                          Case{"Attack at dawn", "Secret", "RaAfZF/DWzg1UlRLm/U="}, Case{"", "Key", ""}}) {
        EXPECT_EQ(Text(RunScript(pvl_Script_scr_encrypt, {c.plain, c.key})), c.cipher) << c.plain;
        EXPECT_EQ(Text(RunScript(pvl_Script_scr_decrypt, {c.cipher, c.key})), c.plain) << c.cipher;
    }
    // Padding cut off deciphers the same.
    EXPECT_EQ(Text(RunScript(pvl_Script_scr_decrypt, {"ECG/BCA", "Wiki"})), "pedia");
    // One, two and three characters give four digits with two, one and no "=".
    EXPECT_EQ(Text(RunScript(pvl_Script_scr_encrypt, {"1", "Key"})).substr(2), "==");
    EXPECT_EQ(Text(RunScript(pvl_Script_scr_encrypt, {"12", "Key"})).substr(3), "=");
    EXPECT_EQ(Text(RunScript(pvl_Script_scr_encrypt, {"123", "Key"})).size(), 4u);
}

TEST_F(SaveFiles, FirstStartWritesBothSaveFilesInTheirShape) {
    const std::vector<std::string> unlock = Lines(FirstStartFolder() / "unlock.qzr");
    ASSERT_EQ(unlock.size(), 29u);
    EXPECT_EQ(unlock[0].size(), 77u);  // 76 digits and the CR
    for (size_t i = 1; i < unlock.size(); ++i) {
        EXPECT_EQ(unlock[i], unlock[1]);
        EXPECT_EQ(unlock[i].size(), 5u);
        EXPECT_EQ(unlock[i].substr(2), "==\r");
    }
    const std::vector<std::string> score = Lines(FirstStartFolder() / "score.qzr");
    // The 80 fields, then the rows' marks: none for the default rows.
    ASSERT_EQ(score.size(), 101u);
    for (size_t i = 81; i < score.size(); ++i) EXPECT_EQ(score[i], "\r") << i;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(score[41 + i], score[61 + i]) << i;  // hiscore3 == hiscore4
    for (int i = 0; i < 5; ++i) EXPECT_EQ(score[1 + i], score[21 + i]) << i;    // initials alike
    EXPECT_EQ(TableScore("hiscore", 1), 1000000);
    EXPECT_EQ(TableScore("hiscore2", 5), 1250000);
}

TEST_F(SaveFiles, ACorruptHiscoreFileIsKeptAsideAndReset) {
    const fs::path file = SaveFile("score.qzr");
    std::string bytes = Bytes(file);
    bytes[0] = bytes[0] == 'A' ? 'B' : 'A';
    std::ofstream(file, std::ios::binary) << bytes;
    fs::remove(SaveFile("broke_score.qzr"));

    EXPECT_EQ(RunScript(pvl_Script_scr_hiscore_load, {"score.qzr"}).real, -1.0);
    EXPECT_EQ(Bytes(SaveFile("broke_score.qzr")), bytes);
    EXPECT_EQ(Lines(file).size(), 101u);
    EXPECT_EQ(RunScript(pvl_Script_scr_hiscore_load, {"score.qzr"}).real, 0.0);
    EXPECT_EQ(TableScore("hiscore", 3), 600000);
}

TEST_F(SaveFiles, HiscoreUpdatePlacesTiesBelow) {
    struct Case {
        double score;
        std::vector<double> table;
    };
    SetGlobal("QZMode", 0.0);
    SetGlobal("bossrush", 0.0);
    for (const Case& c : {Case{700000, {1000000, 800000, 700000, 600000, 400000}},
                          Case{600000, {1000000, 800000, 600000, 600000, 400000}},
                          Case{200000, {1000000, 800000, 600000, 400000, 200000}},
                          Case{2000000, {2000000, 1000000, 800000, 600000, 400000}}}) {
        RunScript(pvl_Script_scr_hiscore_reset);
        RunScript(pvl_Script_scr_hiscore_update, {"ABC", 3.0, 1.0, c.score});
        for (int row = 1; row <= 5; ++row) EXPECT_EQ(TableScore("hiscore", row), c.table[row - 1]) << c.score;
        // Other modes' tables are untouched.
        EXPECT_EQ(TableScore("hiscore2", 1), 20000000) << c.score;
    }
    // A mode without a table changes nothing.
    RunScript(pvl_Script_scr_hiscore_reset);
    SetGlobal("QZMode", 2.0);
    RunScript(pvl_Script_scr_hiscore_update, {"ABC", 3.0, 1.0, 9000000.0});
    EXPECT_EQ(TableScore("hiscore", 1), 1000000);
    SetGlobal("QZMode", 0.0);
}

// A hiscore file of the older shape (its 80 fields alone) loads; each entry saved on it is marked,
// so that an entry equal to one already there is a row of its own, and a mark line that is not one
// the game makes is read as no mark.
TEST_F(SaveFiles, EachHiscoreEntryIsMarkedAndAnOlderFileWithoutMarksLoads) {
    const fs::path file = SaveFile("score.qzr");
    const std::string key = "Vk7Rq2TzHs9WbLc4NpXe1MdYu6G";
    SetGlobal("QZMode", 0.0);
    SetGlobal("bossrush", 0.0);
    RunScript(pvl_Script_scr_hiscore_reset);
    RunScript(pvl_Script_scr_hiscore_save, {"score.qzr"});
    std::string older;
    const std::vector<std::string> written = Lines(file);
    for (size_t i = 0; i < 81; ++i) older += written[i] + "\n";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << older << Text(RunScript(pvl_Script_scr_encrypt, {"forged mark", key.c_str()})) << "\r\n";
    EXPECT_EQ(RunScript(pvl_Script_scr_hiscore_load, {"score.qzr"}).real, 0.0);
    EXPECT_EQ(TableScore("hiscore", 1), 1000000);
    for (int run = 0; run < 2; ++run) {
        RunScript(pvl_Script_scr_hiscore_update, {"ABC", 3.0, 1.0, 700000.0});
        EXPECT_EQ(RunScript(pvl_Script_scr_hiscore_save, {"score.qzr"}).real, 0.0);
        RunScript(pvl_Script_scr_hiscore_load, {"score.qzr"});
    }
    const std::vector<double> scores = {1000000, 800000, 700000, 700000, 600000};
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(TableScore("hiscore", row), scores[size_t(row) - 1]) << row;
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 101u);
    const auto mark = [&](size_t line) {
        return Text(RunScript(pvl_Script_scr_decrypt,
                              {lines[line].substr(0, lines[line].size() - 1).c_str(), key.c_str()}));
    };
    // The marks of the first table's rows 1 to 5 are lines 81 to 85.
    EXPECT_EQ(mark(81), "") << "the forged mark is none";
    EXPECT_EQ(mark(83).size(), 16u);
    EXPECT_EQ(mark(84).size(), 16u);
    EXPECT_NE(mark(83), mark(84));
    EXPECT_EQ(mark(85), "");
    RunScript(pvl_Script_scr_hiscore_reset);
    RunScript(pvl_Script_scr_hiscore_save, {"score.qzr"});
}

TEST_F(SaveFiles, SettingsRoundTripWithFlooredVolumesAndClampedChoices) {
    const fs::path file = SaveFile("settings_test.ini");
    std::ofstream(file, std::ios::binary)
        << "[Sound]\r\nmusic_volume=\"73.9\"\r\n[Video_Display]\r\nwallpaper=\"12\""
           "\r\nwindow_aspect=\"-1\"\r\nrotation=\"100\"\r\n"
           "[Joystick]\r\njoy_pref=\"2\"\r\n";
    RunScript(pvl_Script_scr_config_load, {"settings_test.ini"});
    EXPECT_DOUBLE_EQ(Global("music_volume").real, 73.9);
    EXPECT_EQ(Global("use_wallpaper").real, 11);
    EXPECT_EQ(Global("window_aspect").real, 0);
    EXPECT_EQ(Global("rotation").real, 90);
    EXPECT_EQ(Global("joy_pref").real, 2);
    EXPECT_EQ(Text(Global("music_ini")), "music.ini");

    RunScript(pvl_Script_scr_config_save, {"settings_test.ini"});
    const std::string text = Bytes(file);
    EXPECT_NE(text.find("music_volume=\"73.000000\""), std::string::npos) << text;
    EXPECT_NE(text.find("musicmodfile=\"music.ini\""), std::string::npos);
    EXPECT_NE(text.find("joy_pref=\"2\""), std::string::npos);  // kept as the file had it
    int keys = 0;
    for (char c : text) keys += c == '=';
    EXPECT_EQ(keys, 44);  // the 43 written keys and the joy_pref already there
}

TEST_F(SaveFiles, AFirstSaveWritesFortyThreeKeysWithoutThePadInterface) {
    fs::remove(SaveFile("fresh.ini"));
    RunScript(pvl_Script_scr_config_load, {"fresh.ini"});
    EXPECT_EQ(Global("music_volume").real, 100);
    RunScript(pvl_Script_scr_config_save, {"fresh.ini"});
    const std::string text = Bytes(SaveFile("fresh.ini"));
    int keys = 0;
    for (char c : text) keys += c == '=';
    EXPECT_EQ(keys, 43);
    EXPECT_EQ(text.find("joy_pref"), std::string::npos);
    EXPECT_NE(text.find("music_volume=\"100.000000\"\r\n"), std::string::npos) << text;
    RunScript(pvl_Script_scr_config_load, {"config.ini"});
}

// A file that cannot be written (a folder holds its name, as a full disk refuses the new file):
// the saves answer -1 and the options menu tells the player.
TEST_F(SaveFiles, SavesThatCannotBeWrittenAreToldToThePlayer) {
    fs::remove(SaveFile("blocked.ini"));
    fs::create_directories(SaveFile("blocked.ini") / "inside");
    EXPECT_EQ(RunScript(pvl_Script_scr_config_save, {"blocked.ini"}).real, -1.0);
    fs::remove_all(SaveFile("blocked.ini"));
    EXPECT_EQ(RunScript(pvl_Script_scr_config_save, {"blocked.ini"}).real, 0.0);
    fs::remove(SaveFile("blocked.ini"));
    fs::remove(fs::read_symlink("/proc/self/exe").parent_path() / "blocked.ini");

    const std::string scores = Bytes(SaveFile("score.qzr"));
    fs::remove(SaveFile("score.qzr"));
    fs::create_directories(SaveFile("score.qzr") / "inside");
    DestroyAll("obj_trans");
    SetGlobal("levelend", 0.0);
    EnterRoom(res::rm_menu);
    DestroyAll("obj_ctrl_menu");  // the keys are the options menu's alone
    const int config = CreateAt("obj_ctrl_config", 0, 0);
    RunFrames(2);
    const auto tap = [](SDL_Scancode key) {
        Key(key, true);
        RunFrames(2);
        Key(key, false);
        RunFrames(2);
    };
    for (const SDL_Scancode key :
         {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_Z,
          SDL_SCANCODE_DOWN, SDL_SCANCODE_Z})  // MISC., HIGH SCORE RESET
        tap(key);
    EXPECT_EQ(Text(Get(config, "msg")), "Could not save!#");
    fs::remove_all(SaveFile("score.qzr"));
    tap(SDL_SCANCODE_Z);
    EXPECT_EQ(Text(Get(config, "msg")), "HIGH SCORE RESET!#");
    DestroyAll("obj_ctrl_config");
    std::ofstream(SaveFile("score.qzr"), std::ios::binary | std::ios::trunc) << scores;
    RunScript(pvl_Script_scr_hiscore_load, {"score.qzr"});
    RunScript(pvl_Script_scr_config_load, {"config.ini"});
}

// Another copy of the game running at once saves the progress file between this copy's load and
// save: the coins each copy earned or spent since it last read the file all count, and the stages
// each cleared stay cleared.
TEST_F(SaveFiles, AProgressSaveAddsWhatThisCopyChangedToWhatAnotherCopySavedMeanwhile) {
    const fs::path file = SaveFile("unlock.qzr");
    const std::string kept = Bytes(file);
    const auto place = [&file](const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    const auto load = [] { RunScript(pvl_Script_scr_unlock_load, {"unlock.qzr"}); };
    const auto save = [] { return RunScript(pvl_Script_scr_unlock_save, {"unlock.qzr"}).real; };
    // Progress files as a copy of the game writes them.
    const auto written = [&](double coins, double stage1) {
        load();
        SetGlobal("coins", coins);
        SetGlobal("st1clear", stage1);
        SetGlobal("st2clear", 0.0);
        save();
        return Bytes(file);
    };
    const std::string ten = written(10, 0), forty = written(40, 1), fifty = written(50, 1);

    struct Case {
        const std::string *start, *meanwhile;
        double mine, total;
    };
    for (const Case& c : {Case{&ten, &forty, 15, 45},     // both earned
                          Case{&ten, &forty, 4, 34},      // the other earned, this one spent
                          Case{&fifty, &ten, 55, 15}}) {  // the other spent, this one earned
        place(*c.start);
        load();
        place(*c.meanwhile);
        SetGlobal("coins", c.mine);
        SetGlobal("st2clear", 1.0);
        EXPECT_EQ(save(), 0.0) << c.mine;
        load();
        EXPECT_EQ(Global("coins").real, c.total) << c.mine;
        EXPECT_EQ(Global("st1clear").real, *c.meanwhile == ten ? 0.0 : 1.0) << c.mine;
        EXPECT_EQ(Global("st2clear").real, 1.0) << c.mine;
    }

    // A save that cannot be written after its merge, then the other copy earns 10 more: the next
    // save still counts this copy's 5 once.
    place(ten);
    load();
    place(forty);
    SetGlobal("coins", 15.0);
    const fs::path blocker = SaveFile(("unlock.qzr.part" + std::to_string(getpid())).c_str());
    fs::create_directories(blocker / "inside");
    EXPECT_EQ(save(), -1.0);
    fs::remove_all(blocker);
    place(fifty);
    EXPECT_EQ(save(), 0.0);
    load();
    EXPECT_EQ(Global("coins").real, 55.0);

    place(kept);
    load();
    save();
}

// A number field the loader takes (up to the 64 enciphered characters a field line may have) is
// written back in a form the next load takes again, to the same number: never in a form longer
// than a field line, which would make the whole file damaged.
TEST_F(SaveFiles, EveryNumberALoadTakesIsWrittenSoTheNextLoadTakesIt) {
    const std::string fields[] = {
        "1e46",                             // 47 digits as the engine writes numbers
        "1" + std::string(47, '0'),         // the longest field a load takes
        "-" + std::string(47, '9'),         // and negative
        "0." + std::string(45, '0') + "1",  // a fraction the engine's own text writes as 0.00
        "1e308",
        "1e999",  // infinite
        "5000",   // an ordinary score, written as before
    };
    struct File {
        const char* name;
        const char* key;
        size_t line;  // the field's line: the progress file's coins, the hiscore file's top score
        ScriptRoutine load, save;
        const char* table;  // the global the field lands in, "" for coins
    };
    const File files[] = {
        {"unlock.qzr", "Pf3JwZ8nKa5QrTy0BvEc2LhXs7D", 1, pvl_Script_scr_unlock_load,
         pvl_Script_scr_unlock_save, ""},
        {"score.qzr", "Vk7Rq2TzHs9WbLc4NpXe1MdYu6G", 16, pvl_Script_scr_hiscore_load,
         pvl_Script_scr_hiscore_save, "hiscore"},
    };
    for (const File& f : files) {
        const fs::path path = SaveFile(f.name);
        const std::string kept = Bytes(path);
        const auto value = [&f] { return *f.table != '\0' ? TableScore(f.table, 1) : Global("coins").real; };
        for (const std::string& field : fields) {
            std::vector<std::string> lines = Lines(path);
            ASSERT_GT(lines.size(), f.line);
            lines[f.line] = Text(RunScript(pvl_Script_scr_encrypt, {field.c_str(), f.key})) + "\r";
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            for (const std::string& line : lines) out << line << "\n";
            out.close();
            ASSERT_EQ(RunScript(f.load, {f.name}).real, 0.0) << f.name << " " << field;
            const double loaded = value();
            EXPECT_EQ(loaded, std::strtod(field.c_str(), nullptr)) << f.name << " " << field;
            EXPECT_EQ(RunScript(f.save, {f.name}).real, 0.0) << f.name << " " << field;
            const std::vector<std::string> written = Lines(path);
            for (size_t k = 1; k < written.size(); ++k)
                EXPECT_LE(written[k].size(), 65u) << f.name << " " << field;
            // An ordinary number keeps the engine's own text.
            if (field == "5000") {
                EXPECT_EQ(written[f.line], lines[f.line]) << f.name;
            }
            // Not damaged (-1), and the same number.
            EXPECT_EQ(RunScript(f.load, {f.name}).real, 0.0) << f.name << " " << field;
            EXPECT_EQ(value(), loaded) << f.name << " " << field;
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << kept;
        RunScript(f.load, {f.name});
    }
}

// Closing the options writes the settings; a write that fails is told on the console, as every
// other failed write is, and to the player (a message box; standard error without a display), as
// a failed hiscore, progress or shop save is.
TEST_F(SaveFiles, AFailedSettingsSaveIsToldOnTheConsole) {
    const std::string settings = Bytes(SaveFile("config.ini"));
    fs::remove(SaveFile("config.ini"));
    fs::create_directories(SaveFile("config.ini") / "inside");
    CreateAt("obj_ctrl_config", 0, 0);
    std::string console;
    OutputConsole.CaptureInto(&console);
    testing::internal::CaptureStderr();
    DestroyAll("obj_ctrl_config");
    const std::string told = testing::internal::GetCapturedStderr();
    OutputConsole.CaptureInto(nullptr);
    EXPECT_NE(console.find("Failed to write file: config.ini"), std::string::npos) << console;
    EXPECT_NE(told.find("Could not save the settings: config.ini could not be written\n"), std::string::npos)
        << told;
    fs::remove_all(SaveFile("config.ini"));
    std::ofstream(SaveFile("config.ini"), std::ios::binary) << settings;
    RunScript(pvl_Script_scr_config_load, {"config.ini"});

    // A save that succeeds tells nothing.
    CreateAt("obj_ctrl_config", 0, 0);
    testing::internal::CaptureStderr();
    DestroyAll("obj_ctrl_config");
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Could not save"), std::string::npos);
}

TEST_F(SaveFiles, TheTestRoomLabelIsAQuestionMarkElsewhere) {
    EXPECT_EQ(Text(RunScript(pvl_Script_scr_checkstages)), "?");
}

}  // namespace

namespace {

namespace fs = std::filesystem;

fs::path Beside(const char* name) {
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

class MirroredSaves : public GameTest {};

// The copy beside the program is told apart by its bytes: a clock set wrong turns nothing.
TEST_F(MirroredSaves, TheCopyBesideTheProgramIsJudgedByItsBytesNotItsTime) {
    ASSERT_EQ(Global("USE_EXT").real, 1.0);  // the file-access library beside the program is ready
    const auto load = [] {
        SetGlobal("coins", 0.0);
        RunScript(pvl_Script_scr_unlock_load, {"unlock.qzr"});
        return Global("coins").real;
    };
    const auto save = [](double coins) {
        SetGlobal("coins", coins);
        RunScript(pvl_Script_scr_unlock_save, {"unlock.qzr"});
    };
    load();  // a save adds to the file what changed since this copy last read it
    save(7);
    ASSERT_TRUE(fs::exists(Beside("unlock.qzr")));

    // The copy beside the program is lost: the save folder's file still counts.
    fs::remove(Beside("unlock.qzr"));
    EXPECT_EQ(load(), 7.0);

    // A copy dated in 2030 by a clock set wrong still takes every later save.
    save(61);
    const auto in_2030 = fs::file_time_type::clock::now() + std::chrono::hours(24 * 365 * 4);
    fs::last_write_time(Beside("unlock.qzr"), in_2030);
    save(62);
    EXPECT_EQ(Bytes(Beside("unlock.qzr")), Bytes(SaveFile("unlock.qzr")));
    fs::last_write_time(Beside("unlock.qzr"), in_2030);
    EXPECT_EQ(load(), 62.0);

    // A copy out that failed leaves the copy as the save folder last left it: however new its date,
    // it is not loaded over the later save.
    save(3);
    const fs::path blocker = Beside(("unlock.qzr.part" + std::to_string(getpid())).c_str());
    fs::create_directories(blocker / "inside");
    save(9);
    fs::remove_all(blocker);
    fs::last_write_time(Beside("unlock.qzr"), in_2030);
    EXPECT_EQ(load(), 9.0);

    // A copy another copy of the game left there, older than the save folder's file (a copy-out
    // landing after a later save), is not brought in: the later save merged it.
    save(20);
    const std::string twenty = Bytes(SaveFile("unlock.qzr"));
    save(21);
    std::ofstream(Beside("unlock.qzr"), std::ios::binary | std::ios::trunc) << twenty;
    EXPECT_EQ(load(), 21.0);
    EXPECT_FALSE(fs::exists(SaveFile("broke_unlock.qzr")));

    // A copy put there since (from another machine, dated long ago: bytes this save folder never left
    // there, here by its record forgotten) is merged in: fewer coins than the save folder's file
    // take none of its coins, and nothing is kept aside, as nothing was replaced.
    save(4);
    const std::string four = Bytes(SaveFile("unlock.qzr"));
    fs::remove(SaveFile("unlock.qzr.mirror"));
    save(11);
    fs::remove(SaveFile("broke_unlock.qzr"));
    std::ofstream(Beside("unlock.qzr"), std::ios::binary | std::ios::trunc) << four;
    fs::last_write_time(Beside("unlock.qzr"),
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 3650));
    EXPECT_EQ(load(), 11.0);
    EXPECT_FALSE(fs::exists(SaveFile("broke_unlock.qzr")));
    EXPECT_EQ(Bytes(Beside("unlock.qzr")), Bytes(SaveFile("unlock.qzr")));
    save(0);
}

// A damaged settings file beside the program replaces nothing: it is kept aside, as the damaged
// copies of the other save files are.
TEST_F(MirroredSaves, ADamagedSettingsCopyBesideTheProgramIsKeptAside) {
    SetGlobal("music_volume", 30.0);
    RunScript(pvl_Script_scr_config_save, {"config.ini"});
    const std::string saved = Bytes(SaveFile("config.ini"));
    ASSERT_EQ(Bytes(Beside("config.ini")), saved);
    fs::remove(SaveFile("broke_config.ini"));
    const std::string damaged = "[Sound]\r\nmusic_volume=\"55\"\r\n";
    std::ofstream(Beside("config.ini"), std::ios::binary | std::ios::trunc) << damaged;
    RunScript(pvl_Script_scr_config_load, {"config.ini"});
    EXPECT_EQ(Global("music_volume").real, 30.0);
    EXPECT_EQ(Bytes(SaveFile("config.ini")), saved);
    EXPECT_EQ(Bytes(SaveFile("broke_config.ini")), damaged);
    // Found again at the next start, the same damage is not kept twice.
    RunScript(pvl_Script_scr_config_load, {"config.ini"});
    EXPECT_FALSE(fs::exists(SaveFile("broke_2_config.ini")));

    fs::remove(SaveFile("broke_config.ini"));
    SetGlobal("music_volume", 100.0);
    RunScript(pvl_Script_scr_config_save, {"config.ini"});
}

TEST_F(MirroredSaves, FileAccessStatusTexts) {
    // The status of the latest access, one that finds its file (a start may end on a look for an
    // absent copy beside the program).
    std::ofstream(SaveFile("probe.txt")) << "x";
    Call("file_exists_ns", {SaveFile("probe.txt").string().c_str()});
    EXPECT_EQ(Text(RunScript(pvl_Script_nsfs_get_status2)), "ERROR_SUCCESS");
    Call("file_delete_ns", {(SaveFolder() / "no-such-file").string().c_str()});
    EXPECT_EQ(Text(RunScript(pvl_Script_nsfs_get_status2)), "ERROR_FILE_NOT_FOUND");
    // The save folder's own file is copied out beside the program only by direction 1.
    fs::remove(Beside("probe.txt"));
    EXPECT_EQ(RunScript(pvl_Script_scr_file_trans, {"probe.txt", 0.0}).real, -1.0);
    EXPECT_EQ(RunScript(pvl_Script_scr_file_trans, {"probe.txt", "0"}).real, 1.0);  // a text is not 0
    EXPECT_TRUE(fs::exists(Beside("probe.txt")));
    fs::remove(Beside("probe.txt"));
}

}  // namespace

}  // namespace save_files_test
}  // namespace
