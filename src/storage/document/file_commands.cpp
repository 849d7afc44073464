/*
 * Carries out the author's two course commands through the shell's `DocumentUserHost`, returning
 * false without one, and closes the old course before a new one is created or opened.
 */
#include "storage/document/file_commands.h"

#include "core/time/wait_cursor.h"
#include "storage/document/course.h"
#include "storage/document/file_open.h"

namespace loom {

bool fileNewCommand(bool showPalette) {
    DocumentUserHost* user = documentHosts().user;
    if (!user || !user->closeCurrentCourse()) return false;
    const WaitCursor busy;
    if (failed(courseNew())) return false;
    user->showNewCourse(showPalette);
    return true;
}

bool fileOpenCommand() {
    DocumentUserHost* user = documentHosts().user;
    if (!user) return false;
    // The course stays open until another was chosen that can be opened.
    while (const std::optional<FileRef> chosen = user->chooseCourseToOpen()) {
        if (failed(fileCheckCourse(*chosen))) continue;
        if (!user->closeCurrentCourse()) return false;
        // A failure here comes after the old course was closed, so cancelling the next chooser
        // leaves no course open.
        if (!failed(fileOpenCourse(*chosen, CourseOpenFlag::FromChooser))) return true;
    }
    return false;
}

}  // namespace loom
