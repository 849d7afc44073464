#pragma once

// Downloads that scripts start: one that the piece waits for, and others that go on while it runs, each
// known by a number through which the piece asks how far it has come, what went wrong and where the file
// went, or stops it. A download becomes a file in the folder that the script names, or else in the
// program's downloads folder under the user's cache folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

/// What `netDownloadError` gives besides 0 (fine so far).
inline constexpr int32_t kNetDownloadFailed =
    -1;  ///< The address did not deliver, or the file was not written.
inline constexpr int32_t kNetDownloadAborted = -2;   ///< `netDownloadAbort` stopped it.
inline constexpr int32_t kNetDownloadUnknown = -15;  ///< No download has that number.

/// Both leave no download behind; running ones are stopped.
void netDownloadsStart();
void netDownloadsEnd();

/// Waits for the download, as reading a URL waits, and gives the file's path; `IOStatus` tells a failure,
/// and the result is then empty.
std::string netDownloadNow(std::string_view url);

/// Starts a download and gives its number, or 0 for an address that no transfer carries or a folder that
/// cannot be named.
int32_t netDownloadBackground(std::string_view url, std::optional<std::string_view> folder);

/// How far it has come, 0 to 100; 100 once its file is written. 0 for an unknown number.
int32_t netDownloadPercent(int32_t id);
int32_t netDownloadError(int32_t id);
/// The file's path once it is written, else empty.
std::string netDownloadName(int32_t id);
void netDownloadAbort(int32_t id);

}  // namespace loom
