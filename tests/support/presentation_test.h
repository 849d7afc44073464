// A test inside the whole program that builds displays and looks at the presentation window.
#pragma once

#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "engine/tracking/stored_expression.h"
#include "engine/transitions/transition_settings.h"
#include "graphics/display/picture_objects.h"
#include "storage/icons/icon_titles.h"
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

    /// Sets a Movie icon to play with the moves of its object, and adds a piece that waits a moment, has a
    /// Motion icon move the movie to the point in so many seconds, and waits for a click.
    void moveAMovie(IconId movie, MoviePlay follows, std::string_view timesPerMove, Point to, int seconds) {
        iconSetInfo(movie, sel::kMoviePlay, follows);
        iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
        ASSERT_EQ(exStoreExpression(movie, PropertyTag::MovieTimesPerCycle, timesPerMove), Error::None);
        play("build\n  wait Before seconds=0.4\n  motion Move moves=" + iconGetTitle(movie) +
             " motion=point x=" + std::to_string(to.x) + " y=" + std::to_string(to.y) +
             " time=" + std::to_string(seconds) + "\n  wait Stay click\n.");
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
