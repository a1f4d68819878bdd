/*
 * Boils the whole play state down to one trace line that can be compared between runs.
 * PlayDigest_Write prints the four globals as text, hashes every live instance with InstanceHash,
 * sorts the results by id and folds text and hashes into one state hash. InstanceHash feeds
 * built-in fields, slots and listed variables through StateHash in a fixed order, so changing that
 * order or the set of fields changes every digest.
 */
#include "engine/harness/play_digest.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/code/script_value.h"
#include "engine/code/variable_list.h"
#include "engine/harness/play_harness.h"
#include "engine/object/instance.h"
#include "engine/object/instance_store.h"

namespace {

// FNV-1a over 64 bits.
struct StateHash {
    uint64_t h = 0xCBF29CE484222325u;
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        // The multiplication wraps modulo 2^64, as FNV-1a expects.
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3u;
    }
    // Hashes the object's raw bytes, so T must have no padding; 0.0 and -0.0 give different
    // hashes.
    template <class T>
    void add(T value) {
        bytes(&value, sizeof value);
    }
};

void add_value(StateHash& hash, const ScriptValue& value) {
    const uint32_t kind = value.kind_of();
    // The kind goes in first: the real 1.0 and the bool true share the same field and would
    // otherwise hash alike.
    hash.add(kind);
    switch (kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            hash.add(value.real);
            break;
        case VALUE_INT32:
            hash.add(value.i32);
            break;
        case VALUE_INT64:
            hash.add(value.i64);
            break;
        case VALUE_STRING:
            if (const char* text = value_get_text(&value); text != nullptr)
                hash.bytes(text, std::strlen(text));
            break;
        default:
            break;
    }
}

uint64_t InstanceHash(const CInstance* i) {
    StateHash hash;
    hash.add(i->object_index);
    // The casts give the braced list the single element type it needs.
    for (const float f :
         {i->x(), i->y(), float(i->hspeed()), float(i->vspeed()), i->speed(), i->direction(),
          float(i->friction()), float(i->gravity()), i->gravity_direction(), float(i->image_angle()),
          float(i->image_xscale()), float(i->image_yscale()), i->image_index(), i->image_speed(),
          i->image_alpha(), i->depth(), i->path_position(), i->path_speed()})
        hash.add(f);
    hash.add(i->sprite_index());
    hash.add(int32_t(i->path_index()));
    for (int32_t a = 0; a < kInstanceAlarms; ++a) hash.add(i->get_alarm(a));
    i->for_each_slot([&](int32_t id, const ScriptValue& value) {
        if (value.kind_of() == VALUE_UNSET) return;
        // With the id hashed too, a value that moves to another slot changes the result.
        hash.add(id);
        add_value(hash, value);
    });
    // The nodes of a variable list come in bucket order, the same in every run of one script.
    if (i->variables() != nullptr) {
        // The iterator starts without a node, so one advance is needed before the first is read.
        VariableListIterator it{nullptr, i->variables()->buckets,
                                i->variables()->buckets + CVariableList::kBucketCount};
        for (bucket_iter_next(&it); it.node != nullptr; bucket_iter_next(&it)) {
            add_value(hash, it.node->key);
            add_value(hash, it.node->value);
        }
    }
    return hash.h;
}

void append_hex(std::string& out, uint64_t value, int digits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*llx", digits, static_cast<unsigned long long>(value));
    out += buffer;
}

}  // namespace

void PlayDigest_Write(FILE* trace, int64_t step) {
    std::string body;
    for (const char* name : {"global.myscore", "global.medallevel", "global.threatlevel", "global.rank"}) {
        ScriptValue value;
        PlayHarness_Evaluate(name, &value);
        body += ' ';
        body += PlayHarness_FormatValue(value);
        value_release(&value);
    }
    std::vector<std::pair<int32_t, uint64_t>> instances;
    TargetIterator it;
    with_iterator_init(&it, -3, nullptr, nullptr, false);
    for (CInstance* i = with_iterator_current(&it); i != nullptr;
         with_iterator_next(&it), i = with_iterator_current(&it))
        if (i->is_live()) instances.emplace_back(i->id, InstanceHash(i));
    // Sorting by id makes the line independent of the order in which the iterator visits
    // instances.
    std::sort(instances.begin(), instances.end());
    body += ' ' + std::to_string(instances.size());
    StateHash whole;
    // Taken before the instance entries are appended: the state hash covers the text up to the
    // count, then the full 64-bit hashes, so a change that misses an instance's two printed digits
    // still reaches it.
    whole.bytes(body.data(), body.size());
    for (const auto& [id, hash] : instances) {
        whole.add(id);
        whole.add(hash);
        body += ' ' + std::to_string(id) + ':';
        // The top byte only: a hash starting 0xA3 prints as "a3".
        append_hex(body, hash >> 56, 2);
    }
    std::string line = "digest " + std::to_string(step) + ' ';
    append_hex(line, whole.h, 16);
    line += body;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), trace);
}
