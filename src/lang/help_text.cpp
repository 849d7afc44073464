/*
 * Looks up help texts by name in three resource files, one each for functions, variables and
 * language elements. Each file is parsed whole on the first request for one of its texts, and its
 * map then stays for the rest of the run.
 */
#include "lang/help_text.h"

#include <map>

#include "lang/functions/function_table.h"
#include "lang/variables/system_variables.h"
#include "platform/base/resources.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr char kEntryMark = '@';

/// Numbered after the system functions, so that one list can hold both.
constexpr LanguageElement kLanguageElements[] = {
    {FunctionId(31500), "Repeat With In"},
    {FunctionId(31501), "If-Then"},
    {FunctionId(31502), "Repeat With"},
    {FunctionId(31503), "Repeat While"},
    {FunctionId(31504), "Next Repeat"},
    {FunctionId(31505), "Exit Repeat"},
    {FunctionId(31506), "Exit"},
    {FunctionId(31507), "+ - * / **"},
    {FunctionId(31508), "^"},
    {FunctionId(31509), "= <> < <= >= >"},
    {FunctionId(31510), "& | ~"},
    {FunctionId(31511), ":="},
};

/// A file of entries, each a line "@Name" and the lines of its text.
class HelpFile {
public:
    explicit HelpFile(std::string_view path) {
        std::string_view name;
        // A resource that cannot be had reads as empty text, so lookups in it give an empty string
        // instead of failing.
        for (const std::string_view line : resourceLines(resourceText(path).value_or(""))) {
            if (line.starts_with(kEntryMark)) {
                name = line.substr(1);
                continue;
            }
            // A name that occurs twice gathers both texts in one entry; lines before the first
            // mark go under the empty name.
            std::string& text = texts_[name];
            // The separator goes before a line, not after it, so a text has no trailing CR LF:
            // "A", "", "B" become "A\r\n\r\nB". Blank lines at the start of a text leave nothing.
            text += (text.empty() ? "" : "\r\n") + fromUtf8(line);
        }
    }

    std::string textOf(std::string_view name) const {
        const auto found = texts_.find(name);
        return found == texts_.end() ? std::string() : found->second;
    }

private:
    // The keys are views into the resource's text, which must therefore outlive the map.
    std::map<std::string_view, std::string> texts_;
};

}  // namespace

std::string sysfnHelpText(SysFn function) {
    static const HelpFile file("help/functions.txt");
    return file.textOf(sysfnEntry(function).name);
}

std::string sysvarDescription(SysVar variable) {
    static const HelpFile file("help/variables.txt");
    return file.textOf(sysvarDescriptor(variable).name);
}

std::span<const LanguageElement> languageElements() { return kLanguageElements; }

std::string languageElementHelpText(const LanguageElement& element) {
    static const HelpFile file("help/statements.txt");
    return file.textOf(element.name);
}

}  // namespace loom
