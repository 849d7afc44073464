// Hyperlinks in texts. Hot text leads where its own link items say, or else where its style's Navigate
// icon does.
#pragma once

#include "engine/navigation/nav_record.h"
#include "text/object/text_object.h"

namespace loom {

/// The hyperlink that covers part of the range of a text of that icon.
std::optional<NavRecord> navFromTextLink(IconId icon, const TextObject& text, TextRange range);
/// Makes the selection lead there. The expression goes into a slot of text/fields/field_code.h.
void navApplyToText(TextObject& text, const NavRecord& record);

enum class LinkExtent : bool { Overlapping, WhollyInside };
void navRemoveTextLinks(TextObject& text, TextRange range, LinkExtent which);
/// Removes the links that no hot-text style covers any more.
void navRefreshTextLinks(TextObject& text);

}  // namespace loom
