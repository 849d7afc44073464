#include "platform/system/browser.h"

#include "platform/system/desktop_apps.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kSchemes[] = {"http://", "https://", "file:"};
constexpr size_t kLongestScheme = 8;
constexpr std::string_view kWebPageType = "text/html";
constexpr std::string_view kBlanks = " \t";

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

/// The program that a command line starts, as host text.
std::string_view programOfCommand(std::string_view command) {
    const size_t start = command.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return {};
    command.remove_prefix(start);
    if (command.front() == '"') return command.substr(1, command.find('"', 1) - 1);
    return command.substr(0, command.find_first_of(kBlanks));
}

}  // namespace

std::string kovBrowserCommand() {
    const std::string program(programOfCommand(desktopOpenCommand(kWebPageType)));
    if (program.empty()) return {};
    return findPathSeparator(program) == std::string_view::npos ? nameFromHost(program)
                                                                : pathFromHost(program);
}

bool kovBrowserFind(BrowserInfo& browser) {
    browser = {};
    browser.program = kovBrowserCommand();
    if (browser.program.empty()) return false;
    browser.service = baseNameOf(browser.program);
    return true;
}

bool kovBrowserTakesUrl(std::string_view url) { return !url.empty() && url.front() != '-' && isWebUrl(url); }

Result<ProcessId> kovBrowserOpenUrl(const BrowserInfo& browser, std::string_view url) {
    if (!kovBrowserTakesUrl(url)) return Error::InvalidArgument;
    if (browser.program.empty()) return Error::NoApplication;
    return startProgram(browser.program, {toUtf8(url)});
}

}  // namespace loom
