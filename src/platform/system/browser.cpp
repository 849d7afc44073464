#include "platform/system/browser.h"

#include <utility>
#include <vector>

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

struct CommandParts {
    std::string_view program;  ///< As host text.
    std::string_view rest;     ///< What follows it.
};

/// The program that a command line starts, as host text, and the rest of the line.
CommandParts partsOfCommand(std::string_view command) {
    const size_t start = command.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return {};
    command.remove_prefix(start);
    if (command.front() == '"') {
        const size_t closing = std::min(command.find('"', 1), command.size());
        return {command.substr(1, closing - 1), command.substr(std::min(closing + 1, command.size()))};
    }
    const size_t end = std::min(command.find_first_of(kBlanks), command.size());
    return {command.substr(0, end), command.substr(end)};
}

/// The words of the rest of a desktop entry's command: blanks part them, and a double quote begins a word
/// up to the closing one, in which a backslash takes the character after it as it is.
std::vector<std::string> wordsOf(std::string_view rest) {
    std::vector<std::string> words;
    for (size_t at = rest.find_first_not_of(kBlanks); at != std::string_view::npos;
         at = rest.find_first_not_of(kBlanks, at)) {
        std::string word;
        if (rest[at] == '"') {
            for (++at; at < rest.size() && rest[at] != '"'; ++at) {
                if (rest[at] == '\\' && at + 1 < rest.size()) ++at;
                word += rest[at];
            }
            ++at;
        } else {
            const size_t end = std::min(rest.find_first_of(kBlanks, at), rest.size());
            word = rest.substr(at, end - at);
            at = end;
        }
        words.push_back(std::move(word));
        if (at >= rest.size()) break;
    }
    return words;
}

/// The arguments with the URL in the place of the first of the codes that stand for a file or URL (%u, %U,
/// %f, %F), or after them when none does. "%%" is a percent sign; the other codes give nothing here, and a
/// word that was only codes is left out.
std::vector<std::string> argumentsWith(const std::vector<std::string>& arguments, const std::string& url) {
    std::vector<std::string> given;
    bool placed = false;
    for (const std::string& word : arguments) {
        std::string expanded;
        for (size_t at = 0; at < word.size(); ++at) {
            if (word[at] != '%' || at + 1 == word.size()) {
                expanded += word[at];
                continue;
            }
            const char code = word[++at];
            if (code == '%') expanded += '%';
            if (std::string_view("uUfF").find(code) != std::string_view::npos && !std::exchange(placed, true))
                expanded += url;
        }
        if (!expanded.empty() || word.empty()) given.push_back(std::move(expanded));
    }
    if (!placed) given.push_back(url);
    return given;
}

}  // namespace

namespace {

/// The program of a command, in the program's form.
std::string programOf(const CommandParts& command) {
    const std::string program(command.program);
    if (program.empty()) return {};
    return findPathSeparator(program) == std::string_view::npos ? nameFromHost(program)
                                                                : pathFromHost(program);
}

}  // namespace

std::string kovBrowserCommand() { return programOf(partsOfCommand(desktopOpenCommand(kWebPageType))); }

bool kovBrowserFind(BrowserInfo& browser) {
    browser = {};
    const std::string command = desktopOpenCommand(kWebPageType);
    const CommandParts parts = partsOfCommand(command);
    browser.program = programOf(parts);
    if (browser.program.empty()) return false;
    browser.service = baseNameOf(browser.program);
    browser.arguments = wordsOf(parts.rest);
    return true;
}

bool kovBrowserTakesUrl(std::string_view url) { return !url.empty() && url.front() != '-' && isWebUrl(url); }

Result<ProcessId> kovBrowserOpenUrl(const BrowserInfo& browser, std::string_view url) {
    if (!kovBrowserTakesUrl(url)) return Error::InvalidArgument;
    if (browser.program.empty()) return Error::NoApplication;
    return startProgram(browser.program, argumentsWith(browser.arguments, toUtf8(url)));
}

}  // namespace loom
