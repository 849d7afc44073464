#pragma once

// Icons and their displays are stamped with rising sequence numbers, so that "everything shown since" is
// a range. Numbers have nine bits: before they run out, those still in use are renumbered.

#include <optional>

#include "engine/run/runtime_module.h"

namespace loom {

RuntimeModule& sequenceModule();

inline constexpr int kMaxSequence = 511;

/// The number that `exNextLayerSeq` would hand out, unless it renumbers first.
int exSeqCounter();
/// May renumber, so no sequence number may be held across it.
int exNextLayerSeq();
/// Gives the icon the next number.
void exStampIcon(IconId icon);

/// Declares a range erased; `last` 0 is the newest number given. False when the range is empty.
bool exSeqKill(int first, int last);
/// True for 0 and for an erased number.
bool exSeqIsDead(int sequence);
/// The icon's number; 0 when it has none or that is erased.
int exIconLayerSeq(IconId icon);

struct SequenceRange {
    int first = 0;
    int last = 0;
};

/// One range whose erasing has been put off. It follows renumbering.
std::optional<SequenceRange>& exSeqDeferredRange();

void exSeqCompact();

}  // namespace loom
