#pragma once

// Inside the program a path is text of the code page in the drive form, where C:\ is the host's root
// folder: C:\home\ann\lesson.c6p. Every function of this folder that takes a path takes that form, with
// either separator; a relative path starts at the current folder. No other drive and no server exists.
//
// A character of a host name that the code page lacks, or that means something in a path, is spelt
// ~{HEX} by its code point. That alias is reversible, so any file can be named.

#include <optional>
#include <string>
#include <string_view>

namespace loom {

inline constexpr std::string_view kRootFolder = "C:\\";

/// The letter and colon of a drive.
inline constexpr size_t kDriveLength = 2;

constexpr bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

/// Whether the path starts with a drive, such as "C:"; the letter is not looked at.
constexpr bool pathHasDrive(std::string_view path) { return path.size() >= kDriveLength && path[1] == ':'; }

/// Whether the path starts with two separators, as a server's does.
constexpr bool pathHasServer(std::string_view path) {
    return path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1]);
}

/// The position of the first separator at or after `from`, which must be the start of a character, and
/// of the last one; `npos` without one. The second byte of a double-byte character never counts.
size_t findPathSeparator(std::string_view path, size_t from = 0);
size_t findLastPathSeparator(std::string_view path);

/// The path with a separator at its end; an empty one stays empty.
std::string withTrailingSeparator(std::string_view path);

/// Absolute, with backslashes and without "." and ".." parts. A final separator is kept.
/// A relative path starts at `baseFolder`, or at the current folder when that is empty.
std::string absolutePath(std::string_view path, std::string_view baseFolder = {});

/// The absolute drive form of a host path (UTF-8), as a chooser or the command line gives it.
std::string pathFromHost(std::string_view hostPath);

/// The absolute host path (UTF-8). Each part is looked up as it is spelt, then without regard to case;
/// parts that do not exist stay as written. Nothing for a path on another drive or a server.
std::optional<std::string> pathToHost(std::string_view path);

/// The host path of a file that is to be written: its folders are looked up as `pathToHost` does, but
/// its own name stays exactly as written, so that a file whose name differs only in case is never
/// chosen to be written over.
std::optional<std::string> pathToHostForWriting(std::string_view path);

/// One file name or a relative path in either direction, without looking at the disk.
std::string nameFromHost(std::string_view hostName);
std::string nameToHost(std::string_view name);

/// A name as a list of names, one a line, gives it: a line break in it goes by its alias, which
/// `nameToHost` takes back, so that the listed name still names that file.
std::string nameForListing(std::string_view name);

/// A window's caption as it is shown (UTF-8): an alias of a host name in it, as in a title made from a file
/// name beyond the code page, shows the character it stands for.
std::string captionForDisplay(std::string_view caption);

/// What a field that holds a file name or path shows (UTF-8), and what it gives back (code page): a name
/// beyond the code page shows as the host writes it, and such a character typed comes in as its alias.
std::string nameForField(std::string_view text);
std::string nameFromField(std::string_view utf8);

/// What a title or chooser shows (UTF-8): the host form where there is one, else the path as written.
std::string pathForDisplay(std::string_view path);

/// What a dialog field, an alert or the settings file shows (code page): the host form where there is
/// one, with a name beyond the code page under its alias, else the path as written. `pathFromPeople` takes
/// that form or the program's back; a relative path stays relative.
std::string pathForPeople(std::string_view path);
std::string pathFromPeople(std::string_view text);
/// What a dialog field shows of a path that the author may edit: as `pathForPeople`, and a relative path
/// with the host's separator. `pathFromField` takes either form back to the program's, so that a path
/// shown and taken back unchanged is stored as it was.
std::string pathForField(std::string_view path);
std::string pathFromField(std::string_view text);
/// A list of paths separated by ";", such as a search path, each path as the two above give it.
std::string pathListForPeople(std::string_view list);
std::string pathListFromPeople(std::string_view text);

/// Folders end with a separator.
std::string currentFolder();

}  // namespace loom
