#pragma once

// The files that media export writes: their names, made from the icons' titles, and the BMP files of
// exported pictures.

#include <string>
#include <string_view>

#include "core/files/file_ref.h"
#include "graphics/dib/dib.h"

namespace loom {

/// A title as a file name: the characters that cannot stand in one, and always the dot, become "_". A
/// numbered name keeps only the first four characters of the title, and loses its digits too.
std::string expFileBase(std::string_view title, bool numbered, bool replaceSpaces = true);

/// A name in `folder` that no file has yet: "Intro.WAV", then "Intro1.WAV", "Intro2.WAV"; numbered ones
/// "Walk0000.BMP". The numbers go on from `counter`, which is handed back as the next one to try, so that
/// the files of one icon find their names at once. `LibraryNotFound` after 1000 names that are taken.
Result<FileRef> expWriteNumbered(const FileRef& folder, std::string_view title, std::string_view extension,
                                 bool numbered, int32_t& counter);

/// The file in `folder` for media of the format, named as `expWriteNumbered` names it, with the extension
/// that the media services give for the format, as they give it ("WAV" for a sound). `ZorbNotFound` when they
/// give none.
Result<FileRef> expFileForFormat(const FileRef& folder, std::string_view title, std::string_view format,
                                 bool numbered, int32_t& counter);

/// A sub-folder of `folder` named after the title, whose digits are replaced too, and which exists nowhere
/// yet: "Walk", then "Walk1". `LibraryNotFound` for an empty title or when every try is taken.
Result<FileRef> expMakeFolder(const FileRef& folder, std::string_view title);

/// Writes the DIB as a BMP file, making missing folders. A file that this made is gone again after a failure.
Error expWriteBmp(const DibView& dib, const FileRef& file);

}  // namespace loom
