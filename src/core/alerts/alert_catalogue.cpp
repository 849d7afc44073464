/*
 * Parses the alert definition resources once, on first use, and hands out the result as one
 * shared, read-only map. The first word of a line decides what it adds: an "alert" line selects a
 * definition, and the lines after it in the same file fill that definition. Buttons are put into
 * screen order only when all files are read, since their captions carry the order until then.
 */
#include "core/alerts/alert_catalogue.h"

#include <algorithm>

#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "platform/base/resources.h"

namespace loom {
namespace {

// In the order of `AlertKind`'s enumerators, because `kindOf` turns the position in this array
// into the enumerator: "error" at position 2 gives `AlertKind::Error`.
constexpr std::string_view kKindNames[] = {"information", "exclamation", "error", "question"};
constexpr std::string_view kLineBreak = "\\n";

using Catalogue = std::map<Alert, AlertDefinition>;

AlertKind kindOf(std::string_view line) {
    const auto name = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                   [line](std::string_view kind) { return line.ends_with(kind); });
    return name == std::end(kKindNames) ? AlertKind::Error : AlertKind(name - std::begin(kKindNames));
}

std::string quotedText(std::string_view line) {
    const size_t start = line.find('"') + 1;
    // The last quote ends the text, so quotes inside it stay. A line without quotes comes back
    // whole.
    std::string text = fromUtf8(line.substr(start, line.rfind('"') - start));
    for (size_t at; (at = text.find(kLineBreak)) != kNotFound;) text.replace(at, kLineBreak.size(), "\n");
    return text;
}

/// A caption's leading digit is its place; without one, the place is the button's number.
void arrangeButtons(std::vector<AlertButton>& buttons) {
    // Buttons with equal places keep the order of their lines. The captions "2OK" for answer 1 and
    // "1Cancel" for answer 2 come out as "Cancel", "OK".
    std::multimap<int, AlertButton> byPlace;
    for (AlertButton& button : buttons) {
        int place = int(button.answer);
        if (isAsciiDigit(button.caption[0])) {
            place = button.caption[0] - '0';
            button.caption.erase(0, 1);
        }
        byPlace.emplace(place, std::move(button));
    }
    buttons.clear();
    for (auto& [place, button] : byPlace) buttons.push_back(std::move(button));
}

void readDefinitions(std::string_view source, Catalogue& catalogue) {
    AlertDefinition* definition = nullptr;
    for (const std::string_view line : resourceLines(source)) {
        const std::string_view keyword = line.substr(0, line.find(' '));
        const int32_t number = strToInt(line.substr(keyword.size()));
        if (keyword == "alert") {
            // A number met again continues its earlier definition: the kind is replaced and
            // further buttons are appended.
            definition = &catalogue[Alert(number)];
            definition->kind = kindOf(line);
        } else if (definition && keyword == "button") {
            definition->buttons.push_back({AlertAnswer(number), quotedText(line)});
        } else if (definition && keyword == "text") {
            definition->text = quotedText(line);
        } else if (definition && keyword == "message") {
            definition->messages[number] = quotedText(line);
        }
    }
}

Catalogue readCatalogue() {
    Catalogue catalogue;
    for (const ResourceFile& file : resourceFilesIn("alerts/")) readDefinitions(file.text, catalogue);
    for (auto& [alert, definition] : catalogue) arrangeButtons(definition.buttons);
    return catalogue;
}

}  // namespace

const std::map<Alert, AlertDefinition>& alertCatalogue() {
    static const Catalogue catalogue = readCatalogue();
    return catalogue;
}

}  // namespace loom
