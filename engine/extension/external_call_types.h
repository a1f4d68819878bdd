#pragma once

#include <cstdint>
#include <string>

constexpr int32_t DLL_TYPE_REAL = 0;
constexpr int32_t DLL_TYPE_TEXT = 1;
constexpr int32_t DLL_MAX_ARGUMENTS = 16;

// The four host entry points a "RegisterCallbacks" export receives right after its definition, in
// order: post an asynchronous result, make a ds_map from pairs, add a (key, real) pair and add a
// (key, text) pair to a ds_map. Set by the areas that own them.
struct DLLHostCallbacks {
    void* post_async_result = nullptr;
    void* ds_map_from_pairs = nullptr;
    void* ds_map_add_real = nullptr;
    void* ds_map_add_string = nullptr;
};
