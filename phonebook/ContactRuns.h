#pragma once

#include "engine/phonebook/ContactRecord.h"

#include <cstdint>
#include <functional>
#include <vector>

class CardEngine;

// The clipboard of the contacts window: what it holds was copied or cut, or dragged.
enum class ClipMode { Copy = 1, Cut = 2, Empty = 3, Drag = 4 };

// What a run over several contacts asks of the window that runs it.
struct ContactRunHooks {
    // Runs one store call and gives its result (the window runs it off the UI thread).
    std::function<int(const std::function<int()>&)> call;
    // The progress in percent.
    std::function<void(int)> progress;
    // Asked once before the first PC contact goes to the SIM; false ends the paste.
    std::function<bool()> confirmPcToSim;
};

// Where a paste goes: the list's storage and the node it shows (a root or a group id).
struct PasteTarget {
    std::uint8_t storage = contacts::PcStorage;
    std::uint32_t node = 0;
    bool simRoot = false;
    // Numbers one SIM entry keeps.
    int simNumbers = 1;
};

struct PasteResult {
    int pasted = 0;       // clipboard records pasted
    int added = 0;        // contacts the target gained (a SIM split counts each entry)
    int fullCode = 0;     // 4400, 4401 or 4402 when a storage was full
    bool ended = false;   // the paste stopped early
    bool changed = false;
};

// Pastes the clipboard into target: a cut within one storage moves the contacts to the target
// group; otherwise each is copied (split into several SIM entries when the SIM keeps fewer
// numbers), and a cut one is then deleted from where it was. A full storage ends the paste;
// other failures skip the contact after three tries.
PasteResult PasteContacts(CardEngine& engine, const std::vector<ContactRecord>& clipboard, ClipMode mode,
                          const PasteTarget& target, const ContactRunHooks& hooks);

// Deletes each record; the records deleted.
std::vector<ContactRecord> DeleteContacts(CardEngine& engine, const std::vector<ContactRecord>& records,
                                          const ContactRunHooks& hooks);
