#include "components/scripting/scripting.h"

#include <algorithm>
#include <map>

#include "components/core/kov_core.h"
#include "components/host/asset_properties.h"
#include "components/host/host_calls.h"
#include "components/registry/registrations.h"
#include "components/values/kov_values.h"
#include "core/text/strings.h"
#include "core/time/stopwatch.h"
#include "lang/values/conversion.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kMsgTableKey = "msgTable";
constexpr std::string_view kHeaderWord = "zorb";
constexpr std::string_view kNewMethod = "new";
constexpr std::string_view kForgetMethod = "forget";
constexpr std::string_view kNewObject = "NewObject";
constexpr std::string_view kDeleteObject = "DeleteObject";
constexpr std::string_view kCallObject = "CallObject";
constexpr std::string_view kCallParentObject = "CallParentObject";
constexpr std::string_view kObjectWord = "object";
constexpr std::string_view kCreateDescription = "  -- create a new instance of Zorb ";
constexpr std::string_view kDeleteDescription = "  -- delete an instance of Zorb ";
constexpr size_t kNameLimit = 255;
constexpr size_t kHelpLimit = 4096;
constexpr size_t kQuotedLineLimit = 63;
constexpr uint16_t kZorbRecordMarker = 1;
constexpr uint16_t kEndMarker = 0;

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

struct LiveObject {
    int32_t id = 0;
    KovPtr<KovScripting> instance;
};

struct ScriptingZorb {
    KovDictionary* registration = nullptr;
    std::string path;
    ZorbTable table;
    KovGuid classId{};
    std::vector<LiveObject> objects;
    KovPtr<KovScripting> classInstance;
};

struct ScriptingState {
    std::vector<ScriptingZorb> zorbs;           // sorted by name
    std::map<std::string, ZorbMethod> globals;  // by the folded name
    int32_t counter = 0;
    bool alertsOn = true;
} state;

std::string folded(std::string_view text) { return textToLower(text); }

bool sameWord(std::string_view a, std::string_view b) { return folded(a) == folded(b); }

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
        if (sameWord(entry.word, word)) return entry.type;
    return std::nullopt;
}

/// The template of a call as authors write it, with the method's description.
std::string buildHelp(const ZorbMethod& method, std::string_view zorb) {
    std::string help;
    switch (method.kind) {
    case ZorbMethodKind::Object:
        if (method.isNew)
            help = std::string(kNewObject) + "(\"" + std::string(zorb) + "\"";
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

std::optional<ParsedEntry> parseEntry(std::string_view line, std::string_view zorb) {
    Cursor cursor{line};
    cursor.skipBlanks();
    ZorbMethod method;
    method.zorb = std::string(zorb);
    const size_t markerEnd = line.find_first_not_of("*+,-", cursor.at);
    const std::string_view marker =
        line.substr(cursor.at, (markerEnd == std::string_view::npos ? line.size() : markerEnd) - cursor.at);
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
        mmzAlert(ScriptingZorbErrorMessage::BadMessageEntry, zorb, line.substr(0, kQuotedLineLimit));
        return std::nullopt;
    }
    method.isNew = sameWord(method.name, kNewMethod);
    method.isForget = sameWord(method.name, kForgetMethod);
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
    if (method.description.size() > kHelpLimit) method.description.resize(kHelpLimit);
}

ScriptingZorb* findZorb(std::string_view name) {
    for (ScriptingZorb& zorb : state.zorbs)
        if (sameWord(zorb.table.name, name)) return &zorb;
    return nullptr;
}

const ZorbMethod* findMethod(const ScriptingZorb& zorb, std::string_view name) {
    for (const ZorbMethod& method : zorb.table.methods)
        if (sameWord(method.name, name)) return &method;
    return nullptr;
}

/// The Zorb and the slot of a live object.
std::pair<ScriptingZorb*, LiveObject*> findObject(int32_t id) {
    if (id == 0) return {};
    for (ScriptingZorb& zorb : state.zorbs)
        for (LiveObject& object : zorb.objects)
            if (object.id == id) return {&zorb, &object};
    return {};
}

bool idInUse(int32_t id) { return id == 0 || findObject(id).first != nullptr; }

/// Time and a counter; an id that a restored object holds already is passed over.
int32_t newObjectId() {
    int32_t id = 0;
    do id = int32_t(clockNowMs() + uint32_t(++state.counter));
    while (idInUse(id));
    return id;
}

KovPtr<KovScripting> newInstance(const ScriptingZorb& zorb) {
    KovPtr<KovScripting> instance;
    if (kovRegCreateInstance(zorb.registration, &IID_KovScripting, instance.out()) != KOV_OK)
        instance.reset();
    return instance;
}

Value convertArgument(const Value& value, ZorbArgType type) {
    switch (type) {
    case ZorbArgType::Integer:
    case ZorbArgType::Object: return valueConvert(value, ValueType::Integer);
    case ZorbArgType::Float: return valueConvert(value, ValueType::Real);
    case ZorbArgType::String: return valueConvert(value, ValueType::Text);
    case ZorbArgType::Symbol: return valueConvert(value, ValueType::Symbol);
    case ZorbArgType::Rect: return valueConvert(value, ValueType::Rect);
    case ZorbArgType::List: return valueConvert(value, ValueType::LinearList);
    default: return value;
    }
}

/// Calls the method on the instance with the arguments converted by its declared types.
KovResult callInstance(Value& out, KovScripting* instance, const ZorbMethod& method, bool passInstance,
                       std::span<const Value> arguments) {
    const size_t declared = method.types.size();
    const size_t given = arguments.size() + (passInstance ? 1 : 0);
    size_t expected = declared;
    if (declared > 0 && method.types.back() == ZorbArgType::Rest) expected = std::max(given, declared - 1);
    if (given != expected)
        mmzAlert(ScriptingZorbErrorMessage::WrongArgumentCount, method.name, int32_t(given),
                 int32_t(expected));

    std::vector<KovValue> values(expected, kovValueFromInt(0));
    for (size_t i = 0; i < expected; ++i) {
        const ZorbArgType type = declared == 0 ? ZorbArgType::Any : method.types[std::min(i, declared - 1)];
        if (passInstance && i == 0) {
            values[i] = {KOV_VALUE_INTEGER, reinterpret_cast<intptr_t>(instance)};
            continue;
        }
        Value value;
        if (const size_t from = passInstance ? i - 1 : i; from < arguments.size())
            value = convertArgument(arguments[from], type);
        else
            continue;
        if (valueToKov(value, values[i], Ownership::Take) != KOV_OK) values[i] = kovValueFromInt(0);
    }
    KovZorbCallInfo call{instance,     0, method.number, kovValueFromInt(0), int32_t(values.size()),
                         values.data()};
    const KovResult result = kovCallPlugin([&] { return instance->vtbl->Call(instance, &call); });
    if (kovToValue(call.result, out, Ownership::Take) != KOV_OK) out = Value(0);
    for (KovValue& value : values) kovValueRelease(value);
    return result;
}

void forgetObject(const ScriptingZorb& zorb, LiveObject& object) {
    if (const ZorbMethod* forget = findMethod(zorb, kForgetMethod); forget && object.instance) {
        const bool shown = std::exchange(state.alertsOn, false);
        Value ignored;
        (void)callInstance(ignored, object.instance.get(), *forget, true, {});
        state.alertsOn = shown;
    }
    object.instance.reset();
}

void forgetZorbObjects(ScriptingZorb& zorb, bool keep) {
    for (LiveObject& object : zorb.objects) forgetObject(zorb, object);
    zorb.objects.clear();
    if (!keep) zorb.classInstance.reset();
}

void readRegistration(const Registration& registration) {
    if (!(registration.iid == IID_KovScripting)) return;
    const std::optional<std::string> text = kovRegText(registration.reg, kMsgTableKey);
    if (!text) return;
    std::optional<ZorbTable> table = mmzParseMsgTable(*text);
    if (!table) return;
    ScriptingZorb zorb;
    zorb.registration = registration.reg;
    zorb.path = registration.path;
    zorb.classId = registration.classId;
    zorb.table = std::move(*table);
    state.zorbs.push_back(std::move(zorb));
}

/// An i32 size and the bytes the instance writes; size 0 for an instance that keeps no data.
bool writeObjectData(ByteWriter& out, KovScripting* instance) {
    KovPtr<KovPersist> persist;
    if (instance) persist = KovPtr<KovScripting>::share(instance).query<KovPersist>(IID_KovPersist);
    if (!persist) {
        out.i32(0);
        return true;
    }
    const std::optional<Bytes> data =
        kovWriteToStream([&persist](KovStream* stream) { return persist->WriteData(persist.get(), stream); });
    if (!data) return false;
    out.i32(int32_t(data->size())).bytes(*data);
    return true;
}

/// Reads one object's data and, when `instance` is given, hands it over. False for a damaged size.
bool readObjectData(ByteReader& in, KovScripting* instance) {
    const int32_t size = in.i32();
    if (!in.ok() || size < 0 || size_t(size) > in.remaining()) return false;
    const ByteView data = in.bytes(size_t(size));
    if (!instance || size == 0) return true;
    KovPtr<KovPersist> persist = KovPtr<KovScripting>::share(instance).query<KovPersist>(IID_KovPersist);
    if (persist)
        (void)kovReadFromStream(
            data, [&persist](KovStream* stream) { return persist->ReadData(persist.get(), stream); });
    return true;
}

}  // namespace

std::optional<Bytes> mmzSaveObjects() {
    ByteWriter out;
    for (const ScriptingZorb& zorb : state.zorbs) {
        if (!zorb.classInstance && zorb.objects.empty()) continue;
        out.u16(kZorbRecordMarker)
            .bytes(ByteView(reinterpret_cast<const uint8_t*>(&zorb.classId), sizeof(KovGuid)));
        out.u16(uint16_t(zorb.table.name.size())).bytes(asBytes(zorb.table.name));
        out.u16(zorb.classInstance ? 1 : 0);
        if (zorb.classInstance && !writeObjectData(out, zorb.classInstance.get())) return std::nullopt;
        out.i32(int32_t(zorb.objects.size()));
        for (const LiveObject& object : zorb.objects) {
            out.i32(object.id);
            if (!writeObjectData(out, object.instance.get())) return std::nullopt;
        }
    }
    out.u16(kEndMarker);
    if (!out.ok()) return std::nullopt;
    return out.take();
}

bool mmzRestoreObjects(ByteView block) {
    ByteReader in(block);
    std::string name;
    const auto damaged = [&name] {
        mmzAlert(ScriptingZorbErrorMessage::CannotRestore, name);
        return false;
    };
    while (true) {
        const uint16_t marker = in.u16();
        if (!in.ok() || (marker != kEndMarker && marker != kZorbRecordMarker)) return damaged();
        if (marker == kEndMarker) return true;
        in.skip(sizeof(KovGuid));
        const uint16_t length = in.u16();
        if (!in.ok() || length > in.remaining()) return damaged();
        name = std::string(asText(in.bytes(length)));
        ScriptingZorb* zorb = findZorb(name);
        if (!zorb) mmzAlert(ScriptingZorbErrorMessage::CannotRestore, name);
        const uint16_t hasClassData = in.u16();
        if (!in.ok() || hasClassData > 1) return damaged();
        if (hasClassData) {
            if (zorb && !zorb->classInstance) {
                zorb->classInstance = newInstance(*zorb);
                if (!zorb->classInstance) return damaged();
            }
            if (!readObjectData(in, zorb ? zorb->classInstance.get() : nullptr)) return damaged();
        }
        const int32_t count = in.i32();
        // Each object takes at least its id and its size.
        if (!in.ok() || count < 0 || size_t(count) > in.remaining() / (2 * sizeof(int32_t))) return damaged();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = in.i32();
            KovPtr<KovScripting> instance;
            if (zorb && in.ok() && !idInUse(id)) {
                instance = newInstance(*zorb);
                if (!instance) return damaged();
            }
            if (!in.ok() || !readObjectData(in, instance.get())) return damaged();
            if (instance) zorb->objects.push_back({id, std::move(instance)});
        }
    }
}

bool& mmzAlertsOn() { return state.alertsOn; }

std::optional<ZorbTable> mmzParseMsgTable(std::string_view text) {
    const std::vector<std::string_view> lines = meaningfulLines(text);
    ZorbTable table;
    if (!lines.empty()) {
        Cursor header{lines.front()};
        if (sameWord(header.word(), kHeaderWord)) table.name = std::string(header.word());
    }
    if (table.name.empty()) {
        mmzAlert(ScriptingZorbErrorMessage::Unnamed, std::string_view());
        return std::nullopt;
    }
    if (findZorb(table.name)) {
        mmzAlert(ScriptingZorbErrorMessage::DuplicateZorb, table.name);
        return std::nullopt;
    }
    std::vector<ZorbMethod> globals;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::optional<ParsedEntry> entry = parseEntry(lines[i], table.name);
        if (!entry) return std::nullopt;
        ZorbMethod& method = entry->method;
        if (i == 1 && !(method.isNew && !method.types.empty() && method.types.front() == ZorbArgType::Object))
            return std::nullopt;
        describe(method, table.name, entry->described);
        method.number = int16_t(table.methods.size());
        table.methods.push_back(std::move(method));
    }
    if (table.methods.empty()) return std::nullopt;
    return table;
}

std::vector<ZorbMethod> mmzParseEventTable(std::string_view text) {
    std::vector<ZorbMethod> events;
    const bool shown = std::exchange(state.alertsOn, false);
    for (const std::string_view line : meaningfulLines(text)) {
        Cursor cursor{line};
        cursor.skipBlanks();
        // No markers: a leading mark is part of nothing.
        std::optional<ParsedEntry> entry = parseEntry(line.substr(cursor.at), {});
        if (!entry) continue;
        ZorbMethod& event = entry->method;
        event.kind = ZorbMethodKind::Event;
        for (ZorbArgType& type : event.types)
            if (type == ZorbArgType::Object && event.argNames.size() > 0) type = ZorbArgType::Any;
        describe(event, {}, entry->described);
        event.number = int16_t(events.size());
        events.push_back(std::move(event));
    }
    state.alertsOn = shown;
    return events;
}

void mmzStartup() {
    mmzShutdown();
    kovForEachRegistration(readRegistration);
    std::ranges::sort(state.zorbs, {}, [](const ScriptingZorb& zorb) { return folded(zorb.table.name); });
    for (const ScriptingZorb& zorb : state.zorbs) {
        for (const ZorbMethod& method : zorb.table.methods) {
            if (method.kind != ZorbMethodKind::Global) continue;
            auto [at, added] = state.globals.try_emplace(folded(method.name), method);
            if (!added)
                mmzAlert(ScriptingZorbErrorMessage::DuplicateMethod, method.name, at->second.zorb,
                         zorb.table.name);
        }
    }
}

void mmzShutdown() {
    for (ScriptingZorb& zorb : state.zorbs) forgetZorbObjects(zorb, false);
    state.zorbs.clear();
    state.globals.clear();
    state.counter = 0;
}

size_t mmzZorbCount() { return state.zorbs.size(); }
std::string_view mmzZorbName(size_t zorb) { return state.zorbs.at(zorb).table.name; }
std::span<const ZorbMethod> mmzZorbMethods(size_t zorb) { return state.zorbs.at(zorb).table.methods; }

std::string mmzMethodHelp(const ZorbMethod& method) {
    if (method.isNew) return std::string(kNewObject);
    if (method.isForget) return std::string(kDeleteObject);
    return method.name;
}

const ZorbMethod* mmzFindGlobalMethod(std::string_view name) {
    const auto found = state.globals.find(folded(name));
    return found == state.globals.end() ? nullptr : &found->second;
}

std::optional<std::string> mmzZorbPath(std::string_view zorb) {
    const ScriptingZorb* found = findZorb(zorb);
    return found ? std::optional(found->path) : std::nullopt;
}

bool mmzIsGlobalMethod(std::string_view name) { return mmzFindGlobalMethod(name) != nullptr; }

KovResult mmzInvoke(Value& out, ZorbCallKind kind, std::string_view zorbName, std::string_view methodName,
                    int32_t object, std::span<const Value> arguments) {
    using enum ScriptingZorbErrorMessage;
    out = Value(0);
    switch (kind) {
    case ZorbCallKind::Object: {
        auto [zorb, live] = findObject(object);
        if (!zorb || !live->instance) {
            mmzAlert(BadObject, methodName);
            return KOV_E_BAD_ARGUMENT;
        }
        const ZorbMethod* method = findMethod(*zorb, methodName);
        if (!method) {
            mmzAlert(NoSuchFunction, methodName, zorb->table.name);
            return KOV_E_BAD_ARGUMENT;
        }
        KovPtr<KovScripting> instance = KovPtr<KovScripting>::share(live->instance.get());
        return callInstance(out, instance.get(), *method, true, arguments);
    }
    case ZorbCallKind::ClassLevel: {
        ScriptingZorb* zorb = findZorb(zorbName);
        if (!zorb) {
            mmzAlert(NotFound, zorbName, methodName);
            return KOV_E_BAD_ARGUMENT;
        }
        const ZorbMethod* method = findMethod(*zorb, methodName);
        if (!method) {
            mmzAlert(NoSuchFunction, methodName, zorb->table.name);
            return KOV_E_BAD_ARGUMENT;
        }
        zorb->classInstance = newInstance(*zorb);
        if (!zorb->classInstance) {
            mmzAlert(NoObject, zorb->table.name);
            return KOV_E_UNKNOWN_CLASS;
        }
        KovPtr<KovScripting> instance = KovPtr<KovScripting>::share(zorb->classInstance.get());
        return callInstance(out, instance.get(), *method, true, arguments);
    }
    case ZorbCallKind::Global: break;
    }
    const ZorbMethod* method = mmzFindGlobalMethod(methodName);
    ScriptingZorb* zorb = method ? findZorb(method->zorb) : nullptr;
    if (zorb) zorb->classInstance = newInstance(*zorb);
    if (!zorb || !zorb->classInstance) {
        mmzAlert(NoObject, methodName);
        return KOV_E_UNKNOWN_CLASS;
    }
    KovPtr<KovScripting> instance = KovPtr<KovScripting>::share(zorb->classInstance.get());
    return callInstance(out, instance.get(), *method, false, arguments);
}

int32_t mmzCreateObject(std::string_view zorbName, std::span<const Value> arguments) {
    ScriptingZorb* zorb = findZorb(zorbName);
    if (!zorb) {
        mmzAlert(ScriptingZorbErrorMessage::NotFound, zorbName, kNewObject);
        return 0;
    }
    KovPtr<KovScripting> instance = newInstance(*zorb);
    if (!instance) {
        // As its "new" would find no object to call.
        mmzAlert(ScriptingZorbErrorMessage::BadObject, kNewMethod);
        return 0;
    }
    const int32_t id = newObjectId();
    zorb->objects.push_back({id, std::move(instance)});
    Value ignored;
    (void)mmzInvoke(ignored, ZorbCallKind::Object, zorb->table.name, kNewMethod, id, arguments);
    return id;
}

void mmzForgetObject(int32_t id) {
    auto [zorb, live] = findObject(id);
    if (!zorb) return;
    LiveObject object = std::move(*live);
    std::erase_if(zorb->objects, [id](const LiveObject& entry) { return entry.id == id; });
    forgetObject(*zorb, object);
}

void mmzForgetObjects(bool keepClassInstances) {
    for (ScriptingZorb& zorb : state.zorbs) forgetZorbObjects(zorb, keepClassInstances);
}

size_t mmzLiveObjectCount() {
    size_t count = 0;
    for (const ScriptingZorb& zorb : state.zorbs) count += zorb.objects.size();
    return count;
}

}  // namespace loom
