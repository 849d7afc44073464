/*
 * Lets the author pick properties and values to give to all selected icons. Choosing a category
 * refills the list of properties, and the selected property decides what the `ValueEditor` shows
 * and edits. All of this works on a copy of the shared settings, which replaces them only on OK,
 * just before the change is carried out. Check marks in both lists show where something is chosen.
 */
#include "dialogs/batch/batch_dialog.h"

#include "core/alerts/alerts.h"
#include "core/text/string_table.h"
#include "dialogs/batch/batch_change.h"
#include "dialogs/batch/value_editor.h"
#include "dialogs/icon_row.h"
#include "platform/base/scope.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "storage/icons/icon_titles.h"
#include "storage/records/file_indexes.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/help_pages.h"

namespace loom {
namespace {

enum Item { kHelp = 3, kCategories = 5, kClear, kProperties, kShowWarning, kCategoryLabel = 24 };
enum Text { kFirstCategoryText = 8704, kCaptionText = 8712, kCategoryText };

/// In the list of categories it follows the real ones.
constexpr int kAllCategories = raw(IconPropCategory::Transitions) + 1;
constexpr int kMarkWidth = 18;

// Rows without a label belong to no category, not even to the one for all, so they are neither
// listed nor counted as chosen.
bool belongsTo(const IconPropEntry& property, int category) {
    return !property.label.empty() && (category == kAllCategories || raw(property.category) == category);
}

void drawCheckMark(Dc dc, Point center, bool highlighted) {
    const DcSaver saved(dc);
    setPen(dc, {systemColor(highlighted ? SystemColor::HighlightText : SystemColor::WindowText), 2});
    drawLine(dc, center + Point{-4, 0}, center + Point{-1, 3});
    drawLine(dc, center + Point{-1, 3}, center + Point{4, -4});
}

class BatchDialog : public DlgHandler {
    bool onFill() override {
        const FileIndex file = icon().file();
        setWindowText(dialog(), strLoadText(kCaptionText) +
                                    titleGet(file == kCourseFile ? topIcon(file) : libraryRoot(file)));
        dlgApplyPlacement(dialog());
        for (int category = 0; category <= kAllCategories; ++category)
            dlgListAdd(dialog(), kCategories, strLoadText(kFirstCategoryText, category), category);
        dlgListSelectData(dialog(), kCategories,
                          edited_.shownCategory ? raw(*edited_.shownCategory) : kAllCategories);
        dlgCheckButton(dialog(), kShowWarning, edited_.showWarning);
        showCategory();
        showMarks();
        return true;
    }

    bool onValidate(const DlgCommand& command) override {
        // The question is asked only when OK would change something and the warning is still
        // switched on. An answer other than the first refuses the OK.
        if (command.item != kOkItem || !anyChosen(kAllCategories) ||
            !dlgIsButtonChecked(dialog(), kShowWarning))
            return true;
        return alertShow(Alert::BatchNotUndoable) == AlertAnswer::First;
    }

    void onCommand(const DlgCommand& command) override {
        // Filling the controls can raise commands of its own. Taken for edits, they would mark a
        // property as chosen that was merely looked at.
        if (showing_) return;
        if (command.item == kOkItem || command.item == kCancelItem) return DlgHandler::onCommand(command);
        if (command.clicked(kHelp)) helpForWindow(dialog());
        if (command.changed(kCategories)) showCategory();
        if (command.changed(kProperties)) showProperty();
        if (command.doubleClicked(kProperties)) choice().chosen = !choice().chosen;
        if (command.clicked(kClear)) {
            // Takes the choices of fresh settings, which drops the given values along with the
            // marks. The category and the warning flag stay as they are.
            edited_.choices = BatchSettings().choices;
            showProperty();
        }
        // `editor()` is built anew from `shownProperty` at each call, so after a new selection in
        // the list it already serves the new property. An edit chooses the property without a
        // double click.
        if (editor().react(command, choice().given)) choice().chosen = true;
        showMarks();
    }

    void onClosing(int item) override {
        dlgRememberPlacement(dialog());
        edited_.showWarning = dlgIsButtonChecked(dialog(), kShowWarning);
        if (item == kOkItem) {
            // Stored first, because `batchChangeBegin` reads the shared settings and not this
            // copy.
            batchSettings() = edited_;
            batchChangeBegin(icon());
        } else {
            // Otherwise the choices and the warning flag are dropped, but the next dialog still
            // opens at the same category and property.
            batchSettings().shownCategory = edited_.shownCategory;
            batchSettings().shownProperty = edited_.shownProperty;
        }
    }

    int onMeasureItem(int item) override { return ValueEditor::rowHeight(item); }

    void onDrawItem(const DlgDrawing& row) override {
        if (row.item != kCategories && row.item != kProperties) return editor().drawRow(row);
        clearListRow(row);
        const Rect mark{row.rect.left, row.rect.top, row.rect.left + kMarkWidth, row.rect.bottom};
        // The row's data is a category number in the one list and an index into the property table
        // in the other.
        if (row.item == kCategories ? anyChosen(int(row.data)) : edited_.choices.at(size_t(row.data)).chosen)
            drawCheckMark(row.dc, mark.center(), row.selected);
        drawRowText(row.dc, {mark.right, mark.top, row.rect.right, mark.bottom}, row.text);
    }

    void showCategory() {
        const int category = int(dlgListSelectedData(dialog(), kCategories));
        edited_.shownCategory =
            category == kAllCategories ? std::nullopt : std::optional(IconPropCategory(category));
        dlgListReset(dialog(), kProperties);
        for (size_t index = 0; index < iconPropTable().size(); ++index) {
            if (belongsTo(iconPropTable()[index], category))
                dlgListAdd(dialog(), kProperties, iconPropTable()[index].label, ListData(index));
        }
        // The property shown before stays selected when the new category has it too.
        if (!dlgListSelectData(dialog(), kProperties, edited_.shownProperty))
            dlgListSetCurSel(dialog(), kProperties, 1);
        dlgListShowSelection(dialog(), kProperties);
        showProperty();
    }

    void showProperty() {
        const ScopedValue showing(showing_, true);
        // The data of the selected row is the table index by which `property()`, `choice()` and
        // `editor()` find their entry, so it must be set before they are used below.
        edited_.shownProperty = int(dlgListSelectedData(dialog(), kProperties));
        editor().show(choice().given);
        dlgSetItemText(
            dialog(), kCategoryLabel,
            strLoadText(kCategoryText) + strLoadText(kFirstCategoryText, raw(property().category)));
        // When a single category is listed, this label would only repeat it.
        dlgShowItem(dialog(), kCategoryLabel, !edited_.shownCategory);
    }

    void showMarks() {
        dlgEnableItem(dialog(), kClear, anyChosen(kAllCategories));
        for (const int list : {kCategories, kProperties}) dlgInvalidateItem(dialog(), list);
    }

    bool anyChosen(int category) const {
        for (size_t index = 0; index < edited_.choices.size(); ++index) {
            if (edited_.choices[index].chosen && belongsTo(iconPropTable()[index], category)) return true;
        }
        return false;
    }

    const IconPropEntry& property() const { return iconPropTable()[size_t(edited_.shownProperty)]; }
    BatchChoice& choice() { return edited_.choices[size_t(edited_.shownProperty)]; }
    ValueEditor editor() const { return {dialog(), icon().file(), property()}; }

    BatchSettings edited_ = batchSettings();
    bool showing_ = false;
};

}  // namespace

void batchDialogRegister() { dlgSetHandler<BatchDialog>(DialogId::ChangeProperties); }

}  // namespace loom
