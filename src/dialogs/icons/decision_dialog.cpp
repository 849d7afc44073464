/*
 * Implements the properties of a decision icon: its time limit, how often it repeats and how it
 * picks a path. The item list in the constructor ties the controls to stored settings and
 * expressions. What remains here is to keep dependent fields in step with the Repeat and Branch
 * choices, once after filling and again on each change. The same dependence governs printing,
 * where it is read from the icon being printed and not from the controls.
 */
#include "dialogs/icons/icon_dialogs.h"
#include "dialogs/icons/time_limit.h"
#include "dialogs/properties/property_frame.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/screen_update.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item {
    kTimeLimit = 18,
    kShowTimeRemaining = 20,
    kRepeat = 22,
    kRepeatTimes,
    kRepeatCondition,
    kNoRepeatField,
    kBranch = 27,
    kNoBranchField,
    kCalculatedPath,
    kResetPaths,
};

class DecisionDialog : public IconPropertyDialog {
public:
    DecisionDialog()
        : IconPropertyDialog({
              item::title().printedAs(1),
              item::expression(kTimeLimit, PropertyTag::DecisionTimeLimit).printedAs(2),
              item::check(kShowTimeRemaining, sel::kDecisionShowTimeRemaining).printedAs(3),
              item::list(kRepeat, sel::kDecisionRepeat).printedAs(4),
              item::expression(kRepeatTimes, PropertyTag::RepeatTimes).printedAs(11),
              item::expression(kRepeatCondition, PropertyTag::RepeatCondition).printedAs(12),
              item::list(kBranch, sel::kDecisionBranching).printedAs(13),
              item::expression(kCalculatedPath, PropertyTag::CalculatedPath).printedAs(18),
              item::check(kResetPaths, sel::kResetPathsOnEntry).printedAs(19),
          }) {}

    /// Each expression prints only with the Repeat or Branch setting that uses it.
    bool printsItem(IconId icon, const DlgItemDesc& item) const override {
        // Works from the icon it is given and uses no dialog item, so it does not depend on what
        // the controls show.
        const DecisionRepeat repeat = iconGetInfo(icon, sel::kDecisionRepeat);
        if (item.control == kRepeatTimes) return repeat == DecisionRepeat::FixedNumberOfTimes;
        if (item.control == kRepeatCondition) return repeat == DecisionRepeat::UntilTrue;
        if (item.control == kCalculatedPath)
            return iconGetInfo(icon, sel::kDecisionBranching) == DecisionBranching::ToCalculatedPath;
        return true;
    }

private:
    void onFilled() override {
        // The base class goes first; the three calls after it adapt the fields to the settings it
        // has filled in.
        IconPropertyDialog::onFilled();
        timeLimit_.follow();
        dlgDecisionShowRepeatField();
        dlgDecisionShowBranchField();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kTimeLimit)) timeLimit_.follow();
        // Only the clock in the dialog's picture depends on this box, so nothing outside the
        // dialog is refreshed.
        if (command.clicked(kShowTimeRemaining)) repaintPicture();
        if (command.changed(kRepeat)) dlgDecisionShowRepeatField();
        if (command.changed(kBranch)) dlgDecisionShowBranchField();
        // These two settings also concern the icon's other windows and its drawing, so those are
        // brought up to date as well.
        if (command.changed(kRepeat) || command.changed(kBranch)) {
            refreshIconWindows(icon());
            repaintIcon();
        }
    }

    void onClosing(int item) override {
        // A clock that is on the screen is started again with the time limit as it now stands,
        // whichever item closes the dialog. Without a clock the presentation is left alone.
        if (exObjectExists(icon(), ObjectNumber::Clock)) {
            timeLimit_.restartClock(PropertyTag::DecisionTimeLimit);
            exUpdateScreen();
        }
        IconPropertyDialog::onClosing(item);
    }

    void drawPicture(Dc dc, const Rect& inside) override { timeLimit_.drawClock(dc, inside); }

    // Exactly one of three items is visible in the Repeat place. FixedNumberOfTimes shows the
    // count, UntilTrue shows the condition, and any other choice shows the field that stands for
    // no value.
    void dlgDecisionShowRepeatField() {
        const bool counts = setting(sel::kDecisionRepeat) == DecisionRepeat::FixedNumberOfTimes;
        const bool tests = setting(sel::kDecisionRepeat) == DecisionRepeat::UntilTrue;
        dlgShowItemByPlace(dialog(), kRepeatTimes, counts);
        dlgShowItemByPlace(dialog(), kRepeatCondition, tests);
        dlgShowItemByPlace(dialog(), kNoRepeatField, !counts && !tests, false);
    }

    void dlgDecisionShowBranchField() {
        using enum DecisionBranching;
        const DecisionBranching branching = setting(sel::kDecisionBranching);
        // The two items complement each other: the path expression appears for a calculated path,
        // the empty field for all other branchings.
        dlgShowItemByPlace(dialog(), kCalculatedPath, branching == ToCalculatedPath);
        dlgShowItemByPlace(dialog(), kNoBranchField, branching != ToCalculatedPath, false);
        // Resetting used paths can be chosen only for the two branchings named here. The last
        // argument is a member so that it lasts from one call to the next while the author
        // switches between branchings.
        dlgSetOptionEnabled(dialog(), kResetPaths,
                            branching == Sequentially || branching == RandomToUnusedPath, resetWasChecked_);
    }

    // Works on this dialog's own items, which is why it gets the dialog and the two item numbers.
    TimeLimitFields timeLimit_{*this, kTimeLimit, kShowTimeRemaining};
    bool resetWasChecked_ = false;
};

}  // namespace

void decisionDialogRegister() { dlgSetHandler<DecisionDialog>(DialogId::DecisionProperties); }

}  // namespace loom
