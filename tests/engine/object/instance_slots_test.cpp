// An instance's variable slots: what reads, writes, siblings, copies, object changes, the name
// list, the debugger and saves see of them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/variable_names.h"
#include "engine/debug/debugger_writers.h"
#include "engine/function/function_instance.h"
#include "engine/interpreter/compiled_code.h"
#include "engine/object/instance_store.h"
#include "engine/run/game_save.h"
#include "engine/variable/variable_access.h"
#include "engine/variable/variable_builtins.h"
#include "tests/engine/debug/debugger_reply.h"
#include "tests/engine/run/room_flow_fixture.h"
#include "tests/engine/run/saved_game_bytes.h"

namespace {

// Passes self as the other instance too. Callers give nullptr where the routine finds its instance
// from an id among the arguments. The arguments are taken by value, so they live through the call
// and the routine gets a pointer it may write through.
ScriptValue CallSlotRoutine(TRoutine routine, CInstance* self, std::vector<ScriptValue> args) {
    ScriptValue result;
    routine(result, self, self, int(args.size()), args.data());
    return result;
}

// The id that variable_get and variable_set take: the slot number raised by VARIABLE_ID_BASE. The
// name is not checked here, so it has to be a registered one.
int32_t Id(const char* name) {
    return VARIABLE_ID_BASE + Variable_FindInstance(name);
}

// The bare number, without the base, as held_slot, get_slot and compiled code take it. Mixing it
// up with Id would name another variable.
int32_t SlotOf(const char* name) {
    return Variable_FindInstance(name);
}

// "unset", "undefined", a real as %g or a text in quotes.
std::string Describe(const ScriptValue& v) {
    switch (v.kind_of()) {
        case VALUE_UNSET:
            return "unset";
        case VALUE_UNDEFINED:
            return "undefined";
        case VALUE_REAL:
        // A bool is read through the same real field, so true shows as 1, and 3.0 shows as 3.
        case VALUE_BOOL: {
            char t[32];
            std::snprintf(t, sizeof t, "%g", v.real);
            return t;
        }
        case VALUE_STRING:
            return std::string("\"") + value_get_text(&v) + "\"";
        default:
            return "kind " + std::to_string(v.kind_of());
    }
}

// variable_instance_get_names of the instance, joined by spaces.
std::string Names(CInstance* instance) {
    ScriptValue names = CallSlotRoutine(F_variable_instance_get_names, nullptr, {double(instance->id)});
    const SharedArray* array = names.kind_of() == VALUE_ARRAY ? names.array : nullptr;
    std::string out;
    // The names are the items of row 0. An answer that is no array, or an array without rows,
    // gives the same empty text as an instance with no variables.
    for (int32_t i = 0; array != nullptr && array->row_count > 0 && i < array->rows[0].length; ++i)
        out += (out.empty() ? "" : " ") + std::string(value_get_text(&array->rows[0].items[i]));
    return out;
}

// Three placed instances: a_ and b_ of object 0, c_ of object 1. Cases compare a_ with b_ for what
// one object's instances share, and with c_ for what they must not.
class InstanceSlotsTest : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        buffer_table_reset();
        // Set before Load. The order matters to the cases that list by id: hp comes before aim,
        // and aim before spare.
        project_.instanceVariables = {"hp", "tag", "aim", "timer", "spare"};
        name_instance_variables_ = true;
        object("obj_a");
        object("obj_b");
        room("rm");
        place(0, 0);
        place(0, 0);
        place(0, 1);
        Load();
        a_ = InstanceStore::find(100000);
        b_ = InstanceStore::find(100001);
        c_ = InstanceStore::find(100002);
        // A fatal failure in SetUp keeps the case's body from running, so the cases use the three
        // pointers unchecked.
        ASSERT_NE(a_, nullptr);
        ASSERT_NE(b_, nullptr);
        ASSERT_NE(c_, nullptr);
    }
    void TearDown() override {
        buffer_table_reset();
        RoomFlowTest::TearDown();
    }
    static ScriptValue Read(CInstance* instance, const char* name) {
        ScriptValue v;
        EXPECT_TRUE(variable_get(instance, Id(name), ARRAY_INDEX_NONE, &v)) << name;
        return v;
    }
    static void Write(CInstance* instance, const char* name, const ScriptValue& value) {
        // variable_set takes a pointer to a value it may change, so it is given a copy.
        ScriptValue v(value);
        EXPECT_TRUE(variable_set(instance, Id(name), ARRAY_INDEX_NONE, &v)) << name;
    }
    // The debugger's list of the instance's variables: "name=value" by key.
    static std::string Debugged(CInstance* instance) {
        IBuffer buffer;
        debug_write_instance_variables(&buffer, instance, true, 0);
        ReplyReader r(buffer);
        std::string out;
        // The reply is a count, then a key and a value for each variable. The key is the bare slot
        // number, so the base is added before its name is looked up.
        for (uint32_t n = r.u32(); n > 0; --n) {
            const int32_t key = r.s32();
            out += (out.empty() ? "" : " ") +
                   std::string(Variable_GetName(nullptr, SCOPE_INSTANCE, VARIABLE_ID_BASE + key)) + "=" +
                   r.value();
        }
        return out;
    }
    CInstance* a_ = nullptr;
    CInstance* b_ = nullptr;
    CInstance* c_ = nullptr;
};

TEST_F(InstanceSlotsTest, ReadsOfVariablesNeverWrittenAnswerUnsetAndAddNoSlot) {
    const struct {
        const char* read;
        std::function<std::string()> answer;
        const char* expected;
    } reads[] = {
        {"variable_get", [&] { return Describe(Read(a_, "timer")); }, "unset"},
        {"compiled self[var]",
         [&] { return Describe(code::Var(code::Var::kInstance, a_, 0, SlotOf("timer")).get()); }, "unset"},
        {"targeted read",
         [&] {
             ScriptValue v;
             EXPECT_TRUE(variable_get_on_target(a_->id, Id("timer"), ARRAY_INDEX_NONE, &v));
             return Describe(v);
         },
         "unset"},
        {"variable_instance_get",
         [&] {
             return Describe(CallSlotRoutine(F_variable_instance_get, nullptr, {double(a_->id), "timer"}));
         },
         "undefined"},
        {"variable_instance_exists",
         [&] {
             // The target -1 means self here, so a_ is passed as self instead of by its id.
             return Describe(CallSlotRoutine(F_variable_instance_exists, a_, {-1.0, "timer"}));
         },
         "0"},
        {"variable_instance_get_names", [&] { return Names(a_); }, ""},
        {"debugger", [&] { return Debugged(a_); }, ""},
    };
    for (const auto& r : reads) EXPECT_EQ(r.answer(), r.expected) << r.read;
    // Checked after all the reads, so a single one that made room would show. held_slot only looks
    // and gives null for a slot not held, where get_slot would add it.
    EXPECT_EQ(a_->slot_capacity, 0);
    EXPECT_EQ(a_->held_slot(SlotOf("timer")), nullptr);
}

TEST_F(InstanceSlotsTest, WritesAddSlotsKeepingEarlierValuesAndAHeldSlotNeverMoves) {
    // The later name is written first, so adding hp must not disturb a slot that comes after it by
    // id.
    Write(a_, "spare", "first");
    Write(a_, "hp", 3.0);
    ScriptValue element(4.0);
    // Writing element 1 of a variable never written makes it an array.
    ASSERT_TRUE(variable_set(a_, Id("aim"), 1, &element));
    EXPECT_EQ(Describe(Read(a_, "spare")), "\"first\"");
    EXPECT_EQ(Describe(Read(a_, "hp")), "3");
    ScriptValue aim;
    ASSERT_TRUE(variable_get(a_, Id("aim"), 1, &aim));
    EXPECT_EQ(Describe(aim), "4");
    EXPECT_EQ(Describe(Read(a_, "timer")), "unset");

    // Taken once the instance holds all its slots. The writes below only replace values, so this
    // pointer has to stay good and show the new 5.
    const ScriptValue* hp = a_->held_slot(SlotOf("hp"));
    ASSERT_NE(hp, nullptr);
    Write(a_, "hp", 5.0);
    Write(a_, "spare", "second");
    EXPECT_EQ(a_->held_slot(SlotOf("hp")), hp);
    EXPECT_EQ(hp->real, 5.0);
}

TEST_F(InstanceSlotsTest, InstancesOfOneObjectShareALayoutAndEachKeepsItsOwnValues) {
    Write(a_, "tag", "a");
    Write(a_, "timer", 1.0);
    Write(a_, "spare", 2.0);
    // The layout belongs to the object, so the slots a_ added are already known to b_, which has
    // written nothing yet.
    ASSERT_EQ(b_->layout, a_->layout);
    // The first write makes room for every variable the object's instances have.
    Write(b_, "timer", 10.0);
    EXPECT_EQ(b_->slot_capacity, a_->layout->size());
    const ScriptValue* timer = b_->held_slot(SlotOf("timer"));
    Write(b_, "tag", "b");
    Write(b_, "spare", 20.0);
    // With room made for the whole layout at once, adding tag and spare has no reason to move
    // timer.
    EXPECT_EQ(b_->held_slot(SlotOf("timer")), timer);
    for (const auto& [instance, expected] : {std::pair{a_, "\"a\" 1 2"}, std::pair{b_, "\"b\" 10 20"}})
        EXPECT_EQ(Describe(Read(instance, "tag")) + " " + Describe(Read(instance, "timer")) + " " +
                      Describe(Read(instance, "spare")),
                  expected);
    // Another object's instances have a layout of their own.
    EXPECT_NE(c_->layout, a_->layout);
    // The size is taken before c_ writes aim, a variable a_ does not hold: a layout shared by
    // mistake would grow here.
    const int32_t size = a_->layout->size();
    Write(c_, "aim", 7.0);
    EXPECT_EQ(a_->layout->size(), size);
    EXPECT_EQ(Describe(Read(a_, "aim")), "unset");
}

TEST_F(InstanceSlotsTest, ACopyHasTheSourcesVariablesAndNoneOfItsOwn) {
    Write(a_, "hp", 5.0);
    Write(a_, "tag", "pilot");
    // A carried copy, as a persistent instance's is made: an instance of another object that wrote
    // variables of its own first.
    const auto carried_made = std::make_unique<CInstance>(0, 0, 100099, 1, false);
    CInstance& carried = *carried_made;
    // Two variables the source lacks. The copy must drop them, not merge them with the source's,
    // so both read unset below.
    Write(&carried, "aim", 1.0);
    Write(&carried, "timer", 2.0);
    carried.assign(*a_, false);
    // The builtin's copy, a new instance of the source's object.
    const double id = CallSlotRoutine(F_instance_copy, a_, {0.0}).real;
    // The routine answers the new instance's id as a real, and the store finds the instance by it.
    CInstance* copy = InstanceStore::find(int32_t(id));
    ASSERT_NE(copy, nullptr);
    for (CInstance* i : {&carried, copy})
        EXPECT_EQ(Describe(Read(i, "hp")) + " " + Describe(Read(i, "tag")) + " " + Describe(Read(i, "aim")) +
                      " " + Describe(Read(i, "timer")),
                  "5 \"pilot\" unset unset");
    // Writing to the copy shows that the two do not share a slot.
    Write(copy, "hp", 6.0);
    EXPECT_EQ(Describe(Read(a_, "hp")), "5");
}

TEST_F(InstanceSlotsTest, AnInstanceChangingObjectKeepsItsVariables) {
    Write(a_, "hp", 3.0);
    SlotLayout* made_with = a_->layout;
    // Changes a_ to object 1.
    CallSlotRoutine(F_instance_change, a_, {1.0, 0.0});
    ASSERT_EQ(a_->object_index, 1);
    // The layout says where each held value lies, so the instance keeps the one it was made with.
    // Taking object 1's would look for hp in another place.
    EXPECT_EQ(a_->layout, made_with);
    EXPECT_EQ(Describe(Read(a_, "hp")), "3");
    Write(a_, "timer", 4.0);
    EXPECT_EQ(Describe(Read(a_, "timer")), "4");
    // Neither the new object's instance nor the old sibling, which shares the layout that timer is
    // written through, sees the value.
    EXPECT_EQ(Describe(Read(c_, "timer")), "unset");
    EXPECT_EQ(Describe(Read(b_, "timer")), "unset");
}

// Whether the object's slots are kept in the object itself.
bool SlotsInside(const VQObjectBase& object, size_t size) {
    // Compared as byte addresses: inside means from the object's first byte up to, but not
    // including, the byte at size.
    const auto* at = reinterpret_cast<const char*>(object.slots);
    const auto* start = reinterpret_cast<const char*>(&object);
    return at >= start && at < start + size;
}

// An array's slot owns it wherever the slot moves.
void ExpectOwned(VQObjectBase& object, int32_t slot) {
    const ScriptValue* value = object.held_slot(slot);
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(value->kind_of(), VALUE_ARRAY);
    // The array points back at the value that owns it. Moving a slot by copying its bytes alone
    // would leave that pointer on the old place.
    EXPECT_EQ(value->array->owner, value);
}

// An object kept by a layout of its own, as an instance is by its object's (which other cases here
// have grown).
TEST_F(InstanceSlotsTest, AFewVariablesLiveInTheObjectAndMoveWholeWhenMoreCome) {
    // Declared before the object, so it is destroyed after it and the object never outlives its
    // layout.
    SlotLayout layout;
    VQObjectBase object(0, VALUE_UNSET);
    object.use_layout(&layout, 0);
    text_create(object.get_slot(SlotOf("tag")), "kept");
    const ScriptValue element(7.0);
    value_set_indexed(object.get_slot(SlotOf("aim")), &element, 2);
    // Two slots fit in the object. The third, hp, moves them all out, and the text and the array
    // have to go along whole.
    EXPECT_TRUE(SlotsInside(object, sizeof object));
    ExpectOwned(object, SlotOf("aim"));
    object.get_slot(SlotOf("hp"))->real = 3;
    EXPECT_FALSE(SlotsInside(object, sizeof object));
    ScriptValue aim;
    ASSERT_TRUE(value_get_indexed(&aim, object.held_slot(SlotOf("aim")), 2));
    EXPECT_EQ(Describe(*object.held_slot(SlotOf("tag"))) + " " + Describe(aim), "\"kept\" 7");
    ExpectOwned(object, SlotOf("aim"));
}

TEST_F(InstanceSlotsTest, APlainObjectsSlotsGoBackIntoTheObjectWithTheirValues) {
    VQObjectBase object(0, VALUE_UNSET);
    text_create(object.get_slot(0), "first");
    const ScriptValue element(4.0);
    value_set_indexed(object.get_slot(1), &element, 0);
    ExpectOwned(object, 1);
    // With no layout the number is the slot's place, so slot 5 needs room for six and the slots
    // leave the object.
    object.get_slot(5)->real = 0;
    EXPECT_FALSE(SlotsInside(object, sizeof object));
    ExpectOwned(object, 1);
    // Shrinking to two keeps slots 0 and 1, which move back inside, and drops slot 5.
    object.set_capacity(2);
    EXPECT_TRUE(SlotsInside(object, sizeof object));
    EXPECT_EQ(Describe(*object.held_slot(0)), "\"first\"");
    ExpectOwned(object, 1);
    EXPECT_EQ(object.held_slot(5), nullptr);
    // No capacity means no storage at all, so the pointer is null and not one into the object.
    object.set_capacity(0);
    EXPECT_EQ(object.slots, nullptr);
}

TEST_F(InstanceSlotsTest, NamesAndTheDebuggerListVariablesByIdWhateverOrderTheyWereWritten) {
    const struct {
        CInstance* instance;
        std::vector<const char*> order;
    } cases[] = {{a_, {"spare", "aim", "hp"}}, {c_, {"aim", "hp", "spare"}}};
    for (const auto& c : cases) {
        double value = 0;
        // The value counts up with each write, so it records the order: a_ gets spare 1, aim 2, hp
        // 3, and c_ gets aim 1, hp 2, spare 3. The lists still come out as hp, aim, spare.
        for (const char* name : c.order) Write(c.instance, name, value += 1);
        EXPECT_EQ(Names(c.instance), "hp aim spare");
    }
    EXPECT_EQ(Debugged(a_), "hp=0 3 aim=0 2 spare=0 1");
    EXPECT_EQ(Debugged(c_), "hp=0 2 aim=0 1 spare=0 3");
}

TEST_F(InstanceSlotsTest, ALoadedGameSavesTheBytesItWasLoadedFrom) {
    Write(a_, "tag", "x");
    Write(a_, "hp", 2.0);
    Write(c_, "spare", 9.0);
    const std::vector<uint8_t> first = SavedGameBytes();
    LoadSavedGameBytes(first);
    // Looked up again by id: loading may replace the instances, so the fixture's pointers are not
    // used past it.
    CInstance* a = InstanceStore::find(100000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Describe(Read(a, "tag")) + " " + Describe(Read(a, "hp")) + " " + Describe(Read(a, "aim")),
              "\"x\" 2 unset");
    // Equal byte for byte, so loading must neither add a slot for a variable never written nor
    // change the order they are saved in.
    EXPECT_EQ(SavedGameBytes(), first);
}

// Names registered while the game runs come past the count the instances were made with: the
// values written under them are saved and come back.
TEST_F(InstanceSlotsTest, VariablesNamedWhileTheGameRunsAreSavedAndLoaded) {
    // Goes through the routine that takes a name, since Write needs the id of a name already
    // registered.
    const auto set = [](CInstance* instance, const char* name, double value) {
        CallSlotRoutine(F_variable_instance_set, nullptr, {double(instance->id), name, value});
    };
    const struct {
        const char* what;
        const char* first;
        const char* second;
        bool sibling_first;  // the names come from a sibling, then the instance writes another slot
    } cases[] = {
        {"the instance names two", "late1", "late2", false},
        {"a sibling named them first", "late3", "late4", true},
    };
    // Each case has names of its own: a name registered by the first would no longer be new in the
    // second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Found anew each time round, as the case before ended by loading a game.
        CInstance* a = InstanceStore::find(100000);
        CInstance* b = InstanceStore::find(100001);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        if (c.sibling_first) {
            set(b, c.first, 0);
            set(b, c.second, 0);
            // The instance makes room for its slots after the sibling has named the late ones, and
            // before it writes them itself.
            Write(a, "timer", 0.0);
        }
        set(a, c.first, 1);
        set(a, c.second, 2);
        LoadSavedGameBytes(SavedGameBytes());
        a = InstanceStore::find(100000);
        ASSERT_NE(a, nullptr);
        // A value that was lost would come back as undefined, which differs in text from both 1
        // and 2.
        for (const auto& [name, expected] : {std::pair{c.first, 1.0}, std::pair{c.second, 2.0}})
            EXPECT_EQ(Describe(CallSlotRoutine(F_variable_instance_get, nullptr, {double(a->id), name})),
                      Describe(ScriptValue(expected)))
                << name;
    }
}

}  // namespace
