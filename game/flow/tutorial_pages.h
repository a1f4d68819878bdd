/*
 * Holds the fixed text that the tutorial's box shows, one string per page. The box takes the
 * string at its page number less one, types it out a character a step, and turns each CR LF into
 * the "#" line break just before drawing. The tasks live in the box and are tied to page numbers,
 * so moving or inserting a page here also means changing the numbers there.
 */
#pragma once
// The tutorial text box's fifteen pages, in order: one to five rows each, separated by CR LF.

namespace tutorial_pages {

// The goals named in the text must agree with the box's tests: page 6 asks for 6 enemies and the
// box waits for more than 5, page 10 asks for level 2 and it waits for more than 1, page 13 asks
// for 11 medals and it waits for more than 10. The box's loop also stops at page 15.
inline constexpr const char* kPages[15] = {
    // 1
    "Welcome to Skyward Barrage, pilot!\r\n"
    "I'm your flight instructor today.\r\n"
    "Let's go over the basics together.\r\n"
    "Press SHOT to continue.",
    // 2
    "First, let's get you moving.\r\n"
    "Fly UP, DOWN, LEFT and RIGHT\r\n"
    "with the direction keys for a while.\r\n"
    "Try every direction!",
    // 3
    "Nicely flown! You can change keys\r\n"
    "in OPTIONS. Press SHOT to continue.",
    // 4
    "Now for the fun part: shooting.\r\n"
    "Hold BUTTON 1 (SHOT) to fire.\r\n"
    "Your ship keeps firing for as\r\n"
    "long as you hold the button down.\r\n"
    "Keep firing for a second!",
    // 5
    "Good! There's no need to tap:\r\n"
    "holding SHOT fires automatically,\r\n"
    "so your mind stays on dodging.\r\n"
    "Press SHOT to continue.",
    // 6
    "Now, blow up 6 enemies to proceed!",
    // 7
    "Well done! In a tight spot, press\r\n"
    "BUTTON 2 (BOMB) to drop a bomb.\r\n"
    "It clears the enemy bullets away.\r\n"
    "Go on, drop one now!",
    // 8
    "Bombs are few, so use them well.\r\n"
    "Enemies you shoot down drop coins:\r\n"
    "fly over the coins to collect them.\r\n"
    "Press SHOT to continue.",
    // 9
    "Coins raise your MEDAL LEVEL,\r\n"
    "up to level 10. Shoot enemies down\r\n"
    "quickly in a row to build a CHAIN.\r\n"
    "Press SHOT to continue.",
    // 10
    "Shoot the drones and collect coins\r\n"
    "until your MEDAL LEVEL reaches 2!",
    // 11
    "Excellent",
    // 12
    "Hold BUTTON 3 (FOCUS) while firing\r\n"
    "for a second shot and the MAGNET.\r\n"
    "That shot turns coins into MEDALS,\r\n"
    "and the magnet pulls them to you.\r\n"
    "Press SHOT to continue.",
    // 13
    "Time to earn some medals!\r\n"
    "Shoot the drones down, turn their\r\n"
    "coins into MEDALS with the FOCUS\r\n"
    "shot and collect 11 of them.",
    // 14
    "Coins and medals add to your SCORE,\r\n"
    "and a high SCORE earns extra lives.\r\n"
    "Press SHOT to continue.",
    // 15
    "That's all! Enjoy Skyward Barrage.\r\n"
    "Press SHOT to take off for stage 1!",
};

}  // namespace tutorial_pages
