/*
 * Drives the calculation window while a loaded module supplies its editor, and checks colours,
 * selection, pasting, size, settings and what happens when the module fails. Most tests play a
 * script on an icon named Script, then compare the window's text with the stored expression, which
 * is written when the keypad's Enter closes the window. The module is chosen when the program
 * starts, so tests that need a different one redirect the module folder, restart, and restart
 * again at the end. Some test editors report back through environment variables, which outlive a
 * restart.
 */
#include "dialogs/calculation/enhanced_editor.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dialogs/calculation/calc_window.h"
#include "mapwin/map_test.h"
#include "platform/system/ini_file.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/windows/automation.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "sysfuncs/properties/icon_expressions.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// The colours that the editor gives keywords and functions unless the author chose others.
constexpr uint32_t kKeywordInk = 0x1f4e9a;
// Both inks are written as 0xRRGGBB: the settings test stores "#c01060" and looks for 0xc01060 on
// the screen.
constexpr uint32_t kFunctionInk = 0x00707a;

class EnhancedCalculation : public MapTest {
protected:
    // Looks at the screen itself, so the window must be visible and uncovered. One pixel of
    // exactly this colour is enough, which shows that the ink is there but not which word has it.
    static bool showsInk(Window window, uint32_t ink) {
        const Bitmap screen = captureScreen().copyOf(windowRect(window));
        return std::ranges::any_of(screen.pixels(), [ink](Pixel pixel) { return (pixel & 0xFFFFFF) == ink; });
    }

    /// The folder of one of the test editors built beside the program's modules.
    static std::string equipmentEditor(std::string_view name) {
        // Goes up from the module folder to its sibling `equipment`. The closing slash is needed,
        // because callers append a file name directly.
        return pathFromHost(*pathToHost(moduleFolder(ModuleFolder::Modules)) + "/../equipment/" +
                            std::string(name) + "/");
    }

    /// Starts the program again with the test editor `name` in place of the modules' own, and with the
    /// module folder as it was once it has loaded.
    void restartWithEditor(std::string_view name) {
        setModuleFolderForTesting(ModuleFolder::Modules, equipmentEditor(name));
        restartApplication();
        // The test editor stays loaded after this. It is the restartApplication() at the end of
        // the calling test that brings the usual one back.
        setModuleFolderForTesting(ModuleFolder::Modules, {});
    }
};

TEST_F(EnhancedCalculation, ItColoursWhatIsTypedAndItsEnterKeysDoWhatTheirPlaceSays) {
    ASSERT_TRUE(enhCalcActive());
    play(
        "var score\ninsert calc Script\nopenicon Script\ntype score := 1\nkey Enter\ntype if score > 0 then");
    const Window calculation = calcWindowOf(icon("Script"));
    ASSERT_TRUE(calculation);
    // A `modulehost` window in the list is the sign that the module's editor is in use; the plain
    // edit shows up as "edit #3" instead.
    EXPECT_NE(play("windows").find("modulehost"), std::string::npos);
    EXPECT_TRUE(showsInk(calculation, kKeywordInk));
    EXPECT_FALSE(showsInk(calculation, kFunctionInk));
    // One space ends the command and the second is typed, which gives "then Beep()". No function
    // had been typed before, so the function ink can only appear now.
    play("type  Beep()");
    EXPECT_TRUE(showsInk(calculation, kFunctionInk));

    SizeLimits limits{};
    sendMessage(Message::withPayload(calculation, Msg::GetMinMaxInfo, limits));
    EXPECT_EQ(limits.minimumSize, (Size{170, 119}));

    // The keypad's Enter closes the window, and what was typed is the calculation, line break and all.
    play("key KeypadEnter");
    EXPECT_FALSE(calcWindowOf(icon("Script")));
    EXPECT_EQ(iconExpressionText(icon("Script"), PropertyTag::Calculation),
              "score := 1\r\nif score > 0 then Beep()");
}

TEST_F(EnhancedCalculation, ATextComesBackFromTheEditorAsItWent) {
    // Covers a byte above 127, quotes, brackets, an empty line and a tab. The space after \xe9
    // also ends the escape: a hexadecimal digit there would be read as part of it.
    const std::string script = "-- caf\xe9 \"quoted\" [1, 2]\r\n\r\nscore := score + 1\r\n\t-- indented";
    play("var score\ninsert calc Script\nopenicon Script");
    ASSERT_TRUE(calcWindowSetText(icon("Script"), script));
    EXPECT_EQ(calcWindowGetText(icon("Script")), script);
    // The second half of the trip: closing stores the text, and opening loads it into a new
    // editor.
    play("key KeypadEnter\nopenicon Script");
    EXPECT_EQ(iconExpressionText(icon("Script"), PropertyTag::Calculation), script);
    EXPECT_EQ(calcWindowGetText(icon("Script")), script);
    EXPECT_EQ(valueOf("menustate File/Preferences/Calculations..."), "enabled");
}

TEST_F(EnhancedCalculation, ASelectionOnALaterLineCoversTheTextItNames) {
    play("var a b\ninsert calc Script\nopenicon Script");
    ASSERT_TRUE(calcWindowSetText(icon("Script"), "a := 1\r\n\r\nb := 2"));
    // Positions count a line break as two characters: "a := 1" takes 0 to 5, the two breaks 6 to
    // 9, and b stands at 10. If a break counted as one, 10 would be the colon after b.
    ASSERT_TRUE(calcWindowSelect(icon("Script"), {10, 11}));
    play("type c");
    EXPECT_EQ(calcWindowGetText(icon("Script")), "a := 1\r\n\r\nc := 2");
}

// The Functions and the Variables windows paste what they offer into the editor, as into the plain edit.
TEST_F(EnhancedCalculation, TheFunctionsAndVariablesWindowsPasteIntoIt) {
    play("var price\ninsert calc Script\nopenicon Script\nmenu Window/Functions\nset #4 = Round");
    EXPECT_EQ(valueOf("fieldstate Paste"), "enabled");
    play("press Paste\npress Done");
    EXPECT_EQ(calcWindowGetText(icon("Script")), "Round(x, decimals)");
    play("openicon Script\ntype  + \nmenu Window/Variables\nset Category: = [Untitled]\nset #4 = price");
    play("press Paste\npress Done");
    EXPECT_EQ(calcWindowGetText(icon("Script")), "Round(x, decimals) + price");
}

TEST_F(EnhancedCalculation, TheToolbarsCutShowsInColourWhileTheEditorHasASelection) {
    const auto cutInColour = [this] {
        const uint32_t rgb = std::stoul(valueOf("window Courseloom\npixel 160 18"), nullptr, 16);
        // Compares the lowest colour byte with the highest. A grey such as 808080 has them equal
        // and fails; 2040c0 passes, as 192 is more than 32 + 64.
        return (rgb & 0xFF) > (rgb >> 16) + 64;
    };
    play("insert calc Script\nopenicon Script\ntype abc def");
    EXPECT_FALSE(cutInColour());
    play("window\nkey Shift+Home");
    EXPECT_TRUE(cutInColour());
}

TEST_F(EnhancedCalculation, AStoredPlacementOpensNoSmallerThanTheEditorNeeds) {
    play("insert calc Script");
    ByteWriter placement;
    // A rectangle of 100 by 50, below the editor's minimum of 170 by 119. It has to be stored
    // before the icon is opened to affect where the window opens.
    placement.i16(0).rect16({20, 20, 120, 70});
    ASSERT_EQ(iconPropSet(icon("Script"), PropertyTag::CalcWindowPlacement, placement.view()), Error::None);
    play("openicon Script");
    const Size size = windowRect(calcWindowOf(icon("Script"))).size();
    EXPECT_GE(size.width, 170);
    EXPECT_GE(size.height, 119);
}

TEST_F(EnhancedCalculation, AnEmptiedEditorRemovesTheCalculationAndHasNothingToSelect) {
    play("var x\ninsert calc Script\nopenicon Script");
    EXPECT_EQ(valueOf("menustate Edit/Select All"), "disabled");
    play("type x := 1");
    EXPECT_EQ(valueOf("menustate Edit/Select All"), "enabled");
    // Closing with no text left removes the property instead of storing an empty script, and the
    // icon no longer reports a calculation.
    play("key KeypadEnter\nopenicon Script\nkey Ctrl+A\nkey Delete\nkey KeypadEnter");
    EXPECT_FALSE(iconPropHas(icon("Script"), PropertyTag::Calculation));
    EXPECT_FALSE(iconGetInfo(icon("Script"), sel::kHasCalculation));
}

TEST_F(EnhancedCalculation, ItsPreferencesAreKeptInItsSettingsFile) {
    // As the preferences dialog leaves them.
    constexpr uint32_t kChosenKeywordInk = 0xc01060;
    const std::string settings = userFolder(UserFolder::Settings) + "calc_editor.ini";
    ASSERT_EQ(iniWrite(settings, "Style", "Keyword", "#c01060"), Error::None);
    ASSERT_EQ(iniWrite(settings, "Style", "Size", "14"), Error::None);
    play("insert calc Script\nopenicon Script\ntype repeat while TRUE");
    EXPECT_TRUE(showsInk(calcWindowOf(icon("Script")), kChosenKeywordInk));
    EXPECT_FALSE(showsInk(calcWindowOf(icon("Script")), kKeywordInk));

    play("key Escape\nmenu File/Preferences/Calculations...");
    // Opening the preferences leaves the editor's keywords in the same file, and the next check
    // shows that the author's colour survived that. An absent key reads as "" here, so it fails
    // the check instead of throwing.
    EXPECT_NE(iniRead(settings, "Vocabulary", "Keywords").value_or("").find("repeat"), std::string::npos);
    EXPECT_EQ(iniRead(settings, "Style", "Keyword"), "#c01060");
}

TEST_F(EnhancedCalculation, AModuleThatLacksAnEntryPointIsNotUsed) {
    const std::string lacking = equipmentEditor("calc_editor_lacking");
    // It loads in its own folder, and the folder that was current before is current again.
    const std::string before = currentFolder();
    EXPECT_EQ(enhCalcLoad(lacking + "calc_editor.so"), Error::MissingEntryPoint);
    EXPECT_EQ(currentFolder(), before);
    ASSERT_NE(getenv("CALC_EDITOR_LOADED_IN"), nullptr);
    // Compares the folders themselves and not their spelling, since `lacking` contains a "/../".
    EXPECT_TRUE(std::filesystem::equivalent(getenv("CALC_EDITOR_LOADED_IN"), *pathToHost(lacking)));
    EXPECT_EQ(enhCalcLoad(lacking + "missing.so"), Error::FileNotFound);
    // A file that is not a library at all fails as a missing one does.
    const std::string notALibrary = userFolder(UserFolder::Settings) + "calc_editor.so";
    std::ofstream(*pathToHost(notALibrary)) << "not a library\n";
    EXPECT_EQ(enhCalcLoad(notALibrary), Error::FileNotFound);
    EXPECT_EQ(currentFolder(), before);

    setModuleFolderForTesting(ModuleFolder::Modules, lacking);
    restartApplication();
    setModuleFolderForTesting(ModuleFolder::Modules, {});
    // With the module refused, the program still starts and calculations open in the plain edit.
    EXPECT_FALSE(enhCalcActive());
    EXPECT_EQ(valueOf("menustate File/Preferences/Calculations..."), "disabled");
    play("insert calc Script\nopenicon Script");
    const std::string windows = play("windows");
    EXPECT_EQ(windows.find("modulehost"), std::string::npos);
    EXPECT_NE(windows.find("edit #3"), std::string::npos) << windows;
    restartApplication();
}

TEST_F(EnhancedCalculation, AnEditorThatCannotGiveItsTextLeavesTheStoredScript) {
    restartWithEditor("calc_editor_mute");
    ASSERT_TRUE(enhCalcActive());
    play("var score\ninsert calc Script");
    // Stored directly and not typed, because this editor cannot hand back what it holds.
    ASSERT_TRUE(iconExprStore(icon("Script"), PropertyTag::Calculation, "score := 1"));
    play("openicon Script");
    EXPECT_NE(play("windows").find("modulehost"), std::string::npos);
    EXPECT_EQ(valueOf("menustate Edit/Select All"), "enabled");
    play("key KeypadEnter");
    EXPECT_FALSE(calcWindowOf(icon("Script")));
    // Text that cannot be fetched is not the same as empty text: an emptied editor removes the
    // calculation, while this one leaves it as it was.
    EXPECT_EQ(iconExpressionText(icon("Script"), PropertyTag::Calculation), "score := 1");
    restartApplication();
}

// An editor that counts far more text than it has is given no such room: its text is taken for one it cannot
// give, and the stored script stays.
TEST_F(EnhancedCalculation, AnEditorThatCountsTooMuchTextIsGivenNoRoomForIt) {
    // Cleared first so that a value left in the environment cannot be mistaken for one set during
    // this test. That it is still unset at the end shows that the editor was given no room.
    unsetenv("CALC_EDITOR_TEXT_ROOM");
    restartWithEditor("calc_editor_liar");
    ASSERT_TRUE(enhCalcActive());
    play("var score\ninsert calc Script");
    ASSERT_TRUE(iconExprStore(icon("Script"), PropertyTag::Calculation, "score := 1"));
    play("openicon Script");
    EXPECT_EQ(calcWindowGetText(icon("Script")), "score := 1");
    play("key KeypadEnter");
    EXPECT_FALSE(calcWindowOf(icon("Script")));
    EXPECT_EQ(iconExpressionText(icon("Script"), PropertyTag::Calculation), "score := 1");
    EXPECT_EQ(getenv("CALC_EDITOR_TEXT_ROOM"), nullptr);
    restartApplication();
}

}  // namespace
}  // namespace loom
