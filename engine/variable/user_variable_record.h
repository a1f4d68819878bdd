#pragma once
// A user variable's record in the compiled game's variable table, as the generated header names
// it. User variables are numbered once for the records and the slots, so the record is also the
// slot the variable lives in: known where the game code is compiled, so that reading or writing a
// variable of self needs no table at run time.

#include <cstdint>

struct UserVariableRecord {
    constexpr operator int32_t() const { return record; }

    int32_t record;
};
