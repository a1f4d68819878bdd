#pragma once
// The wrapper makers of the object runtime's conversions, as the runtime's record holds them.

#include "engine/code/script_value.h"

// Wrapper objects (Number, String, Boolean) of ToObject: class name, the realm's prototype and the
// primitive in "[[PrimitiveValue]]". The library replaces the maker to build its own form.
using WrapperMaker = void (*)(ScriptValue* out, const ScriptValue* primitive);
struct JSWrapperMakers {
    WrapperMaker number = nullptr;
    WrapperMaker string = nullptr;
    WrapperMaker boolean = nullptr;
};
