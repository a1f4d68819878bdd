#pragma once
// A purchase in the shop, saved into the unlock file as one event.

#include "game/common/game_code.h"

namespace progress_file {

enum class Purchase {
    kBought,
    // Given back: another copy of the game running at once bought the unlock first, or spent the
    // medals it needed; the flag and the medals are the file's, as a purchase refused alone leaves them.
    kBoughtElsewhere,
    kTooFewMedals,
    // The unlock file could not be written: the flag and the medals are as before.
    kNotSaved,
};

// Sets the flag (an unlock the player does not own) and takes the price from the medals, then
// saves the unlock file.
Purchase buy(int32_t flag, double price);

}  // namespace progress_file
