/*
 * Prints every variable in the list of the course file's holder, in name order regardless of ASCII
 * case. Each gets its name as a heading, then its initial value, current value and description at
 * indent 1.
 */
#include "dialogs/reference/variable_printing.h"

#include <algorithm>

#include "core/text/format.h"
#include "core/text/strings.h"
#include "dialogs/reference/value_text.h"
#include "engine/variables/variables.h"
#include "lang/variables/user_variables.h"
#include "storage/document/course.h"
#include "storage/records/file_indexes.h"
#include "toolkit/printing/printing.h"

namespace loom {
namespace {

constexpr std::string_view kHeading = "Variables of %s";
constexpr std::string_view kInitialLine = "Initial value: %s";
constexpr std::string_view kCurrentLine = "Current value: %s";
constexpr char kLineEnd = '\r';

void printLines(std::string_view text, int indent) {
    // At the last line find returns npos, which min turns into the text's length. For "a\rb" start
    // runs 0, 2, 4 and two lines are printed. Empty text prints nothing, and a final line end adds
    // no blank line.
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(kLineEnd, start), text.size());
        printTextLine(text.substr(start, end - start), indent);
        start = end + 1;
    }
}

}  // namespace

void printVariables() {
    const IconId holder = fileHolder(kCourseFile);
    std::vector<NamedVariable> variables = varListOf(holder);
    std::ranges::sort(variables, [](const NamedVariable& a, const NamedVariable& b) {
        return strCompareNoCaseAscii(a.name, b.name) < 0;
    });

    printHeading(fmtPrintf(kHeading, courseTitle()));
    for (const NamedVariable& variable : variables) {
        printHeading(variable.name);
        // A variable without an initial value still gets its line, made from a default Value.
        const Value initial = varInitialValue(holder, variable.id).value_or(Value());
        printTextLine(fmtPrintf(kInitialLine, showableValue(initial).text), 1);
        printTextLine(fmtPrintf(kCurrentLine, showableValue(exVarGet({}, variable.id, holder)).text), 1);
        printLines(varDescription(holder, variable.id), 1);
    }
}

}  // namespace loom
