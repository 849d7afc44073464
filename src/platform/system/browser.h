#pragma once

// Showing web pages in the user's web browser: the help's pages and the addresses that plug-ins ask for.

#include <string>
#include <string_view>

#include "platform/base/error.h"
#include "platform/system/process.h"

namespace loom {

struct BrowserInfo {
    std::string program;  ///< What starts the user's browser: the desktop's opener of web pages.
    std::string service;  ///< Its file name, without folder and extension.
};

/// False, with both texts empty, when there is no browser to start: the opener is not installed.
bool kovBrowserFind(BrowserInfo& browser);

/// Starts the browser with the URL as its one argument, without a shell. Only http, https and file URLs,
/// none that begins with "-". `Error::InvalidArgument` for another URL, `Error::NoApplication` for a record
/// without a program, else why the start failed.
Result<ProcessId> kovBrowserOpenUrl(const BrowserInfo& browser, std::string_view url);

/// For tests: the program that stands for the browser; empty goes back to the desktop's.
void setBrowserForTesting(std::string_view program);

}  // namespace loom
