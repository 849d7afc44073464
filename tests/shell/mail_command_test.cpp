/*
 * Checks that File/Send Mail hands the path of the saved file to xdg-email as an attachment, and
 * that failures reach the author as an alert. A StandInProgram takes the mailer's place and
 * records its arguments or ends with a chosen status. Each test first brings the course or library
 * into the state it needs, then runs the menu command through a script.
 */
#include "mapwin/library/library_files.h"
#include "storage/icons/icon_tree.h"
#include "storage/slots/file_slot.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/stand_in_program.h"

namespace loom {
namespace {

class SendMail : public ApplicationTest {
protected:
    std::string saveCourse(const std::string& name) {
        iconLinkLast(iconCreate(kCourseFile, IconType::Map, "Intro"), topIcon(kCourseFile));
        fileSetModified(kCourseFile);
        folder.write(name);
        play("save " + folder.hostPath(name));
        return folder.hostPath(name);
    }
};

TEST_F(SendMail, TheMailProgramGetsExactlyTheCoursesPathAsOneArgument) {
    StandInProgram mailer("xdg-email");
    // Spaces, semicolons, quotes, # and % would split or change the path if it passed through a
    // shell, so it has to arrive as the one argument after --attach.
    for (const std::string name : {"lesson.c6p", "a; b/two words;x.c6p", "quote'and\"#%.c6p"}) {
        const std::string path = saveCourse(name);
        play("menu File/Send Mail...");
        EXPECT_EQ(mailer.arguments(), (std::vector<std::string>{"--attach", path})) << name;
    }
}

TEST_F(SendMail, AnUnsavedCourseIsSavedFirstOrNotSentAtAll) {
    StandInProgram mailer("xdg-email");
    iconLinkLast(iconCreate(kCourseFile, IconType::Map, "Intro"), topIcon(kCourseFile));
    EXPECT_EQ(valueOf("answer Cancel\nmenu File/Send Mail...\nlastalert"),
              "The current course must be saved before attaching it to a mail message.");
    EXPECT_FALSE(mailer.started());

    // The question about saving is answered with Save and a file is chosen; the path sent is the
    // one the course has only just been given.
    play("answer Save\nchoose " + folder.hostPath("kept.c6p") + "\nmenu File/Send Mail...");
    EXPECT_EQ(mailer.arguments(), (std::vector<std::string>{"--attach", folder.hostPath("kept.c6p")}));
    EXPECT_FALSE(fileIsModified(kCourseFile));
}

TEST_F(SendMail, FromALibraryWindowTheLibraryIsSent) {
    StandInProgram mailer("xdg-email");
    saveCourse("lesson.c6p");
    libNewCommand();
    // The new library is in front, so it is saved and attached, although the course already has a
    // file of its own.
    play("answer Save\nchoose " + folder.hostPath("shared.c6l") + "\nmenu File/Send Mail...");
    EXPECT_EQ(mailer.arguments(), (std::vector<std::string>{"--attach", folder.hostPath("shared.c6l")}));
}

TEST_F(SendMail, AMailProgramThatFailsIsTold) {
    struct Case {
        int status;
        std::string said;
    };
    for (const Case& failure : {Case{4, "there was a general mail failure"},
                                Case{3, "the system is not set up for MAPI services"}}) {
        // The exit status selects the wording: 4 reads as a general mail failure and 3 as a system
        // that is not set up for mail.
        StandInProgram mailer("xdg-email", failure.status);
        saveCourse("lesson" + std::to_string(failure.status) + ".c6p");
        AlertRecorder alerts;
        play("menu File/Send Mail...");
        (void)mailer.arguments();
        (void)runUntil([&] { return !alerts.shown().empty(); });
        // The alert follows the end of the mail program, which runs beside this one, so the loop
        // is kept turning until an alert has been shown.
        ASSERT_EQ(alerts.shown().size(), 1u) << failure.status;
        EXPECT_EQ(alerts.lastText(), "The mail message was not sent because " + failure.said + ".");
    }
}

TEST_F(SendMail, WithoutAMailProgramTheAuthorIsToldSoAndNothingIsAsked) {
    // Copied into a string because setenv may invalidate the pointer that getenv returns. The
    // environment belongs to the whole process, so the old value is put back at the end.
    const std::string previous = std::getenv("PATH");
    setenv("PATH", folder.hostPath("empty").c_str(), 1);
    iconLinkLast(iconCreate(kCourseFile, IconType::Map, "Intro"), topIcon(kCourseFile));
    // The course is unsaved, yet the last alert is the failure and not the question about saving:
    // the search for a mail program comes first.
    EXPECT_EQ(valueOf("menu File/Send Mail...\nlastalert"),
              "The mail message was not sent because the system is not set up for MAPI services.");
    setenv("PATH", previous.c_str(), 1);
}

}  // namespace
}  // namespace loom
