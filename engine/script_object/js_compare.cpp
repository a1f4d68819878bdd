#include "engine/script_object/js_compare.h"

#include <cmath>
#include <cstring>

#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_utf16.h"

namespace {

double number_of(const ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_INT32:
            return value->i32;
        case VALUE_INT64:
            return double(value->i64);
        default:
            return value->real;
    }
}

bool is_number_kind(uint32_t kind) {
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64;
}

bool same_text(const ScriptValue* x, const ScriptValue* y) {
    const char* a = value_get_text(x);
    const char* b = value_get_text(y);
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}

// Equality within one kind, shared by the strict comparison and SameValue.
bool equal_same_kind(const ScriptValue* x, const ScriptValue* y) {
    const uint32_t kind = x->kind_of();
    if (is_number_kind(kind)) {
        const double a = number_of(x);
        const double b = number_of(y);
        return !std::isnan(a) && !std::isnan(b) && a == b;
    }
    switch (kind) {
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return true;
        case VALUE_BOOL:
            return x->real == y->real;
        case VALUE_STRING:
            return same_text(x, y);
        case VALUE_OBJECT:
            return x->object == y->object;
        default:
            return false;
    }
}

void set_answer(ScriptValue* out, bool answer) {
    out->real = answer ? 1.0 : 0.0;
}

// True when `prefix` is a prefix of `text`.
bool starts_with(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool JS_StrictEquals(const ScriptValue* x, const ScriptValue* y) {
    if (x->kind_of() != y->kind_of()) return false;
    return equal_same_kind(x, y);
}

bool JS_SameValue(const ScriptValue* x, const ScriptValue* y) {
    if (x->kind_of() != y->kind_of()) return false;
    return equal_same_kind(x, y);
}

int JS_AbstractEquals(ScriptValue* out, const ScriptValue* x, const ScriptValue* y) {
    const uint32_t kx = x->kind_of();
    const uint32_t ky = y->kind_of();
    if (kx == ky) {
        set_answer(out, equal_same_kind(x, y));
        return 0;
    }
    if ((kx == VALUE_UNDEFINED && ky == VALUE_NULL) || (kx == VALUE_NULL && ky == VALUE_UNDEFINED)) {
        set_answer(out, true);
        return 0;
    }
    ScriptValue converted;
    if ((kx == VALUE_REAL && ky == VALUE_STRING) || ky == VALUE_BOOL) {
        JS_ToNumber(&converted, y);
        return JS_AbstractEquals(out, x, &converted);
    }
    if ((kx == VALUE_STRING && ky == VALUE_REAL) || kx == VALUE_BOOL) {
        JS_ToNumber(&converted, x);
        return JS_AbstractEquals(out, &converted, y);
    }
    if ((kx == VALUE_REAL || kx == VALUE_STRING) && ky == VALUE_OBJECT) {
        const int status = F_JS_ToPrimitive(&converted, y, VALUE_REAL);
        if (status == 1) JS_ThrowTypeError("Failed to convert right-hand-side of == to a primitive.");
        if (status != 0) return status;
        return JS_AbstractEquals(out, x, &converted);
    }
    if (kx == VALUE_OBJECT && (ky == VALUE_REAL || ky == VALUE_STRING)) {
        const int status = F_JS_ToPrimitive(&converted, x, VALUE_REAL);
        if (status == 1) JS_ThrowTypeError("Failed to convert left-hand-side of == to a primitive.");
        if (status != 0) return status;
        return JS_AbstractEquals(out, &converted, y);
    }
    set_answer(out, false);
    return 0;
}

int JS_AbstractRelationalCompare(ScriptValue* out, const ScriptValue* x, const ScriptValue* y,
                                 bool left_first) {
    value_set_real(out, 0.0);
    ScriptValue px;
    ScriptValue py;
    const ScriptValue* order[2] = {left_first ? x : y, left_first ? y : x};
    ScriptValue* targets[2] = {left_first ? &px : &py, left_first ? &py : &px};
    for (int i = 0; i < 2; ++i) {
        const int status = F_JS_ToPrimitive(targets[i], order[i], VALUE_REAL);
        if (status == 1) JS_ThrowTypeError("Comparison failed to convert left argument to primitive value.");
        if (status != 0) return status;
    }
    if (px.kind_of() == VALUE_STRING && py.kind_of() == VALUE_STRING) {
        const char* a = value_get_text(&px);
        const char* b = value_get_text(&py);
        if (a == nullptr) a = "";
        if (b == nullptr) b = "";
        if (starts_with(a, b)) return 0;
        if (starts_with(b, a)) {
            out->real = 1.0;
            return 0;
        }
        Utf8Cursor ca(a);
        Utf8Cursor cb(b);
        for (;;) {
            const int32_t ua = ca.next();
            const int32_t ub = cb.next();
            if (ua != ub) {
                out->real = ua < ub ? 1.0 : 0.0;
                return 0;
            }
            if (ua == 0) return 0;
        }
    }
    ScriptValue nx(0.0);
    ScriptValue ny(0.0);
    JS_ToNumber(&nx, &px);
    JS_ToNumber(&ny, &py);
    const double a = nx.real;
    const double b = ny.real;
    if (std::isnan(a) || std::isnan(b)) {
        value_set_undefined(out);
        return 0;
    }
    out->real = a < b ? 1.0 : 0.0;
    return 0;
}

bool JS_IsDataDescriptor(const ScriptValue* property) {
    return property->kind_of() != VALUE_UNSET && !JS_IsAccessorPair(property);
}

bool JS_IsGenericDescriptor(const ScriptValue* property) {
    return property->kind_of() == VALUE_UNSET;
}
