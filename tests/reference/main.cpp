// Prints docs/language.md from the language's own tables and help texts.

#include <iostream>

#include "core/text/strings.h"
#include "lang/functions/function_table.h"
#include "lang/help_text.h"
#include "lang/variables/system_variables.h"
#include "platform/text/code_page.h"

using namespace loom;

namespace {

constexpr std::string_view kIntroduction = R"(# The calculation language

Calculation icons hold statements, one to a line. Expressions also stand in property fields and, between
braces, in displayed text. Names ignore case, `--` starts a comment, and `name@"Title"` is the variable of the
icon with that title. A value is a number, a "text", a #symbol, a list `[1, 2]`, a property list
`[#a:1, #b:2]`, a point or a rectangle. The [README](../README.md) says which features are absent: their
functions fail, or answer as if there were nothing to act on.

`scripts/language-reference` writes this page from the program's tables and from `resources/help/`.
)";

constexpr std::pair<SysFnCategory, std::string_view> kFunctionCategories[] = {
    {SysFnCategory::Math, "Math"},
    {SysFnCategory::String, "Character"},
    {SysFnCategory::List, "List"},
    {SysFnCategory::Time, "Time"},
    {SysFnCategory::File, "File"},
    {SysFnCategory::General, "General"},
    {SysFnCategory::Jump, "Jump"},
    {SysFnCategory::Icon, "Icons"},
    {SysFnCategory::Framework, "Framework"},
    {SysFnCategory::Graphics, "Graphics"},
    {SysFnCategory::Construction, "Target"},
    {SysFnCategory::Platform, "Platform"},
    {SysFnCategory::Network, "Network"},
    {SysFnCategory::Video, "Video"},
    {SysFnCategory::Ole, "OLE"},
    {SysFnCategory::Cmi, "CMI"},
};

constexpr std::pair<SysVarCategory, std::string_view> kVariableCategories[] = {
    {SysVarCategory::General, "General"},   {SysVarCategory::Interaction, "Interaction"},
    {SysVarCategory::Decision, "Decision"}, {SysVarCategory::Framework, "Framework"},
    {SysVarCategory::Icons, "Icons"},       {SysVarCategory::Graphics, "Graphics"},
    {SysVarCategory::Time, "Time"},         {SysVarCategory::File, "File"},
    {SysVarCategory::Network, "Network"},   {SysVarCategory::Video, "Video"},
    {SysVarCategory::Cmi, "CMI"},
};

/// A help text is the form of use and, on the lines after it, a description.
void printEntry(std::string_view help) {
    const size_t formEnd = std::min(help.find('\r'), help.size());
    const std::string description = strReplaceChar(strCollapseCrLf(strTrim(help.substr(formEnd))), '\r', ' ');
    std::cout << "- `" << toUtf8(help.substr(0, formEnd)) << "`: " << toUtf8(description) << '\n';
}

template <typename Entry, typename Categories, typename Help>
void printCatalogue(std::string_view title, std::span<const Entry> table, const Categories& categories,
                    Help helpOf) {
    std::vector<Entry> entries(table.begin(), table.end());
    std::ranges::sort(entries,
                      [](const Entry& a, const Entry& b) { return strCompareNoCase(a.name, b.name) < 0; });
    for (const auto& [category, name] : categories) {
        std::cout << "\n## " << title << ": " << name << "\n\n";
        for (const Entry& entry : entries) {
            if (entry.category == category) printEntry(helpOf(entry.id));
        }
    }
}

}  // namespace

int main() {
    std::cout << kIntroduction << "\n## Statements and operators\n\n";
    for (const LanguageElement& element : languageElements()) printEntry(languageElementHelpText(element));
    printCatalogue("Functions", sysfnTable(), kFunctionCategories, sysfnHelpText);
    printCatalogue("Variables", sysvarTable(), kVariableCategories, sysvarDescription);
}
