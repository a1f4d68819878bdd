/*
 * Checks the script object core directly through its C++ calls: defining, reading, writing and
 * deleting properties, converting descriptors, array elements, callability and the descriptor
 * list. The property test is a table: a row prepares an object O whose prototype is P, performs
 * its act, and then has the returned text, both objects' own "p", the accessor log and the raised
 * exception compared. The accessor callbacks know O and P through file-level globals, which the
 * loop sets before a row's setup runs. In the attribute digits 1 stands for enumerable, 2 for
 * configurable and 4 for writable, so 5 is writable and enumerable but not configurable.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/script_object/js_intrinsics.h"
#include "tests/engine/script_object/js_fixture.h"

namespace {

class JsObjectTest : public JsRuntimeTest {};

// The getter and setter below log what they were called on.
VQObjectBase* g_object = nullptr;
// Both pointers are only compared, never followed, so a callback can name its receiver without
// touching the object.
VQObjectBase* g_prototype = nullptr;
// Calls are appended without a separator, so the text keeps both their number and their order: two
// reads on O give "get(O)get(O)".
std::string g_log;

// Names the receiver by identity. No row expects "?", so a callback run on some third object fails
// the log comparison.
const char* Who(CInstance* self) {
    VQObjectBase* object = js_this(self);
    return object == g_object ? "O" : object == g_prototype ? "P" : "?";
}
void Getter(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    g_log += std::string("get(") + Who(self) + ")";
    result = "g";
}
// No row expects a "set(" entry, so a put that called this instead of storing plain data would
// fail on the log.
void Setter(ScriptValue&, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    // The argument is read only when argc says there is one; a call without arguments logs an
    // empty text after the comma.
    g_log += std::string("set(") + Who(self) + "," + (argc > 0 ? value_get_text(&args[0]) : "") + ")";
}

// Looks the name up among the object's own values and hands the stored value out as it is, without
// calling a getter.
void RawHook(VQObjectBase* object, ScriptValue* out, const char* name) {
    // Clearing first matters when the name is missing: the caller then sees unset and not whatever
    // out held before.
    JS_SetUnset(out);
    if (const ScriptValue* stored = JS_FindOwnValue(object, name)) value_assign(out, stored);
}

TEST_F(JsObjectTest, PropertyMachinery) {
    struct Env {
        VQObjectBase* o;
        VQObjectBase* p;
    };
    // Wraps two fresh native functions as an accessor pair inside an object value, so define can
    // take it like any data value.
    auto accessor = [](bool with_setter) {
        ScriptValue get;
        ScriptValue set;
        JS_NewNativeFunction(&get, Getter, 0);
        JS_NewNativeFunction(&set, Setter, 1);
        ScriptValue pair;
        JS_SetObject(&pair, JS_NewAccessorPair(get.object, with_setter ? set.object : nullptr));
        return pair;
    };
    auto define = [](VQObjectBase* object, const ScriptValue& value, uint32_t attributes, bool throw_flag) {
        // The attributes travel in the flags of the value itself, hence the copy before they are
        // set. The digit returned is 1 for accepted, 0 for refused, and 2 for refused with
        // throw_flag on.
        ScriptValue descriptor = value;
        descriptor.flags = attributes;
        return std::to_string(JS_DefineOwnProperty(object, "p", &descriptor, throw_flag));
    };
    auto get = [](VQObjectBase* object) {
        ScriptValue out;
        JS_Get(object, &out, "p");
        // Unset means that neither the object nor its prototype chain has the property; a stored
        // undefined goes through AsText and reads "undefined". The rows depend on telling the two
        // apart.
        return out.kind_of() == VALUE_UNSET ? std::string("unset") : AsText(out);
    };
    auto put = [](VQObjectBase* object, const char* text, bool throw_flag) {
        ScriptValue value(text);
        JS_Put(object, &value, "p", throw_flag);
        // The put gives nothing back to compare, so a fixed word fills the result column and the
        // effect shows in the own, prototype and thrown columns.
        return std::string("put");
    };
    auto remove = [](VQObjectBase* object, bool strict) {
        ScriptValue out;
        JS_DeleteProperty(object, &out, "p", strict);
        // Turns the delete's answer into "true" or "false"; deleting a name that is absent also
        // answers "true".
        return AsText(out);
    };
    struct Case {
        const char* name;
        // May be null, in which case the row starts from two empty objects.
        std::function<void(Env&)> setup;
        std::function<std::string(Env&)> act;
        // Text returned by act. Rows with two steps join their answers, so "11" is a define that
        // answered 1 followed by a get that read "1".
        std::string result;
        // Written as attributes, colon, value: "5:b" is a writable, enumerable, non-configurable
        // "b". A missing property is "absent".
        std::string own_after;    // O's own "p"
        std::string proto_after;  // P's own "p"
        // Covers act only, since the loop empties the log after setup.
        std::string log;
        // Empty when the row must raise nothing. A refused put raises only with its throw flag on,
        // so the quiet and strict rows differ in this column.
        std::string thrown;
    };
    // Object flag bit 0 is what makes an object extensible; rows clear it with ~1u, after their
    // defines where they have any, because a new property would otherwise be refused during setup.
    const Case cases[] = {
        {"define then get", nullptr,
         [&](Env& e) {
             // Kept in a local so that the define has finished before the get runs; the expression
             // below then only joins the texts.
             const std::string defined = define(e.o, Text("1"), 7, false);
             return defined + get(e.o);
         },
         "11", "7:1", "absent", "", ""},
        {"get missing", nullptr, [&](Env& e) { return get(e.o); }, "unset", "absent", "absent", "", ""},
        {"get inherited", [&](Env& e) { define(e.p, Text("x"), 7, false); }, [&](Env& e) { return get(e.o); },
         "x", "absent", "7:x", "", ""},
        {"undefined own stops the walk",
         [&](Env& e) {
             // P holds "x" and O holds undefined. The read must answer O's undefined, because the
             // walk ends at the first object that owns the name, whatever the value is.
             define(e.p, Text("x"), 7, false);
             define(e.o, ScriptValue(), 7, false);
         },
         [&](Env& e) { return get(e.o); }, "undefined", "7:undefined", "7:x", "", ""},
        {"put creates own", nullptr, [&](Env& e) { return put(e.o, "v", true); }, "put", "7:v", "absent", "",
         ""},
        {"put keeps attributes", [&](Env& e) { define(e.o, Text("a"), 5, false); },
         [&](Env& e) { return put(e.o, "b", true); }, "put", "5:b", "absent", "", ""},
        {"put on non-extensible", [&](Env& e) { e.o->flags &= ~1u; },
         [&](Env& e) { return put(e.o, "v", false); }, "put", "absent", "absent", "", ""},
        {"strict put on non-extensible", [&](Env& e) { e.o->flags &= ~1u; },
         [&](Env& e) { return put(e.o, "v", true); }, "put", "absent", "absent", "", "TypeError: NoMessage"},
        {"put on read-only own", [&](Env& e) { define(e.o, Text("a"), 3, false); },
         [&](Env& e) { return put(e.o, "b", false); }, "put", "3:a", "absent", "", ""},
        {"put over inherited writable", [&](Env& e) { define(e.p, Text("x"), 7, false); },
         [&](Env& e) { return put(e.o, "v", true); }, "put", "7:v", "7:x", "", ""},
        {"put over inherited read-only", [&](Env& e) { define(e.p, Text("x"), 3, false); },
         [&](Env& e) { return put(e.o, "v", true); }, "put", "absent", "3:x", "", "TypeError: NoMessage"},
        {"inherited data read-only on non-extensible object answers writable",
         [&](Env& e) {
             // With a writable "p" on P, the check answers 1 although O itself can't take new
             // properties. The inherited attribute decides here, not O's extensible bit.
             define(e.p, Text("x"), 7, false);
             e.o->flags &= ~1u;
         },
         [&](Env& e) { return std::to_string(JS_CanPut(e.o, "p")); }, "1", "absent", "7:x", "", ""},
        {"non-configurable refuses configurable", [&](Env& e) { define(e.o, Text("a"), 5, false); },
         [&](Env& e) {
             // The same refused change is tried twice. Without the flag it answers 0, with the
             // flag 2, giving "02"; the thrown column stays empty, so the define itself raises
             // nothing.
             const std::string first = define(e.o, Text("a"), 7, false);
             return first + define(e.o, Text("a"), 7, true);
         },
         "02", "5:a", "absent", "", ""},
        {"non-configurable refuses becoming enumerable", [&](Env& e) { define(e.o, Text("a"), 4, false); },
         [&](Env& e) { return define(e.o, Text("a"), 5, false); }, "0", "4:a", "absent", "", ""},
        {"read-only same value accepted", [&](Env& e) { define(e.o, Text("a"), 1, false); },
         [&](Env& e) { return define(e.o, Text("a"), 1, false); }, "1", "1:a", "absent", "", ""},
        {"read-only other value refused", [&](Env& e) { define(e.o, Text("a"), 1, false); },
         [&](Env& e) { return define(e.o, Text("b"), 1, false); }, "0", "1:a", "absent", "", ""},
        {"read-only may not become writable", [&](Env& e) { define(e.o, Text("a"), 1, false); },
         [&](Env& e) { return define(e.o, Text("a"), 5, false); }, "0", "1:a", "absent", "", ""},
        {"enumerable-only descriptor stores undefined", [&](Env& e) { define(e.o, Text("a"), 7, false); },
         [&](Env& e) { return define(e.o, ScriptValue(), 1, false); }, "1", "1:undefined", "absent", "", ""},
        {"undefined own counts as absent on non-extensible",
         [&](Env& e) {
             // The undefined must be stored while O is still extensible. Afterwards the
             // redefinition is treated as adding a new property and is refused, even though the
             // old entry has attributes 7 and would otherwise allow the change.
             define(e.o, ScriptValue(), 7, false);
             e.o->flags &= ~1u;
         },
         [&](Env& e) { return define(e.o, Text("a"), 7, false); }, "0", "7:undefined", "absent", "", ""},
        {"delete configurable", [&](Env& e) { define(e.o, Text("a"), 2, false); },
         [&](Env& e) { return remove(e.o, true); }, "true", "absent", "absent", "", ""},
        {"delete non-configurable", [&](Env& e) { define(e.o, Text("a"), 5, false); },
         [&](Env& e) { return remove(e.o, false); }, "false", "5:a", "absent", "", ""},
        {"strict delete non-configurable", [&](Env& e) { define(e.o, Text("a"), 5, false); },
         [&](Env& e) { return remove(e.o, true); }, "false", "5:a", "absent", "",
         "TypeError: Trying to delete a non-configurable variable in a strict mode script."},
        {"delete absent", nullptr, [&](Env& e) { return remove(e.o, true); }, "true", "absent", "absent", "",
         ""},
        {"delete leaves the prototype's", [&](Env& e) { define(e.p, Text("x"), 7, false); },
         [&](Env& e) {
             // The first delete finds nothing on O and still answers "true"; the get then reaches
             // P's untouched "x", giving "truex".
             const std::string removed = remove(e.o, true);
             return removed + get(e.o);
         },
         "truex", "absent", "7:x", "", ""},
        {"own accessor runs its getter on the object", [&](Env& e) { define(e.o, accessor(true), 7, false); },
         [&](Env& e) { return get(e.o); }, "g", "7:accessor", "absent", "get(O)", ""},
        // Every step that looks at the own property (put check, put, define) runs the getter.
        {"put on own accessor reads it and stores data",
         [&](Env& e) { define(e.o, accessor(true), 7, false); }, [&](Env& e) { return put(e.o, "v", true); },
         "put", "7:v", "absent", "get(O)get(O)get(O)", ""},
        {"inherited accessor runs with the prototype as this",
         [&](Env& e) { define(e.p, accessor(true), 7, false); }, [&](Env& e) { return get(e.o); }, "g",
         "absent", "7:accessor", "get(P)", ""},
        {"accessor redefined with an accessor is replaced",
         [&](Env& e) { define(e.o, accessor(true), 7, false); },
         [&](Env& e) {
             // A pair with neither getter nor setter, so if the new pair were ever run it would
             // leave no trace in the log.
             ScriptValue pair;
             JS_SetObject(&pair, JS_NewAccessorPair(nullptr, nullptr));
             ScriptValue descriptor = pair;
             // Enumerable and configurable without writable; the stored entry takes these over
             // from the old 7, which gives "3:accessor".
             descriptor.flags = 3;
             // A hook that shows accessor pairs as they are stored (the ordinary one runs the getter).
             e.o->set_own_property(RawHook);
             // Calls the ordinary define directly. With the raw hook in place it compares pair
             // against pair, and the empty log column proves that the old getter was not run.
             return std::to_string(JS_OrdinaryDefineOwnProperty(e.o, "p", &descriptor, false));
         },
         "1", "3:accessor", "absent", "", ""},
        {"internal property on non-extensible is not stored", [&](Env& e) { e.o->flags &= ~1u; },
         [&](Env& e) {
             // The address of e serves only as some non-null pointer. If it were stored, the
             // lookup below would find it and the row would answer "0".
             JS_SetOwnPointer(e.o, "[[Marker]]", &e);
             return std::to_string(JS_OwnPointer(e.o, "[[Marker]]") == nullptr);
         },
         "1", "absent", "absent", "", ""},
    };
    // The order of the steps below matters: a clean exception state, new objects, globals, setup,
    // an empty log, act, and only then the comparisons.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exception left over from the previous row would otherwise show up in this row's
        // thrown column.
        JS_ExceptionReset();
        g_log.clear();
        Env env{NewObject(), NewObject()};
        env.o->set_prototype(env.p);
        // Set before setup, because a define during setup may already run an accessor, which looks
        // at these pointers.
        g_object = env.o;
        g_prototype = env.p;
        if (c.setup) c.setup(env);
        // Drops calls made by setup, so the log column holds those of act.
        g_log.clear();
        EXPECT_EQ(c.act(env), c.result);
        // Describe must not run getters: the log is compared after it, and the accessor rows allow
        // no calls beyond those of act.
        EXPECT_EQ(Describe(env.o, "p"), c.own_after);
        EXPECT_EQ(Describe(env.p, "p"), c.proto_after);
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(Thrown(), c.thrown);
    }
    // The objects belong to the last row; clearing the pointers keeps a later use of the callbacks
    // from matching an old address.
    g_object = g_prototype = nullptr;
    // Looks through the messages collected over the whole table; none may mention accessors.
    for (const std::string& error : errors()) EXPECT_EQ(error.find("accessors"), std::string::npos) << error;
}

// Takes a descriptor from a script object to the internal form and back. The conversion answers 0
// on success and 1 on refusal.
TEST_F(JsObjectTest, DescriptorsConvertBothWays) {
    VQObjectBase* fields = NewObject();
    Define(fields, "value", ScriptValue(3.0), 7);
    Define(fields, "writable", Bool(true), 7);
    Define(fields, "enumerable", Bool(true), 7);
    ScriptValue descriptor;
    // Binding the temporary to a const reference allows its address to be taken; it lives until
    // the end of the full expression, which covers the call.
    ASSERT_EQ(JS_ToPropertyDescriptor(&descriptor, &static_cast<const ScriptValue&>(ObjectValue(fields))), 0);
    EXPECT_EQ(descriptor.real, 3.0);
    // The whole flags word is compared, so the missing "configurable" field must leave its bit
    // off.
    EXPECT_EQ(descriptor.flags, JS_WRITABLE | JS_ENUMERABLE);
    ScriptValue back;
    JS_FromPropertyDescriptor(&back, &descriptor);
    ASSERT_TRUE(JS_IsObjectValue(&back));
    // All four fields come back, including "configurable", which the source object did not have
    // and which now reads "false".
    for (const auto& [name, text] :
         {std::pair{"value", "3"}, {"writable", "true"}, {"enumerable", "true"}, {"configurable", "false"}}) {
        ScriptValue field;
        JS_Get(back.object, &field, name);
        EXPECT_EQ(AsText(field), text) << name;
    }
    // An accessor descriptor: get and set functions; with a value as well it is refused.
    VQObjectBase* accessors = NewObject();
    Define(accessors, "get", ObjectValue(NewFunction(Getter)), 7);
    // An undefined setter is accepted and counts as not given.
    Define(accessors, "set", ScriptValue(), 7);
    const ScriptValue accessor_fields = ObjectValue(accessors);
    ASSERT_EQ(JS_ToPropertyDescriptor(&descriptor, &accessor_fields), 0);
    ASSERT_TRUE(JS_IsAccessorPair(&descriptor));
    // Slot 0 of the pair is the getter and slot 1 the setter; the one that was not given stays
    // unset.
    EXPECT_EQ(descriptor.object->get_slot(0)->kind_of(), VALUE_ACCESSOR);
    EXPECT_EQ(descriptor.object->get_slot(1)->kind_of(), VALUE_UNSET);
    JS_FromPropertyDescriptor(&back, &descriptor);
    ScriptValue set;
    JS_Get(back.object, &set, "set");
    // Unset is internal. On the way back to a script object the missing setter turns into
    // undefined.
    EXPECT_EQ(set.kind_of(), VALUE_UNDEFINED);
    // accessor_fields refers to the same object, so the field added here is seen by the next
    // conversion.
    Define(accessors, "value", ScriptValue(1.0), 7);
    EXPECT_EQ(JS_ToPropertyDescriptor(&descriptor, &accessor_fields), 1);
    VQObjectBase* bad_getter = NewObject();
    // A number can't be called, so it is refused as a getter.
    Define(bad_getter, "get", ScriptValue(1.0), 7);
    EXPECT_EQ(JS_ToPropertyDescriptor(&descriptor, &static_cast<const ScriptValue&>(ObjectValue(bad_getter))),
              1);
    EXPECT_EQ(JS_ToPropertyDescriptor(&descriptor, &static_cast<const ScriptValue&>(ScriptValue(1.0))), 1);
    ScriptValue unset = Unset();
    // With no descriptor to convert, the result is a plain undefined and not an object with empty
    // fields.
    JS_FromPropertyDescriptor(&back, &unset);
    EXPECT_EQ(back.kind_of(), VALUE_UNDEFINED);
}

// Follows one three-element array through deletes, keyed reads and writes, so later expectations
// depend on the earlier steps.
TEST_F(JsObjectTest, ArrayElementsDeleteAndKeys) {
    ScriptValue elements[3] = {ScriptValue(1.0), ScriptValue(2.0), ScriptValue(3.0)};
    ScriptValue array;
    JS_NewArray(&array, 3, elements);
    ScriptValue out;
    // Deleting an element leaves a hole: the store keeps its 3 slots and slot 1 turns undefined.
    // Index 3 is one past the end and answers "false".
    JS_DeleteProperty(array.object, &out, "1", true);
    EXPECT_EQ(AsText(out), "true");
    JS_DeleteProperty(array.object, &out, "3", true);
    EXPECT_EQ(AsText(out), "false");
    VQObjectBase* store = JS_ElementStore(array.object);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->slot_count, 3);
    EXPECT_EQ(store->get_slot(1)->kind_of(), VALUE_UNDEFINED);
    struct KeyCase {
        ScriptValue key;
        std::string expected;
    };
    // Keys are cut to whole numbers, so 2.9 reads slot 2 and gives "3". Indexes -1 and 3 lie
    // outside the store, and slot 1 was emptied above; all three read undefined.
    const KeyCase keys[] = {
        {ScriptValue(-1.0), "undefined"}, {ScriptValue(0.0), "1"}, {ScriptValue(2.9), "3"},
        {ScriptValue(3.0), "undefined"},  {Int32(2), "3"},         {ScriptValue(1.0), "undefined"}};
    for (const KeyCase& k : keys) {
        ScriptValue member;
        // For an array the lookup succeeds even when the index is out of range; the miss shows
        // only in the value.
        ASSERT_TRUE(JS_GetMemberByKey(&array, &k.key, &member));
        EXPECT_EQ(AsText(member), k.expected) << AsText(k.key);
    }
    // A huge index is refused with a RangeError instead of growing the store.
    ScriptValue value(9.0);
    // The index exceeds 32 bits. The error is raised although the throw flag is off, and the store
    // keeps its size.
    JS_Put(array.object, &value, "99999999999", false);
    EXPECT_EQ(store->slot_count, 3);
    EXPECT_EQ(Thrown(), "RangeError: Element index out of range");
    // Writing an element through [[Put]] reaches the store.
    JS_Put(array.object, &value, "4", false);
    // Writing index 4 grows the store from 3 to 5 slots. The pointer fetched earlier must still be
    // the array's store after growing.
    EXPECT_EQ(store->slot_count, 5);
    JS_Get(array.object, &out, "4");
    EXPECT_EQ(AsText(out), "9");
    // Objects other than arrays are searched by key among their named properties.
    VQObjectBase* plain = NewObject();
    Define(plain, "k", Text("v"), 7);
    const ScriptValue plain_value = ObjectValue(plain);
    EXPECT_TRUE(JS_GetMemberByKey(&plain_value, &static_cast<const ScriptValue&>(Text("k")), &out));
    EXPECT_EQ(AsText(out), "v");
    // Unlike an array, a plain object reports a missing key through the return value.
    EXPECT_FALSE(JS_GetMemberByKey(&plain_value, &static_cast<const ScriptValue&>(Text("z")), &out));
    // A number as the container is refused whatever the key is.
    EXPECT_FALSE(JS_GetMemberByKey(&static_cast<const ScriptValue&>(ScriptValue(1.0)), &plain_value, &out));
}

TEST_F(JsObjectTest, CallabilityAndPrototypeQueries) {
    VQObjectBase* function = NewFunction(Getter);
    const ScriptValue function_value = ObjectValue(function);
    EXPECT_TRUE(JS_IsCallable(&function_value));
    VQObjectBase* heir = NewObject();
    heir->set_prototype(function);  // an inherited call property does not count
    EXPECT_FALSE(JS_ObjectIsCallable(heir));
    // These kinds answer false quietly, which the empty error list confirms. A pointer value,
    // tried next, answers false as well but reports an error.
    for (const ScriptValue& v : {ScriptValue(1.0), Text("f"), ScriptValue(), Null(), Bool(true), Unset()})
        EXPECT_FALSE(JS_IsCallable(&v));
    EXPECT_TRUE(errors().empty());
    ScriptValue pointer;
    JS_SetPointer(&pointer, nullptr);
    EXPECT_FALSE(JS_IsCallable(&pointer));
    // Must stop the test on failure, since the next line reads the first entry.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("unhandled type for JS_IsCallable"), std::string::npos);
    EXPECT_TRUE(JS_IsPrimitive(&static_cast<const ScriptValue&>(Null())));
    // Unset is not a script value, so it does not count as primitive, while null does.
    EXPECT_FALSE(JS_IsPrimitive(&static_cast<const ScriptValue&>(Unset())));
    EXPECT_FALSE(JS_IsPrimitive(&function_value));

    ScriptValue result;
    // heir has function as its prototype, so asking function answers 1. Asking heir about itself
    // answers 0, as an object is not its own prototype.
    ScriptValue args[1] = {ObjectValue(heir)};
    JS_ObjectIsPrototypeOf(result, js_self(function), nullptr, 1, args);
    EXPECT_EQ(result.kind_of(), VALUE_BOOL);
    EXPECT_EQ(result.real, 1.0);
    JS_ObjectIsPrototypeOf(result, js_self(heir), nullptr, 1, args);
    EXPECT_EQ(result.real, 0.0);
    // A non-object argument gets a real as its answer. result still held a bool from the call
    // before, so the changed kind shows that it was written.
    args[0] = 5.0;
    JS_ObjectIsPrototypeOf(result, js_self(function), nullptr, 1, args);
    EXPECT_EQ(result.kind_of(), VALUE_REAL);
    JS_ObjectIsPrototypeOf(result, js_self(function), nullptr, 0, nullptr);  // no argument read
    EXPECT_EQ(result.kind_of(), VALUE_REAL);
    JS_ObjectValueOf(result, js_self(heir), nullptr, 0, nullptr);
    EXPECT_EQ(result.object, heir);
}

}  // namespace

namespace {

// Follows one shared text through three lists. The policy number given to the constructor decides
// what clear does with nodes and with references.
TEST_F(JsObjectTest, DescriptorListKeepsOrderAndAppliesItsPolicy) {
    ScriptValue name = Text("first");
    ScriptValue value = Text("shared");
    value.flags = JS_WRITABLE;
    {
        DescriptorList keep(0);
        keep.add(&name, &value);
        // Reassigning name must not change the first node, which is why "first" is still expected
        // below.
        name = "second";
        keep.add(&name, &value);
        keep.clear();  // policy 0 keeps the nodes
        ASSERT_NE(keep.head(), nullptr);
        EXPECT_EQ(AsText(keep.head()->name), "first");
        EXPECT_EQ(AsText(keep.head()->next->name), "second");
        EXPECT_EQ(keep.head()->descriptor.flags, JS_WRITABLE);
        // One reference is held by value itself and two by the nodes, and clear has given none of
        // them back.
        EXPECT_EQ(value.text->ref_count, 3);
    }
    EXPECT_EQ(value.text->ref_count, 1);  // released when the list goes
    DescriptorList release(3);
    release.add(&name, &value);
    // Policy 3 drops the nodes and their references, so the count goes from 2 back to 1.
    release.clear();
    EXPECT_EQ(release.head(), nullptr);
    EXPECT_EQ(value.text->ref_count, 1);
    // Policy 2: the values were taken over, so their references stay with the new holder.
    DescriptorList handed(2);
    handed.add(&name, &value);
    ScriptValue taken;
    // Copies the raw bits and sets the kind by hand, which adds no reference: taken becomes the
    // owner of the one the node held. The name is taken over in the same way, as clear won't
    // release it either.
    taken.i64 = handed.head()->descriptor.i64;
    taken.kind = VALUE_STRING;
    ScriptValue taken_name;
    taken_name.i64 = handed.head()->name.i64;
    taken_name.kind = VALUE_STRING;
    handed.clear();
    // One reference for value and one for taken. A count of 1 would mean that clear released a
    // reference which taken gives up again at the end of the scope.
    EXPECT_EQ(value.text->ref_count, 2);
}

}  // namespace
