/*
 * Finds the type of a file from the disk and from its name. `fsFileType` asks the disk first and
 * settles a missing item or a folder itself; an existing file goes on to `fileRefTypeOfName`,
 * which looks at the extension alone. That one compares with two texts of the string table, then
 * with the built-in table, and takes the first match.
 */
#include "core/files/fs_paths.h"
#include "core/files/local_path.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr int kCourseExtensionText = 1472;
constexpr int kPackagedExtensionText = 1473;

struct TypeExtensions {
    FileType type;
    std::string_view extensions;
};

constexpr TypeExtensions kTypes[] = {
    {FileType::Course, "CLX CQZ C3W C4W C5W C6W C3M CXM C4P C5P C6P"},
    {FileType::PackagedCourse, "CXP C4R C5R C6R"},
    {FileType::Model, "MOD C4D C5D C6D"},
    {FileType::Sound, "AIF MID PCM WAV QZK VOX MP3"},
    {FileType::Movie, "AVI CEL STG FLC FLI QVZ MOV MPG MVE"},
    {FileType::CodeLibrary, "UCD U32 DLL SO"},
    {FileType::Text, "TXT RTF"},
    {FileType::Program, "BAT COM EXE PIF"},
    {FileType::Library, "CXL C3L C4L C5L C6L"},
    {FileType::PackagedLibrary, "CXR C4E C5E C6E"},
    {FileType::Image, "BMP DIB EMF EPS GIF JPE JPG QZT PCT PCX PIC PNG PNT PS3 PSD RLE TGA TIF WMF"},
    {FileType::PlugIn, "Z16 Z32"},
};

}  // namespace

FileType fileRefTypeOfName(const FileRef& ref) {
    // The whole extension decides: "jpeg" is none of the listed ones.
    const std::string extension = textToUpper(fileRefGetWholeExtension(ref));
    // The string table's texts come first, so they win over an entry of `kTypes`.
    if (strEqualNoCase(extension, strLoadText(kCourseExtensionText))) return FileType::Course;
    if (strEqualNoCase(extension, strLoadText(kPackagedExtensionText))) return FileType::PackagedCourse;
    for (const TypeExtensions& entry : kTypes) {
        for (const std::string_view known : strSplit(entry.extensions, ' ')) {
            // An exact comparison is enough because both sides are in capitals: "wav" arrives here
            // as "WAV" and gives `Sound`.
            if (known == extension) return entry.type;
        }
    }
    return FileType::Other;
}

FileType fsFileType(const FileRef& ref) {
    const Result<std::string> path = localPathOf(ref);
    // The root folder does exist, so it has to be caught before its status would make it a
    // `Folder`.
    if (!path || *path == kRootFolder) return FileType::Missing;
    const Result<FileStatus> status = fileStatus(*path);
    if (!status) return FileType::Missing;
    return status->isFolder ? FileType::Folder : fileRefTypeOfName(ref);
}

}  // namespace loom
