/*
 * Fills the combo boxes of faces and sizes and selects in them, by text for a face and by entry
 * data for a size.
 */
#include "dialogs/text/font_lists.h"

#include <set>

#include "core/text/string_table.h"
#include "text/fonts/font_choices.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"

namespace loom {

void fontFaceListFill(Window dialog, int item) {
    for (const std::string& face : fontEnumAll()) dlgListAdd(dialog, item, face);
}

void listSelectByText(Window dialog, int item, std::string_view text) {
    const std::optional<int> found = findListEntry(dlgItem(dialog, item), text);
    dlgListSetCurSel(dialog, item, found ? *found + 1 : dlgListAdd(dialog, item, text));
}

void fontSizeListFill(Window dialog, int item, std::string_view face, int size) {
    constexpr int kOtherSizeText = 6876;  // The Size menu's entry, shown without its mnemonic.
    const std::vector<int> offered = fontSizesOf(face);
    std::set<int> sizes(offered.begin(), offered.end());
    // The set sorts and drops duplicates: 8, 10 and 12 offered with a size of 11 give 8, 10, 11,
    // 12. The current size thus has an entry to select even if the face does not offer it.
    sizes.insert(size);
    dlgListReset(dialog, item);
    std::string other = strLoadText(kOtherSizeText);
    if (other.starts_with('&')) other.erase(0, 1);
    dlgListAdd(dialog, item, other, kOtherFontSize);
    for (const int offered : sizes) dlgListAdd(dialog, item, std::to_string(offered), offered);
    dlgListSelectData(dialog, item, size);
}

}  // namespace loom
