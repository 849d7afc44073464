// Prints docs/language.md, or with --html the help page of the language, from the language's own tables and
// help texts.

#include <iostream>
#include <utility>

#include "core/text/strings.h"
#include "lang/functions/function_table.h"
#include "lang/help_text.h"
#include "lang/variables/system_variables.h"
#include "platform/text/code_page.h"

using namespace loom;

namespace {

// Printed as it stands in the Markdown form. The headings that follow it are of the second level,
// below its single "#".
constexpr std::string_view kIntroduction = R"(# The calculation language

Calculation icons hold statements, one to a line. Expressions also stand in property fields and, between
braces, in displayed text. Names ignore case, `--` starts a comment, and `name@"Title"` is the variable of the
icon with that title. A value is a number, a "text", a #symbol, a list `[1, 2]`, a property list
`[#a:1, #b:2]`, a point or a rectangle. The [README](../README.md) says which features are absent: their
functions fail, or answer as if there were nothing to act on.

`scripts/language-reference` writes this page from the program's tables and from `resources/help/`.
)";

// The order here is the order of the sections on the page. A function whose category is not listed
// is left out without a message, while a listed category without functions still gets its heading.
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

// The same rules hold as for the functions: a new variable category needs a line here before its
// variables appear.
constexpr std::pair<SysVarCategory, std::string_view> kVariableCategories[] = {
    {SysVarCategory::General, "General"},   {SysVarCategory::Interaction, "Interaction"},
    {SysVarCategory::Decision, "Decision"}, {SysVarCategory::Framework, "Framework"},
    {SysVarCategory::Icons, "Icons"},       {SysVarCategory::Graphics, "Graphics"},
    {SysVarCategory::Time, "Time"},         {SysVarCategory::File, "File"},
    {SysVarCategory::Network, "Network"},   {SysVarCategory::Video, "Video"},
    {SysVarCategory::Cmi, "CMI"},
};

// This text is not passed through escaped, so special characters are written as entities here. Its
// three links lead to the anchors that main hands to printHeading and printCatalogue; change them
// together.
constexpr std::string_view kHtmlStart = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>The calculation language</title>
<link rel="stylesheet" href="style.css">
</head>
<body>
<main>
<h1>The calculation language</h1>
<p class="lead">Calculation icons hold statements, one to a line. Expressions also stand in property fields and,
between braces, in displayed text.</p>
<p>Names ignore case, <code>--</code> starts a comment, and <code>name@"Title"</code> is the variable of the icon
with that title. A value is a number, a "text", a #symbol, a list <code>[1, 2]</code>, a property list
<code>[#a:1, #b:2]</code>, a point or a rectangle. Window &gt; Functions and Window &gt; Variables list the same
entries while you write, and paste them into your script.</p>
<p>Jump to <a href="#statements">statements and operators</a>, <a href="#functions">functions</a> or
<a href="#variables">variables</a>.</p>
)";

// Closes the main and body elements that kHtmlStart leaves open.
constexpr std::string_view kHtmlEnd =
    "</main>\n<footer><a href=\"welcome.html\">Contents</a></footer>\n</body>\n</html>\n";

// Set by main before the first output, then read by printHeading and printEntry to choose the
// form.
bool html = false;
// Looks at each character of the input once, so the "&" of an entity just added is not escaped
// again: "a<b" becomes "a&lt;b". Bytes of longer UTF-8 characters match no case and pass
// unchanged.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

void printHeading(std::string_view text, std::string_view anchor) {
    // Markdown output drops the anchor.
    if (!html) {
        std::cout << "\n## " << text << "\n\n";
        return;
    }
    // An empty anchor gives a heading without an id, which printCatalogue relies on for the
    // headings after its first.
    std::cout << "<h2" << (anchor.empty() ? "" : " id=\"" + std::string(anchor) + "\"") << ">"
              << escaped(text) << "</h2>\n";
}

/// A help text is the form of use and, on the lines after it, a description.
void printEntry(std::string_view help) {
    // Without a '\r', find gives npos, and the minimum turns that into the length: the whole text
    // is then the form of use, and the description is empty.
    const size_t formEnd = std::min(help.find('\r'), help.size());
    // The part cut off here begins with the '\r' itself. Breaks inside the description become
    // spaces, which keeps a Markdown entry on one line.
    const std::string description = strReplaceChar(strCollapseCrLf(strTrim(help.substr(formEnd))), '\r', ' ');
    if (html) {
        std::cout << "<p><code>" << escaped(toUtf8(help.substr(0, formEnd)))
                  << "</code>: " << escaped(toUtf8(description)) << "</p>\n";
    } else {
        std::cout << "- `" << toUtf8(help.substr(0, formEnd)) << "`: " << toUtf8(description) << '\n';
    }
}

// Entry needs a name, a category and an id; helpOf turns the id into the help text. That lets one
// function print both functions and variables.
template <typename Entry, typename Categories, typename Help>
void printCatalogue(std::string_view title, std::string_view anchor, std::span<const Entry> table,
                    const Categories& categories, Help helpOf) {
    // The span gives read-only access to the program's table, so a copy is sorted.
    std::vector<Entry> entries(table.begin(), table.end());
    std::ranges::sort(entries,
                      [](const Entry& a, const Entry& b) { return strCompareNoCase(a.name, b.name) < 0; });
    bool first = true;
    // The whole sorted copy is gone through for each category, so the entries stay in order of
    // name within their section.
    for (const auto& [category, name] : categories) {
        // The exchange yields true once. "Functions: Math" gets the anchor "functions" and later
        // headings get none, so that the id occurs once on the page.
        printHeading(std::string(title) + ": " + std::string(name),
                     std::exchange(first, false) ? anchor : "");
        for (const Entry& entry : entries) {
            if (entry.category == category) printEntry(helpOf(entry.id));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Just the first argument counts, and it must match exactly; anything else gives Markdown.
    html = argc > 1 && std::string_view(argv[1]) == "--html";
    std::cout << (html ? kHtmlStart : kIntroduction);
    printHeading("Statements and operators", "statements");
    for (const LanguageElement& element : languageElements()) printEntry(languageElementHelpText(element));
    printCatalogue("Functions", "functions", sysfnTable(), kFunctionCategories, sysfnHelpText);
    printCatalogue("Variables", "variables", sysvarTable(), kVariableCategories, sysvarDescription);
    if (html) std::cout << kHtmlEnd;
}
