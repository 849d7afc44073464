/*
 * Checks where colours come from: the open course's properties, an icon's own setting, and the
 * current palette as it passes through saved state. The palette test saves one state under the
 * course's palette and one under a script's, changes the course's palette between save and
 * restore, and then tells by hash which palette came back.
 */
#include <gtest/gtest.h>

#include "graphics/colors/course_colors.h"
#include "graphics/colors/program_palette.h"
#include "platform/drawing/system_colors.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "support/test_course.h"

namespace loom {
namespace {

TEST(CourseColors, ComeFromTheOpenCourse) {
    EXPECT_EQ(colorFileBackground(), kWhite);
    const TestCourse course;
    EXPECT_EQ(colorFileChromaKey(), kDefaultChromaKey);
    // The stored number has red in its low byte: 0x11, 0x22, 0x33 from the bottom up read as
    // 0x112233, and the top byte 0x02 does not show in the colour.
    ASSERT_EQ(iconPropSetLong(course.kTop, PropertyTag::BackgroundColor, 0x02332211), Error::None);
    EXPECT_EQ(colorFileBackground(), Color::hex(0x112233));
    // The flag overrides the stored colour without erasing it.
    iconSetInfo(course.kTop, sel::kMatchWindowColor, true);
    EXPECT_EQ(colorFileBackground(), systemColor(SystemColor::Window));
    EXPECT_EQ(colorFileBackgroundStored(), Color::hex(0x112233));

    const IconId icon = course.add(IconType::Display);
    colorSetIconColor(icon, IconColor::BrightRed);
    EXPECT_EQ(colorOfIcon(icon), Color::hex(0xFF0000));
}

TEST(ProgramPalette, AScriptsPaletteIsSavedAndTheCoursesIsLookedUpAgain) {
    const TestCourse course;
    const Palette scripts({{1, 2, 3}});
    const Palette courses({{4, 5, 6}, {7, 8, 9}});
    colorInit();
    colorUseFilePalette();
    EXPECT_EQ(colorPalette().size(), 256u);
    const Bytes withDefault = colorSaveState();

    colorSetPalette(scripts, SetPaletteOption::ReplaceSystemColors);
    const Bytes withScripts = colorSaveState();
    EXPECT_EQ(withScripts, (Bytes{0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 1, 2, 3, 0}));

    // The course's palette changes after withDefault was saved, so restoring that state must give
    // the new colours, not those of the time of saving.
    ASSERT_EQ(iconPropSet(course.kTop, PropertyTag::Palette, colorWriteLogPalette(courses)), Error::None);
    colorRestoreState(withDefault);
    EXPECT_EQ(colorPaletteKind(), colorPaletteHash(courses));
    colorRestoreState(withScripts);
    EXPECT_EQ(colorPaletteKind(), colorPaletteHash(scripts));
    EXPECT_FALSE(colorPreservesSystemColors());

    // A state one byte short falls back to the course's palette and to preserving system colours.
    colorRestoreState(ByteView(withScripts).first(withScripts.size() - 1));
    EXPECT_EQ(colorPaletteKind(), colorPaletteHash(courses));
    EXPECT_TRUE(colorPreservesSystemColors());
    colorTerm();
}

}  // namespace
}  // namespace loom
