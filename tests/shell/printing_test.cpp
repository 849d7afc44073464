/*
 * Prints courses and variables into a PDF file and reads that file back as text, page count,
 * orientation or dark pixels. The fixture makes a file in the test's folder the printer and puts
 * the earlier printer back afterwards. The tests build icons with play scripts or through the
 * storage functions, print through the menu, the command line or a command, and look for lines
 * that must appear and for lines that must not. Where a test prints more than once, it reads the
 * file again after each print.
 */
#include <filesystem>
#include <regex>

#include "core/settings/settings.h"
#include "engine/tracking/stored_expression.h"
#include "lang/variables/user_variables.h"
#include "platform/base/scope.h"
#include "platform/drawing/printer.h"
#include "shell/app/application.h"
#include "shell/app/command_line.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/slots/file_slot.h"
#include "support/application_test.h"
#include "support/pdf_pages.h"

namespace loom {
namespace {

class Printing : public ApplicationTest {
protected:
    // Play scripts name icons by their titles while the storage functions take ids; this leads
    // from the one to the other.
    static IconId icon(std::string_view title) { return iconFindByTitle(kCourseFile, title); }

    // The member is initialised before the body runs, so the earlier printer is saved before the
    // new one replaces it. The base class is complete by then, which pdf() needs for its folder.
    Printing() : previousPrinter_(printerFile().value_or("")) { setPrinterFile(pdf()); }
    ~Printing() override { setPrinterFile(previousPrinter_); }

    std::string pdf() const { return folder.hostPath("printed.pdf"); }

    std::string previousPrinter_;

    // A created icon has no place in the course until it is linked. Linking it as the last child
    // means that repeated calls keep their order on the flowline.
    static IconId addIcon(IconId parent, IconType type, const std::string& title) {
        const IconId icon = iconCreate(kCourseFile, type, title);
        iconLinkLast(icon, parent);
        return icon;
    }

    /// The dark pixels of the first page, at 50 dots to the inch.
    int darkPixelsOfFirstPage() {
        // A pixel counts as dark when its three channels add up to less than 384. The colour (200,
        // 100, 50) makes 350 and counts; the grey (128, 128, 128) makes exactly 384 and does not.
        return pdfFirstPagePixelCount(
            pdf(), [](int red, int green, int blue) { return red + green + blue < 3 * 128; });
    }
};

TEST_F(Printing, AFlowlineOfManyIconsPrintsEveryTitleOnPagesThatBreakBetweenRows) {
    const IconId course = topIcon(kCourseFile);
    std::vector<std::string> titles;
    for (int n = 0; n < 300; ++n) {
        // Decisions fall on n = 7, 57, 107, 157, 207 and 257, so six of the 300 icons have
        // branches.
        const IconType type = n % 50 == 7 ? IconType::Decision : IconType::Calc;
        titles.push_back("Step " + std::to_string(n + 1));
        const IconId icon = addIcon(course, type, titles.back());
        if (type != IconType::Decision) continue;
        // One branch has more paths than columns, and shows the first ones beside its scroll bar.
        for (int path = 0; path < (n == 57 ? 8 : 3); ++path) {
            const std::string title = "Path " + std::to_string(n + 1) + "." + std::to_string(path + 1);
            // For n = 57 the eight paths are Path 58.1 to Path 58.8. All are added to the course,
            // but the last three are not expected in print. The other branches have three paths,
            // and all of those are expected.
            if (path < 5) titles.push_back(title);
            addIcon(icon, IconType::Map, title);
        }
    }
    play("menu File/Print...\npress Print...");

    const std::string text = pdfText(pdf());
    for (const std::string& title : titles) {
        // White space or the end of the text has to follow the title; without that, Step 1 would
        // also be found inside Step 10.
        EXPECT_TRUE(std::regex_search(text, std::regex(title + "(\\s|$)"))) << title;
    }
    EXPECT_GT(pdfPageCount(pdf()), 4);
    EXPECT_GT(darkPixelsOfFirstPage(), 500);  // the flowline, the pictures and the branches
}

TEST_F(Printing, TheVariablesWindowInFrontPrintsTheVariables) {
    play("var score total\ncalc\nscore := 12\n.");
    // The carriage return breaks the description into two lines, so its halves are looked for
    // separately below.
    ASSERT_EQ(varSetDescription(fileHolder(kCourseFile), varFindUser(fileHolder(kCourseFile), "score"),
                                "Points so far\rout of ten"),
              Error::None);
    // Print takes its subject from the window in front, so the Variables window has to be opened
    // right before it.
    play("menu Window/Variables\nmenu File/Print...\npress Print...");
    const std::string text = pdfText(pdf());
    for (const std::string line : {"Variables of", "score", "total", "Current value: 12", "Points so far",
                                   "out of ten", "Initial value: \"\""}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
    // Declaration order and alphabetical order agree for these two names, so this check holds for
    // either.
    EXPECT_LT(text.find("score"), text.find("total"));
}

TEST_F(Printing, ThePropertiesOfTheSelectedIconsArePrintedInTheWordsOfTheirDialogs) {
    play("build\n wait Hold click\n calc Sum\n.");
    // The script gives the icon no time limit; storing this expression is what brings the line
    // about the 5 seconds into print.
    ASSERT_EQ(exStoreExpression(icon("Hold"), PropertyTag::WaitTimeLimit, "5"), Error::None);
    play("selecticon Hold\nmenu File/Print...\npress The properties of the selected icons\npress Print...");
    const std::string text = pdfText(pdf());
    for (const std::string line : {"Wait Options: Hold", "Wait until mouse click.", "Time limit: 5 seconds."})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    // Options that are off print no line, and Sum is an icon outside the selection.
    for (const std::string line : {"keypress", "Show time remaining", "Sum"})
        EXPECT_EQ(text.find(line), std::string::npos) << line << " in\n" << text;

    // A Sound icon's count prints only while it plays a fixed number of times, in the texts for printing.
    play("build\n sound Beep plays=until count=4 stopwhen=1 rate=50\n.");
    play("selecticon Beep\nmenu File/Print...\npress The properties of the selected icons\npress Print...");
    const std::string sound = pdfText(pdf());
    for (const std::string line : {"Sound Icon Title: Beep", "Timing: Wait Until Done.", "Play: Until True.",
                                   "until condition is TRUE: 1", "Playback speed: 50 percent."})
        EXPECT_NE(sound.find(line), std::string::npos) << line << " in\n" << sound;
    // The count of 4 is stored but not in force. The search is for the bare digit, so no other
    // value, title or text in this print may contain a 4; anyone who changes the script has to
    // keep to that.
    EXPECT_EQ(sound.find("4"), std::string::npos) << sound;

    // A Calc icon says that it holds a script function.
    play("build\n calc Script\n.");
    iconSetInfo(icon("Script"), sel::kCalcIsFunction, true);
    play("selecticon Script\nmenu File/Print...\npress The properties of the selected icons\npress Print...");
    const std::string script = pdfText(pdf());
    EXPECT_NE(script.find("Contains Script Function"), std::string::npos) << script;

    // Every kind of icon has its heading.
    play(
        "build\n display Sky\n interaction Ask\n  map Yes\n erase Wipe\n motion Move\n navigate Go\n"
        " framework Book\n decision Pick\n movie Film\n sound Tune\n video Disc\n.");
    // Select All also takes the icons left from the steps above, so their texts are printed too.
    // The check below asks for the new titles alone.
    play(
        "menu Edit/Select All\nmenu File/Print...\npress The properties of the selected icons\npress "
        "Print...");
    const std::string all = pdfText(pdf());
    // Some headings put the title in quotation marks and others do not, so both forms count, as
    // long as the title follows a colon.
    for (const std::string title :
         {"Sky", "Ask", "Wipe", "Move", "Go", "Book", "Pick", "Film", "Tune", "Disc"})
        EXPECT_TRUE(all.find(": " + title) != std::string::npos ||
                    all.find(": \"" + title) != std::string::npos)
            << title << " in\n"
            << all;
}

TEST_F(Printing, EachDialogPrintsOnlyWhatTheIconsSettingsUse) {
    play("build\n interaction Ask\n  map Press on=key\n  map Point on=spot\n erase Wipe\n motion Move\n.");
    // The escaped \r separates two statements of the calculation. The second one is looked for in
    // print, which shows that the script does not end at the break.
    play("var n\nbuild\n decision Pick\n  map Left\n calc Sum: n := 1\\rn := n + 2\n.");
    iconSetInfo(icon("Point"), sel::kMatchDoubleClick, true);
    // A Keypress response keeps the Highlight option of a Hot Spot, which its page does not show.
    ASSERT_EQ(exStoreExpression(icon("Press"), PropertyTag::TitleExpression, "\"y\""), Error::None);
    iconSetInfo(icon("Press"), sel::kHighlightOnMatch, true);
    ASSERT_EQ(exStoreExpression(icon("Pick"), PropertyTag::RepeatTimes, "99 + 1"), Error::None);
    // The erase list holds the icon itself, and the print has to turn it back into a title: Erase
    // display at icon Ask.
    ASSERT_EQ(iconPropSetObjects(icon("Wipe"), PropertyTag::EraseList, {{icon("Ask")}}), Error::None);
    play(
        "menu Edit/Select All\nmenu File/Print...\npress The properties of the selected icons\npress "
        "Print...");
    const std::string text = pdfText(pdf());
    for (const std::string line : {"Keypress Response Options",
                                   "Title: \"Press\"",
                                   "Key(s): \"\"y\"\"",
                                   "Branch: try again.",
                                   "Properties: Decision Path: Left",
                                   "Erase: before next selection.",
                                   "Erase Icon Options: Wipe",
                                   "Erase display at icon Ask",
                                   "Hot Spot Response Options",
                                   "Match: double-click.",
                                   "Decision Options",
                                   "Title: \"Pick\".",
                                   "Calculation: Sum",
                                   "n := n + 2",
                                   "Motion Icon Title",
                                   "Title: \"Move\"",
                                   "Concurrency: wait until done.",
                                   "Seconds relate to time.",
                                   "Interaction Options",
                                   "Title: \"Ask\".",
                                   "Erase: Upon Exit.",
                                   "Type: Multiple Choice (C).",
                                   "Positioning: On Screen.",
                                   "Movable: Never."})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    // These belong to other kinds of response or to settings that are stored but not in force.
    // Highlight was set on the Keypress response above, and 99 + 1 is a repeat count on a Decision
    // that was not told to repeat a number of times.
    for (const std::string line : {"Pattern", "Menu Item", "Label", "Highlight", "Stop at Ends", "99 + 1"})
        EXPECT_EQ(text.find(line), std::string::npos) << line << " in\n" << text;

    // A Movie icon's value field prints for its way of playing only.
    play("build\n movie Film\n.");
    // Three expressions are stored below, but with this way of playing just the condition is in
    // force. Their texts differ, so a hit tells which field was printed, and an expression appears
    // as it was written: 66 + 1 and not 67.
    iconSetInfo(icon("Film"), sel::kMoviePlay, MoviePlay::UntilTrue);
    for (const auto& [tag, source] : {std::pair{PropertyTag::MovieTimes, "77 + 1"},
                                      {PropertyTag::MovieUntil, "66 + 1"},
                                      {PropertyTag::MovieTimesPerCycle, "55 + 1"}})
        ASSERT_EQ(exStoreExpression(icon("Film"), tag, source), Error::None);
    play("selecticon Film\nmenu File/Print...\npress The properties of the selected icons\npress Print...");
    const std::string movie = pdfText(pdf());
    EXPECT_NE(movie.find("66 + 1"), std::string::npos) << movie;
    for (const std::string line : {"77 + 1", "55 + 1"})
        EXPECT_EQ(movie.find(line), std::string::npos) << line << " in\n" << movie;
}

TEST_F(Printing, AResponsePrintsItsConditionAndTheNamesOfItsChoices) {
    play("var ready\nbuild\n interaction Ask\n  map Ready on=condition\n  map Drop on=target drop=back\n.");
    // Fetched by its place under Ask and not by title, since the title is about to change from
    // Ready to ready. For a conditional response the title is the condition, and it is printed as
    // such.
    const IconId ready = iconFirstChild(icon("Ask"));
    ASSERT_EQ(titleSet(ready, "ready"), TitleError::None);
    iconSetInfo(ready, sel::kAutoMatch, AutoMatch::WhenTrue);
    play(
        "selecticon ready, Drop\nmenu File/Print...\npress The properties of the selected icons\npress "
        "Print...");
    const std::string text = pdfText(pdf());
    for (const std::string line :
         {"Conditional Response Options", "Active if condition \"ready\" is TRUE.", "Automatic: when true.",
          "Target Area Response Options", "Put back if moved within target area."})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

// The field that the learner types into is printed after its interaction, its size and place as numbers or
// as the expressions that stand for them; an interaction without such a field prints none.
TEST_F(Printing, AnInteractionWhoseLearnerTypesPrintsTheOptionsOfItsTextField) {
    // Ask has a text response and so a field to type into; Pick has a response of another kind.
    // Both are selected for printing, so that the missing field of Pick can be checked as well.
    play("build\n interaction Ask\n  map owl on=text\n interaction Pick\n  map Yes\n.");
    // The rectangle runs from left 40 and top 60 to right 240 and bottom 80, which gives the
    // printed width 240 - 40 = 200 and height 80 - 60 = 20.
    ASSERT_EQ(iconPropSetRect(icon("Ask"), PropertyTag::EntryFieldRect, {40, 60, 240, 80}), Error::None);
    // The expression replaces the stored top in print. It comes to 60 like the rectangle's own
    // value, but the line must read 20 * 3.
    ASSERT_EQ(exStoreExpression(icon("Ask"), PropertyTag::EntryFieldY, "20 * 3"), Error::None);
    ASSERT_EQ(exStoreExpression(icon("Ask"), PropertyTag::CharacterLimit, "8"), Error::None);
    iconSetInfo(icon("Ask"), sel::kIgnoreNullEntries, true);
    play(
        "selecticon Ask, Pick\nmenu File/Print...\npress The properties of the selected icons\npress "
        "Print...");
    const std::string text = pdfText(pdf());
    const std::vector<std::string> lines = {"Interaction Text Field Options",
                                            "Title: \"Ask\".",
                                            "Width: 200",
                                            "Height: 20",
                                            "Left: 40",
                                            "Top: 20 * 3",
                                            "Limit to 8 characters.",
                                            "Ignore null entries."};
    size_t from = 0;
    for (const std::string& line : lines) {
        // Each search starts at the hit before, so the lines have to come in this order. A miss
        // ends the loop, because a search that starts at npos would fail for every line after it.
        from = text.find(line, from);
        EXPECT_NE(from, std::string::npos) << line << " in order in\n" << text;
        if (from == std::string::npos) break;
    }
    // The first and the last hit are the same place, so the heading occurs once: Ask printed it
    // and Pick did not.
    EXPECT_EQ(text.find("Interaction Text Field Options"), text.rfind("Interaction Text Field Options"))
        << text;
    EXPECT_EQ(text.find("Erase text on exit."), std::string::npos) << text;
}

TEST_F(Printing, ANavigateIconPrintsWhereItLeads) {
    play(
        "build\n navigate Go page=Two call=1\n navigate Back go=back\n navigate Nowhere\n framework Book\n"
        "  display Two\n.");
    play(
        "selecticon Go, Back, Nowhere\nmenu File/Print...\npress The properties of the selected icons\n"
        "press Print...");
    const std::string text = pdfText(pdf());
    // A navigation that calls its page prints the target after Call, so for Go the words Jump to:
    // Two must be missing. Nowhere was given no page and prints as unlinked.
    for (const std::string line :
         {"Navigation type: specific page", "Call: Two", "Navigation type: backup", "Jump to: Unlinked"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    for (const std::string line : {"Jump to: Two", "Entire File"})
        EXPECT_EQ(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST_F(Printing, AKnowledgeObjectIconPrintsItsWizardAndOptionsInSentences) {
    // Quiz gets a wizard, an id and both options, while Bare keeps its defaults. One print thus
    // shows both states of the lock, and shows that an empty wizard name does not leave a line
    // with nothing but a full stop.
    play("build\n knowledge Quiz\n knowledge Bare\n.");
    ASSERT_EQ(iconPropSetString(icon("Quiz"), PropertyTag::WizardName, "C:\\Wizards\\quiz.a6p"), Error::None);
    ASSERT_EQ(iconPropSetString(icon("Quiz"), PropertyTag::WizardId, "QuizMaker"), Error::None);
    iconSetInfo(icon("Quiz"), sel::kWizardRunInsert, true);
    iconSetInfo(icon("Quiz"), sel::kWizardLocked, true);
    play(
        "selecticon Quiz, Bare\nmenu File/Print...\npress The properties of the selected icons\npress "
        "Print...");
    const std::string text = pdfText(pdf());
    for (const std::string line :
         {"Knowledge Object Icon Options", "Wizards", "quiz.a6p.", "Knowledge Object ID: QuizMaker.",
          "Run wizard when inserted.", "Status: Locked.", "Status: Unlocked."})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    for (const std::string line : {"Lock flowline", "Empty, open", "When Saved in Model", "Wizard: ."})
        EXPECT_EQ(text.find(line), std::string::npos) << line << " in\n" << text;
}

// A sprite's mode prints by its name; a mode that has none, as a damaged course can hold, prints no line.
TEST_F(Printing, ASpriteIconPrintsItsModeByNameAndAModeWithoutANameNot) {
    // Mode 7 is printed as Alpha; 5 is a mode that has no name.
    iconSetInfo(addIcon(topIcon(kCourseFile), IconType::Sprite, "Known"), sel::kSpriteDrawMode, 7);
    iconSetInfo(addIcon(topIcon(kCourseFile), IconType::Sprite, "Damaged"), sel::kSpriteDrawMode, 5);
    play(
        "selecticon Known, Damaged\nmenu File/Print...\npress The properties of the selected icons\npress "
        "Print...");
    const std::string text = pdfText(pdf());
    EXPECT_NE(text.find("Mode: Alpha."), std::string::npos) << text;
    EXPECT_EQ(text.find("Mode: ."), std::string::npos) << text;
}

TEST_F(Printing, AFileNamedAfterSlashPIsPrinted) {
    addIcon(topIcon(kCourseFile), IconType::Calc, "Printed from the command line");
    play("save " + folder.hostPath("lesson.c6p"));
    // With the course closed, the text found in print has to come from the file that the command
    // line names.
    play("close");
    // The working folder belongs to the whole process and opening a course may change it, so it is
    // put back at the end for the tests that follow.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    // The command line is run as a play command, so that the script can go on to press Print... in
    // the dialog it brings up.
    commands["printfile"] = {
        "", [&](drive::Call&) {
            cmdlineOpenFile(cmdlineParse(std::vector<std::string>{"/P", folder.hostPath("lesson.c6p")}));
        }};
    play("printfile\npress Print...");
    EXPECT_NE(pdfText(pdf()).find("Printed from the command line"), std::string::npos);
    std::filesystem::current_path(workingFolder);
}

TEST_F(Printing, PageSetupIsKeptForTheNextRun) {
    setPageSetup({.landscape = true, .paper = "A4"});
    play("menu File/Page Setup...");
    // The setup is cleared after the menu command and before the restart. That the page is
    // landscape then has to come from what the command stored.
    setPageSetup({});
    restartApplication();
    addIcon(topIcon(kCourseFile), IconType::Calc, "Only");
    play("menu File/Print...\npress Print...");
    EXPECT_TRUE(pdfIsLandscape(pdf()));
    EXPECT_NE(pdfText(pdf()).find("Only"), std::string::npos);
}

TEST_F(Printing, ThePagesGoIntoTheFileChosenInThePrintDialogAlsoWithoutAPrinter) {
    // The desktop's printers, of which a test machine has none, and the print dialog's choice of a file.
    setPrinterFile(std::nullopt);
    const std::string chosen = folder.hostPath("chosen.pdf");
    setPrintDialogAnswer(chosen);
    // The answer is kept outside this test's objects, so the guard withdraws it however the test
    // is left; otherwise later tests would print into this file.
    const ScopeExit forget([] { setPrintDialogAnswer(std::nullopt); });
    addIcon(topIcon(kCourseFile), IconType::Calc, "Into the chosen file");
    play("menu File/Print...\npress Print...");
    EXPECT_NE(pdfText(chosen).find("Into the chosen file"), std::string::npos);

    // Print Screen prints where the dialog said.
    std::filesystem::remove(chosen);
    play("restart\nwait 100");
    cmdExecute(Command::PrintScreen);
    // The file of the first print was removed before, so the page counted here is the one that
    // Print Screen made.
    EXPECT_EQ(pdfPageCount(chosen), 1);
}

TEST_F(Printing, PrintScreenPrintsThePresentation) {
    play("restart\nwait 100");
    cmdExecute(Command::PrintScreen);
    EXPECT_GT(std::filesystem::file_size(pdf()), 0u);
    // An empty name is not the same as no printer file: here the default printer cannot be loaded,
    // and printing answers with an alert.
    setPrinterFile("");
    play("menu File/Print...\nlastalert\ncontains Cannot load default printer");
}

}  // namespace
}  // namespace loom
