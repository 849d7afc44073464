/*
 * Links pictures to their files in displays and checks that an icon's media paths follow its
 * pictures when they are cleared or brought back. Scripts build displays of three pictures each,
 * and a count over the icon's property tags tells how many paths remain and whether a removed one
 * left its dependency list behind.
 */
#include "storage/icons/icon_properties.h"
#include "support/application_test.h"

namespace loom {
namespace {

class DisplayMediaPaths : public ApplicationTest {
protected:
    /// A display with three pictures linked to their files, the last one selected.
    std::string threeLinkedPictures(const std::string& title) const {
        std::string script = "insert display " + title + "\nedit " + title + "\n";
        for (const std::string name : {"one.png", "two.png", "three.png"}) {
            // The file is written first, because the import that follows has to find it on disk.
            script += "picture " + folder.hostPath(name) +
                      " 16 16 00FF00\nmenu Insert/Image...\nchoosecheck 208\n" + "choose " +
                      folder.hostPath(name) + "\npress Import...\npress OK\n";
        }
        return script;
    }

    IconId iconTitled(const std::string& title) {
        return IconId(uint32_t(std::stoul(valueOf("eval IconID@\"" + title + "\""))));
    }

    /// The media paths that the icon holds, and the dependency lists of paths that it no longer holds.
    static std::pair<size_t, size_t> mediaPaths(IconId icon) {
        size_t paths = 0;
        size_t strays = 0;
        for (PropertyTag tag = PropertyTag::MediaFile; isMediaFileTag(tag); tag = tag + 1) {
            // A dependency list counts as stray only where its path is missing; three intact
            // pictures give 3 and 0.
            if (iconPropHas(icon, tag))
                ++paths;
            else if (iconPropHas(icon, dependencyTagOf(tag)))
                ++strays;
        }
        return {paths, strays};
    }
};

TEST_F(DisplayMediaPaths, APictureTakenAwayTakesItsPathAlongAndOneBroughtBackKeepsIt) {
    const std::string course = folder.hostPath("pictures.c6p");
    // Saving and opening again makes the counts come from the course file. Clear with Undo leaves
    // three paths, Clear alone two.
    play(threeLinkedPictures("Kept") + "menu Edit/Clear\nmenu Edit/Undo\nendedit\n" +
         threeLinkedPictures("Cleared") + "menu Edit/Clear\nendedit\nsave " + course + "\nclose\nopen " +
         course);
    EXPECT_EQ(mediaPaths(iconTitled("Kept")), std::make_pair(size_t(3), size_t(0)));
    EXPECT_EQ(mediaPaths(iconTitled("Cleared")), std::make_pair(size_t(2), size_t(0)));
    EXPECT_TRUE(iconHasMediaLink(iconTitled("Cleared")));

    // Removing the last pictures must also end the icon's media link.
    play("edit Cleared\nmenu Edit/Select All\nmenu Edit/Clear\nendedit");
    EXPECT_EQ(mediaPaths(iconTitled("Cleared")), std::make_pair(size_t(0), size_t(0)));
    EXPECT_FALSE(iconHasMediaLink(iconTitled("Cleared")));
}

}  // namespace
}  // namespace loom
