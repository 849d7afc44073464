// Define Styles works on the file whose texts the author is editing.

#include "mapwin/library/library_edits.h"
#include "mapwin/library/library_files.h"
#include "mapwin/map_test.h"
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

}  // namespace
}  // namespace loom
