/*
 * Checks the String library: String objects and their indexed characters, building text from
 * character codes, and the prototype's members against a table of inputs and outcomes. Texts are
 * UTF-8 in memory, while lengths and positions count characters. The fixture class builds String
 * objects through the constructor routine and turns a result, an array or a raised error into one
 * comparable text.
 */
#include <cmath>
#include <vector>

#include "engine/base/hot_counters.h"
#include "tests/engine/script_object/js_library_fixture.h"

namespace {

class JsStringLibraryTest : public JsLibraryTest {
protected:
    // Calls the construct routine directly, with no receiver. args is taken by value because the
    // routine wants a non-const array.
    static ScriptValue NewString(std::vector<ScriptValue> args) {
        ScriptValue result;
        JS_String_Construct(result, nullptr, nullptr, int(args.size()), args.data());
        return result;
    }
    // "text" or the thrown error; arrays as their elements joined by "|".
    static std::string Outcome(const ScriptValue& result) {
        // Looked at first, because after an error the result is not what the row is about.
        const std::string thrown = Thrown();
        if (!thrown.empty()) return thrown;
        // An element store is what tells an array from other objects; the brackets keep "[a,b]",
        // one element, apart from a plain "a,b".
        if (JS_IsObjectValue(&result) && JS_ElementStore(result.object) != nullptr)
            return "[" + Elements(result) + "]";
        return AsText(result);
    }
};

TEST_F(JsStringLibraryTest, StringObjectsReadTheirCharacters) {
    ScriptValue hello = NewString({Text("h\xC3\xA9llo")});
    // Six bytes but five characters, since the accented letter takes two bytes.
    EXPECT_EQ(Describe(hello.object, "length"), "0:5");
    // The stored slot is only a placeholder with attributes 7. The character is supplied when the
    // property is read, and then as enumerable only.
    EXPECT_EQ(Describe(hello.object, "4"), "7:undefined");
    ScriptValue read;
    JS_GetOwnProperty(hello.object, &read, "1");
    EXPECT_EQ(AsText(read), "\xC3\xA9");
    EXPECT_EQ(read.flags & JS_ATTRIBUTES, JS_ENUMERABLE);
    // Only a plain decimal index counts as a position, so a leading zero or a sign makes the name
    // an ordinary, missing property.
    for (const char* absent : {"01", "-1", "x"}) {
        JS_GetOwnProperty(hello.object, &read, absent);
        EXPECT_EQ(read.kind_of(), uint32_t(VALUE_UNSET)) << absent;
    }
    // A valid index past the end answers undefined, not unset as for the names above.
    JS_GetOwnProperty(hello.object, &read, "7");
    EXPECT_EQ(read.kind_of(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(AsText(Invoke(hello, "toString")), "h\xC3\xA9llo");
    EXPECT_EQ(AsText(Invoke(hello, "valueOf")), "h\xC3\xA9llo");
    EXPECT_EQ(Describe(NewString({}).object, "length"), "0:0");
    // ToObject of a string makes the same kind of object.
    ScriptValue wrapped;
    ScriptValue text = Text("ab");
    F_JS_ToObject(&wrapped, &text);
    EXPECT_EQ(Describe(wrapped.object, "length"), "0:2");
    EXPECT_EQ(AsText(Member(wrapped, "1")), "b");
    // The prototype is not a String object.
    ScriptValue prototype = ObjectValue(JS_SlotObject(Global("String").object, 0));
    // The prototype holds no text of its own, so toString refuses it as a receiver.
    Invoke(prototype, "toString");
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    JS_ExceptionReset();
    EXPECT_EQ(AsText(Apply(Global("String"), g_hot.code.global_object(), {})), "");
    EXPECT_EQ(AsText(Apply(Global("String"), g_hot.code.global_object(), {ScriptValue(2.5)})), "2.5");
}

// A long text wrapped in a String object and split into its characters: each is one walk over the
// text (searching the object's names for every index, or measuring the text at every position,
// would take minutes at this length).
TEST_F(JsStringLibraryTest, ALongTextIsWrappedAndSplitInOneWalk) {
    std::string long_text;
    // Repeats the alphabet, so the character at any index can be computed: 999999 % 26 is 13,
    // which is "n".
    for (int i = 0; i < 1000000; ++i) long_text += char('a' + i % 26);
    ScriptValue wrapped = NewString({Text(long_text.c_str())});
    EXPECT_EQ(Describe(wrapped.object, "length"), "0:1000000");
    ScriptValue read;
    JS_GetOwnProperty(wrapped.object, &read, "999999");
    EXPECT_EQ(AsText(read), std::string(1, char('a' + 999999 % 26)));
    const ScriptValue parts = Invoke(wrapped, "split", {Text("")});
    // Stops the test if the count is wrong, as the next line reads a slot near the end.
    ASSERT_EQ(Count(parts), 1000000);
    EXPECT_EQ(AsText(JS_ElementStore(parts.object)->slots[999998]), std::string(1, char('a' + 999998 % 26)));
}

TEST_F(JsStringLibraryTest, FromCharCodeJoinsSurrogatesAndStopsAtZero) {
    // The pair D83D, DE00 joins to U+1F600, four bytes in UTF-8; D83D alone is written as three
    // bytes. E000 lies just past the surrogates and stands alone. Units wrap at 65536, so 65601
    // gives "A" and -65470 gives "B". A 0 ends the text, which drops the 66 after it.
    struct Case {
        std::vector<ScriptValue> units;
        const char* text;
    } cases[] = {
        {{ScriptValue(double(0xD83D)), ScriptValue(double(0xDE00))}, "\xF0\x9F\x98\x80"},
        {{ScriptValue(double(0xD83D))}, "\xED\xA0\xBD"},
        {{ScriptValue(double(0xE000))}, "\xEE\x80\x80"},
        {{ScriptValue(65.0), ScriptValue(0.0), ScriptValue(66.0)}, "A"},
        {{ScriptValue(65.0 + 65536), ScriptValue(-65536.0 + 66)}, "AB"},
        {{}, ""},
    };
    for (auto& c : cases) EXPECT_EQ(AsText(Static("String", "fromCharCode", c.units)), c.text);
}

TEST_F(JsStringLibraryTest, MembersAgainstTheirTable) {
    const double nan = std::nan("");
    // Positions are clamped to the text: indexOf of an empty text from 10 in "abc" gives 3. slice
    // counts negatives from the end, so -3 in "hello" starts at 2; substring turns them into 0 and
    // swaps its ends when they are reversed, so (3, 1) gives "el".
    struct Case {
        const char* text;
        const char* member;
        // An empty list tests the defaults. charCodeAt then reads position 0, while split returns
        // the whole text as one element. An explicit undefined as the split limit counts as 0 and
        // gives an empty array.
        std::vector<ScriptValue> args;
        // replace changes the first match only. In its replacement $& is the match, $$ a dollar,
        // $` the text before and $' the text after; "$1" and a lone "$" stay as written. trim
        // removes the no-break space but stops at \x0B.
        const char* outcome;
    } cases[] = {
        {"abc", "charCodeAt", {ScriptValue(5.0)}, "0"},
        {"abc", "charCodeAt", {}, "97"},
        {"abc", "charAt", {ScriptValue(5.0)}, ""},
        {"abc", "charAt", {ScriptValue(-1.0)}, ""},
        {"abc", "charAt", {ScriptValue(1.0)}, "b"},
        {"abc", "indexOf", {Text(""), ScriptValue(10.0)}, "3"},
        {"abc", "indexOf", {Text("c")}, "2"},
        {"abc", "indexOf", {}, "-1"},
        {"abc", "lastIndexOf", {Text("a"), ScriptValue(-1.0)}, "-1"},
        {"abc", "lastIndexOf", {Text("bc"), ScriptValue(nan)}, "-1"},
        {"abc", "lastIndexOf", {Text(""), ScriptValue(9.0)}, "3"},
        {"abcabc", "lastIndexOf", {Text("bc")}, "4"},
        {"abcabc", "lastIndexOf", {Text("bd")}, "-1"},
        {"abcabc", "lastIndexOf", {Text("abcabcabc")}, "-1"},
        {"b", "localeCompare", {Text("a")}, "1"},
        {"a", "localeCompare", {Text("a")}, "0"},
        {"a", "localeCompare", {Text("ab")}, "-1"},
        {"ab", "concat", {ScriptValue(1.0), Text("c")}, "ab1c"},
        {"hello", "slice", {ScriptValue(-3.0)}, "llo"},
        {"hello", "slice", {ScriptValue(1.0), ScriptValue(-1.0)}, "ell"},
        {"hello", "slice", {ScriptValue(3.0), ScriptValue(1.0)}, ""},
        {"hello", "slice", {}, "hello"},
        {"hello", "substring", {ScriptValue(3.0), ScriptValue(1.0)}, "el"},
        {"hello", "substring", {ScriptValue(-5.0), ScriptValue(2.0)}, "he"},
        {"hello", "substring", {ScriptValue(1e12)}, ""},
        {"aXbX", "replace", {Text("X"), Text("[$&$$]")}, "a[X$]bX"},
        {"ab", "replace", {Text("z"), Text("y")}, "ab"},
        {"ab", "replace", {Text("a"), Text("$1")}, "$1b"},
        {"ab", "replace", {Text("b"), Text("$")}, "a$"},
        {"abc", "replace", {Text("b"), Text("<$`|$'>")}, "a<a|c>c"},
        {"a,b,,c", "split", {Text(",")}, "[a|b||c]"},
        {"a,b,,c", "split", {Text(","), ScriptValue(0.0)}, "[]"},
        {"a,b,,c", "split", {Text(","), ScriptValue(2.0)}, "[a|b]"},
        {"a,b", "split", {Text(","), ScriptValue()}, "[]"},
        {"", "split", {Text("")}, "[]"},
        {"", "split", {Text(",")}, "[]"},
        {"abc", "split", {Text("")}, "[a|b|c]"},
        {"a,b", "split", {}, "[a,b]"},
        {"\xCE\x91\xCE\x92\xCE\x93", "toLowerCase", {}, "\xCE\xB1\xCE\xB2\xCE\xB3"},
        {"\xC3\x9F", "toUpperCase", {}, "\xC3\x9F"},
        {"aBc", "toUpperCase", {}, "ABC"},
        {" \x0B x \xC2\xA0", "trim", {}, "\x0B x"},
        {" \t\n", "trim", {}, ""},
        {"abc", "match", {Text("a")}, "ReferenceError: unimplemented function"},
        {"abc", "toLocaleUpperCase", {}, "ReferenceError: unimplemented function"},
    };
    for (auto& c : cases) {
        JS_ExceptionReset();
        // A new String object for each row, so no row can see what another did to its receiver.
        ScriptValue result = Invoke(NewString({Text(c.text)}), c.member, c.args);
        EXPECT_EQ(Outcome(result), c.outcome) << c.text << " " << c.member;
    }
}

}  // namespace
