#pragma once

// Showing web pages in the user's web browser.

#include <string>
#include <string_view>

#include "platform/base/error.h"

namespace loom {

struct BrowserInfo {
    std::string program;  ///< What starts the user's browser: the desktop's opener of web pages.
    std::string service;  ///< Its file name, without folder and extension.
};

/// False, with both texts empty, when there is no browser to start: the opener is not installed.
bool kovBrowserFind(BrowserInfo& browser);

/// Starts the browser with the URL as its one argument, without a shell. Only http, https and file URLs,
/// none that begins with "-". `Error::InvalidArgument` for another URL, else why the start failed.
Error kovBrowserOpenUrl(const BrowserInfo& browser, std::string_view url);

/// For tests: the program that stands for the browser; empty goes back to the desktop's.
void setBrowserForTesting(std::string_view program);

}  // namespace loom
