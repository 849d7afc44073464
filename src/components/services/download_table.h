#pragma once

// The downloads of this run of the program, kept as records of a scratch store, so that media named by
// a URL are fetched once a run. The record cache may let the bytes go; a download whose bytes went is
// fetched anew.

#include <string>
#include <string_view>

#include "components/services/url_fetch.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// Both start from an empty table.
bool inetDownloadsInit();
void inetDownloadsFree();

/// Forgets every download.
void inetDownloadsClear();

/// Keeps the bytes of the URL. `Error::LibraryNotFound` when the table is not open.
Error inetDownloadAdd(std::string_view url, std::string_view localName, Bytes data);

/// The bytes of the URL, when a download of it is kept and its bytes are still there; the case counts
/// only outside the scheme and the host (`urlSameAddress`). `Error::LibraryNotFound` otherwise.
Result<Bytes> inetDownloadFind(std::string_view url);

/// `Error::LibraryNotFound` when the cache would not let the bytes go.
Error inetDownloadDrop(std::string_view url);

/// The bytes of a URL, fetched unless this run fetched them already.
struct KeptFetch {
    Error error = Error::None;
    Bytes data;
    bool cancelled = false;
};
KeptFetch inetFetchKept(const FetchRequest& request);

}  // namespace loom
