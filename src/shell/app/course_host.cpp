/*
 * Connects the document layer with the windows and dialogs around it. One static object serves
 * both as the host that puts questions to the author and as the observer that follows a course
 * being created, loaded, saved, compacted or released. The closing functions build on one another:
 * closeCourseAsking settles unsaved changes, closeCourseKeepingRun saves the learner's place, and
 * closeCourseDiscarding takes everything down. courseHostInit must run before the document layer
 * needs the host, and courseHostTerm undoes it.
 */
#include "shell/app/course_host.h"
#include "dialogs/knowledge/knowledge_objects_window.h"

#include "core/alerts/alerts.h"
#include "core/settings/settings.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/text_in_edit.h"
#include "graphics/colors/program_palette.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "mapwin/library/library_files.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/title_editor.h"
#include "platform/windows/keys.h"
#include "shell/commands/executor.h"
#include "shell/commands/file_commands.h"
#include "shell/menus/recent_files.h"
#include "storage/document/course.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"
#include "toolkit/commands/commands.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/calculation_windows.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/menus/tool_windows.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/presentation_placement.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr std::string_view kCompactingText = "Compacting file into %s";
constexpr std::string_view kInitializingText = "Initializing file";
constexpr std::string_view kWritingText = "Writing the records";
constexpr size_t kLongestCompactedName = 40;
constexpr int kCompactSteps = 2;

/// Set when the program was installed, so that the first new course comes with a welcome.
constexpr std::string_view kViewSection = "View";
constexpr std::string_view kWelcomeKey = "Welcome";
constexpr std::string_view kWelcomeGiven = "no";
constexpr std::string_view kKnowledgeWindowKey = "KOWindow";

void welcomeOnce() {
    const std::string welcome = readSetting(kViewSection, kWelcomeKey);
    // A missing setting counts like "no". The setting is rewritten before the command runs, so the
    // welcome is not repeated.
    if (welcome.empty() || strEqualNoCase(welcome, kWelcomeGiven)) return;
    (void)writeSetting(kViewSection, kWelcomeKey, kWelcomeGiven);
    cmdExecute(Command::HelpWelcome);
}

void closeCourseWindows() {
    // Open dialogs are closed as if cancelled, before the map windows.
    for (const Window dialog : dlgOpenDialogs()) dlgCloseModeless(dialog, kCancelItem);
    mapCloseCourseWindows();
}

// Stateless but for the flag of the progress display, so one object can serve one course after
// another.
class CourseWindows : public DocumentUserHost, public DocumentObserver {
    bool isLeftButtonDown() override { return isKeyDownNow(VirtualKey::LeftButton); }
    bool closeCurrentCourse() override { return closeCourseAsking(); }

    std::optional<FileRef> chooseCourseToOpen() override {
        return stdfilOpen({.title = FileDialogTitle::SelectFile,
                           .filter = FileFilter::AvailableCourses,
                           .folder = FolderKey::Courses});
    }

    std::optional<FileRef> chooseSaveTarget(FileIndex file, bool compacting,
                                            const FileRef& proposal) override {
        using enum FileDialogTitle;
        const bool library = fileIsLibrary(file);
        const std::string name = fileRefGetName(proposal);
        // The title depends on whether the proposal has a name. An unnamed library being compacted
        // gets CompactFileAs and starts in the Libraries folder; a named one gets CompactNamedAs
        // and starts in its own folder.
        const FileDialogTitle unnamed = compacting ? CompactFileAs : SaveFileAs;
        const FileDialogTitle named = compacting ? CompactNamedAs : SaveNamedAs;
        const FolderKey usualFolder = library ? FolderKey::Libraries : FolderKey::Courses;
        return stdfilSaveAs({.title = name.empty() ? unnamed : named,
                             .filter = library ? FileFilter::Libraries : FileFilter::Courses,
                             .initialName = name,
                             .folder = name.empty() ? usualFolder : FolderKey::OfFile,
                             .file = proposal},
                            name);
    }

    void showNewCourse(bool) override {
        const Window root = windOpen(WindowType::Map, topIcon(kCourseFile).bits());
        welcomeOnce();
        // An author who works from the Knowledge Objects window has it with every new file.
        if (readSetting(kViewSection, kKnowledgeWindowKey).empty()) return;
        menuShowToolWindow(windowTypeOf(DialogId::KnowledgeObjects));
        // Opening the tool window may cover the map, so the map is brought forward again.
        if (root) wndBringToFront(root);
    }

    void courseCreated() override { courseLoaded(); }
    void courseLoaded() override {
        colorForgetPalette();
        // Stays in force while the course is open; closeCourseDiscarding restores the former
        // metrics.
        wndptSetNonClientMetrics();
    }
    void courseNeedsWindows(const CourseOpening& opening) override {
        // Saved windows are restored just for a course that is not fresh; for a fresh one the
        // Knowledge Objects window is left to showNewCourse.
        const ReopenedWindows reopened = windRestoreOpenWindows(
            !opening.fresh,
            opening.flags.hasAny(CourseOpenFlag::ForPresentation | CourseOpenFlag::AsConverted));
        if (opening.fresh || !koWindowSavedState()) return;
        // The Knowledge Objects window comes back below the reopened windows, which keep their order.
        (void)dlgOpenModeless(DialogId::KnowledgeObjects, {.behind = reopened.last});
        if (reopened.first) wndBringToFront(reopened.first);
    }
    void finishEditing(FileIndex) override { undoClear(); }
    void fileSaving(FileIndex file) override {
        // The window layout is noted before the course is written. Saving a library leaves it
        // alone.
        if (file == kCourseFile) windSaveOpenWindows();
    }
    void courseFileUsed(const FileRef& file) override { menuUpdateRecentFiles(file); }
    void fileReleased(FileIndex) override { noteAuthoringChange(); }

    void compacting(const FileRef& target, CompactStep step) override {
        switch (step) {
        case CompactStep::Initializing: {
            // The limit counts one place beyond the text, so 41 keeps 40 characters of the name.
            const std::string name = strCopyN(fileRefGetName(target), kLongestCompactedName + 1);
            compactProgress_ = thermOpen(fmtPrintf(kCompactingText, name), 0, kCompactSteps, false);
            thermSetText(kInitializingText);
            return;
        }
        case CompactStep::Writing:
            // The later steps touch the progress display just when thermOpen reported success.
            if (!compactProgress_) return;
            thermAdvance();
            thermSetText(kWritingText);
            return;
        case CompactStep::Done:
        case CompactStep::Failed:
            // Clearing the flag in the test makes the closing happen once. A failure closes the
            // display without filling it first.
            if (std::exchange(compactProgress_, false)) {
                if (step == CompactStep::Done) thermFill();
                thermClose();
            }
            return;
        }
    }

    bool compactProgress_ = false;
} courseWindows;

}  // namespace

void courseHostInit() {
    documentHosts().user = &courseWindows;
    addDocumentObserver(courseWindows);
}

void courseHostTerm() {
    // The course closes while the host and observer are still registered, so they can take part in
    // the closing.
    closeCourseDiscarding();
    removeDocumentObserver(courseWindows);
    documentHosts().user = nullptr;
}

// True means that the caller may go on and close the course; it does not say that the course was
// saved.
bool askToSaveCourse(SaveChangesMessage occasion, std::string_view name) {
    // Pending edits are finished first, because they may change the course and so the test for
    // modification below. An edit that cannot end stops the closing.
    if (!mapEndTitleEdits() || !tbEndTextEditing() || !applyCalculationWindows()) return false;
    if (!libConfirmCloseAll(occasion, name)) return false;
    if (!fileIsModified(kCourseFile)) return true;
    switch (alertShow(Alert::SaveChanges, occasion, courseTitle(true), name)) {
    // A failed save gives false, so the course stays open instead of losing its changes.
    case AlertAnswer::First: return saveFile(kCourseFile);
    // The second answer keeps the course open; the third goes on without saving.
    case AlertAnswer::Second: return false;
    case AlertAnswer::Third: return true;
    }
    return false;
}

bool closeCourseAsking() {
    // With no course open there is nothing to ask, and the answer is true.
    if (isCourseOpen() && !askToSaveCourse()) return false;
    closeCourseKeepingRun();
    return true;
}

void closeCourseKeepingRun() {
    // The learner's place is kept whether or not the author kept the course.
    if (isCourseOpen() && documentHosts().state) (void)documentHosts().state->saveState();
    // Comes after the saving of the state, which needs the course still open.
    closeCourseDiscarding();
}

void closeCourseDiscarding(PresentationWindow presentation) {
    // Makes a second call harmless, as when courseHostTerm runs after the course was closed.
    if (!isCourseOpen()) return;
    wndptRestoreNonClientMetrics();
    // Undo and display editing refer to the course's content, so they are dropped while it still
    // exists.
    undoClear();
    dispEditReset();
    // Windows go before the libraries and the course, whose content they show.
    closeCourseWindows();
    // The caller can keep the presentation window open, for instance to show another course in it.
    if (presentation == PresentationWindow::Closes) menuCloseToolWindow(WindowType::Presentation);
    cacheFlush();
    libCloseAll();
    // The course file closes after its libraries; the palette is forgotten last, so that the next
    // course starts with its own.
    courseClose();
    colorForgetPalette();
}

}  // namespace loom
