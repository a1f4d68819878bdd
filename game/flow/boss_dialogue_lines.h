/*
 * Holds constant tables of boss talk and no functions, so whatever shows the dialogue has to pick
 * a row and then a reply from it. An entrance is a single flat row found by its level. An exchange
 * takes two steps: the user event picks a member, whose defaults apply first, and the phase then
 * picks a row that may replace the speaker or portrait. The tables are inline constants, so the
 * sources that include them share one copy, and the pointers and spans in them stay valid for the
 * whole run.
 */
#pragma once
// The boss dialogue's words: the entrance of each stage's boss (by level) and the exchange after
// each fallen form (by the dialogue's user event and phase). Every text is at most two rows of at
// most 30 characters joined by '#'; replies are by ship, Makoto to Amelia.

#include <array>
#include <span>

namespace boss_lines {

using Replies = std::array<const char*, 5>;

// Unlike a phase row, an entrance has no member behind it to supply defaults, so it carries its
// own speaker and portrait and needs no "not set" values.
struct Entrance {
    double level;
    // Not the same number as the level: level 6 shows portrait 8, because 6 and 7 go to the second
    // and third speakers of stage 5.
    double portrait;
    const char* speaker;
    const char* line;
    // Ship n answers with element n - 1, so ship 3 takes replies[2]. A row with fewer than five
    // texts still compiles and leaves null pointers at the end, while a sixth text is a compile
    // error.
    Replies replies;
};

// Rows run from level 1 to 6. Level 7 has no entrance here, so a search for it matches nothing.
inline constexpr Entrance kEntrances[] = {
    {1,
     1,
     "Shigeru",
     "This city is mine now.#Turn back, little pilot.",
     {"Not a chance.#I fly where I please.", "Big talk from a tank.#Let's see it move.",
      "Your city? It looks#like a scrapyard.", "I'll make this quick.#I have errands later.",
      "Stand aside, please.#I'd rather not hurt you."}},
    {2,
     2,
     "Genbu",
     "The sea hides many teeth.#You will meet them all.",
     {"Then I'll pull them#one by one.", "Teeth? I brought#a bigger mouth.",
      "Spare me the poetry.#Show me the fleet.", "Ugh, I hate wet#landings.",
      "Please surface and#let us talk instead."}},
    {3,
     3,
     "Yamada",
     "My battleship has never#lost a duel. Never.",
     {"First time for#everything.", "Never is a long#word, old man.", "Records are made#to be broken.",
      "I'll sink it before#lunch.", "I'm sorry, but#today it will."}},
    {4,
     4,
     "Musashi",
     "Three blades, one will.#Draw your weapon.",
     {"Already drawn.#Let's dance.", "I brought guns to#a sword fight.",
      "Three blades? I count#three targets.", "You talk like an old#movie.",
      "I'd prefer peace,#but very well."}},
    {5,
     5,
     "Sync",
     "Signals synchronised.#Engaging intruder.",
     {"Sync this!", "Beep boop to you#too.", "A machine? Good.#No need to hold back.",
      "Your wiring is#showing.", "Can you hear me in#there at all?"}},
    {6,
     8,
     "Onishin",
     "You have come far.#This is where it ends.",
     {"It ends when I#say it ends.", "Heard that one#five times today.", "Then let's end it#properly.",
      "Finally, the big#one.", "Let's finish this#cleanly."}},
};

// One phase of a member; a speaker or portrait of nullptr / -1 is not set in this branch.
struct Phase {
    // The key to match on, not a position: the first row is phase 2 in stages 1 to 6 but phase 3
    // in stage 7.
    double phase;
    const char* speaker;
    // Independent of the speaker: stage 7 leaves the speaker null to stay with Rakuga, yet changes
    // the portrait from row to row.
    double portrait;
    const char* line;
    Replies replies;
};

// A member: the speaker and portrait it sets before any test (nullptr / -1: none), the reply for a
// ship outside 1 to 5, and its phases in increasing order.
struct Member {
    const char* speaker;
    double portrait;
    const char* fallback;
    // A view that owns nothing and takes its length from the array, so a row added to a stage
    // table is picked up without a count to update. The arrays must stay declared above kMembers.
    std::span<const Phase> phases;
};

// Stands in for a reply when the ship has none, not for a missing phase; members 1 and 2 use it.
inline constexpr const char* kDunno = "I dunno lol!";
inline constexpr const char* kWrong = "SOMETHING WENT WRONG";

inline constexpr Phase kStage1[] = {
    {2,
     nullptr,
     -1,
     "My tank! Fine, the jet#will finish you.",
     {"Swap all you like.#I'll keep shooting.", "A jet? Now we're#talking.", "Less armour, more#target.",
      "Cute. Is there a#third one too?", "Please just land#it safely."}},
    {3,
     nullptr,
     -1,
     "Enough! I'll face you#myself!",
     {"Finally, in person.", "Come on out then!", "No more toys?#Good.", "About time you#showed up.",
      "I'll try not to#hurt you much."}},
    {4,
     nullptr,
     -1,
     "Impossible...#my city...",
     {"Told you to turn#back.", "Scrap metal. Next!", "It was never#yours.", "Go rest. It's#over.",
      "Someone get him#a medic."}},
};
// Ends at phase 3, one row fewer than stage 1, so phase 4 has no text here.
inline constexpr Phase kStage2[] = {
    {2,
     nullptr,
     -1,
     "The shell cracks but#the turtle bites!",
     {"Then I'll crack#the rest.", "Bite this!", "Slow and steady#won't save you.",
      "Turtles don't fly,#you know.", "Please stop before#it's too late."}},
    {3,
     nullptr,
     -1,
     "The tide... turns#against me...",
     {"Tides always turn.", "Swim home, pal.", "Should've stayed#underwater.", "Finally. I'm#soaked.",
      "Rest now. The sea#will wait."}},
};
inline constexpr Phase kStage3[] = {
    {2,
     nullptr,
     -1,
     "A scratch! All guns,#fire at will!",
     {"Will is my middle#name.", "Bring every gun#you've got!", "Your aim is as bad#as your ship.",
      "So loud. So slow.", "Your crew should#abandon ship."}},
    {3,
     nullptr,
     -1,
     "The bridge still#stands! I still fight!",
     {"Not for long.", "Stubborn old man.", "Then I'll take the#bridge too.", "Just give up#already!",
      "You've fought#enough."}},
    {4,
     nullptr,
     -1,
     "My ship... my#record...",
     {"Records end.", "Nice boat. Was.", "It sank with#dignity.", "Told you. Before#lunch.",
      "I'm sorry it#came to this."}},
};
inline constexpr Phase kStage4[] = {
    {2,
     nullptr,
     -1,
     "One blade falls. Two#remain.",
     {"Two more to go.", "Keep counting.", "Your math is#getting worse.", "Only two? Easy.",
      "You can still#yield."}},
    {3,
     nullptr,
     -1,
     "The second breaks! The#third is my soul!",
     {"Then I'll aim#for it.", "Soul's a big#target.", "Dramatic to the#very end.", "Less talk, more#duel.",
      "Your soul deserves#better."}},
    {4,
     nullptr,
     -1,
     "A worthy opponent...#at last...",
     {"You too. Truly.", "Good fight, old#samurai.", "Worthy? I was#holding back.", "Can I go home#now?",
      "Rest with honour."}},
};
// The member sets neither speaker nor portrait, so each row has to give both; a null or -1 here
// would leave nothing to fall back on.
inline constexpr Phase kStage5[] = {
    {2,
     "Worito",
     6,
     "Worito offline...#Reeda, take over!",
     {"Next in line?", "Tag team, huh?", "Send the whole#roster.", "How many of you#are there?",
      "Who is Reeda?"}},
    {3,
     "Reeda",
     7,
     "I am the core. I do#not break so easily.",
     {"Then I'll break#you hard.", "Everything breaks.", "Prove it.", "Everyone says#that.",
      "Everything can#be mended too."}},
    {4,
     "Reeda",
     7,
     "Core... failing...#sync... lost...",
     {"Signal lost.", "Unplugged!", "Shut down for#good.", "Finally, some#quiet.", "Sleep well,#machine."}},
};
inline constexpr Phase kStage6[] = {
    {2,
     nullptr,
     -1,
     "You broke my armour.#Now see my speed!",
     {"I've seen faster.", "Catch me if you#can!", "Speed won't save#you.", "Show-off.",
      "Please, slow down#and talk."}},
    {3,
     nullptr,
     -1,
     "How... could I lose#to you...",
     {"You were good.#I was better.", "Practice more.", "Because I aimed.", "Luck. Mostly luck.",
      "Nobody needed to#lose today."}},
};
// The phases match the numbers the three Rakuga forms pass to open_dialogue as they end: 3, 4 and
// 5. The member's portrait is -1, so each row sets its own: 9 first, then 10 twice.
inline constexpr Phase kStage7[] = {
    {3,
     nullptr,
     9,
     "Amusing. Now I stop#holding back.",
     {"Same here.", "Finally, a real#fight!", "You were holding#back? Sure.", "Everyone says#that too.",
      "Then so will I."}},
    {4,
     nullptr,
     10,
     "My true form! Behold#and despair!",
     {"Beheld. Not#despairing.", "Ugly. Let's go!", "Another form?#Predictable.", "Can we skip to#the end?",
      "I'm not afraid#of you."}},
    {5,
     nullptr,
     10,
     "The sky... is yours...#for now...",
     {"For good.", "Keep it, I'm#taking the sky.", "For now is all#anyone gets.", "Finally. I'm#going home.",
      "Then let's share#it in peace."}},
};

// Members 1 to 7 (user events 1 to 7).
inline constexpr Member kMembers[] = {
    {"Shigeru", 1, kDunno, kStage1}, {"Genbu", 2, kDunno, kStage2},  {"Yamada", 3, kWrong, kStage3},
    {"Musashi", 4, kWrong, kStage4}, {nullptr, -1, kWrong, kStage5}, {"Onishin", 8, kWrong, kStage6},
    {"Rakuga", -1, kWrong, kStage7},
};

}  // namespace boss_lines
