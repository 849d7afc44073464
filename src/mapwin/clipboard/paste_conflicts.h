// The questions that a paste asks when the clip's names are taken in the file that it comes to.
#pragma once

#include "mapwin/clipboard/clip_reader.h"

namespace loom {

struct StyleChoice {
    StyleMerging merging = StyleMerging::UseNamesake;
    /// The pasted texts may look different, so their lines are to be broken anew.
    bool restyles = false;
};

/// Both need the clip file open, ask only when there is a conflict, and give nothing for Cancel.
std::optional<StyleChoice> iconClipChooseStyles(const ClipTables& tables, FileIndex destination);
std::optional<VariableRenames> iconClipChooseVariableNames(const ClipTables& tables, FileIndex destination);
/// Whether the file has a function of a clip function's name that is defined otherwise, which the author is
/// then told; the paste cannot go on, since calls would reach the other one.
bool iconClipFunctionsClash(const ClipTables& tables, FileIndex destination);

}  // namespace loom
