#pragma once

// What opening, saving and closing a course need from the folders above. All of it is optional: without
// it a course has no windows and no state file.

#include <optional>
#include <string>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/color.h"
#include "platform/base/enums.h"
#include "platform/base/geometry.h"

namespace loom {

enum class CourseOpenFlag : uint8_t {
    RestoreOption = 1,    ///< Passed on to `exStateRestore`.
    ForPresentation = 2,  ///< Opened by the running piece: windows go behind the main window.
    NoResumeIcon = 4,
    AsConverted = 8,   ///< Reopen the windows as after a conversion.
    Quiet = 16,        ///< No alerts and no questions.
    FromChooser = 32,  ///< The mouse button may still be down from a double click; it means nothing.
};

struct CourseOpening {
    Flags<CourseOpenFlag> flags;
    bool fresh = false;  ///< The author held the mouse button: no state and no windows are restored.
};

enum class CompactStep : uint8_t { Initializing, Writing, Done, Failed };

/// Any number may listen. The events of one operation come in the order in which they stand here.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;

    /// Before the course's file is read: reload the font map.
    virtual void courseOpening() {}
    /// Apply the font map and the non-client metrics, initialise the media platform, load the flowline
    /// marks, the graphics attributes and the ignored words.
    virtual void courseLoaded() {}
    /// `windRestoreOpenWindows`, the root flowline window, the icon palette's flags, `libWindowsReopen`.
    virtual void courseNeedsWindows(const CourseOpening&) {}
    /// Make the background colour current, run the resume icon.
    virtual void courseOpened(const CourseOpening&) {}

    /// From `courseSetDefaults`: put a new button's number into `PropertyTag::ButtonInfo` of icon 1.
    virtual void courseDefaultsSet(FileIndex) {}
    /// From `courseNew`: load the ignored words and the flowline marks, apply the font map, initialise
    /// the media platform.
    virtual void courseCreated() {}

    /// An untitled course bears its coming name during this call: make the references of its user code
    /// relative.
    virtual void courseGettingName() {}
    /// Before a save: puts into the file what is being edited outside it. False stops the save; the author
    /// has been told why.
    virtual bool storeOpenEdits(FileIndex) { return true; }
    /// Before a save, first: end the editing of titles, clear the undo record.
    virtual void finishEditing(FileIndex) {}
    /// Then: store the graphics attributes and the sprites' media, and for the current course the
    /// flowline marks and the open windows.
    virtual void fileSaving(FileIndex) {}
    /// After the file was saved and marked unchanged: what could not be put into it marks it changed again,
    /// and unless the save was quiet the author is told.
    virtual void fileSaved(FileIndex, bool /*quiet*/) {}
    virtual void dropUnusedStyles(FileIndex) {}
    /// Save And Compact writes the file anew into `target`: first the file is made ready, then written, then
    /// it is over, with or without success.
    virtual void compacting(const FileRef& /*target*/, CompactStep) {}
    /// After Save As: refresh the captions of the file's windows.
    virtual void fileRenamed(FileIndex) {}
    /// A course was opened or saved under this name: `menuUpdateRecentFiles`.
    virtual void courseFileUsed(const FileRef&) {}

    /// After `fileSlotRelease`: refresh the toolbar and the debugging windows.
    virtual void fileReleased(FileIndex) {}
};

/// An observer must live until it is removed. Adding one twice adds it once.
void addDocumentObserver(DocumentObserver& observer);
void removeDocumentObserver(DocumentObserver& observer);

/// Implemented by the presentation engine, which keeps its state file in `kStateFile`.
class CourseStateHost {
public:
    virtual ~CourseStateHost() = default;

    /// `exRecordsFolderInit`.
    virtual void prepareRecordsFolder() = 0;
    /// `exStateFileName`: the state file for a course of that name, in the records folder.
    virtual Result<FileRef> stateFileFor(const FileRef& course) = 0;
    /// `exStateRestore`.
    virtual Error restoreState(const FileRef& stateFile, bool restoreOption) = 0;
    /// `exStateCreate`, with or without a file. The state file may still be open from a failed restore.
    virtual Error createState(const std::optional<FileRef>& stateFile) = 0;
    /// `exStateSave`.
    virtual Error saveState() = 0;
    /// `exStateFileExists`.
    virtual bool stateIsIntact() = 0;
    /// `exEndRun`; also closes the state file.
    virtual void endRun() = 0;
    /// The variable `SearchPath`.
    virtual std::string searchPath() = 0;
};

/// Implemented by the shell.
class DocumentUserHost {
public:
    virtual ~DocumentUserHost() = default;

    virtual bool isLeftButtonDown() = 0;
    /// Closes the current course: the save question, the windows, then `courseClose`. False when the author
    /// cancels; true when there is no course.
    virtual bool closeCurrentCourse() = 0;
    /// The Open dialog for courses. Nothing when the author cancels.
    virtual std::optional<FileRef> chooseCourseToOpen() = 0;
    /// After File > New: opens the root flowline window, resets the graphics attributes, shows the welcome
    /// and the tool windows that the settings ask for, and brings the flowline to the front.
    virtual void showNewCourse(bool withPalette) = 0;
    /// The Save As dialog, titled for a course or a library and for saving or compacting. `proposal` is
    /// empty for an untitled file. Nothing when the author cancels.
    virtual std::optional<FileRef> chooseSaveTarget(FileIndex file, bool compacting,
                                                    const FileRef& proposal) = 0;
};

/// For the file properties that concern the screen. Implemented by the presentation window.
class FilePropertyHost {
public:
    virtual ~FilePropertyHost() = default;

    /// `colorFileBackground` and `colorFileChromaKey`.
    virtual Color backgroundColor() = 0;
    virtual Color chromaKeyColor() = 0;
    /// The nearest entry of the current palette.
    virtual Color nearestColor(Color color) = 0;
    /// Makes the file's background colour current.
    virtual void backgroundChanged() = 0;

    virtual Size screenSize() = 0;
    /// The presentation window's size; `WindowWidth` and `WindowHeight` take precedence when not 0.
    virtual Size presentationSize() = 0;
    /// Resizes the presentation window and stores its bounds; false when there is no such window.
    virtual bool resizePresentation(Size size) = 0;
    /// The size to store for a presentation window that is to open with that content.
    virtual Size storedPresentationSize(Size content) = 0;
    /// Closes the presentation window and shows it again, if it is open.
    virtual void reopenPresentation() = 0;
};

/// The higher folders set their members at start-up.
struct DocumentHosts {
    CourseStateHost* state = nullptr;
    DocumentUserHost* user = nullptr;
    FilePropertyHost* properties = nullptr;
};

DocumentHosts& documentHosts();

}  // namespace loom
