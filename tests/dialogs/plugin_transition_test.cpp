#include "../plugins/transition/transition_state.h"
#include "core/containers/tag_list.h"
#include "engine/transitions/plugin_transitions.h"
#include "engine/transitions/transition_settings.h"
#include "platform/base/scope.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"
#include "support/fixture_plugins.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

// The program in the build tree offers the test transition "Probe Wipe", whose Options dialog sets its bands.
using PluginTransitionOptions = ApplicationTest;

TEST_F(PluginTransitionOptions, ChosenWithItsOptionsItSurvivesSavingAndReopening) {
    TempFolder folder;
    const std::string path = folder.hostPath("course.c6p");
    const std::string open = "selecticon A\nmenu Modify/Icon/Transition\n";
    play("insert display A\n" + open +
         "set Categories = Wipe\nset Transitions = Probe Wipe\n"
         "get #11\nexpect Zorbs file:  ProbeWipe.z32\n"
         "fieldstate Options...\nexpect enabled\nfieldstate About...\nexpect enabled\n"
         "fieldstate Smoothness:\nexpect disabled\nget Duration:\nexpect 0.40\n"
         "press Options...\nget Bands:\nexpect 4\nset Bands: = 99\npress OK\nget Bands:\nexpect 99\n"
         "set Bands: = 8\npress OK\npress Options...\nset Bands: = 2\npress Cancel\n"
         "press About...\npress OK\nsave " +
         path + "\nclose\nopen " + path);
    const IconId icon = iconFirstChild(topIcon(kCourseFile));
    const TransitionTags tags = transSlotTags(TransitionSlot::Main);
    EXPECT_EQ(iconPropGetString(icon, tags.registryName), "ProbeWipe");
    EXPECT_EQ(iconPropGetString(icon, tags.displayName), "Probe Wipe");
    EXPECT_EQ(iconPropGetLong(icon, tags.settings), 8);
    play(open + "get Transitions\nexpect Probe Wipe\nget Categories\nexpect Wipe\npress #2");
}

// Its About is shown by the host's message service, the plug-in's text as it stands; the player's window
// services answer that the authoring program has none, but for the one that only reports.
TEST_F(PluginTransitionOptions, ItsAboutIsAMessageThatTheHostShows) {
    Result<SharedLibrary> module = SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "ProbeWipe.z32");
    ASSERT_TRUE(module);
    TransitionState& wipe = *static_cast<TransitionState*>(module->find("transitionState"));
    wipe = {};
    const std::string shown = play(
        "insert display A\nselecticon A\nmenu Modify/Icon/Transition\nset Categories = Wipe\n"
        "set Transitions = Probe Wipe\npress About...\npress #2");
    EXPECT_NE(shown.find("alert Probe Wipe wipes 100% of the window in 4 bands.\n"), std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("alert "), shown.rfind("alert ")) << shown;
    EXPECT_EQ(wipe.aboutShown, 1);
    EXPECT_EQ(wipe.aboutResult, KOV_OK);
    EXPECT_EQ(wipe.aboutEmpty, KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(wipe.playerWindow, KOV_E_NOT_IN_AUTHORING);
    EXPECT_EQ(wipe.playerReport, KOV_OK);
}

// A plug-in that cannot be started shows neither its options nor its about box, and the author is told.
TEST_F(PluginTransitionOptions, OneThatCannotBeStartedIsToldOf) {
    Result<SharedLibrary> module = SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "ProbeWipe.z32");
    ASSERT_TRUE(module);
    TransitionState& wipe = *static_cast<TransitionState*>(module->find("transitionState"));
    wipe = {};
    play(
        "insert display A\nselecticon A\nmenu Modify/Icon/Transition\nset Categories = Wipe\n"
        "set Transitions = Probe Wipe");
    wipe.refuseInstances = 1;
    const ScopeExit startsAgain([&] { wipe.refuseInstances = 0; });
    for (const std::string button : {"About...", "Options..."}) {
        const std::string shown = play("press " + button + "\nlastalert");
        EXPECT_NE(shown.find("ok There is not enough memory available to display the dialog or a necessary "
                             "Zorb cannot be found."),
                  std::string::npos)
            << button << "\n"
            << shown;
    }
    play("press #2");
    EXPECT_EQ(wipe.aboutShown, 0);
    EXPECT_EQ(wipe.editorRuns, 0);
}

// The dialog host cuts an item's text before a double-byte character that would not fit whole; a text
// that leads nowhere leaves the item as it was, and a buffer that may only be read gets nothing.
TEST_F(PluginTransitionOptions, ItsDialogReadsWholeCharactersOnly) {
    Result<SharedLibrary> module = SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "ProbeWipe.z32");
    ASSERT_TRUE(module);
    TransitionState& wipe = *static_cast<TransitionState*>(module->find("transitionState"));
    wipe = {};
    setDoubleByteMode(true);
    const ScopeExit singleByte([] { setDoubleByteMode(false); });
    play(
        "insert display A\nselecticon A\nmenu Modify/Icon/Transition\nset Categories = Wipe\n"
        "set Transitions = Probe Wipe\npress Options...\nset Bands: = 123456\u3042\npress OK\n"
        "press Cancel\npress #2");
    EXPECT_EQ(std::string(wipe.dialogText), "123456");
    EXPECT_EQ(wipe.dialogCopied, 6);
    EXPECT_EQ(wipe.dialogReadOnly, 0);
}

TEST_F(PluginTransitionOptions, AMissingOneOpensOnTheBuiltInTransitions) {
    play("insert display A");
    const IconId icon = iconFirstChild(topIcon(kCourseFile));
    iconSetSetting(icon, transPlaceOf(icon)->id, raw(Transition::PlugIn));
    (void)iconPropSetString(icon, transSlotTags(TransitionSlot::Main).registryName, "Gone");
    const std::string shown = play(
        "selecticon A\nmenu Modify/Icon/Transition\nget Categories\nexpect [internal]\n"
        "get Transitions\nexpect Barn Door Close\npress #2");
    EXPECT_NE(shown.find("alert The transition Zorb"), std::string::npos) << shown;
}

// An icon whose properties leave no room for the plug-in's names keeps the transition it had, and the dialog
// stays open on the author's choice, which they are told could not be saved.
TEST_F(PluginTransitionOptions, OneThatDoesNotFitAmongTheIconsPropertiesLeavesTheIconAsItWas) {
    play("insert display A");
    const IconId icon = iconFirstChild(topIcon(kCourseFile));
    const TransitionTags tags = transSlotTags(TransitionSlot::Main);
    iconSetSetting(icon, transPlaceOf(icon)->id, raw(Transition::Fade));
    const PropertyTag filler = PropertyTag(0x7F00);
    for (size_t size = TagList::kMaxItemLength; size > 0; --size)
        if (!failed(iconPropSet(icon, filler, Bytes(size, 'x')))) break;
    ASSERT_TRUE(iconPropHas(icon, filler));
    const std::string shown = play(
        "selecticon A\nmenu Modify/Icon/Transition\nset Categories = Wipe\nset Transitions = Probe Wipe\n"
        "press OK\nget Transitions\nexpect Probe Wipe\ndoubleclickentry Transitions = Probe Wipe\n"
        "get Transitions\nexpect Probe Wipe\npress #2");
    EXPECT_NE(shown.find("alert There is not enough memory available to save your changes."),
              std::string::npos)
        << shown;
    EXPECT_EQ(transIconTransition(icon, TransitionSlot::Main), Transition::Fade);
    for (const PropertyTag tag : {tags.registryName, tags.displayName, tags.settings})
        EXPECT_FALSE(iconPropHas(icon, tag));
}

// Options that the plug-in then cannot write out are not kept in silence.
using StrayTransitionOptions = FixturePluginTest;

TEST_F(StrayTransitionOptions, OptionsThatCannotBeWrittenOutAreToldOf) {
    usePlugins({"stray-wipe.z32"});
    const std::string shown = play(
        "insert display A\nselecticon A\nmenu Modify/Icon/Transition\n"
        "set Categories = Wipe\nset Transitions = Stray Wipe, which draws wherever it likes and has a name "
        "longer\npress Options...\nset Bands: = 8\npress OK\nlastalert\n"
        "expect There is not enough memory available to save your changes.\npress #2");
    EXPECT_EQ(shown.find("error "), std::string::npos) << shown;
}

// Settings stored in the icon that the plug-in refuses, as those of a damaged file, open no options, and the
// author is told; the icon keeps them.
TEST_F(PluginTransitionOptions, SettingsThatThePlugInRefusesAreTold) {
    play("insert display A");
    const IconId icon = iconFirstChild(topIcon(kCourseFile));
    const TransitionTags tags = transSlotTags(TransitionSlot::Main);
    const size_t wipe = transPluginIndex("ProbeWipe").value_or(SIZE_MAX);
    const Bytes damaged = {1, 2};
    ASSERT_EQ(transStorePlugin(icon, TransitionSlot::Main, wipe, damaged), Error::None);
    const std::string shown = play(
        "selecticon A\nmenu Modify/Icon/Transition\nget Transitions\nexpect Probe Wipe\npress Options...\n"
        "press #2");
    EXPECT_NE(shown.find("alert The requested dialog box cannot be displayed."), std::string::npos) << shown;
    EXPECT_EQ(iconPropGet(icon, tags.settings), damaged);
}

TEST_F(PluginTransitionOptions, ABatchChangeCanGiveIt) {
    play(
        "build\n  display A\n  display B\n.\nselecticon A, B\nmenu Edit/Change Properties\n"
        "set #7 = Icon Transition\nset #11 = Probe Wipe\nset #8 = off\npress OK");
    for (IconId icon = iconFirstChild(topIcon(kCourseFile)); icon; icon = iconNextSibling(icon))
        EXPECT_EQ(iconPropGetString(icon, transSlotTags(TransitionSlot::Main).registryName), "ProbeWipe");
}

}  // namespace
}  // namespace loom
