// The Object constructor with its functions and the Object prototype with its methods.

#include <string>
#include <vector>

#include "engine/script_object/js_array.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_forin.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"

namespace {

// Argument 0 as the object the constructor functions work on; a TypeError without one.
VQObjectBase* object_argument(int argc, ScriptValue* args) {
    // Callers test the returned null and leave at once, because the TypeError has already been
    // raised by then and their result must stay as it was.
    if (argc < 1 || !JS_IsObjectValue(&args[0])) {
        JS_ThrowTypeError("NoMessage");
        return nullptr;
    }
    return args[0].object;
}

// The own property names a for-in walk lists (mask 0 every property, 1 enumerable only).
std::vector<std::string> own_names(VQObjectBase* object, uint32_t mask) {
    // The names are copied into strings before the caller sees them, so callers may run getters or
    // redefine properties while looping over the list without disturbing a live iterator.
    std::vector<std::string> names;
    ForInIterator iterator;
    JS_ForInIteratorInit(&iterator, object, mask);
    ScriptValue name;
    while (JS_ForInIteratorNext(&iterator, &name)) {
        ScriptValue text;
        // A name whose conversion to text fails is left out and the walk goes on, so the list can
        // be shorter than the number of steps taken.
        if (JS_ToString(&text, &name) == 0) names.emplace_back(value_get_text(&text));
    }
    // The loop has no early exit, so the iterator set up above is released on the one path out of
    // the function.
    JS_ForInIteratorRelease(&iterator);
    return names;
}

// Fills result with a new array of the object's own names in walk order, with mask passed on to
// own_names. Three names give an array of length 3 whose element store has slots 0 to 2 filled.
// The slots are written directly, without going through the property operations, and each gets all
// three attribute bits (7), like an element that script assigned itself.
void names_array(ScriptValue& result, VQObjectBase* object, uint32_t mask) {
    const std::vector<std::string> names = own_names(object, mask);
    JS_NewArray(&result, int32_t(names.size()), nullptr);
    VQObjectBase* store = JS_ElementStore(result.object);
    for (size_t i = 0; i < names.size(); ++i) {
        const ScriptValue text(names[i].c_str());
        JS_SetSlot(store, int32_t(i), &text, JS_ATTRIBUTES);
    }
}

// The text of a property name; false when the conversion failed (a TypeError with the message
// when it was impossible, the pending exception otherwise).
bool name_text(const ScriptValue& key, std::string* name, const char* message) {
    ScriptValue text;
    const int status = JS_ToString(&text, &key);
    // Only status 1 needs a throw here. With any other nonzero status an exception is already
    // pending and must not be replaced by this message.
    if (status == 1) JS_ThrowTypeError(message);
    if (status != 0) return false;
    *name = value_get_text(&text);
    return true;
}

void new_object(ScriptValue& result) {
    JS_InitOrdinaryObject(&result);
}

// Unset marks a property that does not exist. It is distinct from undefined, which is a value that
// an existing property can hold.
bool is_unset(const ScriptValue& value) {
    return value.kind_of() == VALUE_UNSET;
}

// Shared by Object.create and Object.defineProperties. It works in two passes: the first reads and
// converts each descriptor into a list, the second applies them in the same order. A malformed
// descriptor therefore raises its TypeError before the object has been touched. On success result
// holds the object; on failure it is not written and an exception is pending.
void define_properties(ScriptValue& result, VQObjectBase* object, const ScriptValue& properties) {
    ScriptValue props;
    if (JS_ToObjectNoWrap(&props, &properties) != 0 || !JS_IsObjectValue(&props)) {
        // The conversion may have thrown by itself, so a TypeError is raised only when nothing is
        // pending yet.
        if (!JS_ExceptionUnwinding()) JS_ThrowTypeError("NoMessage");
        return;
    }
    // Policy 1 makes the list release both values of each node, and its destructor does so on the
    // early returns below as well.
    DescriptorList list(1);
    for (const std::string& name : own_names(props.object, 1)) {
        ScriptValue value;
        JS_Get(props.object, &value, name.c_str());
        // JS_Get can run a getter written in script, so an exception has to be looked for after
        // each read.
        if (JS_ExceptionUnwinding()) return;
        // A name can be gone by the time it is read, for instance when the getter of an earlier
        // property deleted it. Such a name is skipped instead of being treated as a bad
        // descriptor.
        if (is_unset(value)) continue;
        ScriptValue descriptor;
        if (JS_ToPropertyDescriptor(&descriptor, &value) != 0) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
        const ScriptValue key(name.c_str());
        list.add(&key, &descriptor);
    }
    // The second pass is not undone on failure: if the third of five definitions fails, the first
    // two stay on the object and the last two are never tried.
    for (DescriptorNode* node = list.head(); node != nullptr; node = node->next) {
        if (JS_DefineOwnProperty(object, value_get_text(&node->name), &node->descriptor, true) == 2) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
        // The throw flag lets the define operation raise its own exception, which is reported by
        // the pending state and not by code 2, so both are checked.
        if (JS_ExceptionUnwinding()) return;
    }
    JS_SetObject(&result, object);
}

// The common body of seal and freeze. Each own property, enumerable or not, is read, stripped of
// the bits in cleared and defined again with its value unchanged.
void restrict_all(ScriptValue& result, int argc, ScriptValue* args, uint32_t cleared) {
    VQObjectBase* object = object_argument(argc, args);
    if (object == nullptr) return;
    for (const std::string& name : own_names(object, 0)) {
        ScriptValue descriptor;
        JS_GetOwnProperty(object, &descriptor, name.c_str());
        // With flags 7, seal (clearing 2) leaves 5, enumerable and writable, while freeze
        // (clearing 6) leaves 1, enumerable only.
        descriptor.flags &= ~cleared;
        if (JS_OrdinaryDefineOwnProperty(object, name.c_str(), &descriptor, true) == 2) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
    }
    // Bit 0 of the object's flags means extensible. It is cleared only after the loop, so a return
    // from inside the loop leaves the object extensible, with the properties handled so far
    // already restricted.
    object->flags &= ~1u;
    JS_SetObject(&result, object);
}

void test_all(ScriptValue& result, int argc, ScriptValue* args, bool frozen) {
    VQObjectBase* object = object_argument(argc, args);
    if (object == nullptr) return;
    for (const std::string& name : own_names(object, 1)) {
        ScriptValue descriptor;
        JS_GetOwnProperty(object, &descriptor, name.c_str());
        // A configurable property settles the answer for both questions, since a frozen object has
        // to be sealed too.
        if ((descriptor.flags & JS_CONFIGURABLE) != 0) {
            JS_SetBool(&result, false);
            return;
        }
        // Writable means nothing for an accessor pair, so only data properties are tested for it.
        // A data property with flags 5 passes the sealed test but fails the frozen one.
        const bool data = !is_unset(descriptor) && !JS_IsAccessorPair(&descriptor);
        if (frozen && data && (descriptor.flags & JS_WRITABLE) != 0) {
            JS_SetBool(&result, false);
            return;
        }
    }
    // Passing the property checks is not enough, as the object must also refuse new properties. An
    // object without properties is thus sealed and frozen as soon as it is not extensible.
    JS_SetBool(&result, (object->flags & 1) == 0);
}

}  // namespace

// Runs for Object used with new. A number, string or boolean is converted to an object, an
// existing object is handed back as itself and not cloned, and anything else, undefined and null
// included, gives a fresh empty object.
void JS_Object_Construct(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc > 0) {
        switch (args[0].kind_of()) {
            case VALUE_REAL:
            case VALUE_STRING:
            case VALUE_INT32:
            case VALUE_INT64:
            case VALUE_BOOL:
                F_JS_ToObject(&result, &args[0]);
                return;
            case VALUE_OBJECT:
                value_assign(&result, &args[0]);
                return;
            default:
                break;
        }
    }
    new_object(result);
}

// Runs for Object called as a plain function. Here the conversion is left to JS_ObjectFromValue
// for everything except undefined, null or a missing argument, which give a fresh empty object.
void JS_Object_Call(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc > 0 && args[0].kind_of() != VALUE_UNDEFINED && args[0].kind_of() != VALUE_NULL) {
        JS_ObjectFromValue(&result, argc, &args[0]);
        return;
    }
    new_object(result);
}

void JS_Object_getPrototypeOf(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* object = object_argument(argc, args);
    if (object == nullptr) return;
    // The end of a prototype chain is reported to script as null, not undefined, so the kind is
    // overwritten after the value has been reset.
    if (object->prototype() == nullptr) {
        value_set_undefined(&result);
        result.kind = VALUE_NULL;
        return;
    }
    JS_SetObject(&result, object->prototype());
}

void JS_Object_getOwnPropertyDescriptor(ScriptValue& result, CInstance*, CInstance*, int argc,
                                        ScriptValue* args) {
    VQObjectBase* object = object_argument(argc, args);
    if (object == nullptr) return;
    std::string name;
    if (!name_text(JS_Argument(argc, args, 1), &name, "Could not convert property name to a string")) return;
    ScriptValue descriptor;
    // A missing property is no error here: the descriptor comes back unset and is passed on to
    // JS_FromPropertyDescriptor in that state.
    JS_GetOwnProperty(object, &descriptor, name.c_str());
    JS_FromPropertyDescriptor(&result, &descriptor);
}

void JS_Object_getOwnPropertyNames(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* object = object_argument(argc, args);
    if (object != nullptr) names_array(result, object, 0);
}

void JS_Object_keys(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* object = object_argument(argc, args);
    if (object != nullptr) names_array(result, object, 1);
}

void JS_Object_create(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Null is accepted next to objects because it asks for an object with no prototype at all.
    // Other values, or no argument, raise a TypeError.
    if (argc < 1 || (!JS_IsObjectValue(&args[0]) && args[0].kind_of() != VALUE_NULL)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue made;
    new_object(made);
    made.object->set_prototype(JS_IsObjectValue(&args[0]) ? args[0].object : nullptr);
    if (argc > 1) {
        // The object is built in a local and reaches result only at the end, so a failing property
        // definition leaves result unwritten. The value define_properties hands back is the same
        // object and is not needed.
        ScriptValue defined;
        define_properties(defined, made.object, args[1]);
        if (JS_ExceptionUnwinding()) return;
    }
    value_assign(&result, &made);
}

void JS_Object_defineProperty(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* object = object_argument(argc, args);
    if (object == nullptr) return;
    std::string name;
    if (!name_text(JS_Argument(argc, args, 1), &name, "NoMessage")) return;
    ScriptValue descriptor;
    // The conversion only reports failure by its code and leaves the throwing to its caller.
    if (JS_ToPropertyDescriptor(&descriptor, &JS_Argument(argc, args, 2)) != 0) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    if (JS_DefineOwnProperty(object, name.c_str(), &descriptor, true) == 2) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    // Without this check an exception raised inside the define operation would still be followed
    // by a normal result.
    if (JS_ExceptionUnwinding()) return;
    JS_SetObject(&result, object);
}

void JS_Object_defineProperties(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* object = object_argument(argc, args);
    if (object != nullptr) define_properties(result, object, JS_Argument(argc, args, 1));
}

void JS_Object_seal(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    restrict_all(result, argc, args, JS_CONFIGURABLE);
}

void JS_Object_freeze(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    restrict_all(result, argc, args, JS_CONFIGURABLE | JS_WRITABLE);
}

void JS_Object_preventExtensions(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* object = object_argument(argc, args);
    if (object == nullptr) return;
    object->flags &= ~1u;
    JS_SetObject(&result, object);
}

void JS_Object_isSealed(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    test_all(result, argc, args, false);
}

void JS_Object_isFrozen(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    test_all(result, argc, args, true);
}

void JS_Object_isExtensible(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* object = object_argument(argc, args);
    if (object != nullptr) JS_SetBool(&result, (object->flags & 1) != 0);
}

void JS_Object_prototype_toString(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    VQObjectBase* object = js_this(self);
    const char* class_name = object != nullptr && object->class_name() != nullptr ? object->class_name() : "";
    // A class name of Object gives "[object Object]"; a null this or a missing class name gives
    // "[object ]".
    result = ("[object " + std::string(class_name) + "]").c_str();
}

void JS_Object_prototype_toLocaleString(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    VQObjectBase* object = js_this(self);
    ScriptValue method;
    // The lookup follows the prototype chain, so an object with its own toString, or one inherited
    // from a nearer prototype, gets that one called, with the object as this and no arguments.
    if (object != nullptr) JS_GetProperty(object, &method, "toString");
    if (!JS_IsCallable(&method)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    JS_CallFunction(object, &result, method.object, 0, nullptr);
}

void JS_Object_prototype_hasOwnProperty(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                        ScriptValue* args) {
    std::string name;
    if (!name_text(JS_Argument(argc, args, 0), &name, "NoMessage")) return;
    ScriptValue descriptor;
    if (js_this(self) != nullptr) JS_GetOwnProperty(js_this(self), &descriptor, name.c_str());
    // A property that exists but holds undefined still counts as present, because only unset
    // stands for a missing one.
    JS_SetBool(&result, !is_unset(descriptor));
}

void JS_Object_prototype_propertyIsEnumerable(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                              ScriptValue* args) {
    std::string name;
    if (!name_text(JS_Argument(argc, args, 0), &name, "NoMessage")) return;
    ScriptValue descriptor;
    if (js_this(self) != nullptr) JS_GetOwnProperty(js_this(self), &descriptor, name.c_str());
    const uint32_t kind = descriptor.kind_of();
    JS_SetBool(&result,
               kind != VALUE_UNSET && kind != VALUE_UNDEFINED && (descriptor.flags & JS_ENUMERABLE) != 0);
}

// Builds the constructor and the prototype, links them to each other and publishes both. The
// prototype goes into the realm and the constructor becomes the global Object.
void JS_Object_Init() {
    ScriptValue constructor;
    JS_NewNativeFunction(&constructor, JS_Object_Call, 0);
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* prototype = made.object;
    // This object ends the prototype chains of ordinary objects, so it must have no prototype
    // itself.
    prototype->set_prototype(nullptr);
    prototype->set_class_name("Object");
    // The extensible bit has to be on before the members are added, since JS_SetOwnValue stores
    // nothing on an object that is not extensible.
    prototype->flags |= 1;
    // The value is 6: scripts may replace or delete the built-in methods, but an enumerable-only
    // walk such as the one behind Object.keys does not list them.
    const uint32_t method = JS_WRITABLE | JS_CONFIGURABLE;
    JS_SetOwnValue(prototype, "constructor", &constructor, method);
    JS_AddMethod(prototype, "toString", JS_Object_prototype_toString, 0, method);
    JS_AddMethod(prototype, "toLocaleString", JS_Object_prototype_toLocaleString, 0, method);
    JS_AddMethod(prototype, "valueOf", JS_ObjectValueOf, 0, method);
    JS_AddMethod(prototype, "hasOwnProperty", JS_Object_prototype_hasOwnProperty, 0, method);
    JS_AddMethod(prototype, "isPrototypeOf", JS_ObjectIsPrototypeOf, 0, method);
    JS_AddMethod(prototype, "propertyIsEnumerable", JS_Object_prototype_propertyIsEnumerable, 0, method);
    prototype->set_own_property(JS_OrdinaryGetOwnProperty);
    JS_SetOwnPointer(prototype, "[[DefineOwnProperty]]",
                     reinterpret_cast<const void*>(&JS_OrdinaryDefineOwnProperty));
    JS_SetOwnPointer(prototype, "[[Delete]]", reinterpret_cast<const void*>(&JS_DeleteProperty));
    js_realm().object_prototype = prototype;
    // A function prototype that already exists is linked here, so that functions inherit the
    // methods of the Object prototype.
    if (js_realm().function_prototype != nullptr) js_realm().function_prototype->set_prototype(prototype);
    VQObjectBase* object = constructor.object;
    // Attributes 0 make length read-only, hidden from enumeration and impossible to reconfigure.
    JS_SetOwnInt(object, "length", 1, 0);
    const struct {
        const char* name;
        TRoutine routine;
        int32_t length;
    } functions[] = {
        {"getPrototypeOf", JS_Object_getPrototypeOf, 1},
        {"getOwnPropertyDescriptor", JS_Object_getOwnPropertyDescriptor, 2},
        {"getOwnPropertyNames", JS_Object_getOwnPropertyNames, 1},
        {"create", JS_Object_create, 2},
        {"defineProperty", JS_Object_defineProperty, 3},
        {"defineProperties", JS_Object_defineProperties, 2},
        {"seal", JS_Object_seal, 1},
        {"freeze", JS_Object_freeze, 1},
        {"preventExtensions", JS_Object_preventExtensions, 1},
        {"isSealed", JS_Object_isSealed, 1},
        {"isFrozen", JS_Object_isFrozen, 1},
        {"isExtensible", JS_Object_isExtensible, 1},
        {"keys", JS_Object_keys, 1},
    };
    for (const auto& f : functions) JS_AddMethod(object, f.name, f.routine, f.length, method);
    // The plain call routine was given when the function was made; this internal property adds the
    // separate routine for construction.
    JS_SetOwnPointer(object, "[[Construct]]", reinterpret_cast<const void*>(&JS_Object_Construct));
    // Slot 0 of the constructor holds the prototype object, the counterpart of the constructor
    // property stored on the prototype above.
    JS_SetSlot(object, 0, &made, method);
    JS_SetGlobal("Object", &constructor, 0);
}
