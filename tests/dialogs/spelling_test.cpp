/*
 * Plays command scripts against the Spelling dialog and compares what they print, and the state
 * they leave, with what is expected; two tests at the end call the scoring and word-cutting
 * functions directly. A script runs from the menu command to the last answer, and its output is
 * the record of the check. While a word is offered, item #7 holds that word and item #8 its
 * replacement. Tests prepare titles, display text, keywords or a selection first, since the focus
 * and the selection at the start decide what is checked and what must be restored.
 */
#include "core/settings/settings.h"
#include "dialogs/calculation/calc_window.h"
#include "dialogs/spelling/spelling_engine.h"
#include "dialogs/spelling/spelling_search.h"
#include "displayedit/typing/text_in_edit.h"
#include "engine/run/run_alerts.h"
#include "graphics/screen/host.h"
#include "mapwin/library/library_editor.h"
#include "mapwin/library/library_files.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/map_test.h"
#include "platform/base/scope.h"
#include "platform/controls/edit.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/windows/focus.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/libraries/link_resolve.h"
#include "text/search/display_texts.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/dialog/calculation_windows.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// All three boxes are set by name, so a check begun this way does not depend on how an earlier one
// left them. The scope is not set here; a test that cares about it builds its own script.
constexpr std::string_view kStart =
    "menu Zorbs/Spelling...\nset Icon Titles = on\nset Display Contents = on\nset Keywords = on\n"
    "press Start Checking\n";

// Adds to the map tests a way to run a check and collect its results, and a way to read back the
// text of a display after a correction.
class Spelling : public MapTest {
protected:
    /// Plays a check, which must be one script since the dialogs are modal, and gives the VALUEs of the
    /// commands that have one, with the alerts among them.
    std::vector<std::string> check(const std::string& steps) {
        // The steps follow the press of Start Checking, so the first of them already acts on the
        // first word offered.
        std::istringstream output(play(std::string(kStart) + steps));
        std::vector<std::string> values;
        for (std::string line; std::getline(output, line);) {
            // The space matters: a command without a value prints a bare "ok", which is passed
            // over. "ok Helo" gives "Helo", while an alert keeps its prefix and so cannot be
            // mistaken for an offered word.
            if (line.starts_with("ok ")) values.push_back(line.substr(3));
            if (line.starts_with("alert ")) values.push_back(line);
        }
        return values;
    }

    // Gives only the first text of the display, or an empty string when it has none, so a test
    // with several texts cannot see the others through it.
    std::string displayText(std::string_view title) {
        const std::vector<std::string> texts = displayTextsOf(icon(title), PigFieldMode::Source);
        return texts.empty() ? "" : texts.front();
    }
};

using Values = std::vector<std::string>;

// Item number of the Ignore button, for the test that sends the button's command itself instead of
// playing a press.
constexpr int kIgnoreItem = 3;

TEST_F(Spelling, EachMisspelledWordIsOfferedInPlaceAndChangedIgnoredOrAdded) {
    play(
        "insert wait Helo there\ninsert display Page\nedit Page\ntool Text\nclick 40 40\n"
        "type A tast (recieve), tast again.\nendedit\nhand end\ninsert wait Pause");
    // Two keywords, of which only "zorbix" is misspelled: that it alone is offered shows that the
    // keywords are looked at one by one.
    ASSERT_EQ(iconSetKeywords(icon("Pause"), {"zorbix", "plain"}), Error::None);
    // The selection and the top window are recorded before the check, because showing each word in
    // place moves the author elsewhere.
    play("selecticon Pause");
    const Window map = wndTopChild();

    // Ignore All passes a word for the rest of the check, and Add keeps it in the personal dictionary.
    EXPECT_EQ(check("text #7\ntext #8\npress Change\n"
                    "text #7\nset #8 = taste\npress Change\n"
                    "text #7\ntext #8\npress Change\n"
                    "text #7\npress Ignore All\n"
                    "text #7\npress Add"),
              (Values{"Helo", "Help", "tast", "recieve", "receive", "tast", "zorbix",
                      "alert Spell check Complete !"}));
    // The icon is looked up by its corrected title, so this fails as well if the change never
    // reached the title.
    EXPECT_EQ(titleGet(icon("Help there")), "Help there");
    // The first "tast" was changed and the second passed by Ignore All, so only one differs. The
    // brackets and commas around the words stay as they were typed.
    EXPECT_EQ(displayText("Page"), "A taste (receive), tast again.");

    // The author is back where they were.
    EXPECT_EQ(wndTopChild(), map);
    EXPECT_EQ(valueOf("selection"), "Pause");

    // The restart separates what is stored from what was held for one check: the added word must
    // still be known afterwards, and it covers the capitalised "Zorbix" too.
    restartApplication();
    play("insert wait zorbix Zorbix");
    EXPECT_EQ(check(""), (Values{"alert Spell check Complete !"}));
}

TEST_F(Spelling, EachScopeOffersOnlyTheWordsOfItsIcons) {
    play("insert wait Helo\ninsert map Chapter\ninsert wait Wrld");
    // Opens the map's own window, so that the next two icons are inserted inside Chapter and not
    // beside it.
    mapOpenWindowChain(icon("Chapter"));
    play("insert wait Tast\ninsert wait Recieve");
    // Each word is ignored in turn; the alert comes after the last.
    const auto offered = [this](const std::string& scope, int words) {
        // Two commands for each word, one to read it and one to pass it. The count has to match
        // the words in the scope, or the script and the dialog fall out of step.
        std::string steps;
        for (int word = 0; word < words; ++word) steps += "text #7\npress Ignore\n";
        std::istringstream output(play("menu Zorbs/Spelling...\nset Icon Titles = on\nset Check = " + scope +
                                       "\npress Start Checking\n" + steps));
        Values seen;
        for (std::string line; std::getline(output, line);) {
            if (line.starts_with("ok ")) seen.push_back(line.substr(3));
            if (line.starts_with("alert ")) seen.push_back(line);
        }
        return seen;
    };
    const std::string complete = "alert Spell check Complete !";
    // Helo and Wrld lie outside Chapter, so only the two titles of the open window may appear.
    EXPECT_EQ(offered("Current Map Window", 2), (Values{"Tast", "Recieve", complete}));
    play("selecticon Recieve");
    EXPECT_EQ(offered("Selected Icons", 1), (Values{"Recieve", complete}));
    // The selection comes before the flags.
    play("drop start before Tast\nhand after Tast\nselecticon Recieve");
    // By now icons are selected, both flags are set and the paste hand has been placed, so every
    // conditional scope of this listing can be offered at once. Cancel leaves without a check.
    const std::string choices = play("menu Zorbs/Spelling...\nchoices Check\npress Cancel");
    EXPECT_NE(choices.find("[Untitled], Current Map Window, From Paste Hand, Selected Icons, Between Flags"),
              std::string::npos)
        << choices;
    // The file is walked in course order, not in order of insertion: Chapter's contents come
    // between Helo and Wrld although Wrld was inserted before them.
    EXPECT_EQ(offered("[Untitled]", 4), (Values{"Helo", "Tast", "Recieve", "Wrld", complete}));
}

TEST_F(Spelling, TheToolboxDisplayAndHighlightedTextAreCheckedAlone) {
    const auto offered = [this](const std::string& scope, int words) {
        // The controls are listed after the scope is set, because the scope decides whether the
        // check boxes are enabled.
        std::string steps =
            "menu Zorbs/Spelling...\nset Check = " + scope + "\nwindows\npress Start Checking\n";
        for (int word = 0; word < words; ++word) steps += "text #7\npress Ignore\n";
        std::istringstream output(play(steps));
        Values seen;
        for (std::string line; std::getline(output, line);) {
            // The listing line of one check box stands for the boxes, and is turned into a short
            // marker that sits before the words in the result.
            if (line.find("\"Keywords\"") != std::string::npos)
                seen.push_back(line.ends_with("disabled") ? "boxes off" : "boxes on");
            // Lines with a quote belong to the listing of controls; the words used in these tests
            // contain none.
            if (line.starts_with("ok ") && line.find('"') == std::string::npos)
                seen.push_back(line.substr(3));
            if (line.starts_with("alert ")) seen.push_back(line);
        }
        return seen;
    };
    const std::string complete = "alert Spell check Complete !";

    // In a title that is being edited, only its selection; the check boxes say nothing then.
    play("insert wait Helo\ninsert wait Helo Wrld Tast");
    mapBeginTitleEdit(icon("Helo Wrld Tast"));
    // In "Helo Wrld Tast", 5 is the W and 9 is just past the d, so the range covers "Wrld" and the
    // end is exclusive.
    setEditSelection(mapTitleEditControl(), {5, 9});
    EXPECT_EQ(offered("Highlighted Text", 1), (Values{"boxes off", "Wrld", complete}));
    // A longer word in place of one moves the end of the selection with it.
    play("insert wait Helo Tast Wrld");
    // The range covers "Helo Tast". Replacing Helo with the seven letters of Hellooo moves the end
    // from 9 to 12, and Tast now lies at 8 to 12. With the end left at 9 the check would stop
    // inside it.
    setEditSelection(mapTitleEditControl(), {0, 9});
    const std::string changed = play(
        "menu Zorbs/Spelling...\nset Check = Highlighted Text\npress Start Checking\n"
        "set #8 = Hellooo\npress Change\ntext #7\npress Ignore");
    // The alert must follow Tast directly, which shows that Wrld, beyond the selection, was not
    // offered. The cut of 6 drops "alert " from the constant so that the line can be joined here.
    EXPECT_NE(changed.find("ok Tast\nalert " + complete.substr(6)), std::string::npos) << changed;
    EXPECT_EQ(titleGet(icon("Hellooo Tast Wrld")), "Hellooo Tast Wrld");

    // Only "wrld" is highlighted in the text being typed.
    play(
        "insert display Page\nedit Page\ntool Text\nclick 40 40\ntype Tast wrld recieve\n"
        "key Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\n"
        "key Shift+Left\nkey Shift+Left\nkey Shift+Left\nkey Shift+Left");
    // The typed text is 17 characters long: eight steps left put the caret at 9, and four more
    // with Shift extend the selection back to 5.
    EXPECT_EQ(offered("Highlighted Text", 1), (Values{"boxes off", "wrld", complete}));
    // The text is in edit again, with its selection.
    ASSERT_TRUE(tbGetEditText());
    EXPECT_EQ(tbGetEditText()->selection, (TextRange{5, 9}));

    // Texts selected as objects are checked whole, and only they, and stay selected.
    play("tool Pointer\ntool Text\nclick 40 160\ntype Zorqx\ntool Pointer\nclick 45 45");
    // The asterisk marks the first listed object as selected. The click at 45 45 picks the first
    // text and leaves Zorqx unselected, so Zorqx must be missing from the words below.
    ASSERT_EQ(valueOf("objects").substr(0, 6), "*text ");
    EXPECT_EQ(offered("Highlighted Text", 3), (Values{"boxes off", "Tast", "wrld", "recieve", complete}));
    EXPECT_EQ(valueOf("objects").substr(0, 6), "*text ");

    // The Toolbox's icon alone.
    play("edit Page");
    play(
        "menu Zorbs/Spelling...\nset Check = ToolBox Display\nset Icon Titles = on\nset Display Contents = "
        "on\n"
        "press Cancel");
    // Both texts of the display are offered here, Zorqx included, but none of the misspelled
    // titles elsewhere in the file. Unlike with highlighted text, the check boxes stay enabled.
    EXPECT_EQ(offered("ToolBox Display", 4),
              (Values{"boxes on", "Tast", "wrld", "recieve", "Zorqx", complete}));
}

TEST_F(Spelling, TheAuthorIsPutBackInTheEditorThatHadTheFocusWithItsSelection) {
    const std::string complete = "alert Spell check Complete !";
    const EditRange selection{5, 9};
    // The check of the whole file shows a word elsewhere first, in a title of its own.
    play("insert calc Sum\ninsert wait Helo\ninsert wait Good Wrld day");
    const Window map = wndTopChild();

    // A title being edited in the map.
    mapBeginTitleEdit(icon("Good Wrld day"));
    setEditSelection(mapTitleEditControl(), selection);
    // Helo belongs to another icon, so the check has to leave the title in edit and return to it.
    // Both words are ignored, so the old range still fits the text.
    EXPECT_EQ(check("text #7\npress Ignore\ntext #7\npress Ignore"), (Values{"Helo", "Wrld", complete}));
    ASSERT_TRUE(mapTitleEditControl());
    EXPECT_EQ(mapTitleEditIcon(), icon("Good Wrld day"));
    EXPECT_EQ(editSelection(mapTitleEditControl()), selection);
    // The map's title edit is closed before the library part, so that a title left in edit there
    // cannot be taken for the one under test.
    ASSERT_TRUE(mapEndTitleEdits());

    // A title being edited in a library window, whose words a check of the library offers.
    const LibraryIndex library = libNewCommand();
    // Adding the icon to the library gives it a linked icon there, which is the one renamed and
    // edited from here on.
    ASSERT_TRUE(editOpPerform(
        {.code = EditOpCode::AddToLibrary, .window = fileRecord(library)->window, .icon = icon("Sum")}));
    const IconId shared = libLinkedIcon(icon("Sum"));
    // The new title has its second word at 5 to 9 again, so the same selection serves for both
    // editors.
    ASSERT_TRUE(editOpPerform({.code = EditOpCode::Rename, .icon = shared, .text = "Helo Wrld"}));
    (void)map;
    // The library window must be in front with its title in edit when the check starts, since that
    // is the place to which the author has to be returned.
    wndBringToFront(fileRecord(library)->window);
    libWindowSelectIcon(shared, LibraryField::Title);
    setEditSelection(libWindowEditControl(), selection);
    EXPECT_EQ(check("text #7\npress Ignore\ntext #7\npress Ignore"), (Values{"Helo", "Wrld", complete}));
    ASSERT_TRUE(libWindowEditControl());
    EXPECT_EQ(libWindowEditIcon(), shared);
    EXPECT_EQ(editSelection(libWindowEditControl()), selection);
    // Only its selection, when that is what is checked.
    const std::string inLibrary = play(
        "menu Zorbs/Spelling...\nset Check = Highlighted Text\npress Start Checking\ntext #7\npress Ignore");
    // Wrld is followed directly by the alert, so Helo in the same title was left out.
    EXPECT_NE(inLibrary.find("ok Wrld\nalert " + complete.substr(6)), std::string::npos) << inLibrary;
    restartApplication();
}

TEST_F(Spelling, AllOfTheHighlightedTextStaysHighlightedAfterACorrectionInIt) {
    play("insert wait Good Wrld day");
    mapBeginTitleEdit(icon("Good Wrld day"));
    setEditSelection(mapTitleEditControl(), {5, 9});
    play(
        "menu Zorbs/Spelling...\nset Check = Highlighted Text\npress Start Checking\nset #8 = World\npress "
        "Change");
    ASSERT_TRUE(mapTitleEditControl());
    EXPECT_EQ(windowText(mapTitleEditControl()), "Good World day");
    // World is one letter longer than Wrld, so the end moves from 9 to 10. Keeping {5, 9} would
    // leave the d out of the highlight.
    EXPECT_EQ(editSelection(mapTitleEditControl()), (EditRange{5, 10}));
    ASSERT_TRUE(mapEndTitleEdits());
}

TEST_F(Spelling, TheHighlightedTextOfAScriptIsCheckedAloneAndStaysHighlighted) {
    // The enhanced editor does not tell its selection; the plain edit does.
    const std::string lacking =
        pathFromHost(*pathToHost(moduleFolder(ModuleFolder::Modules)) + "/../equipment/calc_editor_lacking/");
    setModuleFolderForTesting(ModuleFolder::Modules, lacking);
    // The application is restarted while the folder is replaced, so that it starts with the plain
    // edit, whose selection can be read.
    restartApplication();
    setModuleFolderForTesting(ModuleFolder::Modules, {});
    const std::string complete = "alert Spell check Complete !";
    // A script that compiles, which the check must not store in the author's place nor close.
    play("var x\ninsert wait Tast\ninsert calc Sum");
    // Inserting leaves a title in edit. It is ended here, so that the script's selection is the
    // only highlighted text.
    ASSERT_TRUE(mapEndTitleEdits());
    const Window map = wndTopChild();
    // Its window lies behind the map, from where the check starts.
    windOpen(WindowType::Calculation, icon("Sum").bits());
    // In this text Wrld takes 12 to 16 and Helo 17 to 21, which are the two ranges selected in
    // turn below.
    ASSERT_TRUE(calcWindowSetText(icon("Sum"), "x := 1 -- a Wrld Helo"));
    ASSERT_TRUE(calcWindowSelect(icon("Sum"), {12, 16}));
    wndBringToFront(map);
    const std::string checked = play(
        "menu Zorbs/Spelling...\nset Check = Highlighted Text\npress Start Checking\ntext #7\npress Ignore");
    EXPECT_NE(checked.find("ok Wrld\nalert " + complete.substr(6)), std::string::npos) << checked;
    // The script window was read from behind: the map must still be on top, and the script's
    // selection unchanged.
    EXPECT_EQ(wndTopChild(), map);
    EXPECT_EQ(calcWindowSelection(icon("Sum")), (EditRange{12, 16}));
    // With the window in front, its selection is offered too.
    const Window calculation = wndFindByType(WindowType::Calculation);
    wndBringToFront(calculation);
    ASSERT_TRUE(calcWindowSelect(icon("Sum"), {17, 21}));
    const std::string inFront = play(
        "menu Zorbs/Spelling...\nset Check = Highlighted Text\npress Start Checking\ntext #7\npress Ignore");
    EXPECT_NE(inFront.find("ok Helo\nalert " + complete.substr(6)), std::string::npos) << inFront;
    EXPECT_EQ(wndTopChild(), calculation);
    // A word changed there is changed in the window, which keeps the whole highlighted text highlighted.
    ASSERT_TRUE(calcWindowSelect(icon("Sum"), {12, 21}));
    // The selection covers both words. Wrld is changed and Helo then ignored, so the end of the
    // range moves by one, from 21 to 22.
    play(
        "menu Zorbs/Spelling...\nset Check = Highlighted Text\npress Start Checking\nset #8 = World\n"
        "press Change\npress Ignore");
    EXPECT_EQ(calcWindowGetText(icon("Sum")), "x := 1 -- a World Helo");
    EXPECT_EQ(calcWindowSelection(icon("Sum")), (EditRange{12, 22}));
    // The correction lives in the window's text only; nothing may have been stored in the icon by
    // the check.
    EXPECT_TRUE(iconPropGet(icon("Sum"), PropertyTag::Calculation).empty());
    // Makes the call available as a script command, so that it runs inside the play whose "answer
    // No" deals with the question about the unsaved script.
    commands["applycalculations"].play = [](drive::Call&) { (void)applyCalculationWindows(); };
    play("answer No\napplycalculations");
    restartApplication();
}

TEST_F(Spelling, AnAccentedWordIsCheckedWhole) {
    // A word is never cut at its accent, and the personal dictionary holds accented words too.
    play("insert wait naïve cafés tastx");
    EXPECT_EQ(check("text #7\npress Add\ntext #7\npress Ignore\ntext #7\npress Ignore"),
              (Values{"naïve", "cafés", "tastx", "alert Spell check Complete !"}));
    // naïve was added and passes now, while cafés was merely ignored and comes up again. Done ends
    // the check with the same alert as a full run, even though tastx has not been reached.
    EXPECT_EQ(check("text #7\npress Done"), (Values{"cafés", "alert Spell check Complete !"}));
}

TEST_F(Spelling, EscBetweenWordsEndsTheCheckAndSaysSo) {
    play("insert wait Helo\ninsert wait Wrld");
    // Esc waits in the queue when Ignore goes on to the next word.
    commands["ignorewithesc"].play = [](drive::Call&) {
        const Window dialog = activeWindow();
        injectKeyStroke({VirtualKey::Escape});
        sendMessage(Message::command(dialog, kIgnoreItem, 0, dlgItem(dialog, kIgnoreItem)));
    };
    // Wrld is not offered, and the alert is the one for an aborted check, not the complete one.
    EXPECT_EQ(check("text #7\nignorewithesc"), (Values{"Helo", "alert Spell check Aborted"}));
}

TEST_F(Spelling, TheOptionsChooseTheDictionariesAndCorrectionWithoutAsking) {
    play("insert wait Helo wrld");
    // In the Options dialog #3 names the main dictionary and #4 turns on correction without
    // asking; these are not the items with the same numbers in other dialogs.
    play("menu Zorbs/Spelling...\npress Options...\nset #3 = xx_XX\npress OK\npress Cancel");
    EXPECT_EQ(readSetting("SSCE User", "MainLexFiles"), "xx_XX");
    // With a dictionary that does not exist the first output is the alert about it, before any
    // word is offered.
    EXPECT_NE(check("").front().find("cannot be opened"), std::string::npos);

    play("menu Zorbs/Spelling...\npress Options...\nset #3 = en_US\nset #4 = on\npress OK\npress Cancel");
    // No words are among the values, since each one is replaced by its best suggestion without a
    // stop; the title below shows that the replacements were made.
    EXPECT_EQ(check(""), (Values{"alert Spell check Complete !"}));
    EXPECT_EQ(outline(), "Help weld");
}

TEST_F(Spelling, CorrectingWithoutAskingIsNotStoppedByAScreenBufferThatCannotBeMade) {
    play("insert display Page\nedit Page\ntool Text\nclick 40 40\ntype A tast.\nendedit\nhand end");
    play("menu Zorbs/Spelling...\npress Options...\nset #4 = on\npress OK\npress Cancel");
    // The paints of the displays that the check opens fail to make a buffer.
    const ScopedValue failing(screenHooks().pollSound,
                              [] { screenHooks().reportBufferFailure(Error::OutOfMemory); });
    exRearmRunAlerts();  // An earlier test may have had the one alert of the run shown.
    EXPECT_EQ(check(""), (Values{"alert Spell check Complete !"}));
    // The text was corrected despite the failing paints, and the full stop after the word was
    // kept.
    EXPECT_EQ(displayText("Page"), "A tats.");
}

TEST_F(Spelling, StartCheckingWantsSomethingToCheck) {
    play("insert wait Helo");
    const std::string dialog = play(
        "menu Zorbs/Spelling...\nset Icon Titles = off\nset Display Contents = off\nset Keywords = "
        "off\nwindows");
    // With all three boxes off there is nothing to look at, so the button is disabled. The match
    // includes the button's position and size, so moving it in the dialog breaks this test as
    // well.
    EXPECT_NE(dialog.find("\"Start Checking\" 310 12 109 25 disabled"), std::string::npos) << dialog;
}

// The scope of the last check is chosen again when it is offered, and otherwise the first one.
TEST_F(Spelling, AScopeThatIsNoLongerOfferedGivesWayToTheFirst) {
    play("insert display Page\nedit Page\ntool Text\nclick 40 40\ntype A tast.");
    // Leaves ToolBox Display as the last scope used, then closes the display, so that this scope
    // is no longer among the choices.
    play("menu Zorbs/Spelling...\nset Check = ToolBox Display\npress Start Checking\npress Ignore\nendedit");
    const std::string again = play(
        "menu Zorbs/Spelling...\nget Check\nfieldstate Icon Titles\npress Start Checking\ntext #7\n"
        "press Ignore");
    // In order: the scope now chosen, the state of the Icon Titles box, the bare "ok" of the
    // press, and the word. The word is found in the display's contents through the whole file,
    // where before it came from the open display.
    EXPECT_NE(again.find("ok [Untitled]\nok enabled\nok\nok tast\nalert Spell check Complete !"),
              std::string::npos)
        << again;
}

TEST_F(Spelling, ClosingTheDialogByItsCloseBoxChecksNothing) {
    play("insert wait Helo");
    const std::string closed = play("menu Zorbs/Spelling...\nwindow Spelling\nclosebox\nwindow\nwindows");
    // A check would end with an alert even if it found nothing, so the absence of one shows that
    // none ran. The listing below shows that no dialog is left open.
    EXPECT_EQ(closed.find("alert"), std::string::npos) << closed;
    EXPECT_EQ(closed.find("dialog"), std::string::npos) << closed;
}

TEST_F(Spelling, AWordLongerThanTheCheckedPartIsChangedWhole) {
    const std::string longWord(40, 'q');
    play("insert wait Say (" + longWord + "), now");
    const Values offered = check("text #7\nset #8 = word\npress Change");
    // Only the first letters, up to the limit, are offered; the change must still replace all
    // forty, or the rest of the q's would remain behind "word" in the title.
    EXPECT_EQ(offered.front(), std::string(kSpellWordLimit, 'q'));
    EXPECT_TRUE(icon("Say (word), now"));
}

TEST_F(Spelling, ThePersonalDictionaryIsSeenAndChangedInItsDialog) {
    play("insert wait zorbix quuxle");
    constexpr std::string_view kOpen = "menu Zorbs/Spelling...\npress Dictionary...\n";
    play(std::string(kOpen) +
         "set #3 = zorbix\npress Add\nset #3 = quuxle\npress Add\npress OK\npress Cancel");
    // Neither word is offered, so both additions were kept by the dictionary dialog's OK.
    EXPECT_EQ(check(""), (Values{"alert Spell check Complete !"}));

    // A deleted word is misspelled again; Cancel leaves the words as they were.
    const std::string listed =
        play(std::string(kOpen) +
             "choices #4\nset #4 = quuxle\npress Delete\npress OK\npress Dictionary...\n"
             "set #3 = plonk\npress Add\npress Cancel\npress Cancel");
    // The list is sorted: quuxle comes first although it was added second.
    EXPECT_NE(listed.find("quuxle, zorbix"), std::string::npos) << listed;
    // quuxle is offered again because its deletion was confirmed with OK, while zorbix still
    // passes. The later Cancel must not undo that earlier OK.
    EXPECT_EQ(check("text #7\npress Ignore"), (Values{"quuxle", "alert Spell check Complete !"}));
}

TEST_F(Spelling, APersonalDictionaryThatCannotBeMadeIsToldOf) {
    play("insert wait Helo");
    folder.write("taken");  // a file where the dictionary's folder would be
    ASSERT_TRUE(writeSetting("SSCE User", "UserLexPath", folder.path("taken")));
    // The script needs one Cancel more than usual: after the failed OK the dictionary dialog is
    // still open, so the first closes it and the second closes Spelling.
    const std::string said = play(
        "menu Zorbs/Spelling...\npress Dictionary...\nset #3 = word\npress Add\npress OK\npress Cancel\n"
        "press Cancel");
    // The alert names what went wrong, not the file.
    const size_t told =
        said.find("alert The new file cannot be created because the following error has occurred: ");
    ASSERT_NE(told, std::string::npos) << said;
    // Cuts out the alert's own line, so that the two tests below do not look at other output.
    const std::string line = said.substr(told, said.find('\n', told) - told);
    EXPECT_EQ(line.find("Personal Dictionary"), std::string::npos) << line;
    // An ending of ": ." would mean that the description of the error came out empty.
    EXPECT_FALSE(line.ends_with(": .")) << line;
}

TEST(SpellingSuggestions, OnlyThoseNearTheBestAreOffered) {
    // Each suggestion is named after its score, so the expected lists show directly which scores
    // were kept.
    const auto scored = [](std::vector<int> scores) {
        std::vector<SpellingSuggestion> suggestions;
        for (const int score : scores) suggestions.push_back({"w" + std::to_string(score), score});
        return spellOffered(suggestions);
    };
    // Scores down to 20 below the best are kept: with 90 on top, 70 stays and 69 goes.
    EXPECT_EQ(scored({90, 75, 70, 69}), (std::vector<std::string>{"w90", "w75", "w70"}));
    // There is a floor of 60 as well. Here the best is 59, so nothing is offered, however close
    // the others are.
    EXPECT_EQ(scored({59, 58}), std::vector<std::string>());
    // The floor outweighs the distance from the best: 59 is only 11 below 70 and still goes.
    EXPECT_EQ(scored({70, 60, 59}), (std::vector<std::string>{"w70", "w60"}));
    // Twelve equally good suggestions pass both limits, so only the cap on their number cuts the
    // list.
    EXPECT_EQ(scored(std::vector<int>(12, 85)).size(), kSpellSuggestionLimit);

    // The figures fit a loss of 15 for each letter changed, added or swapped with its neighbour:
    // teh to the is one swap, 85; wrld to would takes two edits, 70; abc to xyz takes three, 55. A
    // difference in case alone costs 5.
    const std::tuple<std::string, std::string, int> scores[] = {
        {"teh", "the", 85},    {"recieve", "receive", 85}, {"paris", "Paris", 95}, {"helo", "hello", 85},
        {"wrld", "would", 70}, {"abc", "xyz", 55},         {"quuxle", "a", 10},    {"same", "same", 100},
    };
    for (const auto& [word, suggestion, score] : scores)
        EXPECT_EQ(spellingScore(word, suggestion), score) << word;
}

TEST(SpellingWords, PunctuationAroundAWordIsLeftOut) {
    // Each row gives the token, the word expected in it and the index where that word starts. An
    // inner apostrophe belongs to the word, \xe9 is a single byte, and tokens without letters have
    // no word, written here as an empty one.
    const std::tuple<std::string, std::string, int> cases[] = {
        {"(word),", "word", 1},
        {"don't", "don't", 0},
        {"\"caf\xe9\"", "caf\xe9", 1},
        {"...", "", 0},
        {"42", "", 0},
        {std::string(40, 'a'), std::string(kSpellWordLimit, 'a'), 0},
    };
    for (const auto& [token, word, start] : cases) {
        const std::optional<SpellWord> found = spellWordOf(token);
        EXPECT_EQ(found ? found->word : "", word) << token;
        // The start is compared only when there is a word, so the 0 in the rows without one has no
        // meaning.
        if (found) {
            EXPECT_EQ(found->start, start) << token;
        }
    }
}

}  // namespace
}  // namespace loom
