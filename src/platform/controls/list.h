#pragma once

// Lists and combo boxes, through the same functions. Entries count from 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// The caller's value that goes with an entry.
using ListData = std::intptr_t;

int listEntryCount(Window list);

/// Adds at the end, or at its place in a sorted list. Both return the entry.
std::optional<int> addListEntry(Window list, std::string_view text, ListData data = 0);
/// Adds before `entry`, or at the end when there is no such entry; a sorted list does not sort it.
std::optional<int> insertListEntry(Window list, int entry, std::string_view text, ListData data = 0);
/// Removing the selected entry leaves none selected.
void removeListEntry(Window list, int entry);
void clearListEntries(Window list);

std::string listEntryText(Window list, int entry);
ListData listEntryData(Window list, int entry);
void setListEntryData(Window list, int entry, ListData data);
/// The first entry with this text, in any letter case.
std::optional<int> findListEntry(Window list, std::string_view text);

/// In ascending order.
std::vector<int> selectedListEntries(Window list);
/// Nothing unless exactly one is selected.
std::optional<int> selectedListEntry(Window list);
/// The entry that has the caret, which in a multi-selection list is the one clicked or reached by key last.
std::optional<int> caretListEntry(Window list);
/// Selects that entry alone and scrolls it into view; none when there is no such entry.
void selectListEntry(Window list, std::optional<int> entry);
/// Adds an entry to the selection of a multi-selection list, or takes it out.
void setListEntrySelected(Window list, int entry, bool selected);
/// Selects an entry and reports that, as the user's choice does.
void chooseListEntry(Window list, int entry);

// For lists only, in client coordinates.

int topListEntry(Window list);
void setTopListEntry(Window list, int entry);
std::optional<int> listEntryAt(Window list, Point point);
Rect listEntryRect(Window list, int entry);

/// Changes the height that an owner-drawn list or combo box has measured.
void setListEntryHeight(Window list, int height);

}  // namespace loom
