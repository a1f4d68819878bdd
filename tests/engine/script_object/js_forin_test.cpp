/*
 * Checks for-in enumeration at two levels: through the script intrinsics, which pass an iterator
 * value around, and through the iterator struct, whose cursor a test can inspect while it changes
 * the object. Both follow the same course of create, step until no name comes, then release. The
 * live count shows whether iterators, including the nested one opened for a prototype, were given
 * back. The mutation tests keep their own sets of names seen and deleted and compare them with
 * what the iteration listed.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/code/variable_list.h"
#include "engine/script_object/js_forin.h"
#include "engine/script_object/js_intrinsics.h"
#include "tests/engine/script_object/js_fixture.h"

namespace {

class JsForInTest : public JsRuntimeTest {
protected:
    // Runs a loop through the intrinsics and gives the names in order.
    static std::vector<std::string> Loop(const ScriptValue& subject) {
        ScriptValue iterator;
        ScriptValue args[1] = {subject};
        JS_ForInIteratorMake(iterator, nullptr, nullptr, 1, args);
        std::vector<std::string> names;
        // A subject may yield no iterator at all; then there is nothing to step or delete.
        if (iterator.kind_of() != VALUE_ITERATOR) return names;
        // The bound makes an iteration that never ends show up as a wrong list and not as a hang.
        for (int guard = 0; guard < 10000; ++guard) {
            ScriptValue name;
            // Each call gets a fresh copy of the value, yet the loop advances, because the
            // position is kept in the iterator the value refers to.
            ScriptValue it_args[1] = {iterator};
            JS_ForInIteratorGetNext(name, nullptr, nullptr, 1, it_args);
            if (name.kind_of() != VALUE_STRING) break;
            names.push_back(value_get_text(&name));
        }
        ScriptValue unused;
        ScriptValue it_args[1] = {iterator};
        JS_ForInIteratorDelete(unused, nullptr, nullptr, 1, it_args);
        return names;
    }
    static void Remove(VQObjectBase* object, const std::string& name) {
        ScriptValue out;
        JS_DeleteProperty(object, &out, name.c_str(), false);
    }
};

std::set<std::string> AsSet(const std::vector<std::string>& names) {
    return std::set<std::string>(names.begin(), names.end());
}

TEST_F(JsForInTest, ListsOwnThenUnshadowedInheritedNames) {
    VQObjectBase* prototype = NewObject();
    Define(prototype, "shadowed", ScriptValue(2.0), 7);
    Define(prototype, "inherited", ScriptValue(3.0), 7);
    // Attributes 6 and 2 lack the lowest bit that 7 has, so "hidden" and "quiet" are not listed.
    // "shadowed" is on both objects but counts once, for the own property, which gives three
    // names.
    Define(prototype, "hidden", ScriptValue(4.0), 6);
    VQObjectBase* object = NewObject();
    object->set_prototype(prototype);
    Define(object, "own", ScriptValue(1.0), 7);
    Define(object, "shadowed", ScriptValue(5.0), 7);
    Define(object, "quiet", ScriptValue(6.0), 2);
    const std::vector<std::string> names = Loop(ObjectValue(object));
    ASSERT_EQ(names.size(), 3u);
    // Own names are compared as a set because their order among themselves is left open; they only
    // have to precede the inherited one.
    EXPECT_EQ(AsSet({names[0], names[1]}), (std::set<std::string>{"own", "shadowed"}));
    EXPECT_EQ(names[2], "inherited");
    EXPECT_EQ(JS_ForInLiveCount(), 0);
}

TEST_F(JsForInTest, NothingForNullUndefinedAndWrappedNumbers) {
    EXPECT_TRUE(Loop(ScriptValue()).empty());
    EXPECT_TRUE(Loop(Null()).empty());
    EXPECT_TRUE(Loop(ScriptValue(12.0)).empty());
    EXPECT_EQ(JS_ForInLiveCount(), 0);
}

TEST_F(JsForInTest, ArraysListElementIndicesThenNames) {
    ScriptValue elements[3] = {ScriptValue(1.0), ScriptValue(2.0), ScriptValue(3.0)};
    ScriptValue array;
    JS_NewArray(&array, 3, elements);
    Define(array.object, "extra", ScriptValue(1.0), 7);
    EXPECT_EQ(Loop(array), (std::vector<std::string>{"0", "1", "2", "extra"}));
}

TEST_F(JsForInTest, DeletingTheNodeUnderTheCursorMovesOn) {
    VQObjectBase* object = NewObject();
    for (int i = 0; i < 200; ++i)
        Define(object, ("p" + std::to_string(i)).c_str(), ScriptValue(double(i)), 7);
    ForInIterator it;
    JS_ForInIteratorInit(&it, object, 1);
    std::set<std::string> seen;
    std::set<std::string> deleted;
    ScriptValue name;
    while (JS_ForInIteratorNext(&it, &name)) {
        const std::string text = value_get_text(&name);
        EXPECT_TRUE(seen.insert(text).second) << "listed twice: " << text;
        EXPECT_EQ(deleted.count(text), 0u) << "deleted yet listed: " << text;
        // The node the iterator stands on now goes back to the free list, and a new property
        // takes a node from it at once.
        if (it.cursor.node != nullptr && it.cursor.node->key.kind_of() == VALUE_STRING) {
            const std::string under = value_get_text(&it.cursor.node->key);
            // Only the initial names are removed, so the "n" names stay and at most 200 of them
            // are added, which keeps the loop finite.
            if (!under.empty() && under[0] == 'p') {
                Remove(object, under);
                deleted.insert(under);
                Define(object, ("n" + text).c_str(), ScriptValue(0.0), 7);
            }
        }
    }
    JS_ForInIteratorRelease(&it);
    EXPECT_FALSE(deleted.empty());
    for (int i = 0; i < 200; ++i) {
        const std::string p = "p" + std::to_string(i);
        // Each initial name was either listed or deleted before its turn: 1 + 0 or 0 + 1. A sum of
        // 2 means a deleted name was listed, 0 that one was skipped.
        EXPECT_EQ(seen.count(p) + deleted.count(p), 1u) << p;
    }
}

TEST_F(JsForInTest, MutationDuringALoopVisitsSurvivorsOnce) {
    VQObjectBase* prototype = NewObject();
    VQObjectBase* object = NewObject();
    object->set_prototype(prototype);
    std::set<std::string> present;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "k" + std::to_string(i);
        // Every third name goes to the prototype: k0, k3 and so on, 100 there and 200 on the
        // object.
        Define(i % 3 == 0 ? prototype : object, name.c_str(), ScriptValue(double(i)), 7);
        present.insert(name);
    }
    std::set<std::string> deleted;
    std::map<std::string, int> visits;
    // A constant seed makes every run delete and add in the same order.
    uint32_t state = 12345;
    ForInIterator* it = new ForInIterator();
    JS_ForInIteratorInit(it, object, 1);
    // Set by hand after the init, since survivors such as those among k0 and k3 live on the
    // prototype and must be visited too.
    it->walk_prototypes = true;
    ScriptValue name;
    int added = 0;
    while (JS_ForInIteratorNext(it, &name)) {
        const std::string text = value_get_text(&name);
        ++visits[text];
        // Looks only at names deleted so far; one that was listed first and deleted later is fine.
        EXPECT_EQ(deleted.count(text), 0u) << text;
        for (int k = 0; k < 3; ++k) {
            state = state * 1103515245u + 12345u;
            const std::string victim = "k" + std::to_string((state >> 8) % 300);
            // The same remainder repeats the placement rule above. The first draw gives 138, and
            // 138 % 3 is 0, so k138 is removed from the prototype, where it was put.
            VQObjectBase* holder = ((state >> 8) % 300) % 3 == 0 ? prototype : object;
            // A name drawn twice is no longer in the set, so the second draw changes nothing.
            if (present.erase(victim) != 0) {
                Remove(holder, victim);
                deleted.insert(victim);
            }
        }
        // The low bit flips with each draw, and three draws make it flip once per pass, so
        // additions alternate, beginning with the prototype. Whether a new name is visited is left
        // open, but it may not appear twice.
        Define((state & 1) ? object : prototype, ("new" + std::to_string(added++)).c_str(), ScriptValue(1.0),
               7);
    }
    JS_ForInIteratorRelease(it);
    // Release ends the iteration but leaves the struct to its owner, as with the local iterator in
    // the test above.
    delete it;
    EXPECT_EQ(JS_ForInLiveCount(), 0);
    for (const auto& [text, count] : visits) EXPECT_EQ(count, 1) << text;
    for (const std::string& survivor : present) EXPECT_EQ(visits.count(survivor), 1u) << survivor;
}

TEST_F(JsForInTest, IteratorIntrinsicsCheckTheirArgument) {
    VQObjectBase* prototype = NewObject();
    Define(prototype, "b", ScriptValue(1.0), 7);
    VQObjectBase* object = NewObject();
    object->set_prototype(prototype);
    Define(object, "a", ScriptValue(1.0), 7);
    ScriptValue iterator;
    ScriptValue args[1] = {ObjectValue(object)};
    JS_ForInIteratorMake(iterator, nullptr, nullptr, 1, args);
    ASSERT_EQ(iterator.kind_of(), VALUE_ITERATOR);
    ScriptValue name;
    ScriptValue it_args[1] = {iterator};
    // Gives "a" from the object itself; the next call replaces it with "b" from the prototype.
    JS_ForInIteratorGetNext(name, nullptr, nullptr, 1, it_args);
    JS_ForInIteratorGetNext(name, nullptr, nullptr, 1, it_args);  // the nested iterator is open now
    EXPECT_EQ(AsText(name), "b");
    EXPECT_EQ(JS_ForInLiveCount(), 2);
    ScriptValue unused;
    JS_ForInIteratorDelete(unused, nullptr, nullptr, 1, it_args);  // left early: both are freed
    EXPECT_EQ(JS_ForInLiveCount(), 0);
    EXPECT_TRUE(errors().empty());
    // A deleted iterator, a value that is not one, and no argument: reported, nothing read or freed.
    JS_ForInIteratorDelete(unused, nullptr, nullptr, 1, it_args);
    JS_ForInIteratorGetNext(name, nullptr, nullptr, 1, it_args);
    ScriptValue number[1] = {ScriptValue(1.0)};
    JS_ForInIteratorGetNext(name, nullptr, nullptr, 1, number);
    JS_ForInIteratorGetNext(name, nullptr, nullptr, 0, nullptr);
    // One report from the repeated delete and three from the calls for a next name.
    ASSERT_EQ(errors().size(), 4u);
    for (const std::string& error : errors())
        EXPECT_EQ(
            error,
            "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
    // Deleting an undefined value is accepted without a report, so the count stays at 4.
    ScriptValue undefined[1];
    JS_ForInIteratorDelete(unused, nullptr, nullptr, 1, undefined);
    EXPECT_EQ(errors().size(), 4u);
}

}  // namespace
