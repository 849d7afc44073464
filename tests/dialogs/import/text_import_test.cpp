#include <gtest/gtest.h>

#include "dialogs/import/text_import.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"

namespace loom {
namespace {

class TextImport : public ApplicationTest {
protected:
    IconId display(const std::string& title) {
        return IconId(uint32_t(std::stoul(valueOf("insert display " + title))));
    }

    TextImportResult import(std::string_view data, IconId target) {
        return textImportRtf(data, {.target = target});
    }

    static std::string words(size_t count) {
        std::string text(count, ' ');
        for (size_t n = 0; n < count; ++n) text[n] = n % 6 == 5 ? ' ' : char('a' + n % 26);
        return text;
    }
};

constexpr std::string_view kThreePages = "{\\rtf1\\ansi One\\page Two\\page Three}";

TEST_F(TextImport, HardPageBreaksMakeDisplayIconsTitledAfterTheFirstUnlessIgnored) {
    textImportSetOptions(kCourseFile, {.ignorePageBreaks = false});
    EXPECT_EQ(import(kThreePages, display("Word 1")), TextImportResult::Done);
    // The digit goes, the space stays.
    EXPECT_EQ(valueOf("outline"), "Word 1, Word  : 2, Word  : 3");

    play("new");
    textImportSetOptions(kCourseFile, {.ignorePageBreaks = true});
    EXPECT_EQ(import(kThreePages, display("Word 1")), TextImportResult::Done);
    EXPECT_EQ(valueOf("outline"), "Word 1");
}

TEST_F(TextImport, TheDocumentTitleNamesTheLaterPagesAndTakenTitlesAreCountedPast) {
    textImportSetOptions(kCourseFile, {.ignorePageBreaks = false});
    play("insert display Notes : 2");
    EXPECT_EQ(import("{\\rtf1{\\info{\\title Notes}}A\\page B}", display("First")), TextImportResult::Done);
    EXPECT_EQ(valueOf("outline"), "Notes : 2, First, Notes : 3");
}

TEST_F(TextImport, APlainTextLongerThanOneTextContinuesInANewIcon) {
    const std::string text = words(40000);
    EXPECT_EQ(import(text, display("Long")), TextImportResult::Done);
    EXPECT_EQ(valueOf("outline"), "Long, Long : 2");
    EXPECT_EQ(import("", display("Nothing")), TextImportResult::Empty);
}

TEST_F(TextImport, TheFirstPageThatCannotBeStoredEndsTheImportWithItsResult) {
    // The second page holds an expression that does not compile; a third page follows it.
    const std::string text = words(32000) + "{1+}" + words(32000) + " end";
    EXPECT_EQ(import(text, display("Broken")), TextImportResult::BadExpression);
    EXPECT_EQ(valueOf("outline"), "Broken") << "neither the failed page nor any after it is kept";
}

TEST_F(TextImport, ThroughTheImportCommandCancelLeavesNothingAndShowsNoAlert) {
    play("document " + folder.hostPath("story.rtf") + " " + std::string(kThreePages));
    play("choose " + folder.hostPath("story.rtf") + "\nmenu File/Import...\npress Cancel");
    EXPECT_EQ(valueOf("outline"), "");
    EXPECT_EQ(valueOf("lastalert"), "");

    play("choose " + folder.hostPath("story.rtf") +
         "\nmenu File/Import...\npress Create New Display Icon\npress OK");
    EXPECT_EQ(valueOf("outline"), "story.rtf, story.rtf : 2, story.rtf : 3");
    EXPECT_FALSE(textImportOptions(kCourseFile).ignorePageBreaks) << "the choice stays with the course";
}

}  // namespace
}  // namespace loom
