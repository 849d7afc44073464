/*
 * Answers a help question by writing two files into the cache folder and opening one of them in
 * the browser. `helpShowId` turns the question into a page number, help.map gives that page's
 * file, the context setter is written to point to it, and a copy of the frameset is opened. The
 * functions around it choose the number from a window, the focus or a file dialog. `helpInit`
 * looks for the frameset, and its finding is kept until `helpTerm`; a request made while help is
 * not started runs it again.
 */
#include "toolkit/help/help_pages.h"

#include "core/alerts/alerts.h"
#include "core/files/file_ref.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/text/format.h"
#include "core/text/url.h"
#include "core/time/program_watch.h"
#include "platform/system/browser.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/windows/focus.h"
#include "platform/windows/window.h"
#include "toolkit/help/help_map.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr std::string_view kHelpFolder = "help\\";
constexpr std::string_view kPageFolder = "html\\";
constexpr std::string_view kFramesetName = "contexthelp.htm";
constexpr std::string_view kMapName = "help.map";
constexpr std::string_view kContextSetterName = "contextID.html";
constexpr std::string_view kFileScheme = "file://";
/// The frameset's frames name their pages relative to it; its copy in the cache names them in full.
constexpr std::string_view kRelativePageSource = "src=\"html/";

/// The page that the frameset loads into its hidden frame: it sets the page that answers the question.
constexpr std::string_view kContextSetter = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>context setter</title>
<script>function setContext() { parent.right.location.href = "%s"; }</script>
</head><body onload="setContext()"></body></html>
)html";

/// How long the desktop's opener is watched for the answer that it found no browser.
constexpr uint64_t kOpenerWatchMs = 15'000;
constexpr int kFirstWideFileDialog = 1000;
constexpr int kLastWideFileDialog = 1199;

struct HelpState {
    bool initialised = false;
    bool available = false;
    bool pageShown = false;
    bool trace = false;
    bool showAsWell = false;
    std::string frameset;
    std::function<void(std::string_view)> writeTrace;
} state;

std::string helpFolder() { return programDataFolder() + std::string(kHelpFolder); }
std::string cacheFolder() { return userFolder(UserFolder::Cache) + std::string(kHelpFolder); }

std::optional<std::string> readText(const std::string& path) {
    const Result<Bytes> bytes = fsReadFile(fileRefFromPath(path));
    if (!bytes) return std::nullopt;
    return std::string(asText(*bytes));
}

bool writeText(const std::string& path, std::string_view text) {
    const FileRef ref = fileRefFromPath(path);
    return !failed(fsMakeFolders(ref)) && !failed(fsWriteFile(ref, asBytes(text)));
}

/// The place in the page after "#" stays a place, and the file before it is encoded.
std::string pageUrl(std::string_view file) {
    // "a/b.htm#top" is split into "a/b.htm", which becomes an encoded address, and "#top", which
    // is added unchanged. Without a mark the whole name is the file.
    const size_t mark = std::min(file.find('#'), file.size());
    std::string page(file.substr(0, mark));
    std::ranges::replace(page, '/', '\\');
    return urlFromPath(helpFolder() + std::string(kPageFolder) + page) + std::string(file.substr(mark));
}

/// The frameset, with its pages named in full, beside the context setter.
bool writeFramesetCopy() {
    std::optional<std::string> frameset = readText(state.frameset);
    if (!frameset) return false;
    const std::string absoluteSource = "src=\"" + urlFromPath(helpFolder() + std::string(kPageFolder));
    // The search goes on behind the inserted address, so the replacement itself is never searched.
    for (size_t at = frameset->find(kRelativePageSource); at != std::string::npos;
         at = frameset->find(kRelativePageSource, at + absoluteSource.size())) {
        frameset->replace(at, kRelativePageSource.size(), absoluteSource);
    }
    return writeText(cacheFolder() + std::string(kFramesetName), *frameset);
}

enum class ContextWrite { Written, NotInMap, Failed };

ContextWrite helpWriteContextFile(HelpPage page) {
    // The map is read and parsed anew for each question, so a changed help.map counts from the
    // next one on.
    const std::optional<std::string> mapText = readText(helpFolder() + std::string(kMapName));
    if (!mapText) return ContextWrite::Failed;
    const std::optional<std::string> file = HelpMap::parse(*mapText).fileOf(page);
    // For a page that is not in the map an empty setter is written, so the one of the previous
    // question does not stay in the cache.
    const std::string setter = file ? fmtPrintf(kContextSetter, pageUrl(*file).c_str()) : std::string();
    if (!writeText(cacheFolder() + std::string(kContextSetterName), setter)) return ContextWrite::Failed;
    return file ? ContextWrite::Written : ContextWrite::NotInMap;
}

HelpId idOfWindow(WindowType type, uint32_t id) {
    if (type == WindowType::FileDialog) return HelpId::FileDialog + int(id);
    const int number = int(type);
    // Added to 5000, these types would fall on 6000 to 6199, where the numbers of system commands
    // begin. Type 1000 gives 10000 instead, which `helpMapId` sends to page 7768.
    if (number >= kFirstWideFileDialog && number <= kLastWideFileDialog) return HelpId::FileDialog + number;
    return HelpId::Window + number;
}

bool ensureAvailable() {
    // `helpShowId` gives up silently when there is no frameset; callers that owe the author an
    // explanation come through here first.
    if (helpEnsureInit()) return true;
    alertShow(Alert::HelpFileMissing, pathForPeople(state.frameset));
    return false;
}

/// The desktop's opener may be there and still find no browser, which it tells only by how it ends.
void watchOpener(ProcessId opener) {
    taskWatchProgramEnd(opener, kOpenerWatchMs, [](int) { alertShow(Alert::NoBrowser); });
}

}  // namespace

bool helpInit() {
    // Only the trace writer survives a new start. The page flag and both trace settings go back to
    // false.
    const std::function<void(std::string_view)> writeTrace = std::move(state.writeTrace);
    state = {.initialised = true, .frameset = helpFolder() + std::string(kFramesetName)};
    state.writeTrace = writeTrace;
    state.available = fsExists(fileRefFromPath(state.frameset));
    if (!state.available) {
        // A frameset of its own beside the course, or in one of the standard places, stands in.
        if (const std::optional<FileRef> found = fsFindStandard(fileRefFromPath(state.frameset))) {
            // Only the frameset is replaced: the map and the pages are still taken from
            // `helpFolder()`.
            state.frameset = found->path;
            state.available = true;
        }
    }
    return state.available;
}

// The rest of the state stays as it is until the next `helpInit`, so `helpPageShown` still answers
// for the last question.
void helpTerm() { state.initialised = false; }

bool helpEnsureInit() { return state.initialised ? state.available : helpInit(); }

void helpShowId(HelpId id, bool newWindow) {
    if (!helpEnsureInit()) return;
    // Set before the page is looked up, so a question counts as answered, and the click-for-help
    // mode can end, even if nothing is opened below.
    state.pageShown = true;
    const HelpPage page = helpMapId(id);
    if (state.trace) {
        // Page 7567 is written as "help_context(7567 : x1d8f)". With tracing on and no writer set,
        // the question passes unrecorded.
        if (state.writeTrace)
            state.writeTrace(fmtPrintf("help_context(%d : x%x)", int(page), unsigned(page)));
        if (!state.showAsWell) return;
    }
    // A browser opens every address in a window of its choice.
    (void)newWindow;
    // The browser is started only after both files have been written. A page missing from the map,
    // or a failed write, ends the request here without an alert.
    if (helpWriteContextFile(page) != ContextWrite::Written || !writeFramesetCopy()) return;
    const std::string frameset = cacheFolder() + std::string(kFramesetName);
    BrowserInfo browser;
    // A browser that cannot be located and one that cannot be started end in the same alert.
    const Result<ProcessId> opener = kovBrowserLocate(browser)
                                         ? kovBrowserOpenUrl(browser, urlFromPath(frameset))
                                         : Result<ProcessId>(Error::NoApplication);
    if (opener) {
        watchOpener(*opener);
    } else {
        alertShow(Alert::NoBrowser);
    }
}

void helpShowTopic(HelpId id) {
    constexpr HelpId kCurrentWindowTopic = HelpId(9);
    helpShowId(id, id != kCurrentWindowTopic);
}

void helpShowContents() {
    if (ensureAvailable()) helpShowId(HelpId::Contents, false);
}

void helpForWindow(Window window) {
    if (!ensureAvailable()) return;
    const WindowType type = wndTypeOf(window);
    // An unregistered window gets the contents, whereas `helpForFocus` shows nothing when it finds
    // no registered one.
    helpShowId(type == WindowType::None ? HelpId::Contents : idOfWindow(type, wndIdOf(window)), false);
}

void helpForFocus() {
    // Climbs from the window with the focus to the first registered one, so a control inside a
    // dialog is answered with the dialog's page.
    for (Window window = focusWindow(); window; window = parentWindow(window)) {
        if (const WindowType type = wndTypeOf(window); type != WindowType::None) {
            if (ensureAvailable()) helpShowId(idOfWindow(type, wndIdOf(window)), false);
            return;
        }
    }
}

void helpForFileDialog(int title) {
    // Title 1 gives 9001, which `helpMapId` sends to page 7104.
    if (ensureAvailable()) helpShowId(HelpId::FileDialog + title, false);
}

void helpSetKnowledgeContext(bool trace, bool showAsWell) {
    // With `trace` alone, questions are written and no page is opened; `showAsWell` has no effect
    // without it. Call this after `helpInit`, which clears both.
    state.trace = trace;
    state.showAsWell = showAsWell;
}

void helpSetTraceWriter(std::function<void(std::string_view)> write) { state.writeTrace = std::move(write); }

bool helpPageShown() { return state.pageShown; }
void helpClearPageShown() { state.pageShown = false; }

std::string helpFramesetPath() { return helpFolder() + std::string(kFramesetName); }

std::string urlFromPath(std::string_view path) {
    // An address that already has the scheme is returned as it is, so it is not encoded twice.
    if (path.starts_with(kFileScheme)) return std::string(path);
    const std::string host = pathToHost(path).value_or(std::string(path));
    std::string url(kFileScheme);
    size_t start = 0;
    while (start <= host.size()) {
        const size_t end = std::min(host.find('/', start), host.size());
        if (start > 0) url += '/';
        url += urlEncode(std::string_view(host).substr(start, end - start), kUrlKeepPlain);
        start = end + 1;
    }
    return url;
}

}  // namespace loom
