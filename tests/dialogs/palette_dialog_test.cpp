/*
 * Drives the Modify/File/Palette dialog with scripted commands and checks what each step leaves in
 * the course icon's Palette property and in the program palette. The fixture writes palette files
 * into the test's folder, and the tests load them by path. The dialog stays open from one play
 * call to the next, so the calls in a test depend on their order.
 */
#include "core/files/fs_file.h"
#include "graphics/colors/program_palette.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"

namespace loom {
namespace {

class PaletteDialog : public ApplicationTest {
protected:
    /// A palette file of that many colours, the n-th being (n, 2n, 3n).
    std::string paletteFile(int colors) {
        ByteWriter data;
        data.u16(0x300).u16(uint16_t(colors));
        // Components are cut to eight bits, so 3n wraps from n = 86 on, where 258 becomes 2.
        for (int n = 0; n < colors; ++n) data.u8(uint8_t(n)).u8(uint8_t(2 * n)).u8(uint8_t(3 * n)).u8(0);
        ByteWriter riff;
        // The RIFF size counts the form type, chunk name and chunk size, 4 + 4 + 4 = 12, plus the
        // data: 16 colors give 68 bytes of data and a size of 80.
        riff.bytes(asBytes("RIFF")).u32(uint32_t(12 + data.view().size())).bytes(asBytes("PAL "));
        riff.bytes(asBytes("data")).u32(uint32_t(data.view().size())).bytes(data.view());
        const std::string path = folder.hostPath(std::to_string(colors) + ".pal");
        EXPECT_EQ(fsWriteFile(fileRefFromHost(path), riff.view()), Error::None);
        return path;
    }

    static size_t storedColors() {
        return colorReadLogPalette(iconPropGet(kCourse, PropertyTag::Palette)).size();
    }

    static constexpr IconId kCourse = topIcon(kCourseFile);
};

TEST_F(PaletteDialog, LoadsUsesTheDefaultAndGivesBackOnCancel) {
    const std::string big = paletteFile(240), small = paletteFile(16);
    std::string played = play("menu Modify/File/Palette...\nwindows");
    EXPECT_NE(played.find("button #6 \"Use Default\" 278 117 94 25 disabled"), std::string::npos) << played;

    played = play("choose " + big + "\npress Load...");
    EXPECT_NE(played.find("alert There are 240 colors in this palette."), std::string::npos) << played;
    // Loading stores the palette at once, before OK is pressed.
    EXPECT_EQ(storedColors(), 240u);
    EXPECT_EQ(colorPalette().colorAt(10), Color::rgb(10, 20, 30));
    play("press Use Default");
    EXPECT_FALSE(iconPropHas(kCourse, PropertyTag::Palette));
    played = play("choose " + small + "\npress Load...\npress Preserve System Colors\npress OK");
    EXPECT_EQ(played.find("alert"), std::string::npos) << played;
    EXPECT_EQ(storedColors(), 16u);
    EXPECT_TRUE(iconGetInfo(kCourse, sel::kReplaceSystemColors));

    // Both changes are made before Cancel, which must bring back the removed palette as well as
    // the switched setting.
    play("menu Modify/File/Palette...\npress Use Default\npress Preserve System Colors\npress Cancel");
    EXPECT_EQ(storedColors(), 16u);
    EXPECT_TRUE(iconGetInfo(kCourse, sel::kReplaceSystemColors));
    EXPECT_EQ(colorPalette().colorAt(10), Color::rgb(10, 20, 30));
}

TEST_F(PaletteDialog, AFileThatHoldsNoPaletteIsToldOfAndChangesNothing) {
    const std::string small = paletteFile(16);
    const std::string text = folder.hostPath("notes.pal");
    ASSERT_EQ(fsWriteFile(fileRefFromHost(text), asBytes("no palette here")), Error::None);
    // A valid palette goes in first, so that the refused file has something it could wrongly
    // replace.
    play("menu Modify/File/Palette...\nchoose " + small + "\npress Load...");
    const std::string played = play("choose " + text + "\npress Load...\npress OK");
    EXPECT_NE(played.find("alert That file is not a valid"), std::string::npos) << played;
    EXPECT_EQ(storedColors(), 16u);
}

}  // namespace
}  // namespace loom
