#pragma once
// The save area's lock: a file one process at a time holds (an advisory lock on it), released by
// the system however its holder ends, so that two copies of a game sharing a save area take turns
// with their saves. Takes nest: a take inside another takes nothing more, and the outermost
// release lets the file go.

#include <chrono>
#include <string>

struct SaveLockTake {
    // Another process held the lock past the patience: this take goes on without it.
    bool without = false;
    // The first take of the run that went without it. A holder that is stopped (suspended, or held
    // in a debugger) holds the lock for as long as it likes, so every later take of the run tries
    // once and does not wait.
    bool first_without = false;
    // Nothing in the save folder could be opened to lock it by: saves go without a lock. The first
    // such take of the run, and the error that stopped it.
    bool unlocked = false;
    bool first_unlocked = false;
    int reason = 0;
};

// Takes the lock file at the path (one the game built, "\" between folders; created when missing).
// An empty path takes nothing but still nests. A lock file that cannot be written (another
// account's, or a folder) is locked as it can be read; one that cannot be opened at all (a symbolic
// link) leaves the folder it lies in to lock; where neither opens the take goes without a lock.
SaveLockTake save_lock_take(const std::string& path, std::chrono::milliseconds patience);
// Ends the latest take.
void save_lock_release();
// True for the first call of the run: a save that went without the lock is told once.
bool save_lock_first_loss_told();
// True while a take holds the lock file.
bool save_lock_held();
// True for the first call of the run: a save renamed over another copy's file without the lock is
// told once.
bool save_lock_first_bare_rename_told();
