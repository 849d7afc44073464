#pragma once

// What Define Styles does to a file's table of text styles.

#include <functional>

#include "text/styles/style_table.h"
#include "toolkit/cursors/cursor_ref.h"

namespace loom {

inline bool txtStyleIsDefault(TextStyleId id) { return id.number() == kDefaultStyleNumber; }

/// The default style, the named ones, then the local ones that are in use; each group by name.
std::vector<TextStyleId> txtStylesToDefine(FileIndex file);
/// A local style's description stands in parentheses.
std::string txtStyleListName(TextStyleId id);
/// The default style with this one's attributes over it.
TextStyle txtStyleEffective(TextStyleId id);
/// The arrow for a style that sets none.
CursorRef txtStyleCursorRef(TextStyleId id);

/// The uses in icons, and in the labels of buttons.
int txtStyleReferenceCount(TextStyleId id);

/// Lets `change` alter the style, and keeps the use counts of cursors true. False when nothing changed.
bool txtStyleEdit(TextStyleId id, const std::function<void(TextStyle&)>& change);
/// A local style becomes a named one. False, after an alert, when another style has the name.
bool txtStyleRename(TextStyleId id, std::string_view name);
/// Notes that its texts need laying out again. The default style also becomes that of new texts.
void txtStyleAnnounceChange(TextStyleId id);

/// A named style like the model, called "New Style" or "New Style 2". The null id when the table is full.
TextStyleId txtStyleAddLike(TextStyleId model);
void txtStyleRemove(TextStyleId id);

/// The style's Navigate icon, which is made if need be; the null id when the file is full.
IconId txtStyleEnsureLink(TextStyleId id);
void txtStyleDropLink(TextStyleId id);

}  // namespace loom
