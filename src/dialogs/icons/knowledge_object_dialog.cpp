// "Properties: Knowledge Object Icon": the wizard and identity of a knowledge-object icon, when it runs its
// wizard, and whether it locks its flowline. Changing a wizard or an identity that was set is confirmed.
#include "core/alerts/alerts.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "dialogs/icons/icon_dialogs.h"
#include "dialogs/properties/property_frame.h"
#include "mapwin/palette/icon_templates.h"
#include "media/tools/wizard_run.h"
#include "platform/system/paths.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/printing/printing.h"

namespace loom {
namespace {

enum Item {
    kOpenItem = 17,
    kWizardItem = 19,
    kChooseWizard = 20,
    kIdItem = 22,
    kLockWhenSaved = 24,
    kRunWhenInserted = 26,
    kStatusItem = 28,
    kRunWhenEncountered = 30,
};

constexpr std::string_view kUnlocked = "Unlocked";
constexpr std::string_view kLocked = "Locked";

// Numbers in the string table, counted on from the heading: kWizardLine is 4521 and kStatusLine
// 4526. The order must match the table.
enum PrintedText {
    kOptionsHeading = 4520,
    kWizardLine,
    kIdLine,
    kLocksLine,
    kRunsLine,
    kEmptyLine,
    kStatusLine
};

class KnowledgeObjectDialog : public IconPropertyDialog {
public:
    KnowledgeObjectDialog()
        : IconPropertyDialog({item::title(), item::path(kWizardItem, PropertyTag::WizardName),
                              item::text(kIdItem, PropertyTag::WizardId),
                              item::check(kLockWhenSaved, sel::kWizardLockInsert),
                              item::check(kRunWhenInserted, sel::kWizardRunInsert),
                              item::check(kRunWhenEncountered, sel::kWizardEmpty)}) {}

    /// In sentences of their own, not in the words of the dialog.
    bool printsItem(IconId, const DlgItemDesc&) const override { return false; }

    // Reads from the icon passed in, not from icon() or the dialog's items, so the lines don't
    // depend on what an open dialog shows.
    void printOwnLines(IconId knowledge) const override {
        printTextLine(strLoadText(kOptionsHeading), 1);
        const auto printText = [](PrintedText line, const std::string& text) {
            // An unset wizard or identity prints no line, rather than a label with nothing after
            // it.
            if (!text.empty()) printTextLine(fmtPrintf(strLoadText(line), text), 2);
        };
        printText(kWizardLine, pathForPeople(iconPropGetString(knowledge, PropertyTag::WizardName)));
        printText(kIdLine, iconPropGetString(knowledge, PropertyTag::WizardId));
        const std::pair<IconFlag, PrintedText> options[] = {{sel::kWizardLockInsert, kLocksLine},
                                                            {sel::kWizardRunInsert, kRunsLine},
                                                            {sel::kWizardEmpty, kEmptyLine}};
        for (const auto& [flag, line] : options)
            if (iconGetInfo(knowledge, flag)) printTextLine(strLoadText(line), 2);
        printText(kStatusLine, std::string(iconGetInfo(knowledge, sel::kWizardLocked) ? kLocked : kUnlocked));
    }

protected:
    // A locked icon can neither be opened nor have its locking option changed from here. The
    // wizard and identity are remembered as they were, for onValidate() to compare with.
    bool onFill() override {
        const bool locked = setting(sel::kWizardLocked);
        dlgSetItemText(dialog(), kStatusItem, locked ? kLocked : kUnlocked);
        dlgEnableItem(dialog(), kOpenItem, !locked);
        dlgEnableItem(dialog(), kLockWhenSaved, !locked);
        wizardBefore_ = iconPropGetString(icon(), PropertyTag::WizardName);
        idBefore_ = iconPropGetString(icon(), PropertyTag::WizardId);
        return IconPropertyDialog::onFill();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kOpenItem)) return closeAndOpenIcon();
        if (command.clicked(kChooseWizard)) chooseWizard();
    }

    // The base class goes first, and the values are then read from the icon's properties, not from
    // the fields. Only OK and Open are checked here; other commands pass without a question.
    bool onValidate(const DlgCommand& command) override {
        if (!IconPropertyDialog::onValidate(command)) return false;
        if (command.item != kOkItem && command.item != kOpenItem) return true;
        // A wizard that the author located has been confirmed as it was chosen.
        const std::string wizard = iconPropGetString(icon(), PropertyTag::WizardName);
        // The alert stands last in the chain, so it appears only when a wizard was set, the file
        // is a different one and it did not come from chooseWizard(). Replacing a.exe with b.exe
        // by typing asks; choosing b.exe through the button does not ask again. Any answer but the
        // first refuses.
        if (!wizardBefore_.empty() && !sameFile(wizard, wizardBefore_) && !sameFile(wizard, located_) &&
            alertShow(Alert::ChangeWizardFile) != AlertAnswer::First)
            return refuse(kWizardItem);
        const std::string id = iconPropGetString(icon(), PropertyTag::WizardId);
        // Identities are compared without regard to case: Quiz1 changed to QUIZ1 passes silently,
        // Quiz1 changed to Quiz2 asks. A first identity, given where there was none, is not
        // questioned.
        if (!idBefore_.empty() && !strEqualNoCase(id, idBefore_) &&
            alertShow(Alert::ChangeKnowledgeObjectId) != AlertAnswer::First)
            return refuse(kIdItem);
        return true;
    }

    /// The first display among the icon's children.
    void drawPicture(Dc dc, const Rect& inside) override {
        // A child that can't be drawn is passed over for its next sibling; without a drawable
        // child the picture stays empty.
        for (IconId child = iconFirstChild(icon()); child; child = iconNextSibling(child))
            if (drawDisplayPreview(dc, child, inside)) return;
    }

private:
    // Compares file references, not strings, because the field holds a path rewritten by
    // pathForPeople() and can differ in spelling from the one remembered.
    static bool sameFile(const std::string& a, const std::string& b) {
        return fileRefEqual(fileRefFromPath(a), fileRefFromPath(b));
    }

    // Puts the author back in the field in question with its text selected. It returns false so
    // that onValidate() can pass the result straight on and the dialog stays open.
    bool refuse(int item) {
        dlgSetFocusItem(dialog(), item);
        dlgSelectText(dialog(), item);
        return false;
    }

    void chooseWizard() {
        const std::optional<std::string> chosen = wizLocateWizard(
            dlgGetItemText(dialog(), kWizardItem), FileDialogTitle::SelectWizard, knowledgeObjectsFolder());
        if (!chosen) return;
        // Keeps the path as the picker gave it, while the field gets the form for people. Only the
        // field is changed here; the icon's property is not yet written.
        located_ = *chosen;
        dlgSetItemText(dialog(), kWizardItem, pathForPeople(located_));
    }

    std::string wizardBefore_;
    std::string idBefore_;
    // The wizard last chosen through the button. Typing another path afterwards no longer matches
    // it, so the question is asked again.
    std::string located_;
};

}  // namespace

void knowledgeObjectDialogRegister() {
    dlgSetHandler(DialogId::KnowledgeObjectProperties,
                  [] { return std::make_shared<KnowledgeObjectDialog>(); });
}

}  // namespace loom
