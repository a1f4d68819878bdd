#pragma once
// The masks of the generator's word mix: the default one and the one of older games.

#include <cstdint>

constexpr uint32_t kRandomDefaultMask = 0xDA442D24u;
constexpr uint32_t kRandomLegacyMask = 0xDA442D20u;
