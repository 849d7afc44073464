/*
 * Works the host's progress dialog through the interface that a plug-in is given, and reads the
 * dialog's own controls to see the effect. Both tests open the dialog, look at the window that
 * thermWindow returns, and close it before they end, because a second Open is refused while one is
 * up. The second argument of Open says whether the user may stop the work.
 */
#include "components/core/kov_core.h"
#include "platform/windows/window.h"
#include "support/application_test.h"
#include "support/dialog_play.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {
namespace {

/// The ids of the two lines and the bar in the layout of the progress dialog.
constexpr int kFirstLineItem = 101;
constexpr int kSecondLineItem = 102;
constexpr int kProgressBarItem = 103;

using PluginProgress = ApplicationTest;

TEST_F(PluginProgress, APlugInDrivesTheProgressDialogAndHearsOfStopOnce) {
    KovPtr<KovProgress> progress = kovMake<KovProgress>(CLSID_KovHostServices, IID_KovProgress);
    ASSERT_TRUE(progress);
    ASSERT_EQ(progress->Open(progress.get(), 1), KOV_OK);
    EXPECT_EQ(progress->Open(progress.get(), 1), KOV_E_CANNOT_UNLOAD) << "one dialog at a time";
    const Window dialog = thermWindow();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(isSystemCommandEnabled(dialog, SystemCommand::Close));
    // Of 70 characters 63 are kept; the rest is dropped and the call still succeeds.
    EXPECT_EQ(progress->SetTitle(progress.get(), std::string(70, 't').c_str()), KOV_OK);
    EXPECT_EQ(windowText(dialog), std::string(63, 't'));
    // The first line stays empty; the plug-in's text is the second, cut as the title is.
    EXPECT_EQ(progress->SetText(progress.get(), std::string(70, 'x').c_str()), KOV_OK);
    EXPECT_EQ(dlgGetItemText(dialog, kFirstLineItem), "");
    EXPECT_EQ(dlgGetItemText(dialog, kSecondLineItem), std::string(63, 'x'));
    EXPECT_EQ(progress->SetPosition(progress.get(), 1, 3), KOV_OK);
    // One step of three stands at 333, a third of a scale of 1000 rounded down.
    EXPECT_EQ(progressBarPosition(dlgItem(dialog, kProgressBarItem)), 333);
    EXPECT_EQ(progress->Pump(progress.get()), 0);
    injectClickOn(dlgItem(dialog, kCancelItem));
    // The first Pump after the click reports the stop and the next one returns 0 again, so a
    // plug-in has to act on the first 1 it gets.
    EXPECT_EQ(progress->Pump(progress.get()), 1);
    EXPECT_EQ(progress->Pump(progress.get()), 0);
    EXPECT_EQ(progress->Close(progress.get()), KOV_OK);
    EXPECT_FALSE(thermWindow());
}

TEST_F(PluginProgress, WithoutStopTheCloseBoxIsDisabledToo) {
    KovPtr<KovProgress> progress = kovMake<KovProgress>(CLSID_KovHostServices, IID_KovProgress);
    ASSERT_EQ(progress->Open(progress.get(), 0), KOV_OK);
    EXPECT_FALSE(isWindowVisible(dlgItem(thermWindow(), kCancelItem)));
    EXPECT_FALSE(isSystemCommandEnabled(thermWindow(), SystemCommand::Close));
    EXPECT_EQ(progress->Close(progress.get()), KOV_OK);
}

}  // namespace
}  // namespace loom
