#pragma once

namespace devengine {

// Results of the engine database operations; 0 is success, as for every engine call.
enum DbStatus : int {
    kDbOk = 0,
    kDbCannotOpen = 1,     // missing, unreadable, or the target cannot be created
    kDbNotOurs = 2,        // not an SQLite database, or one of another program
    kDbNewerVersion = 3,   // ours, but written by a newer program
    kDbDamaged = 4,        // ours, but failing the integrity or schema check
    kDbWriteFailed = 5,    // the copy or the upgrade could not be written
};

}  // namespace devengine
