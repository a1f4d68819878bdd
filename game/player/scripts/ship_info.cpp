// The ship roster: what the ship select shows of each ship, and the run's bomb stock limits.

#include "game/common/game_code.h"

namespace {

// Turns a ship number into the entries of the global ship_info array, using a constant table and
// one unlock flag per ship. A call does more than fill the display: it sets max_ships each time,
// and for an available ship also init_bombs, from which playerhit_scr refills the bombs after a
// death, and max_bombs.
struct Ship {
    int32_t sprite;
    const char* pilot;
    double ratings[3];  // speed, power, bombs
    const char* age;
    const char* title;
    const char* description;
    int32_t unlock;  // the global flag that makes it available, -1: always
};

// The order is the numbering: row 0 is ship 1. The ratings are for display, so a change to a
// ship's design table has to be repeated here by hand.
const Ship kShips[5] = {
    {spr_makoto,
     "MAKOTO\r\nKAZAHANA",
     {6, 4, 4},
     "AGE 17",
     "ACE OF THE\r\nWIND SQUADRON",
     "An all-round ship.\r\nWide shots; a\r\npiercing wave when\r\nfocused.",
     -1},
    {spr_axel,
     "AXEL\r\nSTEEL",
     {6, 2, 3},
     "AGE 24",
     "TEST PILOT",
     "Rapid fire that\r\nnever stops. A\r\npiercing bolt when\r\nfocused.",
     var::axelunlocked},
    {spr_arashi,
     "ARASHI",
     {5, 8, 8},
     "AGE ???",
     "THUNDER GOD\r\nIN A HURRY",
     "Slow, but its stars\r\nhit hard. Big\r\npiercing stars when\r\nfocused.",
     var::raijinunlocked},
    {spr_karin,
     "KARIN\r\nHOSHINO",
     {8, 1, 6},
     "AGE 15",
     "ROOKIE",
     "The fastest ship.\r\nNarrow lances; a\r\npiercing lance when\r\nfocused.",
     var::karinunlocked},
    {spr_amelia,
     "AMELIA\r\nSTRAND",
     {7, 2, 4},
     "AGE 31",
     "MERCENARY",
     "A wide fan of\r\nshots. A piercing\r\nbeam when focused.",
     var::ameliaunlocked},
};

}  // namespace

// scr_getshipinfo(ship): fills ship_info for ship 1 to 5; a ship not yet available, or another
// number, gets the placeholders.
GAME_SCRIPT(scr_getshipinfo) {
    // Entry 8 is not cleared because both branches below write it. Entry 1 of a placeholder gets
    // its 0 from this loop.
    for (int k = 0; k <= 7; ++k) global[var::ship_info][k] = 0;
    const double number = game::real_of(argument[0]);
    const int index = int(number) - 1;
    // Only whole numbers from 1 to 5 pass: 2.5 is cut to 2 and no longer equals itself, and 0
    // gives index -1.
    const bool known = number == double(int(number)) && index >= 0 && index < 5;
    // The test of known has to come first, since it keeps kShips[index] from being read out of
    // range.
    const bool available = known && (kShips[index].unlock < 0 || global[kShips[index].unlock] == 1);
    if (available) {
        const Ship& ship = kShips[index];
        global[var::ship_info][0] = ship.sprite;
        global[var::ship_info][1] = 0;
        global[var::ship_info][2] = ship.pilot;
        for (int r = 0; r < 3; ++r) global[var::ship_info][3 + r] = ship.ratings[r];
        global[var::ship_info][6] = ship.age;
        global[var::ship_info][7] = ship.title;
        global[var::ship_info][8] = script(pvl_Script_string_spacefix, ship.description);
        global[var::init_bombs] = 2;
        global[var::max_bombs] = 5;
    } else {
        // The sprite tells the two refusals apart: spr_qmark for a locked ship, -1 for a number
        // that has none.
        global[var::ship_info][0] = known ? ScriptValue(spr_qmark) : ScriptValue(-1);
        global[var::ship_info][2] = "NOPE.GIF";
        for (int r = 3; r <= 5; ++r) global[var::ship_info][r] = 0;
        global[var::ship_info][6] = "";
        global[var::ship_info][7] = "";
        global[var::ship_info][8] = script(pvl_Script_string_spacefix,
                                           "This ship slot is not in use,\r\nor is otherwise not available.");
    }
    // This has to agree with the rows of kShips and with the limit in the index test above.
    global[var::max_ships] = 5;
    return 0;
}
