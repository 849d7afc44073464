// Define Styles works on the file whose texts the author is editing.

#include "mapwin/library/library_edits.h"
#include "mapwin/library/library_files.h"
#include "mapwin/map_test.h"
#include "platform/system/clock.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/open_files.h"
#include "text/styles/style_table.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

using DefineStyles = MapTest;

TEST_F(DefineStyles, TheStylesOfALibrarysDisplayAreThoseOfTheLibrary) {
    const LibraryIndex library = libNewCommand();
    libAddPaletteIcon(fileRecord(library)->window, IconType::Display);
    play("type Lib");
    windOpen(WindowType::Toolbox, iconFirstChild(libraryRoot(fileKey(library))).bits());
    play("tool Text\nclick 40 40\ntype Hello\nmenu Text/Define Styles\npress Add\npress Done");
    EXPECT_TRUE(txtStyleFindByName(fileKey(library), "New Style"));
    EXPECT_FALSE(txtStyleFindByName(kCourseFile, "New Style"));

    // Otherwise they are the course's.
    play("endedit\nwindow [Untitled]\nmenu Text/Define Styles\npress Add\npress Done");
    EXPECT_TRUE(txtStyleFindByName(kCourseFile, "New Style"));
}

/// Changes that another command applies show on Modify, which is pressed for a moment; time runs only then.
TEST_F(DefineStyles, ModifyShowsThatAnotherCommandAppliedTheChanges) {
    const auto msWhile = [this](const std::string& script) {
        const uint64_t before = tickCount64();
        play(script);
        return tickCount64() - before;
    };
    play("menu Text/Define Styles\npress Add\nset Name = Loud\npress Modify");
    EXPECT_EQ(msWhile("set Bold = on\nset #7 = (Default Style)"), 100u);
    EXPECT_EQ(msWhile("set #7 = Loud\nset Italic = on\npress Modify"), 0u);
    EXPECT_EQ(msWhile("set Underline = on\npress Add"), 100u);
    // Nothing to apply: nothing is shown.
    EXPECT_EQ(msWhile("set #7 = Loud"), 0u);
    play("press Done");
    EXPECT_TRUE(txtStyleLock(txtStyleFindByName(kCourseFile, "Loud")).styleBits.has(FontStyle::Underline));
}

}  // namespace
}  // namespace loom
