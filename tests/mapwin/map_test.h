// The whole program, with short ways to the icons of its maps.
#pragma once

#include "mapwin/clipboard/clip_file.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/marks.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"

namespace loom {

/// No clip can be written or read while it lives, since it holds the one slot that they have.
class ClipsFail {
public:
    ClipsFail() { EXPECT_EQ(occupant_.create(fileRefNewMemory()), Error::None); }

private:
    ClipFile occupant_;
};

class MapTest : public ApplicationTest {
protected:
    static constexpr IconId kTop = topIcon(kCourseFile);

    static IconId icon(std::string_view title) { return iconFindByTitle(kCourseFile, title); }
    static Window window() { return mapWindowOfMap(kTop); }
    /// "X Y", for the driver.
    static std::string at(Point point) { return std::to_string(point.x) + ' ' + std::to_string(point.y); }
    /// Always the same, unless --gtest_random_seed asks for another.
    static unsigned randomSeed() { return 11 + GTEST_FLAG_GET(random_seed); }
    std::string outline() { return valueOf("outline"); }

    MapTest() { resizeWindow(window(), {420, 560}); }
};

}  // namespace loom
