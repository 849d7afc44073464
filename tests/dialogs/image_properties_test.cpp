#include "storage/icons/icon_properties.h"
#include "storage/icons/property_tags.h"
#include "support/application_test.h"

namespace loom {
namespace {

class ImageProperties : public ApplicationTest {
protected:
    std::string picture(const std::string& name, const char* color) {
        return "picture " + folder.hostPath(name) + " 40 30 " + color + "\n";
    }

    std::string importing(const std::string& name) {
        return "choose " + folder.hostPath(name) + "\npress Import...\n";
    }

    static long mediaTags(IconId icon) {
        return std::ranges::count_if(iconPropTags(icon), [](PropertyTag tag) { return isMediaFileTag(tag); });
    }
};

TEST_F(ImageProperties, ThePieceKeepsOnlyTheMediaThatTheImageShowsWhenTheDialogCloses) {
    play(picture("a.png", "FF0000") + picture("b.png", "00FF00") + picture("c.png", "0000FF"));
    for (const auto& [closing, kept] : {std::pair{"OK", "c.png"}, {"Cancel", "a.png"}}) {
        const IconId scene(uint32_t(std::stoul(valueOf(std::string("insert display ") + closing))));
        play(std::string("edit ") + closing + "\nchoose " + folder.hostPath("a.png") +
             "\nmenu File/Import...\nmenu Modify/Image Properties...\n" + importing("b.png") +
             importing("c.png") + "press " + closing + "\nendedit");
        EXPECT_EQ(mediaTags(scene), 1) << closing;
        EXPECT_NE(valueOf(std::string("eval GetIconContents(IconID@\"") + closing + "\")")
                      .find(std::string("#filename:\"") + kept),
                  std::string::npos)
            << closing;
    }
}

}  // namespace
}  // namespace loom
