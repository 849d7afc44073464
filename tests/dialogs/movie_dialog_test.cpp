#include <gtest/gtest.h>

#include <fstream>

#include "media/movies/movie_drivers.h"
#include "storage/records/records.h"
#include "support/application_test.h"
#include "support/frame_writers.h"
#include "support/movie_writer.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

class MovieDialog : public ApplicationTest {
protected:
    std::string flic(const std::string& name, int frames) {
        const Bytes bytes = test::flicFile({.frames = frames});
        std::ofstream(folder.hostPath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return folder.hostPath(name);
    }

    TempFolder folder;
};

TEST_F(MovieDialog, OkKeepsOnlyTheLastImportAndCancelOnlyTheFirstMovie) {
    const std::string one = flic("one.flc", 6);
    const std::string two = flic("two.flc", 4);
    play("choose " + one + "\nmenu File/Import...");
    const size_t withFirst = rmRecordCount(kCourseFile);
    const std::string imports = "clickicon one.flc\nmenu Modify/Icon/Properties\nchoose " + two +
                                "\npress Import...\nchoose " + one + "\npress Import...\n";

    // Cancel: the frames of both imports go, and those of the first movie stay.
    play(imports + "press Cancel\neval MediaLength@\"one.flc\"\nexpect 6");
    EXPECT_EQ(rmRecordCount(kCourseFile), withFirst);

    // OK: the frames that the icon had at opening go, and so do those of the import before the last.
    play("clickicon one.flc\nmenu Modify/Icon/Properties\nchoose " + two + "\npress Import...\npress OK");
    play("eval MediaLength@\"one.flc\"\nexpect 4");
    play(imports + "press OK\neval MediaLength@\"one.flc\"\nexpect 6");
    EXPECT_EQ(rmRecordCount(kCourseFile), withFirst);
}

TEST_F(MovieDialog, ADriverMovieTypedIntoFileBecomesTheIconsMovieAndSteps) {
    ASSERT_TRUE(test::writeMovie(folder.hostPath("m.webm"), {.frames = 8, .withSound = false}));
    play("insert movie M\nmenu Modify/Icon/Properties\nset File = " + folder.hostPath("m.webm") +
         "\npress Timing\ntext #25\nexpect 8\nfieldstate Play Every Frame\nexpect disabled\nchoices Play\n"
         "expect Repeatedly, Fixed Number of Times, Until True\npress Movie\ntext #70\nexpect External");
    play("press #21\nwait 200\ntext #23\nexpect 2\npress OK\neval MediaLength@\"M\"\nexpect 8");
    xmoShutdown();
}

}  // namespace
}  // namespace loom
