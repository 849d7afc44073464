#pragma once

// Creating icons, finding the way in their tree and linking them. Any id may be passed: one that names no
// icon reads as a free number without links, and changing it does nothing. None of these operations marks
// an icon or its file as changed; see `iconChanged`. For loops over icons see icon_walk.h.

#include <string_view>

#include "storage/icons/icon_types.h"

namespace loom {

/// True when the id names an icon in use, in an open file.
bool iconIsValid(IconId icon);
IconType iconType(IconId icon);
AttachKind iconAttachKind(IconId icon);

/// How many icons the file has, the reserved ones apart.
int iconCount(FileIndex file);

// ---- Creating and freeing

/// A new icon that is not yet in the tree, under `number` or, with 0, under a free one. Null when the number
/// is taken, the file is full or the title cannot be stored.
IconId iconCreate(FileIndex file, IconType type, std::string_view title = {}, uint16_t number = 0);

/// The first free number in [from, count); `count` when there is none.
int iconFindFreeNumber(FileIndex file, int from, int count);

/// Gives back the number of an unlinked icon. `iconDelete` also removes all that the icon owns.
void iconFree(IconId icon);

// ---- Finding the way

IconId iconParent(IconId icon);
IconId iconNextSibling(IconId icon);
IconId iconPrevSibling(IconId icon);
IconId iconFirstChild(IconId parent, ChildList list = ChildList::Main);
IconId iconLastChild(IconId parent, ChildList list = ChildList::Main);
/// `n` counts from 1; null past the end.
IconId iconNthChild(int n, IconId parent, ChildList list = ChildList::Main);
int iconChildCount(IconId parent, ChildList list = ChildList::Main);
/// The icon's place in its parent's list, from 1; 0 when it is in none.
int iconPosition(IconId icon);

/// Always `Main` unless the parent is a Framework; then `None` when the child is in none of its lists.
ChildList iconListOf(IconId parent, IconId child);
bool iconIsInList(IconId parent, IconId icon, ChildList list);
/// True when `ancestor` is the icon itself or lies above it.
bool iconIsWithin(IconId icon, IconId ancestor);

/// In stepping order: the first attached icon, else the next sibling, else what follows the parent of an
/// attached icon.
IconId iconNextInFlow(IconId icon);

// ---- Classification

/// Interaction, Decision, Movie, Sound or Framework: its main list holds attached icons.
bool iconHasChildLists(IconId icon);
/// The parent is an Interaction, Decision, Movie or Sound.
bool iconParentOwnsLists(IconId icon);
/// The same, or a page of a Framework.
bool iconIsAttached(IconId icon);
bool iconIsResponse(IconId icon);
bool iconIsResponse(IconId icon, AttachKind kind);
/// The parent is a Sound or Movie.
bool iconIsMediaSync(IconId icon);
bool iconIsDecisionPath(IconId icon);
bool iconIsFrameworkPage(IconId icon);
/// Display, Interaction, Movie or Sprite: it shows something.
bool iconHasContent(IconId icon);
/// Display, Interaction or Sprite: what it shows is in a content record.
bool iconHasContentRecord(IconId icon);
/// Map or Knowledge Object.
bool iconIsMapLike(IconId icon);
/// Map, Framework or Knowledge Object.
bool iconIsContainer(IconId icon);

/// The nearest ancestor for which `iconHasChildLists` holds.
IconId iconEnclosingFlowIcon(IconId icon);
/// The icon on whose flowline the children of that list run: for attached icons the parent's parent.
IconId iconFlowOwner(IconId parent, ChildList list);
IconId iconFlowOwnerOf(IconId icon);

// ---- Linking. The icon must not be in a list; its own children go with it.

/// Into the sibling's list, right after it.
void iconLinkAfter(IconId icon, IconId sibling);
/// At the head of one of the parent's lists. Does nothing for a list that the parent does not have.
void iconLinkFirst(IconId icon, IconId parent, ChildList list = ChildList::Main);
/// `position` counts from 1; one past the end, or more, appends.
void iconLinkAt(IconId icon, IconId parent, ChildList list, int position);
void iconLinkLast(IconId icon, IconId parent, ChildList list = ChildList::Main);
void iconUnlink(IconId icon);

/// Writes only the head of a list; the child's own links are the caller's.
void iconSetListHead(IconId parent, IconId child, ChildList list);

/// Moves the siblings from `first` to `last` under the empty, unlinked `map`, which takes their place.
void iconGroupRange(IconId first, IconId last, IconId map);
/// Puts a map's children in its place and leaves it unlinked and empty.
void iconUngroup(IconId map);

/// Forgets the children of icon 1 without touching them.
void fileClearTopList(FileIndex file);

}  // namespace loom
