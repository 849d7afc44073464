/*
 * Edits a Wait icon through the base class's item table and keeps the countdown option, the
 * dialog's picture and the button in the presentation window in step with it. Toggling the button
 * option shows or erases the real button at once, and closing sets that button by the state of the
 * run.
 */
#include "buttons/button_drawing.h"
#include "buttons/button_links.h"
#include "dialogs/icons/icon_dialogs.h"
#include "dialogs/icons/time_limit.h"
#include "dialogs/properties/property_frame.h"
#include "engine/controls/button_places.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// Unnumbered entries count on from the one before, so kKeyPress is 19 and kShowButton is 25.
enum Item { kMouseClick = 18, kKeyPress, kTimeLimit = 21, kShowCountdown = 24, kShowButton };

class WaitDialog : public IconPropertyDialog {
public:
    WaitDialog()
        : IconPropertyDialog({
              item::title(),
              item::check(kMouseClick, sel::kWaitClick).printedAs(1),
              item::check(kKeyPress, sel::kWaitKeypress).printedAs(2),
              item::expression(kTimeLimit, PropertyTag::WaitTimeLimit).printedAs(3),
              item::check(kShowCountdown, sel::kShowCountdown).printedAs(4),
              item::check(kShowButton, sel::kShowWaitButton).printedAs(5),
          }) {}

private:
    void onFilled() override {
        IconPropertyDialog::onFilled();
        timeLimit_.follow();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kTimeLimit)) timeLimit_.follow();
        if (command.clicked(kShowButton)) showButton(setting(sel::kShowWaitButton));
        if (command.clicked(kShowButton) || command.clicked(kShowCountdown)) repaintPicture();
    }

    void onClosing(int item) override {
        const bool isWaiting = exCurrentIcon() == icon() && exKernelState() == KernelState::Waiting;
        if (isWaiting) timeLimit_.restartClock(PropertyTag::WaitTimeLimit);
        // Unless the run is waiting at this very icon, a button shown while the dialog was open is
        // erased here, whatever the option says.
        showButton(isWaiting && setting(sel::kShowWaitButton));
        IconPropertyDialog::onClosing(item);
    }

    void drawPicture(Dc dc, const Rect& inside) override {
        const bool hasButton = setting(sel::kShowWaitButton);
        Rect buttonBox = inside, clockBox = inside;
        // With both shown, the box is halved: from top 10 to bottom 50, the button gets 10 to 30
        // and the clock 30 to 50. One alone keeps the whole box.
        if (hasButton && timeLimit_.showsClock()) buttonBox.bottom = clockBox.top = inside.center().y;
        if (hasButton)
            buttonDrawInDialog(dc, buttonFileDefault(icon().file()), exContinueLabel(icon().file()),
                               buttonBox);
        timeLimit_.drawClock(dc, clockBox);
    }

    void showButton(bool shown) {
        if (!simGetWindow()) return;
        if (shown) {
            exButtonCreate(icon(), ObjectNumber::ContinueButton, true);
        } else {
            exObjectErase(icon(), ObjectNumber::ContinueButton);
        }
        exUpdateScreen();
    }

    // The helper's constructor only stores the reference, so it can be given the dialog while that
    // is still being constructed.
    TimeLimitFields timeLimit_{*this, kTimeLimit, kShowCountdown};
};

}  // namespace

void waitDialogRegister() { dlgSetHandler<WaitDialog>(DialogId::WaitProperties); }

}  // namespace loom
