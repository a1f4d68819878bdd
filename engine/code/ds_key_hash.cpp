/*
 * Hashes map keys and compares values with the precision that ds_precision_set stores in g_code.
 */
#include "engine/code/ds_key_hash.h"

#include <cmath>

#include "engine/code/code_state.h"
#include "engine/code/crc32.h"
#include "engine/code/value_compare.h"
#include "engine/code/value_conversions.h"

void ds_precision_set(double precision) {
    // The sign is dropped, so -0.01 sets a tolerance of 0.01.
    g_code.ds_precision = std::fabs(precision);
}

uint32_t ds_key_hash(const ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_REAL:
            return crc32_bytes(&value->real, sizeof(double));
        case VALUE_STRING:
            // A string without text hashes like an empty one, where the CRC runs over no bytes.
            if (value->text == nullptr || value->text->text == nullptr) return 0xFFFFFFFFu;
            return crc32_text(value->text->text);
        case VALUE_ARRAY:
        case VALUE_PTR:
        case VALUE_VEC3:
        case VALUE_OBJECT:
        case VALUE_VEC4:
        case VALUE_VEC44:
        case VALUE_ACCESSOR:
            return crc32_bytes(&value->i64, sizeof(int64_t));
        case VALUE_UNDEFINED:
        case VALUE_UNSET:
            return 0;
        default: {
            // The remaining kinds are hashed as the double they convert to, so a key that converts
            // to 5 gets the same hash as the real 5.
            ScriptValue copy;
            copy.i64 = value->i64;
            copy.kind = value->kind_of();
            const double x = value_to_real(&copy);
            return crc32_bytes(&x, sizeof(double));
        }
    }
}

int ds_compare(const ScriptValue* a, const ScriptValue* b) {
    return value_compare(a, b, g_code.ds_precision);
}
