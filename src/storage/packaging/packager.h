#pragma once

// Packaging: a course or a library written anew as a packaged file, whose directory is compact and whose
// records are compressed, to be played and never edited. The file is written beside its target and takes
// its place only when it is whole, so a failure leaves nothing half-written.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/enums.h"
#include "platform/base/error.h"
#include "storage/icons/icon_options.h"
#include "storage/libraries/open_files.h"

namespace loom {

/// How the packaged file is handed to the learner. The numbers are those of scripts and stored requests.
enum class PackRuntimeKind : uint8_t { None = 0, Run16 = 4, Run32 = 8 };

/// The runtime kind of a stored runtime choice.
PackRuntimeKind packRuntimeKind(PackRuntime choice);
/// The picture of the program that plays a piece packaged so: its player, or this program itself.
std::string_view packRuntimeArt(PackRuntime choice);

/// The piece's option word.
enum class PackOption : uint16_t {
    WithoutRuntime = 1,
    ResolveBrokenLinks = 2,
    LibrariesInternal = 4,
    DefaultNames = 8,
    MediaInternal = 64,
};

/// The flags for the packager itself.
enum class PackagerFlag : uint16_t {
    ReferencedOnly = 32,
    MediaInternal = 64,
};

/// A library's options, as the Package Library dialog gives them.
enum class LibraryPackOption : uint16_t {
    Internal = 1,
    ReferencedOnly = 2,
    DefaultName = 8,
    MediaInternal = 16,
};

/// One library of the piece: where its packaged file is, unless it goes inside the piece.
struct LibraryPackaging {
    LibraryIndex library = LibraryIndex::None;
    Flags<LibraryPackOption> options;
    FileRef packaged;
};

struct PackageRequest {
    FileRef output;
    FileIndex file = FileIndex::None;  ///< The course, or a library's slot.
    Flags<PackagerFlag> packager;
    PackRuntimeKind runtime = PackRuntimeKind::None;
    std::vector<LibraryPackaging> libraries;
    Flags<PackOption> options;
    /// Told of each record written out of how many; answering false cancels.
    std::function<bool(size_t done, size_t total)> progress;
};

/// What went wrong, and at which icon when one is to blame.
struct PackageFailure {
    Error error = Error::None;
    IconId icon;
    /// For errors of the packager's own, the words that say why.
    std::string reason;
    /// The title of `icon`, read while it was there: the icon may lie in a working copy that is gone.
    std::string iconTitle;
    /// The name of a player program that cannot carry a piece.
    std::string badPlayer;
};

/// Whether `file` may be packaged into `output`: `SameFile` when that is the file itself or the open engine
/// state file, `AccessDenied` when it is another file that is open here or in another program, or one that
/// cannot be written.
Error packCheckTarget(FileIndex file, const FileRef& output);

/// What the file's records hold goes into the package, so the file is flushed or saved first; `Cancelled`
/// when the progress said so.
std::optional<PackageFailure> packageFile(const PackageRequest& request);

/// Alert 37 with the file's name, the icon's title and the reason.
void packReportError(const PackageFailure& failure, const PackageRequest& request);

/// The name of the program that plays a packaged piece, which the program's folder may hold.
inline constexpr std::string_view kPlayerProgramName = "courseloom-player.exe";

}  // namespace loom
