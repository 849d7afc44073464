#include <filesystem>
#include <fstream>

#include "core/settings/settings.h"
#include "platform/drawing/printer.h"
#include "storage/icons/icon_tree.h"
#include "storage/slots/file_slot.h"
#include "support/application_test.h"
#include "support/pdf_pages.h"

namespace loom {
namespace {

class Printing : public ApplicationTest {
protected:
    Printing() : previousPrinter_(printerFile().value_or("")) { setPrinterFile(pdf()); }
    ~Printing() override { setPrinterFile(previousPrinter_); }

    std::string pdf() const { return folder.hostPath("printed.pdf"); }

    std::string previousPrinter_;

    static IconId addIcon(IconId parent, IconType type, const std::string& title) {
        const IconId icon = iconCreate(kCourseFile, type, title);
        iconLinkLast(icon, parent);
        return icon;
    }

    /// The dark pixels of the first page, at 50 dots to the inch.
    int darkPixelsOfFirstPage() {
        std::ifstream in(pdfFirstPagePicture(pdf()), std::ios::binary);
        std::string magic;
        int width = 0, height = 0, depth = 0;
        in >> magic >> width >> height >> depth;
        in.get();
        int dark = 0;
        for (int i = 0; i < width * height; ++i) {
            const int red = in.get(), green = in.get(), blue = in.get();
            if (red + green + blue < 3 * 128) ++dark;
        }
        return dark;
    }
};

TEST_F(Printing, AFlowlineOfManyIconsPrintsEveryTitleOnPagesThatBreakBetweenRows) {
    const IconId course = topIcon(kCourseFile);
    std::vector<std::string> titles;
    for (int n = 0; n < 300; ++n) {
        const IconType type = n % 50 == 7 ? IconType::Decision : IconType::Calc;
        titles.push_back("Step " + std::to_string(n + 1));
        const IconId icon = addIcon(course, type, titles.back());
        if (type != IconType::Decision) continue;
        for (int path = 0; path < 3; ++path) {
            titles.push_back("Path " + std::to_string(n + 1) + "." + std::to_string(path + 1));
            addIcon(icon, IconType::Map, titles.back());
        }
    }
    play("menu File/Print...");

    const std::string text = pdfText(pdf());
    for (const std::string& title : titles) EXPECT_NE(text.find(title + "\n"), std::string::npos) << title;
    EXPECT_GT(pdfPageCount(pdf()), 4);
    EXPECT_GT(darkPixelsOfFirstPage(), 500);  // the flowline, the pictures and the branches
}

TEST_F(Printing, PageSetupIsKeptForTheNextRun) {
    setPageSetup({.landscape = true, .paper = "A4"});
    play("menu File/Page Setup...");
    setPageSetup({});
    restartApplication();
    addIcon(topIcon(kCourseFile), IconType::Calc, "Only");
    play("menu File/Print...");
    EXPECT_TRUE(pdfIsLandscape(pdf()));
    EXPECT_NE(pdfText(pdf()).find("Only"), std::string::npos);
}

TEST_F(Printing, PrintScreenPrintsThePresentation) {
    play("restart\nwait 100");
    cmdExecute(Command::PrintScreen);
    EXPECT_GT(std::filesystem::file_size(pdf()), 0u);
    setPrinterFile("");
    play("menu File/Print...\nlastalert\ncontains Cannot load default printer");
}

}  // namespace
}  // namespace loom
