/*
 * Checks that a click on a shown display counts by its distance from the drawn lines, not by the
 * bounds around them.
 */
#include "engine/executors/content_object.h"

#include "graphics/picture/pig_writer.h"
#include "support/presentation_test.h"

namespace loom {
namespace {

using ContentObjects = PresentationTest;

TEST_F(ContentObjects, AClickHitsADisplayNearWhatItDrawsAndNotElsewhereInItsBounds) {
    PigWriter writer;
    writer.write(LineShape{{100, 0}, {100, 200}});
    writer.write(LineShape{{0, 200}, {200, 200}});
    const IconId icon = TestCourse::add(IconType::Display, "Lines");
    iconSetInfo(icon, sel::kPositioning, Positioning::NoChange);
    ASSERT_EQ(rmPutRecord(iconNewContentRecord(icon), RecordType::Unknown, writer.finish()), Error::None);
    play("restart\nwait 100");
    ContentObject* content = exFindContent(icon);
    ASSERT_TRUE(content);

    // The lines run down x = 100 and along y = 200. Points 2 away, such as {98, 120} and {50,
    // 198}, must hit; {95, 50} is 5 away and must miss, as must {150, 190}, 10 above the lower
    // line.
    const struct {
        Point point;
        bool hits;
    } cases[] = {{{100, 50}, true}, {{98, 120}, true}, {{50, 198}, true},
                 {{95, 50}, false}, {{50, 50}, false}, {{150, 190}, false}};
    for (const auto& [point, hits] : cases) {
        EXPECT_EQ(content->hitTest(point) == content, hits) << point.x << "," << point.y;
    }
}

}  // namespace
}  // namespace loom
