#pragma once

// Showing web pages in the user's web browser: the help's pages and the addresses that plug-ins ask for.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/system/process.h"

namespace loom {

struct BrowserInfo {
    std::string program;  ///< The browser program that the desktop opens web pages with, or empty.
    std::string service;  ///< Its file name, without folder and extension.
    /// The words that follow the program in the desktop's command, with the codes in which the URL goes.
    std::vector<std::string> arguments;
};

/// The program of the desktop's open command for web pages (".htm" files): after leading blanks and tabs,
/// what a double quote begins, up to the closing one or the end, else the run up to the next blank or tab.
/// A full path, in the program's form, or a name to be found along PATH; empty when there is no command.
std::string kovBrowserCommand();

/// False, with both texts empty, when the desktop names no program for web pages.
bool kovBrowserFind(BrowserInfo& browser);
/// The same, for the help system.
inline bool kovBrowserLocate(BrowserInfo& browser) { return kovBrowserFind(browser); }

/// Whether a URL may go to a browser: http, https and file URLs, none that begins with "-".
bool kovBrowserTakesUrl(std::string_view url);

/// Starts the browser program with the words of the desktop's command and the URL as one argument of them,
/// where its code for a file or URL stands, or after them; without a shell, so that the URL never chooses
/// the program. `Error::InvalidArgument` for a URL that it does not take, `Error::NoApplication` for
/// a record without a program, else why the start failed.
Result<ProcessId> kovBrowserOpenUrl(const BrowserInfo& browser, std::string_view url);

}  // namespace loom
