/*
 * Runs transitions that live in plug-in modules and checks both the picture left in the window and
 * what the plug-in was told. A test names a plug-in in an icon's properties, displays the icon,
 * and lets exUpdateScreen run the pending transition to its end. The test plug-ins export a
 * TransitionState, through which they report their calls and can be told to misbehave. That state
 * outlives a single run, so tests clear it just before the run they measure. Where a plug-in
 * cannot be used, the new picture must still appear.
 */
#include "engine/transitions/plugin_transitions.h"
#include "../../plugins/transition/transition_state.h"
#include "engine/executors/display_icon.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "engine/tracking/stored_expression.h"
#include "engine/transitions/transition_registry.h"
#include "graphics/screen/host.h"
#include "platform/base/scope.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "platform/windows/message_queue.h"
#include "storage/icons/icon_properties.h"
#include "support/alert_recorder.h"
#include "support/fixture_plugins.h"
#include "support/locale_scope.h"
#include "support/presentation_test.h"

namespace loom {
namespace {

// The program in the build tree finds the test transition "ProbeWipe" in its plug-in folder.
class PluginTransitions : public PresentationTest {
protected:
    // The test loads the same module the program uses, so both see one transitionState. If loading
    // fails, wipe_ stays empty and the constructor goes on, which is why tests assert wipe_ before
    // they call wipe().
    PluginTransitions() {
        play("menu Window/Presentation");
        Result<SharedLibrary> module =
            SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "ProbeWipe.z32");
        if (module) wipe_ = std::move(*module);
    }

    // Gives the plug-in's own state and not a copy: assigning to it resets the counters and
    // switches the plug-in reads. Needs wipe_ to hold a module.
    TransitionState& wipe() { return *static_cast<TransitionState*>(wipe_->find("transitionState")); }

    // Sets both the kind and the registry name, since the kind PlugIn alone does not say which
    // plug-in to run. No settings are stored here.
    static void usePlugin(IconId icon, std::string_view name) {
        setTransition(icon, Transition::PlugIn);
        (void)iconPropSetString(icon, transSlotTags(TransitionSlot::Main).registryName, name);
    }

    /// What the icon's display looks like; the window is then empty again.
    static Bitmap shownWithoutTransition(IconId icon) {
        // Call this before the icon is given its plug-in, or the reference picture would come from
        // the very transition it is compared with.
        exDisplayIcon(icon);
        exUpdateScreen();
        Bitmap complete = shown();
        exClearTransition();
        exObjectErase(icon);
        exUpdateScreen();
        return complete;
    }

    std::optional<SharedLibrary> wipe_;
};

TEST_F(PluginTransitions, APluginTransitionEndsOnExactlyTheNewPicture) {
    ASSERT_TRUE(wipe_);
    // The lookup ignores case: the plug-in is registered as ProbeWipe.
    ASSERT_TRUE(transPluginIndex("probewipe"));
    const IconId icon =
        addDisplay("Boxes", {colorBox({40, 30, 341, 229}, kRed), colorBox({100, 90, 160, 150}, kBlue)});
    const Bitmap complete = shownWithoutTransition(icon);

    usePlugin(icon, "ProbeWipe");
    // The title comes from the plug-in, as only its registry name was stored with the icon.
    EXPECT_EQ(transIconTransitionName(icon), "Probe Wipe");
    wipe() = {};
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_TRUE(samePixels(shown(), complete));
    EXPECT_EQ(wipe().began, 1);
    EXPECT_EQ(wipe().ended, 1);
    // With no settings stored, the plug-in works with 4 bands; the settings test further down gets
    // 16.
    EXPECT_EQ(wipe().bands, 4);
}

TEST_F(PluginTransitions, ChangesForAnotherPluginAreNotShownThroughTheOnePending) {
    ASSERT_TRUE(wipe_);
    const IconId missing = addDisplay("Missing", {colorBox({10, 10, 50, 50}, kRed)});
    const IconId wiped = addDisplay("Wiped", {colorBox({100, 90, 160, 150}, kBlue)});
    // Both icons are displayed before the one screen update. The first asks for a plug-in that is
    // not there, the second for one that is, so the changes of the first must be shown without
    // waiting to join the wipe of the second.
    usePlugin(missing, "Swirl");
    usePlugin(wiped, "ProbeWipe");
    wipe() = {};
    testing::internal::CaptureStdout();
    exDisplayIcon(missing);
    exDisplayIcon(wiped);
    exUpdateScreen();
    static_cast<void>(testing::internal::GetCapturedStdout());
    EXPECT_EQ(colorAt({20, 20}), kRed);
    EXPECT_EQ(colorAt({120, 100}), kBlue);
    EXPECT_EQ(wipe().began, 1);
    // Nothing may be left over to run at the next update.
    EXPECT_EQ(exPendingTransition(), Transition::None);
}

TEST_F(PluginTransitions, EscEndsItAtOnceOnTheNewPicture) {
    ASSERT_TRUE(wipe_);
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    const Bitmap complete = shownWithoutTransition(icon);
    usePlugin(icon, "ProbeWipe");
    wipe() = {};
    // The key has to be queued beforehand, because the transition runs from start to end inside
    // exUpdateScreen. It then begins and ends without a single step.
    injectKeyStroke({VirtualKey::Escape, {}});
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_EQ(wipe().began, 1);
    EXPECT_EQ(wipe().steps, 0);
    EXPECT_EQ(wipe().ended, 1);
    EXPECT_TRUE(samePixels(shown(), complete));
}

TEST_F(PluginTransitions, TheSoundKeepsPlayingAtEveryStep) {
    ASSERT_TRUE(wipe_);
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    usePlugin(icon, "ProbeWipe");
    ASSERT_EQ(exStoreExpression(icon, PropertyTag::TransitionDuration, "0.2"), Error::None);
    int polls = 0;
    // Puts the old hook back however the test ends. It is declared after polls and so destroyed
    // first, which keeps the hook from outliving the counter it refers to.
    const ScopeExit noMore([soundPoll = screenHooks().pollSound] { screenHooks().pollSound = soundPoll; });
    screenHooks().pollSound = [&polls] { ++polls; };
    wipe() = {};
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_GT(wipe().steps, 1);
    // At least one poll for each step, so a long transition cannot starve the sound.
    EXPECT_GE(polls, wipe().steps);
}

TEST_F(PluginTransitions, TheIconsSettingsReachThePlugin) {
    ASSERT_TRUE(wipe_);
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    usePlugin(icon, "ProbeWipe");
    // Settings are stored as raw bytes, here one 32-bit number in the machine's own byte order.
    const int32_t bands = 16;
    (void)iconPropSet(icon, transSlotTags(TransitionSlot::Main).settings,
                      ByteView(reinterpret_cast<const uint8_t*>(&bands), sizeof bands));
    wipe() = {};
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_EQ(wipe().bands, 16);
}

// One whose asset's method table ends after the routines of every interface is neither asked for its
// settings nor run, and the window shows the new picture; before, the program called its empty slots and
// fell.
TEST_F(PluginTransitions, AnAssetWithAShortMethodTableIsNotCalledAndTheNewPictureShows) {
    ASSERT_TRUE(wipe_);
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    const Bitmap complete = shownWithoutTransition(icon);
    wipe() = {};
    // Set after the state is cleared, or the clearing would undo it, and before the plug-in is
    // stored, as that is when it would be asked for its settings. Storing must succeed all the
    // same.
    wipe().shortAsset = 1;
    ASSERT_FALSE(failed(transStorePlugin(icon, TransitionSlot::Main, 0)));
    usePlugin(icon, "ProbeWipe");
    const int32_t bands = 16;
    (void)iconPropSet(icon, transSlotTags(TransitionSlot::Main).settings,
                      ByteView(reinterpret_cast<const uint8_t*>(&bands), sizeof bands));
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_EQ(wipe().began, 0);
    EXPECT_TRUE(samePixels(shown(), complete));
}

TEST_F(PluginTransitions, ThePluginIsHandedTheIconsValuesAndDrawsIntoThePresentationWindow) {
    ASSERT_TRUE(wipe_);
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    usePlugin(icon, "ProbeWipe");
    // The duration is an expression in seconds and reaches the plug-in in milliseconds: 0.25
    // becomes 250.
    ASSERT_EQ(exStoreExpression(icon, PropertyTag::TransitionDuration, "0.25"), Error::None);
    ASSERT_EQ(exStoreExpression(icon, PropertyTag::TransitionSmoothness, "20"), Error::None);
    wipe() = {};
    exDisplayIcon(icon);
    exUpdateScreen();
    // The smoothness as the author gave it, and the area always 1: the rectangle says where to draw.
    EXPECT_EQ(wipe().params.chunk, 20);
    EXPECT_EQ(wipe().params.durationMs, 250);
    EXPECT_EQ(wipe().params.area, 1);
    EXPECT_EQ(wipe().params.reserved, 0);
    EXPECT_EQ(wipe().destination.kind, KOV_SURFACE_WINDOW);
    EXPECT_EQ(wipe().destination.object, intptr_t(simGetWindow().bits()));
    EXPECT_NE(wipe().destination.context, 0);
    EXPECT_EQ(wipe().source.kind, KOV_SURFACE_DC);
    // The new picture comes from a device context of its own, not from the window being drawn
    // into.
    EXPECT_NE(wipe().source.context, wipe().destination.context);
}

TEST_F(PluginTransitions, AReturnTransitionCarriedFromAFileThatHasGoneRunsWithItsSettings) {
    ASSERT_TRUE(wipe_);
    AlertRecorder alerts;
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    const Bitmap complete = shownWithoutTransition(icon);
    usePlugin(topIcon(kCourseFile), "ProbeWipe");
    const int32_t bands = 16;
    (void)iconPropSet(topIcon(kCourseFile), transSlotTags(TransitionSlot::Main).settings,
                      ByteView(reinterpret_cast<const uint8_t*>(&bands), sizeof bands));

    // Carrying must copy the settings. They are deleted from the file's top icon right after, so
    // the 16 bands below can only come from the carried copy.
    transCarryFrom(topIcon(kCourseFile));
    (void)iconPropDelete(topIcon(kCourseFile), transSlotTags(TransitionSlot::Main).settings);

    // As the file that is returned to shows again.
    wipe() = {};
    exDisplayIcon(icon);
    exDropTransition();
    // The icon itself has no transition. Only the kind is set as pending, so the plug-in and its
    // settings have to come from what was carried.
    exSetPendingTransition(Transition::PlugIn);
    exInvalidateAll();
    exUpdateScreen();
    EXPECT_EQ(wipe().began, 1);
    EXPECT_EQ(wipe().bands, 16);
    EXPECT_TRUE(samePixels(shown(), complete));
    EXPECT_TRUE(alerts.take().empty());
}

TEST_F(PluginTransitions, AnActorWithoutAReadableMethodTableIsNotCalledAndTheNewPictureShows) {
    ASSERT_TRUE(wipe_);
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    const Bitmap complete = shownWithoutTransition(icon);
    usePlugin(icon, "ProbeWipe");
    wipe() = {};
    // The switch follows the clearing for the same reason as with the short asset. This time the
    // actor is the damaged part, and the transition must not even begin.
    wipe().damagedActor = 1;
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_EQ(wipe().began, 0);
    EXPECT_TRUE(samePixels(shown(), complete));
}

TEST_F(PluginTransitions, AMissingPluginIsAnnouncedOnceAndShownAsACopy) {
    AlertRecorder alerts;
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    usePlugin(icon, "NoSuchWipe");
    // The icon is erased between the rounds, so the second display asks for the plug-in again. One
    // alert is expected for both rounds together.
    for (int time = 0; time < 2; ++time) {
        exDisplayIcon(icon);
        exUpdateScreen();
        exClearTransition();
        exObjectErase(icon);
        exUpdateScreen();
    }
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::TransitionMissing});
}

TEST_F(PluginTransitions, AMissingPluginsLongNameIsCutBetweenCharacters) {
    const JapaneseLocale japanese;
    AlertRecorder alerts;
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    const std::string name(62, 'n');
    usePlugin(icon, "NoSuchWipe");
    (void)iconPropSetString(icon, transSlotTags(TransitionSlot::Main).displayName, name + "\x82\xA0");
    exDisplayIcon(icon);
    exUpdateScreen();
    EXPECT_NE(alerts.lastText().find("(\"" + name + "\")"), std::string::npos) << alerts.lastText();
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::TransitionMissing});
}

class TwinTransitions : public FixturePluginTest {};

TEST_F(TwinTransitions, OfTwoNamesThatDifferOnlyInCaseTheOneThatSortsFirstIsKept) {
    usePlugins({"wipe-1.z32", "wipe-2.z32"});
    // Two modules are installed but one entry remains, and a lookup in capitals leads to it.
    ASSERT_EQ(transPlugins().size(), 1u);
    EXPECT_EQ(transPlugins()[0].name, "TwinWipe");
    EXPECT_EQ(transPluginIndex("TWINWIPE"), 0u);
}

// Puts the fixture plug-ins on top of PresentationTest, since these tests need icons and a window
// to draw in.
class HostileTransitions : public FixturePluginsOver<PresentationTest> {};

TEST_F(HostileTransitions, OneThatDrawsOutsideAllItIsGivenLeavesTheWindowOnTheNewPicture) {
    usePlugins({"stray-wipe.z32"});
    play("menu Window/Presentation");
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    setTransition(icon, Transition::PlugIn);
    (void)iconPropSetString(icon, transSlotTags(TransitionSlot::Main).registryName, "StrayWipe");
    exDisplayIcon(icon);
    exUpdateScreen();
    const auto& stray = exported<TransitionState>("stray-wipe.z32", "transitionState");
    EXPECT_EQ(stray.steps, 1);
    EXPECT_EQ(stray.ended, 1);
    // The first point lies inside the red box and the other two outside it, where stray drawing
    // would show if it were left in the window.
    EXPECT_EQ(colorAt({100, 100}), kRed);
    EXPECT_EQ(colorAt({20, 20}), kWhite);
    EXPECT_EQ(colorAt({400, 300}), kWhite);
}

TEST_F(HostileTransitions, AnIconKeepsAsMuchOfAPluginsNameAsItsFieldHolds) {
    usePlugins({"stray-wipe.z32"});
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    ASSERT_FALSE(failed(transStorePlugin(icon, TransitionSlot::Main, 0)));
    const std::string kept = iconPropGetString(icon, transSlotTags(TransitionSlot::Main).displayName);
    // This is 63 characters, the part of the longer name that the field keeps. The icon's
    // transition name is then the shortened one too.
    EXPECT_EQ(kept, "Stray Wipe, which draws wherever it likes and has a name longer");
    EXPECT_EQ(transIconTransitionName(icon), kept);
}

TEST_F(HostileTransitions, OneWhoseSettingsCannotBeHadIsNotHandedThoseOfAnother) {
    usePlugins({"stray-wipe.z32"});
    const IconId icon = addDisplay("Box", {colorBox({40, 30, 341, 229}, kRed)});
    const TransitionTags tags = transSlotTags(TransitionSlot::Main);
    setTransition(icon, Transition::PlugIn);
    (void)iconPropSetString(icon, tags.registryName, "OtherWipe");
    (void)iconPropSet(icon, tags.settings, Bytes{1, 2, 3});
    ASSERT_FALSE(failed(transStorePlugin(icon, TransitionSlot::Main, 0)));
    EXPECT_EQ(iconPropGetString(icon, tags.registryName), "StrayWipe");
    EXPECT_FALSE(iconPropHas(icon, tags.settings));
}

}  // namespace
}  // namespace loom
