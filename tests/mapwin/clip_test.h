// Icons that use variables, styles and pictures, for the tests that carry them between files.
#pragma once

#include "graphics/dib/dib_bitmaps.h"
#include "graphics/display/display_list.h"
#include "graphics/display/picture_objects.h"
#include "graphics/picture/pig_bitmap.h"
#include "graphics/picture/pig_writer.h"
#include "lang/code/source_text.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/icon_expressions.h"
#include "lang/variables/user_variables.h"
#include "mapwin/map/preview.h"
#include "mapwin/map_test.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "storage/records/records.h"
#include "storage/references/reference_update.h"
#include "support/test_text.h"
#include "text/display/text_display_object.h"
#include "text/formatting/style_items.h"
#include "text/styles/style_table.h"

namespace loom {

// Builds icons that use expressions, styles and pictures, and turns their state into plain values
// that a test can compare before and after moving them. A test sets icons up, moves them, then
// reads them back as calculation text, painted pixels or a listing. The reference check is meant
// for the end of such a sequence, as it rebuilds the back-references of kCourseFile and compares
// them with those kept so far.
class ClipTest : public MapTest {
protected:
    // A failed ASSERT leaves just this helper, not the test that called it. The flag is set last,
    // after the code that it announces has been stored.
    static void setCalculation(IconId icon, const std::string& source) {
        const ReferenceUpdate references(icon);
        const auto code = exprCompileCalculation(icon, source);
        ASSERT_TRUE(code) << source;
        ASSERT_EQ(iconPropSet(icon, PropertyTag::Calculation, code->bytes()), Error::None);
        iconSetInfo(icon, sel::kHasCalculation, true);
    }

    static std::string calculationOf(IconId icon) {
        const auto code = iconPropCode(icon, PropertyTag::Calculation);
        return code ? exprTokensToText(icon, *code) : "";
    }

    static TextStyleId namedStyle(FileIndex file, std::string_view name, int size) {
        const TextStyleId style = txtStyleAlloc(TextStyleKind::Named, file);
        txtStyleSetName(txtStyleLock(style), name);
        txtStyleSetSize(txtStyleLock(style), size);
        return style;
    }

    /// With a text in that style, and an image that is large enough for a record of its own.
    static void fillDisplay(IconId display, TextStyleId style) {
        const ReferenceUpdate references(display);
        OwnedText text = sampleText("Hello");
        textObjAddStyleItem(*text, kWholeText, style);
        Bitmap image({200, 200});
        // The 40000 pixels get distinct colours with full alpha: the last is 39999 * 401 =
        // 16039599, still below 2^24, so the product never reaches the top byte.
        for (uint32_t shade = 0; auto& pixel : image.pixels()) pixel = 0xFF000000 | shade++ * 401;
        const Dib dib = *dibFromBitmap(image, 24);
        PigWriter picture(kCourseFile);
        (void)picture.writeInRecord(
            {.image = dib, .source = image.bounds(), .destination = image.bounds().moved({20, 80})},
            std::nullopt);
        DisplayList objects;
        objects.append(std::make_shared<TextDisplayObject>(std::move(text)));
        PictureEncoding encoding{picture};
        ASSERT_TRUE(objToPigList(objects, encoding));
        // finish comes last because the image and the encoded objects both go through the same
        // picture.
        ASSERT_EQ(rmPutRecord(iconNewContentRecord(display), RecordType::Picture, picture.finish()),
                  Error::None);
    }

    static Bitmap lookOf(IconId display) {
        // Large enough for what fillDisplay draws: the 200 by 200 image moved by 20, 80 ends at
        // 220, 280.
        const Bitmap look({400, 300});
        mapPreviewPaint(OwnedDc(look), display, look.bounds());
        return look;
    }

    static std::string describe() {
        // Icon numbers are left out, so a pasted or reopened course compares equal when titles,
        // parents, types, attachments and calculations agree.
        std::string text;
        for (const IconId each : iconDescendants(kTop)) {
            text += iconGetTitle(iconParent(each)) + '/' + titleGet(each) + ' ' +
                    iconTypeName(iconType(each)) + ' ' + std::to_string(raw(iconAttachKind(each))) + ' ' +
                    calculationOf(each) + '\n';
        }
        return text;
    }

    /// The kept back-references are those that a rebuild finds.
    static bool expectSoundReferences() {
        const auto lists = [] {
            std::vector<IconReference> targets;
            for (const IconId each : iconsOfFile(kCourseFile)) targets.push_back(IconReference::toIcon(each));
            for (const NamedVariable& each : varNames(kCourseFile))
                targets.push_back(IconReference::toVariable(kCourseFile, each.id));
            for (const TextStyleId each : txtStylesOf(kCourseFile))
                targets.push_back(IconReference::toTextStyle(kCourseFile, each.number()));
            std::vector<std::vector<BackRef>> all;
            for (const IconReference& target : targets) all.push_back(bkrefListLoad(target)->entries);
            return all;
        };
        const auto kept = lists();
        // The order matters: kept is read before the rebuild, and the second reading follows it.
        // Lists are compared by position, so a different order of entries also counts as unsound.
        const bool sound = bkrefRebuildFile(kCourseFile) && lists() == kept;
        EXPECT_TRUE(sound);
        return sound;
    }
};

}  // namespace loom
