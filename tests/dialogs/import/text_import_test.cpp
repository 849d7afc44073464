/*
 * Runs the text import by three routes and checks what it leaves in the course: direct calls with
 * bytes or a file, menu commands played as a script, and an importer module that the test drives
 * through a script file. Imports mostly go into an icon made for the test, and the checks then
 * read the outline, the shown text, the last alert or the text objects unpacked from the icon's
 * stored picture. The module tests also read two files left beside the script, a log of answers
 * and the packed text. Tests that go through several cases mostly play "new" before each, since
 * icons of an earlier case would change the outline and the counted titles.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "dialogs/import/text_import.h"
#include "displayedit/typing/text_in_edit.h"
#include "drive/flowline_builder.h"
#include "engine/presentation/presentation_window.h"
#include "graphics/display/display_list.h"
#include "graphics/display/picture_objects.h"
#include "lang/compiler/compiler.h"
#include "lang/variables/user_variables.h"
#include "media/import/importer_modules.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "storage/records/records.h"
#include "storage/references/back_references.h"
#include "support/application_test.h"
#include "support/dialog_play.h"
#include "support/fixture_modules.h"
#include "text/display/text_display_object.h"
#include "text/fields/embedded_fields.h"
#include "text/fields/field_code.h"
#include "text/layout/paragraph_info.h"
#include "text/layout/text_layout.h"
#include "text/layout/text_scrolling.h"
#include "text/object/text_edits.h"
#include "text/object/text_runs.h"
#include "text/packing/packed_text.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// Gives the tests a target icon, a direct import into it and filler text of an exact length. Tests
// that need other targets or a text being edited call the import functions themselves.
class TextImport : public ApplicationTest {
protected:
    IconId display(const std::string& title) {
        // The script command answers the new icon's identifier as a decimal number, which is
        // turned back into an IconId here. An answer that is not a number makes std::stoul throw,
        // so the test fails at this point instead of importing into a wrong icon.
        return IconId(uint32_t(std::stoul(valueOf("insert display " + title))));
    }

    TextImportResult import(std::string_view data, IconId target) {
        // Only the target is given and no text being edited, so the first page goes into the icon
        // itself.
        return textImportRtf(data, {.target = target});
    }

    static std::string words(size_t count) {
        std::string text(count, ' ');
        // Every sixth character is a space, so lines can break between words, and the result has
        // exactly count characters: words(12) is "abcde ghijk " with its closing space. There are
        // no line ends, braces or backslashes in it, so it reads the same as plain text and inside
        // rich text.
        for (size_t n = 0; n < count; ++n) text[n] = n % 6 == 5 ? ' ' : char('a' + n % 26);
        return text;
    }
};

/// A page going into a text being edited ends this far above the presentation's bottom.
constexpr int kPageBottomMargin = 40;
// Two hard page breaks make three pages, so an import that honours them adds two icons after the
// target.
constexpr std::string_view kThreePages = "{\\rtf1\\ansi One\\page Two\\page Three}";

TEST_F(TextImport, HardPageBreaksMakeDisplayIconsTitledAfterTheFirstUnlessIgnored) {
    textImportSetOptions(kCourseFile, {.ignorePageBreaks = false});
    EXPECT_EQ(import(kThreePages, display("Word 1")), TextImportResult::Done);
    // The digit goes, the space stays.
    EXPECT_EQ(valueOf("outline"), "Word 1, Word  : 2, Word  : 3");

    // The three icons of the first half have to go, or the outline below would still list them.
    play("new");
    textImportSetOptions(kCourseFile, {.ignorePageBreaks = true});
    EXPECT_EQ(import(kThreePages, display("Word 1")), TextImportResult::Done);
    EXPECT_EQ(valueOf("outline"), "Word 1");
}

TEST_F(TextImport, TheLaterPagesOfAResponseAreResponsesAsItIs) {
    textImportSetOptions(kCourseFile, {.ignorePageBreaks = false});
    // Answer is a response of the interaction and not an icon on the flowline, so the pages that
    // follow it have to become responses of the same interaction, each with the response type of
    // the first.
    play("build\n  interaction Ask\n    display Answer on=key keys=y\n.");
    EXPECT_EQ(import(kThreePages, iconTitled("Answer")), TextImportResult::Done);
    ASSERT_EQ(valueOf("outline"), "Ask (Answer, Answer : 2, Answer : 3)");
    // The titles come from the outline asserted just above; without that assertion a missing page
    // would show up here only as a failed evaluation.
    for (const char* page : {"Answer : 2", "Answer : 3"})
        EXPECT_EQ(valueOf(std::string("eval ResponseType@\"") + page + "\""), "5") << page << ", a keypress";
}

TEST_F(TextImport, TheDocumentTitleNamesTheLaterPagesAndTakenTitlesAreCountedPast) {
    textImportSetOptions(kCourseFile, {.ignorePageBreaks = false});
    // This takes the title that the second page would get. The count therefore moves on to 3,
    // while the target keeps its own title First although the document is titled Notes.
    play("insert display Notes : 2");
    EXPECT_EQ(import("{\\rtf1{\\info{\\title Notes}}A\\page B}", display("First")), TextImportResult::Done);
    EXPECT_EQ(valueOf("outline"), "Notes : 2, First, Notes : 3");
}

// The document's title names later pages by at most 29 characters, whole ones in double-byte mode too,
// where the cut could keep the first byte of a character without its second.
TEST_F(TextImport, TheDocumentTitleIsCutBetweenCharacters) {
    textImportSetOptions(kCourseFile, {.ignorePageBreaks = false});
    // The two hex escapes are the bytes 82 and A0, which make one character in double-byte mode
    // and two otherwise. After 28 letters a cut at 29 falls between them: single-byte mode keeps
    // the 82, double-byte mode drops both bytes and leaves the 28 letters.
    const std::string title = std::string(28, 'a') + "\\'82\\'a0";
    for (const bool doubleByte : {false, true}) {
        SCOPED_TRACE(doubleByte);
        play("new");
        setDoubleByteMode(doubleByte);
        const TextImportResult result =
            import("{\\rtf1{\\info{\\title " + title + "}}A\\page B}", display("First"));
        // The second page is found as the sibling after First and not by its title, since the
        // title is what is being tested. Without a second page the title stays empty and the
        // comparison fails.
        const IconId second = iconNextSibling(iconFindByTitle(kCourseFile, "First"));
        const std::string secondTitle = second ? titleGet(second) : std::string();
        // The mode is switched off once the title has been read under it and before anything is
        // checked, so it does not outlive the case whatever the outcome.
        setDoubleByteMode(false);
        EXPECT_EQ(result, TextImportResult::Done);
        EXPECT_EQ(secondTitle, std::string(28, 'a') + (doubleByte ? "" : "\x82") + " : 2");
    }
}

TEST_F(TextImport, TheCodeOfTheExpressionsGoesWithTheIconAndLeavesNoneBehind) {
    // Storing a small expression first yields a number in the code store from which the slot
    // checked after the import is reckoned.
    const int32_t before = embedStoreCode(*exprCompile(topIcon(kCourseFile), "1"));
    play("var apples");
    EXPECT_EQ(import("Apples: {apples + 2}", display("Count")), TextImportResult::Done);
    EXPECT_FALSE(embedCodeOfSlot(before - 1));
    // The restart makes the text come from what the icon has stored. The variable was never given
    // a value and counts as zero, so {apples + 2} shows 2.
    EXPECT_EQ(valueOf("restart\neval DisplayText@\"Count\""), "Apples: 2");
}

// What the expressions of each page name knows the icon that holds the page.
TEST_F(TextImport, TheIconsOfThePagesAreAmongTheReferrersOfWhatTheirExpressionsName) {
    textImportSetOptions(kCourseFile, {.ignorePageBreaks = false});
    play("var apples\nvar pears");
    const IconId target = display("Count");
    // The escaped braces are literal characters of the rich text, which the import then reads as
    // embedded expressions; bare braces would be groups of the format itself.
    EXPECT_EQ(import("{\\rtf1\\ansi \\{apples\\}\\page \\{apples + pears\\}}", target),
              TextImportResult::Done);
    ASSERT_EQ(valueOf("outline"), "Count, Count : 2");
    const IconId second = iconFindByTitle(kCourseFile, "Count : 2");
    const auto referrers = [](std::string_view name) {
        return bkrefReferrers(IconReference::toVariable(kCourseFile, varFindByName(kCourseFile, name)));
    };
    // Both pages name apples, so the target and the new icon are listed, in that order. Only the
    // second page names pears, so the target must not appear there.
    EXPECT_EQ(referrers("apples"), (std::vector<IconId>{target, second}));
    EXPECT_EQ(referrers("pears"), std::vector<IconId>{second});
}

TEST_F(TextImport, ADocumentAddedToADisplayWithExpressionsLeavesTheirCodeAsItWas) {
    const IconId sums = display("Sums");
    // The icon gets a text with its own expression before the import, so there is code that the
    // added document could disturb.
    play("edit Sums\ntool Text\nclick 100 100\ntype {1+1}\nendedit");
    EXPECT_EQ(import("{5*5}", sums), TextImportResult::Done);
    // The values differ on purpose: 1+1 shows 2 and 5*5 shows 25, so code that was mixed up or
    // lost between the old text and the new one would show. The \\r is the written form of the
    // return that separates them.
    EXPECT_EQ(valueOf("restart\neval DisplayText@\"Sums\""), "2\\r25");
}

TEST_F(TextImport, ItsProgressIsTitledTextImport) {
    constexpr int kFirstLineItem = 101;
    std::string title;
    // The title is copied while the progress dialog is opening, because the dialog belongs to the
    // import and the test gets control back only after the import has ended. If no dialog opened,
    // the title would stay empty and the check below would fail.
    thermWhenNextOpened([&](Window dialog) { title = dlgGetItemText(dialog, kFirstLineItem); });
    EXPECT_EQ(import("A page", display("Shown")), TextImportResult::Done);
    EXPECT_EQ(title, "Text Import");
}

TEST_F(TextImport, APlainTextLongerThanOneTextContinuesInANewIcon) {
    // More than one text holds and less than two, so exactly one further icon is expected.
    const std::string text = words(40000);
    EXPECT_EQ(import(text, display("Long")), TextImportResult::Done);
    EXPECT_EQ(valueOf("outline"), "Long, Long : 2");
    // No characters at all is a result of its own and not a finished import.
    EXPECT_EQ(import("", display("Nothing")), TextImportResult::Empty);
}

TEST_F(TextImport, ACancelOfTheProgressEndsTheImportAfterThePageItCameInWhichStays) {
    // Cancel is pressed before the first page is read.
    ASSERT_TRUE(thermOpen("Importing", 0, 1));
    // The click waits in the queue until the import looks for a cancel. The progress has to be
    // open already, since the click needs its Cancel button as a target.
    injectClickOn(dlgItem(thermWindow(), kCancelItem));
    const IconId target = display("Long");
    // A cancel is no error: the result is still Done. The same 40,000 characters make two icons
    // without a cancel, so a lone Long in the outline shows that the import stopped after the
    // first page.
    EXPECT_EQ(import(words(40000), target), TextImportResult::Done);
    thermClose();
    EXPECT_EQ(valueOf("outline"), "Long");
    EXPECT_TRUE(iconContentRecord(target));
}

// What the text being edited has no room left for goes on in new icons, where it was dropped unseen.
TEST_F(TextImport, WhatTheTextBeingEditedHasNoRoomForContinuesInANewIcon) {
    // Reads a page back from the icon's stored picture. A missing record or one that cannot be
    // unpacked gives an empty string, which the character count below then reports as lost text;
    // with several text objects the last one wins.
    const auto pageText = [](IconId icon) {
        DisplayList list;
        const Result<Bytes> picture = rmCopyRecord(iconContentRecord(icon));
        if (!picture || failed(pigToObjects(*picture, kCourseFile, list, icon))) return std::string();
        std::string text;
        dispForEachOfKind<TextDisplayObject>(list,
                                             [&](TextDisplayObject& object) { text = object.text().text; });
        return text;
    };
    // Each case pairs the characters already in the edited text with the document to add. The
    // first two overflow part of the way through, once as plain text and once as rich text; the
    // last starts with a full text, so all ten characters have to go on in the new icon.
    const std::pair<size_t, std::string> cases[] = {
        {2000, words(32000)},
        {2000, "{\\rtf1\\ansi " + words(32000) + "}"},
        {size_t(kMaxTextLength), "More words"},
    };
    for (const auto& [held, document] : cases) {
        SCOPED_TRACE(held);
        play("new");
        const IconId target = display("Story");
        OwnedText into = textObjCreate({0, 0, 400, 300}, {0, 0, 400, 300}, kCourseFile);
        ASSERT_TRUE(into);
        textObjInsert(*into, words(held));
        // The import gets a plain pointer and the test keeps ownership, so the text can still be
        // measured afterwards. The target is named as well, because the new icon takes its title
        // and place from it.
        ASSERT_EQ(textImportRtf(document, {.target = target, .into = into.get()}), TextImportResult::Done);
        EXPECT_EQ(valueOf("outline"), "Story, Story : 2");
        const std::string rest = pageText(iconFindByTitle(kCourseFile, "Story : 2", {}));
        // The markup of the rich text is not imported, so only its 32,000 words characters count;
        // a plain document counts in full.
        const size_t imported = document.starts_with("{") ? 32000 : document.size();
        // What the edited text gained plus what the new icon holds must be the whole document. For
        // the full text that is a gain of 0 and a rest of 10, which makes the 10 of "More words".
        EXPECT_EQ(size_t(into->length()) - held + rest.size(), imported) << "no character is lost";
    }
}

TEST_F(TextImport, TheFirstPageThatCannotBeStoredEndsTheImportWithItsResult) {
    // The second page holds an expression that does not compile; a third page follows it.
    const std::string text = words(32000) + "{1+}" + words(32000) + " end";
    EXPECT_EQ(import(text, display("Broken")), TextImportResult::BadExpression);
    EXPECT_EQ(valueOf("outline"), "Broken") << "neither the failed page nor any after it is kept";
}

TEST_F(TextImport, APageOfMoreLinesThanATextHoldsEndsTheImportWithTheAlertOfItsLayout) {
    // The second page is nine thousand empty lines; a third page follows it.
    const std::string text = words(32000) + std::string(9000, '\n') + words(32000);
    EXPECT_EQ(import(text, display("Tall")), TextImportResult::Failed);
    EXPECT_EQ(valueOf("outline"), "Tall") << "neither the page that failed nor any after it is kept";
    EXPECT_EQ(valueOf("lastalert"),
              "The current text operation failed because the number of lines grew larger "
              "than 8000. You must cancel this operation.");
}

// A text file that another program wrote in UTF-16, with its mark or without, comes in whole, where it ended
// at its first zero byte.
TEST_F(TextImport, AFileInUtf16ComesInWholeWithItsCharacters) {
    for (const std::u16string_view mark : {u"\uFEFF", u""}) {
        const std::u16string words = std::u16string(mark) + u"Caf\u00E9 cr\u00E8me\r\nSecond line";
        // The characters are written as raw two-byte units in the byte order of the host. In each
        // unit of an unaccented letter one byte is zero, so a reader that took a zero as the end
        // would keep next to nothing.
        const FileRef file = folder.write(
            "story.txt",
            std::string(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(char16_t)));
        // The two files go to icons of different titles, because both are checked after the loop
        // in the same course.
        const IconId target = display(mark.empty() ? "Unmarked" : "Story");
        ASSERT_EQ(textImportFile(file, {.target = target}), TextImportResult::Done);
    }
    for (const char* title : {"Story", "Unmarked"})
        EXPECT_EQ(valueOf(std::string("restart\neval DisplayText@\"") + title + "\""),
                  "Caf\xC3\xA9 cr\xC3\xA8me\\rSecond line")
            << title << ", shown in UTF-8";
}

TEST_F(TextImport, ThroughTheImportCommandCancelLeavesNothingAndShowsNoAlert) {
    play("document " + folder.hostPath("story.rtf") + " " + std::string(kThreePages));
    play("choose " + folder.hostPath("story.rtf") + "\nmenu File/Import...\npress Cancel");
    // Pages are made only after the dialog is answered, so a cancel must leave the outline empty,
    // with no untitled or half-filled icon.
    EXPECT_EQ(valueOf("outline"), "");
    EXPECT_EQ(valueOf("lastalert"), "");

    play("choose " + folder.hostPath("story.rtf") +
         "\nmenu File/Import...\npress Create New Display Icon\npress OK");
    // The first icon is titled after the file. That title ends in no digit, so the later pages add
    // their number to the whole of it.
    EXPECT_EQ(valueOf("outline"), "story.rtf, story.rtf : 2, story.rtf : 3");
    EXPECT_FALSE(textImportOptions(kCourseFile).ignorePageBreaks) << "the choice stays with the course";
}

// A later page of pasted rich text that cannot be stored is told; the first page stays where it went in.
TEST_F(TextImport, APastedPageWhoseExpressionDoesNotCompileIsToldAndThePageBeforeStays) {
    // The text tool is left open with Start: typed, so the first pasted page goes into the text
    // being edited. The page breaks are honoured through the dialog choice, which makes the page
    // with the broken expression a separate icon that fails; the fourth page is never reached.
    play(
        "new\ninsert display Story\nedit Story\ntool Text\nclick 100 100\ntype Start:\n"
        "copyrtf {\\rtf1\\ansi One\\page Two \\{1+\\} three\\page Four}\nmenu Edit/Paste\n"
        "press Create New Display Icon\npress OK");
    EXPECT_EQ(valueOf("lastalert"),
              "Unable to import because the following error has occurred: file contains an "
              "invalid embedded expression.");
    // The text is still being edited after the alert, so it is read from the editor and not from
    // the icon. The return at its end comes from the page break after One.
    const TextObject* text = tbGetEditText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Start:One\r");
    EXPECT_EQ(valueOf("outline"), "Story");
}

TEST_F(TextImport, PastedWithScrollingTheTextBeingEditedScrollsAsHighAsItsTextUpToThePageBottom) {
    // Sixty-one lines, the first and sixty more, which is higher than the presentation leaves room
    // for below the click.
    const std::string lines = [] {
        std::string rtf = "{\\rtf1\\ansi Line";
        for (int line = 0; line < 60; ++line) rtf += "\\par Line";
        return rtf + "}";
    }();
    struct Case {
        const char* name;
        std::string rtf;
        const char* choice;
        bool scrolls;
        bool cut;  ///< The text is higher than what shows.
    };
    const Case cases[] = {
        {"short, scrolling", "{\\rtf1\\ansi One\\par Two}", "Scrolling", true, false},
        {"long, scrolling", lines, "Scrolling", true, true},
        {"long, standard", lines, "Standard", false, false},
    };
    // Each case starts a new course and opens the text again, because the choice in the dialog
    // applies to the text being edited at that moment.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        play("new\ninsert display Story\nedit Story\ntool Text\nclick 100 100\ntype Start:\ncopyrtf " +
             test.rtf + "\nmenu Edit/Paste\npress " + test.choice + "\npress OK");
        const TextObject* text = tbGetEditText();
        ASSERT_NE(text, nullptr);
        const Rect shown = textObjVisibleRect(*text);
        EXPECT_EQ(textObjHasScrollBar(*text), test.scrolls);
        EXPECT_EQ(text->border, test.scrolls ? kThinTextBorder : kNoTextBorder);
        if (test.cut) {
            // A scrolling text is cut at the page bottom, 40 pixels above the end of the
            // presentation, and the rest of its height is reached with the scroll bar.
            EXPECT_EQ(shown.bottom, simContentSize().height - kPageBottomMargin);
            EXPECT_GT(text->textRect.height(), shown.height());
        } else {
            // Short scrolling text is not stretched to the page bottom, and a standard one is not
            // cut there even when it is long.
            EXPECT_EQ(shown, text->textRect) << "all of the laid-out text shows";
        }
        // The editing ends before the next case plays "new". The pointer to the edited text must
        // not be used after this.
        play("endedit");
    }
}

// A page is as wide as the document's paper less its margins, at 96 pixels an inch, or else as the
// presentation less 40 pixels on each side; so is a page of paper that its margins leave no room on, which
// lay outside the presentation, as wide as nothing or less.
TEST_F(TextImport, APageIsAsWideAsThePaperLessItsMarginsWhereTheyLeaveRoom) {
    const int presentationPage = simContentSize().width - 2 * kPageBottomMargin;
    // Paper sizes are in twips, 1,440 to an inch: 12240 less twice 1800 is 8640, or 6 inches, so
    // 576 pixels, and without margins 8.5 inches give 816. The last case is positive but rounds to
    // no pixels at all, so it falls back like the negative ones.
    const std::pair<const char*, int> cases[] = {
        {"\\paperw12240\\margl1800\\margr1800", 576},
        {"\\paperw12240", 816},
        {"", presentationPage},
        {"\\paperw100\\margl5000\\margr5000", presentationPage},
        {"\\paperw-99999", presentationPage},
        {"\\paperw1", presentationPage},
    };
    for (const auto& [paper, width] : cases) {
        SCOPED_TRACE(paper);
        play("new");
        const IconId target = display("Paper");
        ASSERT_EQ(import(std::string("{\\rtf1") + paper + " Words on the page}", target),
                  TextImportResult::Done);
        DisplayList list;
        const Result<Bytes> picture = rmCopyRecord(iconContentRecord(target));
        ASSERT_TRUE(picture);
        ASSERT_EQ(pigToObjects(*picture, kCourseFile, list, target), PigError::None);
        std::optional<Rect> page;
        dispForEachOfKind<TextDisplayObject>(
            list, [&](TextDisplayObject& object) { page = object.text().textRect; });
        ASSERT_TRUE(page);
        EXPECT_EQ(page->width(), width);
        // The left edge stays at 40 pixels whatever the paper is, since the paper decides only the
        // width.
        EXPECT_EQ(page->left, kPageBottomMargin);
    }
}

/// The text importer's twin plays a script of the host's text operations.
TEST_F(TextImport, AScrollingPageOfADisplayIconShowsAsMuchAsThePageIsHigh) {
    std::string rtf = "{\\rtf1\\ansi Line";
    for (int line = 0; line < 60; ++line) rtf += "\\par Line";
    rtf += "}";
    textImportSetOptions(kCourseFile, {.scrolling = true});
    const IconId target = display("Story");
    ASSERT_EQ(import(rtf, target), TextImportResult::Done);

    DisplayList list;
    const Result<Bytes> picture = rmCopyRecord(iconContentRecord(target));
    ASSERT_TRUE(picture);
    ASSERT_EQ(pigToObjects(*picture, kCourseFile, list, target), PigError::None);
    const TextObject* text = nullptr;
    // The pointer leads into an object of the list, so the list has to live until the last check.
    dispForEachOfKind<TextDisplayObject>(list, [&](TextDisplayObject& object) { text = &object.text(); });
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(textObjHasScrollBar(*text));
    EXPECT_EQ(text->border, kThinTextBorder);
    // The page lies 40 pixels inside the presentation on every side.
    EXPECT_EQ(textObjVisibleRect(*text).height(), simContentSize().height - 2 * kPageBottomMargin);
}

// Runs a fixture module against the host's text operations. The script names one operation a line,
// the log has a line with the answer to each, and the packed file holds the bytes of the last text
// that was packed.
class ModuleTextOperations : public TextImport {
protected:
    /// The module's result; `log` gets its lines.
    int32_t run(const std::string& script, IconId target) {
        const FileRef file = folder.write("ops.tsc", script);
        ImportOutput output = {};
        // Only the result is of interest; the output record is there because the call fills one
        // in.
        const int32_t result =
            impImportFile(impLoadImporters(ImporterPurpose::Still), file, output, {.target = target}).result;
        std::ifstream in(folder.hostPath("ops.tsc.log"));
        // The log is emptied first, so a test that runs several scripts sees the lines of the
        // latest one alone.
        log.clear();
        for (std::string line; std::getline(in, line);) log.push_back(line);
        std::ifstream packedFile(folder.hostPath("ops.tsc.packed"), std::ios::binary);
        // The bytes are read raw, as packed text may hold zeros and line ends. If the file cannot
        // be opened the string becomes empty, and unpacking it is then what the test trips over.
        packed.assign(std::istreambuf_iterator<char>(packedFile), {});
        return result;
    }

    FixtureModules modules{"script.imp"};
    std::vector<std::string> log;
    std::string packed;
};

TEST_F(ModuleTextOperations, EveryOperationActsOnTheOpenTextAndNoneWithoutIt) {
    const IconId target = display("Built");
    // The script tries operations before a text is open, then each one on the open text, and one
    // more after closing. The braces inserted are meant as plain characters, because the module
    // has not said otherwise.
    const int32_t result = run(
        "insert early\npageend 0\nopen\nfont Arial 16 1\nbits 1\ncolour 255\nbackground 65280\nspacing 2\n"
        "align 1\nleft 10\nright 200\nindent 5\ntabs 40 80\nmode 1\nformat 2\n"
        "insert Sum {1+} here\nrect 10 20 110 220\nmeasure Sum\nstyle 3\napply 1\nfree 1\nother 99\n"
        "pack 0 16\npageend 0\nclose\nbits 1\nanswer 17\n",
        target);
    EXPECT_EQ(result, IMPORTER_CANNOT_INTERPRET) << "the module's own answer comes back";
    const std::vector<std::string> expected = {"insert 0", "pageend 0 -1", "open 1",    "font 1",  "bits 1",
                                               "colour 1", "background 1", "spacing 1", "align 1", "left 1",
                                               "right 1",  "indent 1",     "tabs 1",    "mode 1",  "format 1",
                                               "insert 1", "rect 1"};
    // The fixed lines are followed by nine that are checked singly, from measure to the last bits,
    // so the log must be long enough before any index is used.
    ASSERT_GE(log.size(), expected.size() + 9);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + std::ssize(expected)), expected);
    int got = 0, zero = 0, ascent = 0, width = 0, descent = 0;
    ASSERT_EQ(std::sscanf(log[17].c_str(), "measure %d %d %d %d %d", &got, &zero, &ascent, &width, &descent),
              5);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(zero, 0);
    // The ascent is counted upwards from the baseline and so is negative, while the descent below
    // it is positive.
    EXPECT_LT(ascent, 0);
    EXPECT_GT(width, 0);
    EXPECT_GT(descent, 0);
    EXPECT_EQ(log[18], "style 1 1");
    EXPECT_EQ(log[19], "apply 1");
    EXPECT_EQ(log[20], "free 1");
    EXPECT_EQ(log[21], "other 1") << "an operation the host does not know answers 1";
    EXPECT_TRUE(log[22].starts_with("pack 1 ")) << log[22];
    // The inserted text has 13 characters and the host adds a backslash before its brace, so the
    // page ends at 14. The pack just before asked for 16, and a range past the end is no failure.
    EXPECT_EQ(log[23], "pageend 1 14") << "the one line fits: the page ends with the text";
    EXPECT_EQ(log[24], "close 1");
    EXPECT_EQ(log[25], "bits 0") << "after closing there is no text";

    // The packed text keeps its characters, and its brace is a literal one.
    const OwnedText text = textObjUnpack(
        ByteView(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()), target.file());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Sum \\{1+} here");
    // The expression 1+ would not compile, so finding no error proves that the escaped brace is
    // not taken for a field.
    EXPECT_EQ(embedFindFields(*text, target), ExprError::None);
}

TEST_F(ModuleTextOperations, ATemporaryStyleOfAnyNonzeroKindHoldsTheParagraphAttributes) {
    const IconId target = display("Aligned");
    for (const auto& [kind, align] : {std::pair{"1", ParaAlign::Right}, std::pair{"3", ParaAlign::Right},
                                      std::pair{"0", ParaAlign::Left}}) {
        SCOPED_TRACE(kind);
        // The style is made while the paragraph is right-aligned, and applied once it is left-aligned.
        ASSERT_EQ(
            run(std::string("open\nalign 2\nstyle ") + kind + "\nalign 0\napply\ninsert One\npack 0 3\n",
                target),
            IMPORTER_OK);
        const OwnedText text = textObjUnpack(
            ByteView(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()), target.file());
        ASSERT_TRUE(text);
        // Kinds 1 and 3 bring back the right alignment that the style recorded, over the left
        // alignment set later. Kind 0 recorded no paragraph attributes, so the paragraph stays
        // left-aligned.
        EXPECT_EQ(textObjParaInfo(*text, 0).align, align);
    }
}

TEST_F(ModuleTextOperations, MarginsAreCountedInFromTheEdgesOfTheTextRectangle) {
    const IconId target = display("Margins");
    ASSERT_EQ(run("open\nrect 10 20 110 220\nleft 15\nright 25\ninsert Inside\npack 0 6\n", target),
              IMPORTER_OK);
    const OwnedText text = textObjUnpack(
        ByteView(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()), target.file());
    ASSERT_TRUE(text);
    const ParaInfo paragraph = textObjParaInfo(*text, 0);
    // The margins are compared as distances from the edges, not as positions: with 15 on the left
    // and 25 on the right the paragraph is 40 narrower than the rectangle, wherever that lies.
    EXPECT_EQ(paragraph.left - text->textRect.left, 15);
    EXPECT_EQ(text->textRect.right - paragraph.right, 25);
}

TEST_F(ModuleTextOperations, TheModuleSeesItsTargetTheOpenTextAndTheStep) {
    const IconId target = display("Seen");
    EXPECT_EQ(run("context\nopen\ncontext\nclose\ncontext\n", target), IMPORTER_OK);
    const std::string seen = "context " + std::to_string(int32_t(target.bits()));
    // The number after the target is 1 only between open and close; the two after it stay the same
    // throughout.
    EXPECT_EQ(log, (std::vector<std::string>{seen + " 0 0 2000", "open 1", seen + " 1 0 2000", "close 1",
                                             seen + " 0 0 2000"}));
}

TEST_F(ModuleTextOperations, BracesOfAModuleThatMeansThemAsExpressionsStayExpressions) {
    const IconId target = display("Fields");
    // The braces line has to come before the insert, as it decides how the inserted characters are
    // read. No backslash is added now, so the text is 13 characters long and not 14.
    EXPECT_EQ(run("braces\nopen\ninsert Sum {1+} here\npack 0 13\n", target), IMPORTER_OK);
    const OwnedText text = textObjUnpack(
        ByteView(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()), target.file());
    ASSERT_TRUE(text);
    EXPECT_NE(embedFindFields(*text, target), ExprError::None) << "the expression is compiled, and fails";
}

TEST_F(ModuleTextOperations, AFontOfTheOtherPlatformWithoutAFaceTakesThreeQuartersOfItsSize) {
    const IconId target = display("Sized");
    // The last number of the font line decides whether the size is converted: 16 becomes 12 with a
    // 1 and stays 16 with a 0.
    for (const auto& [script, size] : {std::pair{"font - 16 1", 12}, std::pair{"font - 16 0", 16}}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(run(std::string("open\n") + script + "\ninsert Sized text\npack 0 10\n", target),
                  IMPORTER_OK);
        const OwnedText text = textObjUnpack(
            ByteView(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()), target.file());
        ASSERT_TRUE(text);
        EXPECT_EQ(textRunStyle(*text, textObjRuns(*text).front()).pointSize, size);
    }
}

// A module's records, characters, path and out fields are read and written only where they can be, and its
// calls only through the context of its own ImportFile: anything else is refused with nothing done, where
// the program read and wrote them as given and fell.
TEST_F(ModuleTextOperations, AnAddressOrAContextThatLeadsNowhereIsRefused) {
    const IconId target = display("Guarded");
    // The second number of each pair goes into the script line with the operation. All of them are
    // tried with a text open, so a 0 comes from the refusal and not from a missing text.
    const std::vector<std::pair<int, int>> operations = {{IMPORTER_INSERT, 4},
                                                         {IMPORTER_FONT, 0},
                                                         {IMPORTER_TAB_STOPS, 2},
                                                         {IMPORTER_MEASURE, 0},
                                                         {IMPORTER_TEMPORARY_STYLE, 1},
                                                         {IMPORTER_TEXT_RECT, 0},
                                                         {IMPORTER_PACK, 0},
                                                         {IMPORTER_PAGE_END, 0}};
    std::string script = "nowhere 24\nstranger 1\nopen\ninsert kept\ncut 4096\n";
    std::vector<std::string> expected = {"nowhere 24 " + std::to_string(int(TextImportResult::ReadFailed)),
                                         "stranger 0", "open 1", "insert 1", "cut 0"};
    for (const auto& [operation, a] : operations) {
        // Script and expected answers grow together, because the log is compared line by line in
        // the order of the script.
        script += "nowhere " + std::to_string(operation) + " " + std::to_string(a) + "\n";
        expected.push_back("nowhere " + std::to_string(operation) + " 0");
    }
    script += "stranger 2\npack 0 4\n";
    expected.push_back("stranger 0");
    EXPECT_EQ(run(script, target), IMPORTER_OK);
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + std::ssize(expected)), expected);
    const OwnedText text = textObjUnpack(
        ByteView(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()), target.file());
    ASSERT_TRUE(text);
    // Only the one proper insert may have left anything, although a cut and several refused calls
    // came after it.
    EXPECT_EQ(text->text, "kept") << "nothing was inserted from what could not be read";
}

TEST_F(ModuleTextOperations, PlacingTheFileImportsItAndAnswersTheImportsResult) {
    // The script is itself the plain text that is imported.
    EXPECT_EQ(run("place\n", display("Placed")), IMPORTER_OK);
    EXPECT_EQ(log, std::vector<std::string>{"place 0"});
    EXPECT_EQ(valueOf("outline"), "Placed");
    // The module itself still answers that all went well; the failure of the import is seen only
    // in the number that the place call gave back.
    EXPECT_EQ(run("place\n{1+}\n", display("Broken")), IMPORTER_OK);
    EXPECT_EQ(log, std::vector<std::string>{"place 17"}) << "an expression that does not compile";
}

// A module may read what it packed until it returns, also once it has closed that text or opened another,
// where the program freed the packed bytes with the text.
TEST_F(ModuleTextOperations, WhatWasPackedStaysUntilTheModuleReturns) {
    const IconId target = display("Packed");
    // The second text is opened after the pack, so bytes that followed the open text would read
    // Second or nothing at all.
    ASSERT_EQ(run("open\ninsert First\npack 0 5\nclose\nopen\ninsert Second text\n", target), IMPORTER_OK);
    const OwnedText text = textObjUnpack(
        ByteView(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()), target.file());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "First");
}

// Once the host has placed the whole file, a failure that the module answers after that is no failure of
// the import: the text is in the piece and no alert says otherwise, where the import was told as failed.
TEST_F(ModuleTextOperations, AFailureAnsweredAfterTheFileWasPlacedLeavesTheImportDone) {
    for (const int32_t answer : {IMPORTER_OUT_OF_MEMORY, IMPORTER_CANNOT_INTERPRET}) {
        SCOPED_TRACE(answer);
        play("new");
        const IconId target = display("Placed");
        // The answer is replaced by success only because the file was placed. Without a place call
        // the module's own answer comes back unchanged.
        EXPECT_EQ(run("place\nanswer " + std::to_string(answer) + "\n", target), IMPORTER_OK);
        EXPECT_EQ(log, std::vector<std::string>{"place 0"});
        EXPECT_TRUE(iconContentRecord(target));
        EXPECT_EQ(valueOf("lastalert"), "");
    }
}

// A rectangle or a distance past what a text keeps is the farthest that it keeps, where the program added
// to the module's numbers until they ran over, and cut a margin or an indent given in more than 32 bits.
TEST_F(ModuleTextOperations, NumbersPastWhatATextKeepsAreTheFarthestItKeeps) {
    const IconId target = display("Far");
    // The large distances are chosen to look harmless when cut to 32 bits: 4294967311 would become
    // 15 and 4294967301 would become 5. Held at the limit, both are 32767.
    ASSERT_EQ(run("open\nrect 0 2147483647 2147483647 2147483647\nleft 4294967311\n"
                  "right -2147483648\nindent 4294967301\ninsert Far\npack 0 3\n",
                  target),
              IMPORTER_OK);
    const OwnedText text = textObjUnpack(
        ByteView(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()), target.file());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textRect.left, INT16_MAX);
    EXPECT_EQ(text->frameRect.left, INT16_MAX) << "the frame lies inside the rectangle";
    const TextStyle paragraph = textRunStyle(*text, textObjRuns(*text).front());
    EXPECT_EQ(paragraph.leftMargin, INT16_MAX);
    EXPECT_EQ(paragraph.firstIndent, INT16_MAX);
}

}  // namespace
}  // namespace loom
