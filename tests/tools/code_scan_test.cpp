/*
 * Feeds small event sources to the scanner and checks which var:: names each object's events use
 * on their own self, and in what order. ScanEventSource takes one text with a path and adds to an
 * EventSelfVariables passed in, so results build up over several calls; ScanEventCode does the
 * same for the files below the given folders. Two maps carry the results: by_object lists names
 * per object, and objects_by_source lists objects per source. Bad input is reported as a
 * std::runtime_error. The table of good sources is used twice, once for exact results and once cut
 * at every length.
 */
#include "tools/packer/code_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using ObjectLists = std::map<std::string, std::vector<std::string>>;

struct ScanCase {
    const char* what;
    // Written as raw strings with the delimiter src, because one of the sources contains quotes
    // and a raw string of its own that would end a plainer literal.
    const char* source;
    // Lists are compared in order, not as sets. An object whose events name nothing on self still
    // needs its entry, with an empty list.
    ObjectLists expected;
};

// The first case traced: Step gives d and c; Alarm names c again and adds a; Create and Draw then
// add b and e. The result is d, c, a, b, e, although Create comes first in the source. The write
// to global in obj_quiet adds no name.
const ScanCase kScanCases[] = {
    {"step names first, then alarms', then the rest, each once",
     R"src(GAME_EVENT(obj_a, Create, 0) { self[var::a] = self[var::b]; }
GAME_EVENT(obj_a, Alarm, 1) { self[var::c] = self[var::a]; }
GAME_EVENT(obj_a, Step, 2) { self[var::d] += self[var::c]; self[var::d] = 0; }
GAME_EVENT(obj_a, Draw, 0) { if (self[var::e]) { self[var::b] = 1; } }
GAME_EVENT(obj_quiet, Draw, 0) { global[var::g] = 1; }
)src",
     {{"obj_a", {"d", "c", "a", "b", "e"}}, {"obj_quiet", {}}}},
    {"WITH bodies are another instance's, their targets this one's",
     R"src(GAME_EVENT(obj_a, Step, 0) {
    WITH(obj_b) { self[var::in_block] = 1; WITH(obj_c) { self[var::nested] = 1; } }
    WITH (obj_b) self[var::in_statement] = f(1, {2; 3});
    WITH(self[var::target]) { self[var::hp] -= 1; }
    WITH(obj_b) if (g()) { self[var::in_if] = 1; } else self[var::in_else] = 1;
    WITH(obj_b) if (g()) { self[var::in_if_only] = 1; }
    self[var::after_if] = 1;
    WITH(obj_b) for (;;) { self[var::in_for] = 1; }
    WITH(obj_b) WITH(obj_c) { self[var::in_inner] = 1; }
    self[var::after] = other[var::theirs];
}
)src",
     {{"obj_a", {"target", "after_if", "after"}}}},
    {"comments, strings and characters hide braces and names",
     R"src(GAME_EVENT(obj_a, Step, 0) { // } self[var::c1]
    /* { self[var::c2] } */ char open = '{', quote = '"', tick = '\'';
    const char* text = "} self[var::s1] \" {";
    const char* raw = R"x(" } self[var::r1] )x";
    self[var::real] = 1'000;
}
// GAME_EVENT(obj_b, Step, 0) { self[var::c3] = 1; }
const char* later = "GAME_EVENT(obj_c, Step, 0) {";
)src",
     {{"obj_a", {"real"}}}},
    {"only self's var:: names count",
     R"src(GAME_EVENT(obj_a, Create, 0) {
    self[builtin_var::x] = myself[var::mine] + self[ builtin_var :: y ];
    self [ var ::
        spaced ] = self[var::plain][2] + self[var::a + 1] + notself[var::n];
}
)src",
     {{"obj_a", {"spaced", "plain"}}}},
    {"scripts and the macro's own definition are not events",
     R"src(#define GAME_EVENT(object, event, number) \
    void pvl_##object() {                     \
        self[var::macro] = 1;
  # define MORE }
#define EVENTS(object) \
    GAME_EVENT(object, Step, 0) { self[var::in_macro] = 1; }
GAME_SCRIPT(scr_x) { self[var::foo] = 1; }
GAME_EVENT( obj_a , KeyPress , 32 ) { self[var::kept] = 1; }
)src",
     {{"obj_a", {"kept"}}}},
};

// In the WITH case a body can be a block, a single statement, an if with its else, a loop or
// another WITH. The semicolon inside {2; 3} must not end the statement, and after_if counts again
// because the if before it has no else.
TEST(CodeScan, ListsWhatEachObjectsEventsNameOnTheirSelf) {
    for (const ScanCase& c : kScanCases) {
        EventSelfVariables found;
        // Other traps in the table: the mark in 1'000 must not open a character literal, or the
        // closing brace would be lost; self has to be a whole word, so myself does not count; and
        // self[var::a + 1] is skipped because more than a name stands in the brackets.
        ScanEventSource(c.source, "case.cpp", found);
        EXPECT_EQ(found.by_object, c.expected) << c.what;
    }
}

// After one.cpp, obj_a has x and y from Create. In two.cpp Step names y and w, so y moves to the
// front; Alarm follows with v and x, and Destroy adds only u. That gives y, w, v, x, u, so groups
// have to be kept apart until all sources are read.
TEST(CodeScan, KeepsTheGroupOrderAcrossSourcesAndAFailedSourceAddsNothing) {
    EventSelfVariables found;
    ScanEventSource(
        "GAME_EVENT(obj_a, Create, 0) { self[var::x] = self[var::y]; }\n"
        "GAME_EVENT(obj_b, Step, 0) { self[var::z] = 1; }\n",
        "one.cpp", found);
    ScanEventSource(
        "GAME_EVENT(obj_a, Alarm, 0) { self[var::v] = self[var::x]; }\n"
        "GAME_EVENT(obj_a, Step, 0) { self[var::y] = self[var::w]; }\n"
        "GAME_EVENT(obj_a, Destroy, 0) { self[var::x] = self[var::u]; }\n",
        "two.cpp", found);
    const ObjectLists expected = {{"obj_a", {"y", "w", "v", "x", "u"}}, {"obj_b", {"z"}}};
    EXPECT_EQ(found.by_object, expected);
    // Each source's objects, which its tags header is made for.
    const ObjectLists sources = {{"one.cpp", {"obj_a", "obj_b"}}, {"two.cpp", {"obj_a"}}};
    EXPECT_EQ(found.objects_by_source, sources);

    // The first event here is well formed and only the second never closes. The name t must still
    // not appear, so a source may be added only once it has been read to its end.
    EXPECT_THROW(ScanEventSource("GAME_EVENT(obj_a, Step, 0) { self[var::t] = 1; }\n"
                                 "GAME_EVENT(obj_c, Step, 0) { if (1) {\n",
                                 "three.cpp", found),
                 std::runtime_error);
    EXPECT_EQ(found.by_object, expected);
    EXPECT_EQ(found.objects_by_source, sources);
}

TEST(CodeScan, RejectsMalformedEventsWithTheirPath) {
    // In order: no body, an unclosed body, cut arguments, a missing number, an unknown event, a
    // WITH statement without its semicolon, and a WITH whose parenthesis never closes.
    const char* const kMalformed[] = {
        "GAME_EVENT(obj_a, Step, 0);\nGAME_EVENT(obj_b, Step, 0) {}",
        "GAME_EVENT(obj_a, Step, 0) { if (x) { self[var::a] = 1; }",
        "GAME_EVENT(obj_a, Step",
        "GAME_EVENT(obj_a, Step) {}",
        "GAME_EVENT(obj_a, Walk, 0) {}",
        "GAME_EVENT(obj_a, Step, 0) { WITH(obj_b) self[var::x] = 1 }",
        "GAME_EVENT(obj_a, Step, 0) { WITH(obj_b }",
    };
    for (const char* source : kMalformed) {
        try {
            EventSelfVariables found;
            ScanEventSource(source, "bad/source.cpp", found);
            ADD_FAILURE() << "no error for: " << source;
        } catch (const std::runtime_error& error) {
            // The colon is part of the check: the path must be followed by further position or
            // message text.
            EXPECT_NE(std::string(error.what()).find("bad/source.cpp:"), std::string::npos) << error.what();
        }
    }
    // Any cut of a good source is read or refused, never more.
    for (const ScanCase& c : kScanCases) {
        const std::string source = c.source;
        // Starts at the empty text and includes the full one.
        for (size_t length = 0; length <= source.size(); ++length) {
            EventSelfVariables found;
            try {
                // No result is checked, since some cuts are valid sources. The test fails on a
                // crash, a hang or an exception of another type, which the handler lets through.
                ScanEventSource(source.substr(0, length), "cut.cpp", found);
            } catch (const std::runtime_error&) {
            }
        }
    }
}

TEST(CodeScan, ReadsFoldersInSortedPathOrder) {
    const fs::path root = fs::temp_directory_path() / ("code_scan_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "b");
    // The stream closes at the end of the statement, so each file is complete before the scan. It
    // creates no folders, hence b is made above.
    const auto write = [](const fs::path& path, const std::string& text) { std::ofstream(path) << text; };
    // Written before a.h on purpose: the expected order, early then late, follows the sorted paths
    // and not the order of creation. The .txt file must be passed over altogether.
    write(root / "b" / "late.cpp", "GAME_EVENT(obj_a, Create, 0) { self[var::late] = 1; }");
    write(root / "a.h", "GAME_EVENT(obj_a, Create, 0) { self[var::early] = 1; }");
    write(root / "c.txt", "GAME_EVENT(obj_a, Create, 0) { self[var::text] = 1; }");
    write(root / "b" / "quiet.cpp", "int quiet() { return 0; }");
    const EventSelfVariables found = ScanEventCode({root.string()});
    fs::remove_all(root);
    EXPECT_EQ(found.by_object, (ObjectLists{{"obj_a", {"early", "late"}}}));
    // By their paths below the folder; a source without events has its entry too.
    EXPECT_EQ(found.objects_by_source,
              (ObjectLists{{"a.h", {"obj_a"}}, {"b/late.cpp", {"obj_a"}}, {"b/quiet.cpp", {}}}));
    // The whole root was removed above, so this folder surely does not exist; that has to be an
    // error and not an empty result.
    EXPECT_THROW(ScanEventCode({(root / "gone").string()}), std::runtime_error);
}

TEST(CodeScan, FindsTheBenchGamesBulletMotion) {
    const fs::path source = fs::path(TEST_FIXTURES_DIR).parent_path().parent_path();
    const EventSelfVariables found = ScanEventCode({(source / "benchmarks" / "bullet_game").string()});
    // Its step event moves by dx and dy; its create event hands self to a helper and names nothing.
    ASSERT_TRUE(found.by_object.count("obj_bullet"));
    EXPECT_EQ(found.by_object.at("obj_bullet"), (std::vector<std::string>{"dx", "dy"}));
    // Checked first because at throws for a missing key, and because an object with an empty list
    // differs from one that was never found.
    ASSERT_TRUE(found.by_object.count("obj_player"));
    EXPECT_TRUE(found.by_object.at("obj_player").empty());  // only globals
}

}  // namespace
