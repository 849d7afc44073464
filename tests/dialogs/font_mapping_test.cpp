/*
 * Drives the Font Mapping dialog with scripts and checks what it leaves behind in the live font
 * map, the character map's flags and the course. The dialog tests hand play the opening menu line
 * followed by the presses, then ask the map or the flags directly. The last test skips the dialog
 * and calls the flag setter and the window refresh itself. Several starting values are asserted
 * first, since the later checks would prove nothing without them.
 */
#include "dialogs/text/font_mapping.h"
#include "core/files/fs_file.h"
#include "core/memory.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/session/session.h"
#include "platform/windows/window.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/slots/file_slot.h"
#include "support/application_test.h"
#include "text/fonts/character_map.h"
#include "text/fonts/font_map.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

class FontMappingDialog : public ApplicationTest {
protected:
    // The name is fixed, so a second call in one test overwrites the first file.
    std::string mapFile(std::string_view text) {
        const std::string path = folder.hostPath("map.txt");
        EXPECT_EQ(fsWriteFile(fileRefFromHost(path), asBytes(text)), Error::None);
        return path;
    }

    // Looks the face up on the other platform's side, which is where a "Mac:" line of a map file
    // puts it.
    static bool pairs(std::string_view face, std::string_view target) {
        return fontmapPair(TextPlatform::Other, face, target) != nullptr;
    }

    static constexpr std::string_view kOpen = "menu Modify/File/Font Mapping...\n";
};

TEST_F(FontMappingDialog, LoadsReplacingOrMergingAndCancelGivesTheMapBack) {
    const std::string file = mapFile("Mac:\"Zapf\" => Win:\"Arial\"\n");
    ASSERT_TRUE(pairs("Helvetica", "Arial"));

    play(std::string(kOpen) + "choose " + file + "\npress Load Font Map...\npress Cancel");
    EXPECT_TRUE(pairs("Helvetica", "Arial"));
    EXPECT_FALSE(pairs("Zapf", "Arial"));

    // Check 200 in the chooser makes the load a merge: the file's pair joins the map and
    // Helvetica, which the file lacks, stays.
    play(std::string(kOpen) + "choosecheck 200\nchoose " + file + "\npress Load Font Map...\npress OK");
    EXPECT_TRUE(pairs("Zapf", "Arial"));
    EXPECT_TRUE(pairs("Helvetica", "Arial"));
    EXPECT_TRUE(fileIsModified(kCourseFile));

    // Zapf is already mapped by the merge, so it is the loss of Helvetica that shows the map was
    // replaced.
    play(std::string(kOpen) + "choose " + file + "\npress Load Font Map...\npress OK");
    EXPECT_TRUE(pairs("Zapf", "Arial"));
    EXPECT_FALSE(pairs("Helvetica", "Arial"));

    const std::string saved = folder.hostPath("saved.txt");
    // The file is written when Save is pressed, so the Cancel after it does not take it back.
    play(std::string(kOpen) + "choose " + saved + "\npress Save Font Map...\npress Cancel");
    const Result<Bytes> written = fsReadFile(fileRefFromHost(saved));
    ASSERT_TRUE(written);
    EXPECT_NE(asText(*written).find("Mac:\"Zapf\" => Win:\"Arial\""), std::string::npos) << asText(*written);
}

TEST_F(FontMappingDialog, AMapLargerThanACourseKeepsIsRefusedAndTheCourseStillSaves) {
    std::string text;
    for (int face = 0; face < 5000; ++face)
        text += "Mac:\"Face " + std::to_string(face) + "\" => Win:\"Arial\"\n";
    const std::string file = mapFile(text);
    const std::string played =
        play(std::string(kOpen) + "choose " + file + "\npress Load Font Map...\npress OK");
    EXPECT_NE(
        played.find("alert The file \"map.txt\" cannot be opened because the following error has occurred: "
                    "computer memory is full."),
        std::string::npos)
        << played;
    EXPECT_TRUE(pairs("Helvetica", "Arial")) << "the map stays as it was";
    // Face 0 is the file's first line; its absence shows that no leading part of the refused map
    // was taken in.
    EXPECT_FALSE(pairs("Face 0", "Arial"));
    const std::string saved = play("save " + folder.hostPath("kept.c6p"));
    EXPECT_EQ(saved, "ok\n") << "a map the course cannot keep stops no save";
}

TEST_F(FontMappingDialog, TitlesAndCalculationsMappedApartAreConfirmedFirst) {
    ASSERT_TRUE(characterMap().flags.has(CharMapFlag::Titles | CharMapFlag::Calculations));
    // With Titles off and Calculations still on, OK asks, and the answer Cancel keeps the dialog
    // open, as the window list shows. Once Calculations is off too the pair agrees again, and the
    // second OK goes through unasked.
    std::string played = play(std::string(kOpen) +
                              "press Icon Titles\nanswer Cancel\npress OK\nwindows\n"
                              "press Calculations\npress Keywords\npress OK");
    EXPECT_NE(played.find("alert Character mapping of icon titles"), std::string::npos) << played;
    EXPECT_NE(played.find("dialog \"Font Mapping\""), std::string::npos) << played;
    // The first and the last "alert" are the same one, so exactly one was shown.
    EXPECT_EQ(played.find("alert"), played.rfind("alert")) << played;
    EXPECT_FALSE(characterMap().flags.hasAny(CharMapFlag::Titles | CharMapFlag::Calculations |
                                             CharMapFlag::CalculationValues | CharMapFlag::Keywords));
}

TEST_F(FontMappingDialog, SwitchesThatTheCourseCannotKeepStayAsTheyWereAndTheAuthorIsTold) {
    // A top icon whose properties are full to the last bytes.
    const IconId top = topIcon(kCourseFile);
    // With the old value gone, storing the flags has to add a property, which needs room that
    // overwriting might not.
    ASSERT_EQ(iconPropDelete(top, PropertyTag::CharacterMapFlags), Error::None);
    const size_t room = kSmallBlockLimit - iconPropList(top).size();
    // The filler leaves 10 bytes at most, less whatever its own entry costs; the failing set below
    // proves that this is too little even for a zero.
    ASSERT_EQ(iconPropSet(top, PropertyTag(9999), Bytes(room - 10, 'x')), Error::None);
    ASSERT_TRUE(failed(iconPropSetLong(top, PropertyTag::CharacterMapFlags, 0)));
    const Flags<CharMapFlag> before = characterMap().flags;
    ASSERT_TRUE(before.has(CharMapFlag::Keywords));
    // The setup edits the course's properties, so the mark is cleared here for the last check to
    // see the dialog's effect alone.
    fileSetModified(kCourseFile, false);

    const std::string played = play(std::string(kOpen) + "press Keywords\npress OK");
    EXPECT_NE(played.find("alert There is not enough memory available to save your changes."),
              std::string::npos)
        << played;
    EXPECT_EQ(characterMap().flags, before);
    EXPECT_FALSE(fileIsModified(kCourseFile));
}

// A title still in the other platform's characters reads mapped only while titles are mapped; after a
// change of that, the Toolbox's caption, which shows the edited icon's title, reads it anew.
TEST_F(FontMappingDialog, TheRefreshAfterAMappingChangeGivesTheToolboxTheTitleAnew) {
    characterMap().tables.fromOther[0x8E] = 0xE9;
    iconSetInfo(topIcon(kCourseFile), sel::kMenuBar, false);
    play("insert display Page\nedit Page");
    const IconId page = dispEditCurrentIcon();
    ASSERT_TRUE(iconSetTitle(page, "Caf\x8E"));
    iconSetInTitleList(page, TitleList::Foreign, true);
    // The title changed after the Toolbox opened, so its caption has to be read again before the
    // first comparison.
    tbRefreshIfIcon(page);
    const Window toolbox = wndFindByType(WindowType::Toolbox);
    ASSERT_EQ(windowText(toolbox), "Caf\xE9");

    ASSERT_EQ(charmapSetFlags(CharMapFlag::Titles, false), Error::None);
    fontMapRefreshWindows();
    EXPECT_EQ(windowText(toolbox), "Caf\x8E");
    ASSERT_EQ(charmapSetFlags(CharMapFlag::Titles, true), Error::None);
    fontMapRefreshWindows();
    EXPECT_EQ(windowText(toolbox), "Caf\xE9");
    charmapResetTables();
}

}  // namespace
}  // namespace loom
