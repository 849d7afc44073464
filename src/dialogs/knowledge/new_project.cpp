/*
 * Offers the bank objects of one category in a modal dialog and inserts the chosen one. The offer
 * is made only if the category has objects and, when the caller asks for it, the setting allows
 * it. The dialog fills its list from the bank, keeps the description in step with the selection,
 * and on closing stores the check box and the chosen path. The insertion waits until the dialog
 * has ended with OK.
 */
#include "dialogs/knowledge/new_project.h"

#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "dialogs/knowledge/ko_lists.h"
#include "mapwin/palette/knowledge_insert.h"
#include "media/knowledge/ko_bank.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/help_pages.h"
#include "toolkit/toolbar/toolbar.h"

namespace loom {
namespace {

enum Item { kNoneItem = 3, kHelpItem = 4, kObjectsItem = 7, kDescriptionItem = 9, kShowItem = 10 };

constexpr std::string_view kViewSection = "View";
constexpr std::string_view kShowKey = "NewFileDialog";
constexpr std::string_view kShown = "yes";
constexpr std::string_view kNotShown = "no";
constexpr std::string_view kNewFileCategory = "New File\\";

// A missing setting counts as shown, and so does any value other than "no" in upper or lower case.
bool shownBySetting() { return !strEqualNoCase(readSetting(kViewSection, kShowKey, kShown), kNotShown); }

/// The knowledge objects of the "New File" category.
std::vector<size_t> newFileObjects() {
    // The bank is read only when it is still empty; later calls reuse what it holds. A category
    // that is not found gives an empty vector, just as one without objects does.
    if (koBank().empty()) koBankRefresh();
    const std::optional<size_t> category = koBankFindByPath(koFolder() + std::string(kNewFileCategory));
    return category ? koBankObjects(*category) : std::vector<size_t>();
}

class NewProjectDialog : public DlgHandler {
public:
    /// The model of the knowledge object chosen with OK.
    std::string chosen;

private:
    void onPlace() override {}

    bool onFill() override {
        // It comes up as soon as the new file is made, before the program was idle: the toolbar would go on
        // showing the file that was closed.
        postCall(Window(), [] {
            tbarSetDirty();
            (void)tbarIdleUpdate();
        });
        setWindowIcon(dialog(), "toolbar/new");
        dlgSetCheck(dialog(), kShowItem, shownBySetting() ? CheckState::Checked : CheckState::Unchecked);
        // Without objects both the list and OK are disabled, which leaves None, Help and Cancel to
        // use.
        const bool any = koListFill(dialog(), kObjectsItem, newFileObjects());
        dlgEnableItem(dialog(), kObjectsItem, any);
        dlgEnableItem(dialog(), kOkItem, any);
        showDescription();
        return true;
    }

    int onMeasureItem(int) override { return koListEntryHeight(); }
    void onDrawItem(const DlgDrawing& drawing) override {
        koListDrawEntry(drawing, dlgIsItemEnabled(dialog(), drawing.item));
    }

    void onCommand(const DlgCommand& command) override {
        if (command.changed(kObjectsItem)) return showDescription();
        // The selection is checked as well, so a double click with no entry selected cannot end
        // the dialog as OK.
        if (command.doubleClicked(kObjectsItem) && selected()) return dlgEnd(dialog(), kOkItem, kOkItem);
        if (command.clicked(kNoneItem)) return dlgEnd(dialog(), kNoneItem, kNoneItem);
        if (command.clicked(kHelpItem)) return helpForWindow(dialog());
        DlgHandler::onCommand(command);
    }

    /// As Cancel: the file stays empty and the setting as it was.
    void onCloseBox() override { dlgEnd(dialog(), kCancelItem, kCancelItem); }

    // Cancel leaves before the setting is written. None stores the check box but leaves `chosen`
    // empty, and OK does both. The path is copied here, while the list can still be asked for its
    // selection.
    void onClosing(int item) override {
        if (item == kCancelItem) return;
        const bool show = dlgGetCheck(dialog(), kShowItem) == CheckState::Checked;
        (void)writeSetting(kViewSection, kShowKey, show ? kShown : kNotShown);
        if (item == kOkItem && selected()) chosen = selected()->path;
    }

    const KoEntry* selected() const { return koListSelected(dialog(), kObjectsItem); }

    void showDescription() {
        const KoEntry* entry = selected();
        dlgSetItemText(dialog(), kDescriptionItem, entry ? entry->description : "");
    }
};

}  // namespace

bool koNewProjectWanted(bool fromSetting) {
    if (fromSetting && !shownBySetting()) return false;
    return !newFileObjects().empty();
}

void koNewProjectOffer(bool fromSetting) {
    if (!koNewProjectWanted(fromSetting)) return;
    NewProjectDialog dialog;
    // Both tests are needed: OK with nothing selected leaves `chosen` empty.
    if (dlgRunModal(DialogId::NewProject, dialog) == kOkItem && !dialog.chosen.empty())
        (void)koInsertObject(dialog.chosen);
}

}  // namespace loom
