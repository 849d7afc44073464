#include "platform/system/browser.h"

#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kSchemes[] = {"http://", "https://", "file:"};
constexpr size_t kLongestScheme = 8;

struct Browser {
    std::string testProgram;
} browserState;

bool isWebUrl(std::string_view url) {
    const std::string lower = textToLower(url.substr(0, kLongestScheme));
    for (const std::string_view scheme : kSchemes)
        if (std::string_view(lower).starts_with(scheme)) return true;
    return false;
}

/// The file name without folder and extension.
std::string baseNameOf(std::string_view program) {
    const size_t separator = findLastPathSeparator(program);
    const std::string_view name =
        separator == std::string_view::npos ? program : program.substr(separator + 1);
    return std::string(name.substr(0, name.rfind('.')));
}

}  // namespace

bool kovBrowserFind(BrowserInfo& browser) {
    browser = {};
    const std::string program =
        browserState.testProgram.empty() ? std::string(kDesktopOpener) : browserState.testProgram;
    const bool named = findPathSeparator(program) == std::string_view::npos;
    if (!(named ? isProgramOnPath(program) : isProgramFile(program))) return false;
    browser.program = program;
    browser.service = baseNameOf(program);
    return true;
}

Result<ProcessId> kovBrowserOpenUrl(const BrowserInfo& browser, std::string_view url) {
    if (url.empty() || url.front() == '-' || !isWebUrl(url)) return Error::InvalidArgument;
    if (browser.program.empty()) return Error::NoApplication;
    return startProgram(browser.program, {toUtf8(url)});
}

void setBrowserForTesting(std::string_view program) { browserState.testProgram = program; }

}  // namespace loom
