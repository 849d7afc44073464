#pragma once

// What the run notes about every icon of the course, so that running never changes the course itself.

#include "engine/run/runtime_module.h"
#include "storage/icons/icon_options.h"

namespace loom {

RuntimeModule& runTableModule();

/// Four bytes when stored.
struct IconRunEntry {
    uint16_t sequence = 0;  ///< See erasing/display_sequence.h.
    bool completed = false;
    bool movable = false;           ///< The learner may drag its objects.
    bool authorMayMove = true;      ///< And the author, while the run is paused.
    bool available = true;          ///< A path not taken since the last reset; a response not yet matched.
    ResponseBranching branching{};  ///< The copy by which a response branches.
    bool choosingTarget = false;    ///< The author is picking this response's object.
    uint8_t timesSelected = 0;      ///< Or matched, in this visit.

    bool listened = false;  ///< Entering and leaving it raises `RuntimeEvent::IconEntered`.
    bool enabled = false;   ///< Or set up, by its response handler.
    bool checked = false;
    bool tracked = false;  ///< The interaction is reported to the tracking provider.
    bool held = false;
    bool suspended = false;  ///< By the call of a perpetual response.

    /// One more selection or match. The count stops at its largest value, so that a path taken or a
    /// response matched 256 times still counts as taken or matched.
    void countSelection() {
        if (timesSelected < UINT8_MAX) ++timesSelected;
    }
};

/// The reference lasts until a script runs or an icon is added. An id that names no icon of the course
/// has a blank entry, and changes to that are lost.
IconRunEntry& exRunEntry(IconId icon);

/// What the icon's own options say, whichever file it lies in.
IconRunEntry exInitialRunEntry(IconId icon);

/// Makes the entry what it is at the start of a run.
void exDataInitEntry(IconId icon);
/// The same for the icon and all within it.
void exRunEntriesInit(IconId root);

/// For the icons attached to one: none has been selected.
void exResetTimesSelected(IconId parent);

}  // namespace loom
