// A test inside the whole program that builds displays and looks at the presentation window.
#pragma once

#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "engine/transitions/transition_settings.h"
#include "graphics/display/picture_objects.h"
#include "storage/records/records.h"
#include "support/application_test.h"
#include "support/test_course.h"
#include "support/test_screen.h"

namespace loom {

class PresentationTest : public ApplicationTest {
protected:
    static constexpr Color kRed = Color::hex(0xFF0000);
    static constexpr Color kGreen = Color::hex(0x00A000);
    static constexpr Color kBlue = Color::hex(0x0000FF);

    /// A Display icon at the end of the main flowline, whose picture holds the objects.
    static IconId addDisplay(std::string_view title, const std::vector<DisplayObjectPtr>& objects) {
        const IconId icon = TestCourse::add(IconType::Display, title);
        iconSetInfo(icon, sel::kPositioning, Positioning::NoChange);
        setPicture(icon, objects);
        return icon;
    }

    static void setPicture(IconId icon, const std::vector<DisplayObjectPtr>& objects) {
        DisplayList list;
        for (const DisplayObjectPtr& object : objects) list.append(object);
        EXPECT_EQ(rmPutRecord(iconNewContentRecord(icon), RecordType::Unknown, *objToPig(list, kCourseFile)),
                  Error::None);
    }

    static void setTransition(IconId icon, Transition id) {
        iconSetSetting(icon, transPlaceOf(icon)->id, raw(id));
    }

    /// What the window shows now, without painting.
    static Bitmap shown() { return dcBitmap(screenGetDC()).clone(); }
    static Color colorAt(Point logical) {
        return dcBitmap(screenGetDC()).colorAt(screenPointToClient(logical));
    }
    static bool samePixels(const Bitmap& a, const Bitmap& b) {
        return std::ranges::equal(a.pixels(), b.pixels());
    }
};

}  // namespace loom
