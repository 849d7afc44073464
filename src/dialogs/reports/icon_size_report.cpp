/*
 * Builds a text with one line for each icon below a root and writes it to a file named after the
 * map, course or library. The text is gathered in memory under a progress window, and the file is
 * written only after the last icon, so cancelling writes nothing. Each of the three outcomes shows
 * its own alert, and only a completed report returns the file.
 */
#include "dialogs/reports/icon_size_report.h"

#include "core/alerts/alerts.h"
#include "core/files/fs_file.h"
#include "core/settings/folders.h"
#include "core/settings/settings.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "storage/document/course.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/open_files.h"
#include "storage/slots/file_slot.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

constexpr std::string_view kSettingsSection = "Preferences";
constexpr std::string_view kDelimiterKey = "IconSizeReportDelimiter";
constexpr std::string_view kTabWord = "tab";
constexpr int kFileNameText = 7900;  ///< "iconsize (%s).txt"
constexpr int kProgressText = 7901;  ///< "Measuring the icons of %s"

/// A tab unless the settings name another; "tab" is a tab too.
std::string delimiter() {
    const std::string chosen = readSetting(kSettingsSection, kDelimiterKey);
    // The last comparison is with two characters, a backslash and a "t". Any other setting is used
    // as it stands and may be longer than one character.
    if (chosen.empty() || strEqualNoCase(chosen, kTabWord) || chosen == "\\t") return "\t";
    return chosen;
}

/// A map by its title, a whole file by its name.
std::string reportName(IconId root) {
    if (iconParent(root)) return titleGet(root);
    if (root.file() == kCourseFile) return courseTitle();
    return fileRefGetBaseName(fileDisplayPath(fileFindIndex(root.file())));
}

FileRef reportFile(IconId root, std::string_view name) {
    const std::string fileName = fmtPrintf(strLoadText(kFileNameText), name);
    const std::optional<FileRef> own =
        root.file() == kCourseFile
            ? (fileIsUntitled(kCourseFile) ? std::nullopt : std::optional(currentCourse().ref))
            : filePath(fileFindIndex(root.file()));
    // The report takes the folder of the course or library. An untitled course, or a library
    // without a path, falls back to the application data folder.
    return fileRefWithName(own ? *own : appDataFolderRef(true), fileName);
}

}  // namespace

std::optional<FileRef> iconSizeReport(IconId root) {
    const std::string name = reportName(root);
    const std::string between = delimiter();
    std::vector<IconId> icons = iconSubtree(root);
    // The subtree includes its root, which gets no line and must not count towards the progress
    // total either. A root with nothing below it leaves an empty report that still completes.
    std::erase(icons, root);

    std::string text;
    {
        const ProgressScope progress(fmtPrintf(strLoadText(kProgressText), name), 0, int(icons.size()));
        for (const IconId icon : icons) {
            // Cancelling is checked before each icon, so it takes effect between two icons and the
            // text gathered so far is dropped.
            if (thermPump()) {
                alertShow(Alert::IconSizeReport, IconSizeReportMessage::Cancelled);
                return std::nullopt;
            }
            thermAdvance();
            text += titleGet(icon) + between + iconTypeName(iconType(icon)) + between +
                    std::to_string(iconSizeEstimate(icon)) + "\r\n";
        }
    }

    const FileRef file = reportFile(root, name);
    if (failed(fsWriteFile(file, asBytes(text)))) {
        alertShow(Alert::IconSizeReport, IconSizeReportMessage::Failed);
        return std::nullopt;
    }
    alertShow(Alert::IconSizeReport, IconSizeReportMessage::Complete);
    return file;
}

}  // namespace loom
