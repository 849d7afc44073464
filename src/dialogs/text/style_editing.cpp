/*
 * Edits text styles and keeps in step what hangs on them: the file's modified mark, the cursor
 * references and the Navigate icon that serves as a style's link. Changes made through
 * txtStyleEdit are compared with a copy taken before, and the bookkeeping follows just when
 * something differs. Adding a style builds on that and on the link functions, while removing one
 * lets go of link and cursor before the style is freed.
 */
#include "dialogs/text/style_editing.h"

#include <algorithm>

#include "buttons/button_store.h"
#include "core/alerts/alerts.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "displayedit/objects/attributes.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_tree.h"
#include "storage/references/back_references.h"
#include "storage/slots/file_slot.h"
#include "text/fonts/font_choices.h"
#include "text/styles/style_upkeep.h"
#include "toolkit/cursors/custom_cursors.h"

namespace loom {
namespace {

constexpr int kNewStyleText = 7196;

std::string unusedName(FileIndex file) {
    std::string name = strLoadText(kNewStyleText);
    // The plain text is tried first and then numbers from 2 up: if "Style" and "Style 2" were
    // taken, the result would be "Style 3".
    for (int number = 2; txtStyleFindByName(file, name); ++number)
        name = strLoadText(kNewStyleText) + ' ' + std::to_string(number);
    return name;
}

void copyLink(TextStyleId from, TextStyleId to) {
    const IconId copy = txtStyleLink(from) ? txtStyleEnsureLink(to) : IconId();
    // If the icon cannot be copied or its references cannot be recorded, it is dropped again, so
    // the new style has no link instead of a half-made one.
    if (copy && (failed(iconCopyTo(txtStyleLink(from), copy, IconCopy::Everything)) || !bkrefAddIcon(copy)))
        txtStyleDropLink(to);
}

}  // namespace

std::vector<TextStyleId> txtStylesToDefine(FileIndex file) {
    std::vector<TextStyleId> styles = txtStylesOf(file);
    std::erase_if(styles, [](TextStyleId id) {
        const TextStyle& style = txtStyleLock(id);
        return !style.isNamed() && (style.kind != TextStyleKind::Local || txtStyleReferenceCount(id) == 0);
    });
    const auto group = [](TextStyleId id) {
        // False sorts before true, so the default style (0, 0) leads, then named styles (1, 0),
        // then unnamed ones (1, 1). Within a group the names decide, regardless of case.
        return std::pair(!txtStyleIsDefault(id), !txtStyleLock(id).isNamed());
    };
    std::ranges::stable_sort(styles, [&](TextStyleId a, TextStyleId b) {
        return group(a) != group(b) ? group(a) < group(b)
                                    : strCompareNoCase(txtStyleName(a), txtStyleName(b)) < 0;
    });
    return styles;
}

std::string txtStyleListName(TextStyleId id) {
    return txtStyleLock(id).isNamed() ? txtStyleName(id) : '(' + txtStyleName(id) + ')';
}

TextStyle txtStyleEffective(TextStyleId id) {
    // This is a copy, so laying the style's own attributes over it does not touch the default
    // style.
    TextStyle effective = txtStyleLock(defaultTextStyle(id.file()));
    txtStyleCopyAttributes(txtStyleLock(id), effective);
    return effective;
}

CursorRef txtStyleCursorRef(TextStyleId id) {
    const TextStyle& style = txtStyleLock(id);
    return style.sets(TextAttribute::Cursor) ? cursRefForCode(id.file(), CursorCode(style.cursor))
                                             : CursorRef();
}

int txtStyleReferenceCount(TextStyleId id) {
    // Icons and buttons keep their references in separate places, so both have to be counted.
    return bkrefCountReferrers(IconReference::toTextStyle(id.file(), id.number())) +
           int(buttonStyleUsers(id.file(), id.number()).size());
}

bool txtStyleEdit(TextStyleId id, const std::function<void(TextStyle&)>& change) {
    const TextStyle before = txtStyleLock(id);
    const CursorRef cursorBefore = txtStyleCursorRef(id);
    change(txtStyleLock(id));
    if (txtStyleCompare(before, txtStyleLock(id)).empty()) return false;
    // The new cursor is referenced before the old one is released, so a cursor that stays the same
    // does not lose its last reference in between.
    cursAddRef(txtStyleCursorRef(id));
    cursReleaseRef(cursorBefore);
    fileSetModified(id.file());
    return true;
}

bool txtStyleRename(TextStyleId id, std::string_view name) {
    const bool isDescription = name.starts_with('(') || name.ends_with(')');
    // Parentheses mark the listed name of an unnamed style. Such text, like an empty or unchanged
    // name, leaves the style alone and counts as success; false is kept for a name that another
    // style has.
    if (txtStyleIsDefault(id) || name.empty() || isDescription || strEqualNoCase(name, txtStyleListName(id)))
        return true;
    if (txtStyleFindByName(id.file(), name, id)) {
        alertShow(Alert::StyleExists, name);
        return false;
    }
    txtStyleLock(id).kind = TextStyleKind::Named;
    txtStyleSetName(txtStyleLock(id), name);
    return true;
}

void txtStyleAnnounceChange(TextStyleId id) {
    fileSetModified(id.file());
    txtStyleMarkUsedBy(id, kRedefinitionMarks);
    if (!txtStyleIsDefault(id)) return;

    const TextStyle& style = txtStyleLock(id);
    TextStyle& copy = txtStyleLock(defaultTextStyleCopy(id.file()));
    // Clearing comes first, as copying brings over just what the default style sets and older
    // attributes would linger in the copy.
    txtStyleClearAttributes(copy, copy.mask.without(TextAttribute::Complete));
    txtStyleCopyAttributes(style, copy);
    fontSaveDefault(fontNameGet(style.fontNameId), style.pointSize);
    tbTakeDefaultStyle(id.file());
}

TextStyleId txtStyleAddLike(TextStyleId model) {
    const std::string name = unusedName(model.file());
    const TextStyleId added = txtStyleAlloc(TextStyleKind::Named, model.file());
    if (!added) return added;
    txtStyleSetName(txtStyleLock(added), name);
    fileSetModified(model.file());
    // What a style does not set is the default style's anyway.
    if (txtStyleIsDefault(model)) return added;

    txtStyleEdit(added, [model](TextStyle& style) {
        txtStyleCopyAttributes(txtStyleLock(model), style);
        // The copied link would lead to the model's own icon, which removing either style would
        // delete. copyLink gives the new style an icon of its own.
        txtStyleClearAttributes(style, TextAttribute::Link);
    });
    copyLink(model, added);
    return added;
}

void txtStyleRemove(TextStyleId id) {
    txtStyleDropLink(id);
    // Link and cursor are both looked up through the style, so they must go before it is freed.
    cursReleaseRef(txtStyleCursorRef(id));
    txtStyleFree(id);
    fileSetModified(id.file());
}

IconId txtStyleEnsureLink(TextStyleId id) {
    if (const IconId existing = txtStyleLink(id)) return existing;
    const IconId navigate = iconCreate(id.file(), IconType::Navigate);
    // On failure the empty id is returned and the style keeps no link, which callers must check
    // for.
    if (!navigate) return navigate;
    iconLinkFirst(navigate, hyperlinkRoot(id.file()));
    txtStyleSetLink(txtStyleLock(id), navigate.number());
    return navigate;
}

void txtStyleDropLink(TextStyleId id) {
    // Read first, since clearing the attribute loses the way to the icon.
    const IconId navigate = txtStyleLink(id);
    txtStyleClearAttributes(txtStyleLock(id), TextAttribute::Link);
    if (!navigate) return;
    bkrefRemoveIcon(navigate);
    iconUnlink(navigate);
    iconDelete(navigate);
}

}  // namespace loom
