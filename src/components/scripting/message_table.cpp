// Message tables: the text in which a scripting Zorb names itself and lists its methods, each with its
// marker, its arguments' types and names and its description, read into the methods that calculations call.

#include <algorithm>

#include "components/scripting/scripting.h"
#include "core/text/strings.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kHeaderWord = "zorb";
constexpr std::string_view kDeleteObject = "DeleteObject";
constexpr std::string_view kCallObject = "CallObject";
constexpr std::string_view kCallParentObject = "CallParentObject";
constexpr std::string_view kObjectWord = "object";
constexpr std::string_view kCreateDescription = "  -- create a new instance of Zorb ";
constexpr std::string_view kDeleteDescription = "  -- delete an instance of Zorb ";
constexpr size_t kNameLimit = 255;
constexpr size_t kHelpLimit = 4096;
constexpr size_t kQuotedLineLimit = 63;

struct TypeWord {
    std::string_view word;
    ZorbArgType type;
};
constexpr TypeWord kTypeWords[] = {
    {"integer", ZorbArgType::Integer}, {"int", ZorbArgType::Integer},   {"float", ZorbArgType::Float},
    {"string", ZorbArgType::String},   {"symbol", ZorbArgType::Symbol}, {"object", ZorbArgType::Object},
    {"any", ZorbArgType::Any},         {"*", ZorbArgType::Rest},        {"boolean", ZorbArgType::Boolean},
    {"rect", ZorbArgType::Rect},       {"point", ZorbArgType::Point},   {"list", ZorbArgType::List},
};

std::string_view typeWord(ZorbArgType type) {
    for (const TypeWord& word : kTypeWords)
        if (word.type == type) return word.word;
    return {};
}

// In double-byte mode these are blanks and a hidden method's mark too.
constexpr std::string_view kWideSpace = "\x81\x40";
constexpr std::string_view kWideSlash = "\x81\x5E";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool endsWord(char c) { return isBlank(c) || c == ',' || c == '-' || c == '\r' || c == '\n'; }

/// One line of the table, without its comment.
struct Cursor {
    std::string_view line;
    size_t at = 0;

    bool atWide(std::string_view wide) const {
        return isDoubleByteMode() && line.substr(at).starts_with(wide);
    }

    void skipBlanks() {
        while (at < line.size()) {
            if (isBlank(line[at]) || line[at] == ',')
                ++at;
            else if (atWide(kWideSpace))
                at += kWideSpace.size();
            else
                break;
        }
    }
    bool atEnd() {
        skipBlanks();
        return at >= line.size() || line.substr(at).starts_with("--");
    }
    /// Takes a "/" or its full-width form.
    bool takeHiddenMark() {
        const size_t size = at < line.size() && line[at] == '/' ? 1
                            : atWide(kWideSlash)                ? kWideSlash.size()
                                                                : 0;
        at += size;
        return size > 0;
    }
    std::string_view word() {
        skipBlanks();
        const size_t start = at;
        // By whole characters, so that the second byte of one is never taken for a separator.
        while (at < line.size() && !endsWord(line[at]) && !atWide(kWideSpace)) at += charSizeAt(line, at);
        const std::string_view whole = line.substr(start, at - start);
        return whole.substr(0, strFitBytes(whole, kNameLimit));
    }
    std::string_view description() const {
        const size_t dashes = line.find("--", at);
        if (dashes == std::string_view::npos) return {};
        std::string_view rest = line.substr(dashes + 2);
        while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
        return rest;
    }
};

/// The lines of the text that hold more than blanks and a comment.
std::vector<std::string_view> meaningfulLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        Cursor probe{line};
        if (!probe.atEnd()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::optional<ZorbArgType> typeOfWord(std::string_view word) {
    for (const TypeWord& entry : kTypeWords)
        if (mmzSameName(entry.word, word)) return entry.type;
    return std::nullopt;
}

/// The template of a call as authors write it, with the method's description.
std::string buildHelp(const ZorbMethod& method, std::string_view zorb) {
    std::string help;
    switch (method.kind) {
    case ZorbMethodKind::Object:
        if (method.isNew)
            help = std::string(kZorbNewObjectFunction) + "(\"" + std::string(zorb) + "\"";
        else if (method.isForget)
            help = std::string(kDeleteObject) + "(" + std::string(kObjectWord);
        else
            help = std::string(kCallObject) + "(" + std::string(kObjectWord) + ", \"" + method.name + "\"";
        break;
    case ZorbMethodKind::ClassLevel:
        help = std::string(kCallParentObject) + "(\"" + std::string(zorb) + "\", \"" + method.name + "\"";
        break;
    case ZorbMethodKind::Global:
    case ZorbMethodKind::Event: help = method.name + "("; break;
    }
    bool first = help.back() == '(';
    for (size_t i = 0; i < method.types.size(); ++i) {
        const ZorbArgType type = method.types[i];
        const bool leadingObject = i == 0 && type == ZorbArgType::Object &&
                                   method.kind != ZorbMethodKind::Global &&
                                   method.kind != ZorbMethodKind::Event;
        if (leadingObject) continue;
        if (type == ZorbArgType::Rest) help += "[";
        if (!first) help += ", ";
        first = false;
        const std::string& name = method.argNames[i];
        if (type == ZorbArgType::Rest)
            help += "*]";
        else if (type == ZorbArgType::Object)
            help += method.kind == ZorbMethodKind::Object ? std::string(kObjectWord) : std::string(zorb);
        else if (type == ZorbArgType::String)
            help += "\"" + (name.empty() ? std::string(typeWord(type)) : name) + "\"";
        else
            help += name.empty() ? std::string(typeWord(type)) : name;
    }
    return help + ")";
}

/// A method line read: the method without its description, and the text after its "--".
struct ParsedEntry {
    ZorbMethod method;
    std::string described;
};

/// A method line; an event line, `withMarker` false, has no marker, and a "*" or "+" before its name is part
/// of the name.
std::optional<ParsedEntry> parseEntry(std::string_view line, std::string_view zorb, bool withMarker = true) {
    Cursor cursor{line};
    cursor.skipBlanks();
    ZorbMethod method;
    method.zorb = std::string(zorb);
    const size_t markerEnd = line.find_first_not_of("*+,-", cursor.at);
    const std::string_view marker =
        withMarker ? line.substr(cursor.at,
                                 (markerEnd == std::string_view::npos ? line.size() : markerEnd) - cursor.at)
                   : std::string_view();
    if (marker == "*") {
        method.kind = ZorbMethodKind::Global;
        cursor.at += marker.size();
    } else if (marker == "+") {
        method.kind = ZorbMethodKind::ClassLevel;
        cursor.at += marker.size();
    }
    cursor.skipBlanks();
    method.hidden = cursor.takeHiddenMark();
    method.name = std::string(cursor.word());
    if (method.name.empty()) {
        mmzAlert(ScriptingZorbErrorMessage::BadMessageEntry, zorb, strCopyN(line, kQuotedLineLimit + 1));
        return std::nullopt;
    }
    method.isNew = mmzSameName(method.name, kZorbNewMethod);
    method.isForget = mmzSameName(method.name, kZorbForgetMethod);
    const bool objectFirst =
        method.kind == ZorbMethodKind::Object || method.kind == ZorbMethodKind::ClassLevel;
    while (!cursor.atEnd()) {
        const std::string_view word = cursor.word();
        if (word.empty()) {
            ++cursor.at;  // a lone "-" that starts no comment
            continue;
        }
        ZorbArgType type = method.types.empty() && objectFirst ? ZorbArgType::Object : ZorbArgType::Any;
        std::string name(word);
        if (const std::optional<ZorbArgType> typed = typeOfWord(word)) {
            type = *typed;
            name.clear();
            const size_t before = cursor.at;
            if (!cursor.atEnd()) {
                const std::string_view next = cursor.word();
                if (typeOfWord(next) || next.empty())
                    cursor.at = before;
                else
                    name = std::string(next);
            }
        }
        if (method.types.size() < kZorbMaxArguments) {
            method.types.push_back(type);
            method.argNames.push_back(std::move(name));
        }
    }
    return ParsedEntry{std::move(method), std::string(cursor.description())};
}

/// The method's call template and its description, within the bound of a help text.
void describe(ZorbMethod& method, std::string_view zorb, std::string_view described) {
    method.description = buildHelp(method, zorb);
    if (!described.empty())
        method.description += " -- " + std::string(described);
    else if (method.isNew)
        method.description += std::string(kCreateDescription) + std::string(zorb);
    else if (method.isForget)
        method.description += std::string(kDeleteDescription) + std::string(zorb);
    method.description = strCopyN(method.description, kHelpLimit + 1);
}

}  // namespace

std::optional<ZorbTable> mmzParseMsgTable(std::string_view text) {
    const std::vector<std::string_view> lines = meaningfulLines(text);
    ZorbTable table;
    if (!lines.empty()) {
        Cursor header{lines.front()};
        if (mmzSameName(header.word(), kHeaderWord)) table.name = std::string(header.word());
    }
    if (table.name.empty()) {
        mmzAlert(ScriptingZorbErrorMessage::Unnamed, std::string_view());
        return std::nullopt;
    }
    if (mmzZorbPath(table.name)) {  // a Zorb of that name is known already
        mmzAlert(ScriptingZorbErrorMessage::DuplicateZorb, table.name);
        return std::nullopt;
    }
    // A table whose first method is no "new" of an object is refused, but only once every line was read,
    // so that a broken line after it is still told.
    bool startsWithNew = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::optional<ParsedEntry> entry = parseEntry(lines[i], table.name);
        if (!entry) return std::nullopt;
        ZorbMethod& method = entry->method;
        if (i == 1)
            startsWithNew =
                method.isNew && !method.types.empty() && method.types.front() == ZorbArgType::Object;
        describe(method, table.name, entry->described);
        method.number = int16_t(table.methods.size());
        table.methods.push_back(std::move(method));
    }
    if (!startsWithNew) return std::nullopt;
    return table;
}

std::vector<ZorbMethod> mmzParseEventTable(std::string_view text) {
    std::vector<ZorbMethod> events;
    const bool shown = std::exchange(mmzAlertsOn(), false);
    for (const std::string_view line : meaningfulLines(text)) {
        Cursor cursor{line};
        cursor.skipBlanks();
        std::optional<ParsedEntry> entry = parseEntry(line.substr(cursor.at), {}, false);
        // A table with a line that does not read offers no events at all, as a message table is refused.
        if (!entry) {
            events.clear();
            break;
        }
        ZorbMethod& event = entry->method;
        event.kind = ZorbMethodKind::Event;
        for (ZorbArgType& type : event.types)
            if (type == ZorbArgType::Object && event.argNames.size() > 0) type = ZorbArgType::Any;
        describe(event, {}, entry->described);
        event.number = int16_t(events.size());
        events.push_back(std::move(event));
    }
    mmzAlertsOn() = shown;
    return events;
}

std::string mmzMethodHelp(const ZorbMethod& method) {
    if (method.isNew) return std::string(kZorbNewObjectFunction);
    if (method.isForget) return std::string(kDeleteObject);
    return method.name;
}

}  // namespace loom
