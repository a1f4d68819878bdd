// The shop: medals buy the further ships, infinite continues, the boss rushes and a wallpaper.

#include "game/boot/scripts/progress_file.h"
#include "game/frontend/menu_input.h"

namespace {

using frontend::pressed;
using frontend::whole;

// One thing for sale. Column and row give its place in the grid and the key of its texts. Columns
// are 0 and 1 and rows 0 to 3; row 4 belongs to the exit, so an item there would have its texts
// overwritten.
struct Item {
    int column, row;
    const char* name;
    const char* owned_name;  // null: the name stays when owned
    const char* tagline;     // a pilot's blurb for the ships
    const char* owned_tagline;
    double price;
    // The global that marks the item as owned, also handed to progress_file::buy to name the
    // purchase.
    int32_t flag;
    // Shown while the item is unowned; after that spr_boughticon takes its place.
    int32_t sprite;
    int frame;
};

// Our pilots' blurbs: two or three lines short enough for the small font across the text box.
constexpr Item kItems[8] = {
    {0, 0, "AXEL STEEL", "You already bought Axel!",
     "A test pilot who skips the manual.\r\n"
     "His guns fire fast and never stop.\r\n"
     "He says the noise is the fun part.",
     "Just play him already.", 100, var::axelunlocked, spr_axel, 2},
    {1, 0, "ARASHI", "You already bought Arashi!",
     "A thunder god, always running late.\r\nHis stars are slow but hit hard.", "Just play him already.",
     1000, var::raijinunlocked, spr_arashi, 2},
    {0, 1, "KARIN", "You already bought Karin!",
     "The fleet's youngest, loudest pilot.\r\nHer ship is the fastest in the sky.", "Just play her already.",
     5000, var::karinunlocked, spr_karin, 2},
    {1, 1, "AMELIA", "You already bought Amelia!",
     "A mercenary who flies for pay.\r\nHer fan of shots covers the sky.", "Just play her already.", 9999,
     var::ameliaunlocked, spr_amelia, 2},
    {0, 2, "INFINITE CONTINUES", "You bought infinite continues!", "Infinite Continues, everyone's dream.",
     "Infinite Continues, everyone's dream.", 2500, var::unlimitedcontinues, spr_coin, 2},
    {1, 2, "BOSS RUSH MODE", nullptr, "Fight bosses, again!", "Fight bosses, again!", 2500, var::rushunlocked,
     spr_bombs, 2},
    {0, 3, "EX BOSS RUSH MODE", nullptr, "Fight bosses, again, ON EXPERT!", "Fight bosses, again, ON EXPERT!",
     5000, var::rushunlocked2, spr_bombs, 2},
    {1, 3, "SECRET WALLPAPER", nullptr, "Fanservice! Why not?", "Fanservice! Why not?", 9999,
     var::secretwallpaper, spr_medal10, 0},
};

constexpr double kShopv2White = 16777215;

// Packs a grid place into one array index: column 1, row 3 gives 32003. Places stay distinct as
// long as rows are below 32000. Writers and readers of datacubes, desc and price must all go
// through this.
int32_t cell(int column, int row) {
    return column * 32000 + row;
}

// Reads the global afresh on each call, so the icons in Draw follow the flag without a refresh of
// the texts.
bool owned(const Item& item) {
    return global[item.flag] == 1;
}

bool shopv2_latched(code::Inst self) {
    return frontend::set(self[var::hook]);
}

}  // namespace

// Step and Draw return at once while enabled is 0, so neither can meet cells that user event 0 has
// not filled yet. The hook starts set, so a button still held from entering the shop buys nothing.
GAME_EVENT(obj_shopv2, Create, 0) {
    self[var::enabled] = 0;
    self[var::hook] = 1;
    self[var::selectionH] = 0;
    self[var::selectionV] = 0;
    self[var::buy] = 0;
    event_user(0);
    self[var::enabled] = 1;
}

// The texts and prices of every cell.
GAME_EVENT(obj_shopv2, Other, 10) {
    self[var::header] = "SHOP!";
    for (const Item& item : kItems) {
        const bool has = owned(item);
        // Items with no owned name, such as the boss rushes, keep their plain name; only their
        // icon shows that they are bought.
        self[var::datacubes][cell(item.column, item.row)] =
            has && item.owned_name != nullptr ? item.owned_name : item.name;
        self[var::desc][cell(item.column, item.row)] = has ? item.owned_tagline : item.tagline;
        self[var::price][cell(item.column, item.row)] = item.price;
    }
    // The exit row spans the grid, so both columns get the same entry and the cursor finds it from
    // either side.
    for (int column = 0; column < 2; ++column) {
        self[var::datacubes][cell(column, 4)] = "EXIT SHOP";
        self[var::desc][cell(column, 4)] = "YOU WANT TO EXIT?";
        self[var::price][cell(column, 4)] = 0;
    }
}

// Buys the selected cell. The purchase stands only once the unlock file holds it: when the file
// cannot be written, or another copy of the game running at once bought the item or spent the
// medals first, the medals are given back and the player is told.
GAME_EVENT(obj_shopv2, Other, 11) {
    // Refills the texts first, which wipes the message of an earlier failed purchase and sets the
    // price read below.
    event_user(0);
    for (const Item& item : kItems) {
        // No two items share a cell, so at most one gets past this line. The exit row matches
        // none.
        if (self[var::selectionH] != item.column || self[var::selectionV] != item.row) continue;
        // Owned or too dear: the press ends here without a message. Exactly enough medals will do,
        // so 100 buy the item priced 100.
        if (owned(item) || global[var::medaltotal] < item.price) continue;
        self[var::buy] = 1;
        const char* told = nullptr;
        // Each result but kBought leads to a message. A new result needs its own case here, or the
        // player would be told nothing.
        switch (progress_file::buy(item.flag, game::real_of(self[var::price][cell(item.column, item.row)]))) {
            case progress_file::Purchase::kBought:
                break;
            case progress_file::Purchase::kBoughtElsewhere:
                told = "Another copy of the game bought it first.";
                break;
            case progress_file::Purchase::kTooFewMedals:
                told = "Another copy of the game spent the medals.";
                break;
            case progress_file::Purchase::kNotSaved:
                told = "Could not save! Nothing was bought.";
                break;
        }
        // The message replaces the item's description, so Draw shows it in the usual text box. It
        // stays until user event 0 fills the cells again, as the next button1 press on an item
        // does.
        if (told != nullptr) self[var::desc][cell(item.column, item.row)] = told;
        self[var::buy] = 0;
    }
}

GAME_EVENT(obj_shopv2, Step, 0) {
    if (!frontend::set(self[var::enabled])) return;
    // Each branch sets the hook as it acts, so one step handles a single input. When several come
    // together the order here decides: left, right, up, down, then button1.
    if (pressed(var::jleft) && !shopv2_latched(self)) {
        frontend::click(0);
        self[var::hook] = 1;
        // The click and the hook come even at the edge of the grid, where the selection itself
        // stays put.
        if (self[var::selectionH] > 0) self[var::selectionH] = 0;
    }
    if (pressed(var::jright) && !shopv2_latched(self)) {
        frontend::click(0);
        self[var::hook] = 1;
        if (self[var::selectionH] < 1) self[var::selectionH] = 1;
    }
    if (pressed(var::jup) && !shopv2_latched(self)) {
        frontend::click(0);
        self[var::hook] = 1;
        if (self[var::selectionV] > 0) self[var::selectionV] -= 1;
    }
    if (pressed(var::jdown) && !shopv2_latched(self)) {
        frontend::click(0);
        self[var::hook] = 1;
        if (self[var::selectionV] < 4) self[var::selectionV] += 1;
    }
    if (pressed(var::button1) && !shopv2_latched(self)) {
        self[var::hook] = 1;
        // Rows 0 to 3 hold items and go to the purchase in user event 1; row 4 closes the shop.
        if (self[var::selectionV] < 4) {
            frontend::click(1);
            event_user(1);
        }
        if (self[var::selectionV] == 4) {
            frontend::click(1);
            instance_destroy();
            return;
        }
    }
    // Opens the latch once no input is held, so holding a direction moves the cursor a single
    // cell. It comes last, so a press handled above stays latched while it is held.
    if (!frontend::any_latch_input_held()) self[var::hook] = 0;
}

GAME_EVENT(obj_shopv2, Draw, 0) {
    if (!frontend::set(self[var::enabled])) return;
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 0, kShopv2White);
    draw_set_alpha(1);
    draw_sprite(spr_shop, 0, xv, yv);
    draw_sprite(spr_shopkeeper, 0, xv + 180.0, yv + 200.0);
    draw_sprite(spr_messagebox, 0, xv, yv + 240.0);
    draw_sprite(spr_medal5, 0, xv + 212.0, yv + 270.0);
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 1, kShopv2White);
    draw_text(xv + 212.0, yv + 300.0, global[var::medaltotal]);
    for (const Item& item : kItems) {
        // Cells are 48 pixels apart. The bought icon is placed at the cell's corner and the item's
        // sprite 24 further in, half a cell: column 1, row 2 gives 64, 112 for the one and 88, 136
        // for the other.
        if (owned(item))
            draw_sprite(spr_boughticon, 0, xv + (16.0 + 48 * item.column), yv + (16.0 + 48 * item.row));
        else
            draw_sprite(item.sprite, item.frame, xv + (40.0 + 48 * item.column), yv + (40.0 + 48 * item.row));
    }
    const int h = whole(self[var::selectionH]), v = whole(self[var::selectionV]);
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 0, kShopv2White);
    draw_text(xv + 16.0, yv + 250.0, self[var::datacubes][cell(h, v)]);
    // The exit row stores a price of 0, which is left undrawn.
    if (self[var::selectionV] != 4) draw_text(xv + 160.0, yv + 250.0, string(self[var::price][cell(h, v)]));
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 0, kShopv2White);
    draw_text(xv + 64.0, yv + 4.0, self[var::header]);
    draw_text(xv + 16.0, yv + 270.0, self[var::desc][cell(h, v)]);
    // The exit has one wide place below the grid, whichever column is selected. The item cursor
    // uses the same corner positions as the bought icons.
    if (self[var::selectionV] == 4)
        draw_sprite(spr_exitcursor2, 0, xv + 16.0, yv + 208.0);
    else
        draw_sprite(spr_shopcursor, 0, xv + (16.0 + 48 * self[var::selectionH].real()),
                    yv + (16.0 + 48 * self[var::selectionV].real()));
}

GAME_EVENT(obj_shopv2, Destroy, 0) {
    // Done on Destroy, not in Step's exit branch, so that the title menu is enabled again however
    // the shop instance is destroyed.
    frontend::enable_title_menu();
    frontend::click(1);
}
