/*
 * Finds the call in the first line of a function's description, and swaps the commas between its
 * arguments for another separator.
 */
#include "dialogs/reference/call_text.h"

#include "core/text/strings.h"

namespace loom {

// "n := Sum(a [, b])" gives "Sum(a, b)": the assignment goes first, then the brackets, then the
// space they leave before the comma.
std::string callInDescription(std::string_view description, bool toEndOfLine) {
    std::string_view call = description.substr(0, strChr(description, '\r'));
    const size_t close = strChr(call, ')');
    if (close == kNotFound) return {};
    if (!toEndOfLine) call = call.substr(0, close + 1);

    // A colon or an equals sign among the arguments assigns nothing.
    if (const size_t assignment = strPBrk(call, ":="); assignment < strChr(call, '(')) {
        call.remove_prefix(assignment);
        while (!call.empty() && !charIsAlpha(call.front())) call.remove_prefix(1);
    }
    std::string plain = strRemoveChar(strRemoveChar(call, '['), ']');
    // An optional argument is written "x [, y]".
    for (size_t gap; (gap = strStr(plain, " ,")) != kNotFound;) plain.erase(gap, 1);
    return plain;
}

std::string withListSeparator(std::string description, char separator) {
    // Commas inside quotes or outside all parentheses stay, and so does everything after the first
    // line.
    int depth = 0;
    bool quoted = false;
    for (size_t at = 0; at < description.size() && description[at] != '\r';
         at += charSizeAt(description, at)) {
        char& c = description[at];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        depth += (c == '(') - (c == ')');
        if (c == ',' && depth > 0) c = separator;
    }
    return description;
}

}  // namespace loom
