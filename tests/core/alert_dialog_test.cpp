/*
 * Shows alert boxes and answers them with injected key strokes. The fixture registers itself as
 * the alert host, so it is told which window opened. An idle handler, run while the box waits,
 * checks or measures that window and then strikes the next key. alertShow returns once a key has
 * closed the box, and the tests compare its answer with the keys struck.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/alerts/alert_catalogue.h"
#include "core/alerts/host.h"
#include "platform/controls/dialog.h"
#include "platform/windows/application.h"
#include "platform/windows/automation.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

/// Strikes one key each time the box waits for the user.
class AlertDialog : public testing::Test, public AlertHost {
protected:
    AlertDialog() { setAlertHost(this); }
    // Both hooks are cleared here because session, like the other members, is destroyed only after
    // this body has run.
    ~AlertDialog() override {
        setIdleHandler({});
        setAlertHost(nullptr);
    }

    Window alertOwner() override { return {}; }
    void hidePalettesForAlert() override { events += "hide "; }
    void restorePalettesAfterAlert() override { events += "restore "; }
    void alertBoxOpened(Window opened) override { box = opened; }

    AlertAnswer answerWith(Alert alert, std::vector<KeyStroke> keys) {
        size_t struck = 0;
        setIdleHandler([&](IdleKind) {
            EXPECT_EQ(dialogLayoutProblems(box), std::vector<std::string>()) << int(alert);
            // Ends the wait when the keys are used up, so a box that no key closes fails the test
            // instead of hanging it.
            if (struck == keys.size()) throw std::logic_error("The box is still open.");
            injectKeyStroke(keys[struck++]);
            return true;
        });
        const AlertAnswer answer = alertShow(alert, 2, 5, "Quiz", 4, 2);
        EXPECT_EQ(struck, keys.size());
        return answer;
    }

    PlatformSession session;
    Window box;
    std::string events;
};

constexpr KeyStroke kEnter = {VirtualKey::Enter};
constexpr KeyStroke kEscape = {VirtualKey::Escape};

TEST_F(AlertDialog, KeysGiveTheButtonsNumbersWhereverTheyStand) {
    const Alert alert = Alert::SomeAttachedIconsSelected;
    EXPECT_EQ(answerWith(alert, {kEnter}), AlertAnswer::First);
    EXPECT_EQ(answerWith(alert, {kEscape}), AlertAnswer::Second);
    EXPECT_EQ(answerWith(alert, {{letterKey('A'), KeyModifier::Alt}}), AlertAnswer::Third);
    // Tab moves from the default button to its neighbour, and the button that answers Third stands
    // between First and Second.
    EXPECT_EQ(answerWith(alert, {{VirtualKey::Tab}, kEnter}), AlertAnswer::Third);
}

TEST_F(AlertDialog, EscDoesNothingWithoutASecondButtonAndThePalettesComeBack) {
    // Escape must leave the box open: had it closed the box, only one of the two keys would have
    // been struck.
    EXPECT_EQ(answerWith(Alert::NoRoom, {kEscape, kEnter}), AlertAnswer::First);
    EXPECT_EQ(events, "hide restore ");
}

TEST_F(AlertDialog, OneButtonStandsInTheMiddleTwoOnTheThirdsAndThreeInTheirSlots) {
    const auto centresIn = [&](Alert alert) {
        std::vector<int> centres;
        int width = 0;
        setIdleHandler([&](IdleKind) {
            width = clientRect(box).width();
            // The division rounds down: a centre at 310 of 400 pixels is 3720 / 400, which gives
            // 9.
            for (const int id : {1, 2, 3}) {
                if (const Window button = childWindowById(box, id))
                    centres.push_back(windowRectInParent(button).center().x * 12 / width);
            }
            // The ids need not run from left to right, so the centres are sorted before they are
            // compared.
            std::ranges::sort(centres);
            injectKeyStroke(kEnter);
            return true;
        });
        (void)alertShow(alert, 2, 5, "Quiz", 4, 2);
        return centres;
    };
    // In twelfths of the box's width.
    EXPECT_EQ(centresIn(Alert::NoRoom), (std::vector{6}));
    EXPECT_EQ(centresIn(Alert::ReadOnlyWarning), (std::vector{4, 8}));
    EXPECT_EQ(centresIn(Alert::SomeAttachedIconsSelected), (std::vector{2, 6, 9}));
}

TEST_F(AlertDialog, EveryAlertFitsItsBox) {
    for (const auto& entry : alertCatalogue()) answerWith(entry.first, {kEnter});
}

}  // namespace
}  // namespace loom
