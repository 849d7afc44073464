// Showing help pages in the user's web browser.
//
// Every question ends as a `HelpId`. It is turned into a page of help.map, a small page that sets the right
// page into the help's frameset is written, and the frameset is opened in the browser. The pages lie in the
// program's data folder, which is read-only; the frameset that is opened and its context setter are written
// to the user's cache.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/windows/window_handle.h"
#include "toolkit/help/help_ids.h"

namespace loom {

/// Whether the help's frameset is there. Called at start-up.
bool helpInit();
void helpTerm();
/// Initialises on first use.
bool helpEnsureInit();

/// Maps the identifier and shows its page; nothing when help is missing or the page is not in help.map.
void helpShowId(HelpId id, bool newWindow);
/// The same, in a new browser window unless it is the topic of the browser's current one.
void helpShowTopic(HelpId id);
/// Or alert 114 when help is missing.
void helpShowContents();
/// The page of a registered window, or else the contents.
void helpForWindow(Window window);
/// The page of the nearest registered window from the focus up; nothing without one.
void helpForFocus();
/// The page of the file dialog with that title.
void helpForFileDialog(int title);

/// While the trace flag is set a request writes a line to the trace, and shows its page only with the
/// second flag too.
void helpSetKnowledgeContext(bool trace, bool showAsWell);
/// Where such lines go.
void helpSetTraceWriter(std::function<void(std::string_view)> write);

/// Whether any page has been shown since the flag was last cleared.
bool helpPageShown();
void helpClearPageShown();

/// The help folder's frameset, in the drive form, whether it is there or not.
std::string helpFramesetPath();

/// A file URL for a path: "file://" and the host path with every byte but letters, digits, "/" and a few
/// harmless marks percent-encoded, so that no quote, "#" or "%" in a folder's name changes what it says. A
/// text that already starts with "file://" is kept.
std::string urlFromPath(std::string_view path);

}  // namespace loom
