#pragma once

// Every Open, Save As and Where-is question of the program:
//
//     const auto file = stdfilOpen({.title = FileDialogTitle::WhereIs, .filter = FileFilter::Libraries,
//                                   .folder = FolderKey::Libraries}, name);

#include <array>
#include <optional>
#include <span>

#include "core/files/file_ref.h"
#include "core/text/format.h"
#include "platform/controls/file_chooser.h"

namespace loom {

/// Those marked take a name.
enum class FileDialogTitle {
    Custom = 0,
    SelectFile = 1,
    WhereIs = 2,         ///< name
    WhereIsProgram = 3,  ///< name
    WhereIsMovie = 4,    ///< name
    FindLibrary = 5,
    SaveFileAs = 6,
    SaveNamedAs = 7,  ///< name
    OpenLibrary = 8,
    PackageFileAs = 9,
    PackageLibraryAs = 10,
    FindPackagedVersion = 11,  ///< name
    SaveInModel = 12,
    ConvertModel = 13,
    Import = 14,
    LoadMovie = 15,
    LoadSound = 16,
    LoadCursor = 17,
    LoadPalette = 18,
    LoadFunction = 19,
    WhereIsFunction = 20,  ///< name
    SelectOtherFile = 21,
    WhereIsDictionary = 22,
    CompactFileAs = 23,
    CompactNamedAs = 24,    ///< name
    WhereIsOtherFile = 25,  ///< name
    LoadFontMap = 30,
    SaveFontMap = 31,
    SelectWizard = 32,
    WhereIsWizard = 33,  ///< name
};

enum class FileFilter {
    Custom = 0,
    PackagedFiles = 1,
    Programs = 3,
    Runnable = 4,
    PackagedLibraries = 5,
    AllFiles = 8,
    AvailableCourses = 9,
    Courses = 11,
    Libraries = 12,
    Models = 13,
    AllFilesThenLibraries = 17,
    Sounds = 18,
    Cursors = 19,
    Palettes = 20,
    UserCode = 21,
    Wizards = 22,
    Dictionaries = 23,
    IgnoredWords = 24,
    Movies = 26,
    Dlls = 27,
    Graphics = 28,
    TextFiles = 29,
};

enum class DefaultExtension {
    Course = 0,
    PackagedFile = 1,
    Records = 2,
    Model = 3,
    VideoDriver = 4,
    Program = 9,
    Library = 12,
    PackagedLibrary = 13,
    UserCode = 25,
};

/// Where a dialog starts. From `Courses` to `Export`, and for `PlugInCache`, that is where the last file for
/// the same purpose was chosen.
enum class FolderKey {
    OfFile = -1,  ///< That of `FileDialogSpec::file`.
    None = 0,
    Courses = 1,
    Packages,
    Libraries,
    Movies,
    Models,
    Graphics,
    Sounds,
    Functions,
    Cursors,
    Export,
    Program,
    PlugInCache,
};

struct FileDialogSpec {
    FileDialogTitle title = FileDialogTitle::Custom;
    std::string titleFormat;
    FileFilter filter = FileFilter::Custom;
    /// Descriptions and their patterns, each followed by the separator: "Text files|*.txt;*.log|".
    std::string filterText;
    std::string initialName;
    FolderKey folder = FolderKey::None;
    FileRef file;
    /// When absent, that of the first filter.
    std::optional<DefaultExtension> defaultExtension;
    /// The layout of extra controls, and who serves them; see `FileChooserSpec`.
    int extras = 0;
    FileChooserHook hook;
};

enum class FileDialogMode { Open, Save };

struct FileDialogResult {
    int result = kCancelItem;  ///< `kOkItem`, or what a hook ended the dialog with.
    std::optional<FileRef> file;
};

FileDialogResult stdfilRun(FileDialogMode mode, const FileDialogSpec& spec,
                           std::span<const FmtArg> titleArguments = {});

/// Nothing when the user cancels.
template <typename... Arguments>
std::optional<FileRef> stdfilOpen(const FileDialogSpec& spec, const Arguments&... titleArguments) {
    const std::array<FmtArg, sizeof...(Arguments)> list = {FmtArg(titleArguments)...};
    return stdfilRun(FileDialogMode::Open, spec, list).file;
}

/// Asks before it answers a file that exists.
template <typename... Arguments>
std::optional<FileRef> stdfilSaveAs(const FileDialogSpec& spec, const Arguments&... titleArguments) {
    const std::array<FmtArg, sizeof...(Arguments)> list = {FmtArg(titleArguments)...};
    return stdfilRun(FileDialogMode::Save, spec, list).file;
}

bool stdfilIsOpen();

/// Of the settings file, where folders are remembered.
std::string stdfilFoldersSection();
/// The remembered folder; empty when there is none.
std::string stdfilReadFolder(FolderKey key);
void stdfilWriteFolder(FolderKey key, std::string_view folder);

// For hooks.

/// The selected file, or the target of a shortcut; nothing while no name is entered.
std::optional<FileRef> stdfilSelectionRef(const FileChooser& chooser);
/// Whether the typed name, if any, is one that a file can have here; says why not when it is not. OK checks
/// this before a hook hears `Accepting`.
bool stdfilCheckName(const FileChooser& chooser);
/// Whether the selection names something that exists.
bool stdfilValidateSelection(const FileChooser& chooser);

}  // namespace loom
