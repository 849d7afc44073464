// The File commands without their choosers and questions, and a look at the course.

#include <filesystem>

#include "core/files/file_ref.h"
#include "drive/topics.h"
#include "mapwin/map/title_editor.h"
#include "platform/text/code_page.h"
#include "platform/windows/window.h"
#include "shell/app/course_host.h"
#include "shell/commands/executor.h"
#include "storage/document/course.h"
#include "storage/document/file_commands.h"
#include "storage/document/file_save.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "toolkit/dialog/calculation_windows.h"
#include "toolkit/windows/registry.h"

namespace loom::drive {
namespace {

// The change is noted before the error is looked at, so a failed open or save is noted as well.
void check(Error error) {
    noteAuthoringChange();
    if (failed(error)) throw Failure{"file", "error " + std::to_string(raw(error))};
}

void needCourse() {
    if (!isCourseOpen()) throw Failure{"missing", "no course is open"};
}

// A relative path is resolved against the current directory of this process: t.crs under /work
// becomes /work/t.crs.
FileRef fileOf(const Call& call) {
    if (call.argument.empty()) throw Failure{"usage", "a path is needed"};
    return fileRefFromHost(std::filesystem::absolute(call.argument).string());
}

// The old course is already closed when fileNewCommand runs, so a failure does not bring it back.
void createCourse(Call&) {
    closeCourseKeepingRun();
    if (!fileNewCommand(false)) throw Failure{"file", "no new course"};
    noteAuthoringChange();
}

void openCourse(Call& call) {
    // The path is worked out before the current course is closed, so a call without a path leaves
    // that course open.
    const FileRef file = fileOf(call);
    closeCourseKeepingRun();
    check(fileOpenCourse(file));
}

void saveCourse(Call& call) {
    needCourse();
    // Titles and calculations still being typed are ended first, so that the file holds them. If
    // the title edit refuses to end, the calculation windows are not touched.
    if (!mapEndTitleEdits() || !applyCalculationWindows())
        throw Failure{"file", "an edit could not be ended"};
    check(fileSaveAs(kCourseFile, fileOf(call)));
}

// Walks depth first: an icon is listed, then its children one level deeper, before its next
// sibling. Icons of the entry and exit panes get a prefix, such as "exit: ", and those of the main
// list get none.
void listChildren(const Call& call, IconId parent, int depth) {
    for (const ChildList list : {ChildList::Entry, ChildList::Main, ChildList::Exit}) {
        const std::string pane = list == ChildList::Entry  ? "entry: "
                                 : list == ChildList::Exit ? "exit: "
                                                           : "";
        for (const IconId icon : iconChildren(parent, list)) {
            call.list(pane + toUtf8(iconTypeName(iconType(icon)) + ' ' + titleGet(icon)), depth);
            listChildren(call, icon, depth + 1);
        }
    }
}

std::string outlineOf(IconId parent) {
    std::string outline;
    for (const IconId icon : iconChildren(parent)) {
        outline += (outline.empty() ? "" : ", ") + titleGet(icon);
        // The check keeps empty brackets off icons without children. The text stays unconverted
        // through the recursion, and the outline command turns it into UTF-8 once at the end.
        if (iconFirstChild(icon)) outline += " (" + outlineOf(icon) + ')';
    }
    return outline;
}

}  // namespace

void addCourseCommands(CommandTable& table) {
    table["new"] = {"starts a new course", createCourse};
    table["open"] = {"PATH: opens a course", openCourse};
    table["save"] = {"PATH: saves the course under that name", saveCourse};
    table["close"] = {"closes the course without saving it, keeping the run as File > Close does",
                      [](Call&) { closeCourseKeepingRun(); }};
    table["flow"] = {"lists the icons of the course", [](Call& call) {
                         needCourse();
                         listChildren(call, topIcon(kCourseFile), 0);
                     }};
    table["outline"] = {"VALUE is the titles of the course's icons: A, Map (B, C)", [](Call& call) {
                            needCourse();
                            call.value = toUtf8(outlineOf(topIcon(kCourseFile)));
                        }};
    table["title"] = {"VALUE is the caption of the main window",
                      [](Call& call) { call.value = toUtf8(windowText(wndMainWindow())); }};
}

}  // namespace loom::drive
