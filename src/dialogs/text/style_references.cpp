// Text Style References: the icons and buttons that use a style.

#include "buttons/button_store.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "dialogs/icon_row.h"
#include "dialogs/text/style_dialogs.h"
#include "dialogs/text/style_editing.h"
#include "graphics/ui_fonts.h"
#include "mapwin/map/icon_navigation.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "storage/icons/icon_titles.h"
#include "storage/references/back_references.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// The list's rows carry no data of their own: a row's position alone tells what it stands for. So
// onFill must add the rows in the very order that userAt counts in, and selecting, enabling and
// drawing all go through iconAt, whose null id means a button.
class StyleReferencesDialog : public DlgHandler {
public:
    StyleReferencesDialog(TextStyleId style, Window owner) : style_(style), owner_(owner) {}

private:
    enum Item { kShowIconItem = 3, kHeadingItem, kUsersItem, kTotalItem };
    enum Text { kHeadingText = 7198, kTotalText = 7200, kButtonText = 9941 };
    // Kept free at the right of each row, so that a long name is cut short before it reaches the
    // count.
    static constexpr int kCountWidth = 80;
    static constexpr int kCountMargin = 6;

    /// The icons come first in the list, then the buttons.
    BackRef userAt(int position) const {
        // Positions count from 1. With three icons, position 3 is icons_[2] and position 4 a
        // button, which gets icon number 0 and a count of 1.
        return position >= 1 && position <= int(icons_.size()) ? icons_[size_t(position - 1)] : BackRef{0, 1};
    }
    IconId iconAt(int position) const { return {style_.file(), userAt(position).icon}; }

    void onPlace() override {}

    bool onFill() override {
        // Without a list icons_ stays empty, and the buttons then begin at position 1.
        if (const auto list = bkrefListLoad(IconReference::toTextStyle(style_.file(), style_.number())))
            icons_ = list->entries;
        for (const BackRef& user : icons_)
            dlgListAdd(dialog(), kUsersItem, titleGetOrDefault({style_.file(), user.icon}));
        for (const ButtonId button : buttonStyleUsers(style_.file(), style_.number()))
            dlgListAdd(dialog(), kUsersItem,
                       fmtPrintf(strLoadText(kButtonText), buttonGetName(buttonGetInfo(button))));
        dlgListSetCurSel(dialog(), kUsersItem, 1);

        dlgSetItemText(dialog(), kHeadingItem,
                       fmtPrintf(strLoadText(kHeadingText), txtStyleListName(style_)));
        // A total of uses, not of rows: one icon can use the style several times and still has a
        // single row.
        dlgSetItemText(dialog(), kTotalItem,
                       fmtPrintf(strLoadText(kTotalText), txtStyleReferenceCount(style_)));
        // Goes with the selection of row 1 just above. It is off when the list is empty or begins
        // with a button.
        dlgEnableItem(dialog(), kShowIconItem, bool(iconAt(1)));
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        // Null on a button's row, so a double click there goes nowhere.
        const IconId chosen = iconAt(dlgListCurSel(dialog(), kUsersItem));
        if (command.changed(kUsersItem)) dlgEnableItem(dialog(), kShowIconItem, bool(chosen));
        if (chosen && (command.clicked(kShowIconItem) || command.doubleClicked(kUsersItem)))
            mapGoToIcon(chosen, owner_);
        DlgHandler::onCommand(command);
    }

    int onMeasureItem(int) override { return kIconRowHeight; }

    void onDrawItem(const DlgDrawing& row) override {
        clearListRow(row);
        Rect name = row.rect;
        name.right -= kCountWidth;
        drawIconRow(row.dc, name, iconAt(row.position));
        uiFontSelect(row.dc, UiFont::Label);
        // A button has no icon to take a title from, so its name is the row's text, as onFill
        // formatted it.
        if (!iconAt(row.position))
            drawText(row.dc, iconRowTitle(name), row.text, {.alignY = AlignY::Center, .ellipsis = true});
        drawText(row.dc, row.rect.moved({-kCountMargin, 0}), std::to_string(userAt(row.position).count),
                 {.alignX = AlignX::Right, .alignY = AlignY::Center});
    }

    TextStyleId style_;
    Window owner_;
    std::vector<BackRef> icons_;
};

}  // namespace

void styleReferencesDialog(TextStyleId style, Window owner) {
    StyleReferencesDialog dialog(style, owner);
    dlgRunModal(DialogId::StyleReferences, dialog);
}

}  // namespace loom
