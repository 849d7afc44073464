#include "components/scripting/scripting.h"

#include <algorithm>
#include <map>
#include <utility>

#include "components/core/kov_core.h"
#include "components/host/asset_properties.h"
#include "components/host/host_calls.h"
#include "components/registry/registrations.h"
#include "components/values/kov_values.h"
#include "core/text/strings.h"
#include "core/time/stopwatch.h"
#include "lang/values/conversion.h"

namespace loom {
namespace {

constexpr std::string_view kMsgTableKey = "msgTable";
constexpr uint16_t kZorbRecordMarker = 1;
constexpr uint16_t kEndMarker = 0;

struct LiveObject {
    int32_t id = 0;
    KovPtr<KovScripting> instance;
};

struct ScriptingZorb {
    KovPtr<KovDictionary> registration;  ///< Held, since a plug-in may empty the registry under it.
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

ScriptingZorb* findZorb(std::string_view name) {
    for (ScriptingZorb& zorb : state.zorbs)
        if (mmzSameName(zorb.table.name, name)) return &zorb;
    return nullptr;
}

const ZorbMethod* findMethod(const ScriptingZorb& zorb, std::string_view name) {
    for (const ZorbMethod& method : zorb.table.methods)
        if (mmzSameName(method.name, name)) return &method;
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

/// An instance whose method table cannot be read up to its last routine is none; it is let go of without
/// being called through that table.
KovPtr<KovScripting> newInstance(const ScriptingZorb& zorb) {
    KovPtr<KovScripting> instance;
    if (kovRegCreateInstance(zorb.registration.get(), &IID_KovScripting, instance.out()) != KOV_OK)
        instance.reset();
    if (instance && (!KOV_MODULE_METHOD(instance.get(), KovScriptingVtbl, QueryInterface) ||
                     !KOV_MODULE_METHOD(instance.get(), KovScriptingVtbl, Call)))
        (void)instance.release();
    return instance;
}

/// The instance's persistence interface; none without one, or with one whose table cannot be read.
KovPtr<KovPersist> persistenceOf(KovScripting* instance) {
    KovPtr<KovPersist> persist = KovPtr<KovScripting>::share(instance).query<KovPersist>(IID_KovPersist);
    if (persist && (!KOV_MODULE_METHOD(persist.get(), KovPersistVtbl, QueryInterface) ||
                    !KOV_MODULE_METHOD(persist.get(), KovPersistVtbl, ReadData)))
        (void)persist.release();
    return persist;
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

/// Calls the method on the instance with the arguments converted by its declared types. The instance is
/// passed first when `passInstance` is set. A Zorb that answers with the instance's address gives the script
/// `token`, the id that stands for the object (0 for a class-level instance, which the next call replaces).
KovResult callInstance(Value& out, KovScripting* instance, const ZorbMethod& method, bool passInstance,
                       std::span<const Value> arguments, int32_t token = 0) {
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
    if (call.result.type == KOV_VALUE_INTEGER &&
        call.result.payload == reinterpret_cast<intptr_t>(instance)) {
        out = Value(token);
        kovReleaseEachOnce(values);
        return result;
    }
    // A result that is one of the arguments itself is the program's own value: read, it goes with them.
    const Ownership ownership = kovHoldsPayloadOf(call.result, values) ? Ownership::Copy : Ownership::Take;
    if (kovToValue(call.result, out, ownership) != KOV_OK) out = Value(0);
    kovReleaseEachOnce(values);
    return result;
}

void forgetObject(const ScriptingZorb& zorb, LiveObject& object) {
    if (const ZorbMethod* forget = findMethod(zorb, kZorbForgetMethod); forget && object.instance) {
        const bool shown = std::exchange(state.alertsOn, false);
        Value ignored;
        (void)callInstance(ignored, object.instance.get(), *forget, true, {});
        state.alertsOn = shown;
    }
    object.instance.reset();
}

/// Objects that the "forget" of a forgotten object makes through the piece are told in their turn, once:
/// those that their own "forget" makes are only let go of, so that a Zorb that makes an object whenever one
/// is forgotten cannot hold up the end of a run.
constexpr int kForgetRounds = 2;

/// The objects leave the table before they are told, since a "forget" may make or free objects through the
/// piece, of this Zorb or another. After the rounds the tables are empty.
void forgetAllObjects(bool keep) {
    for (int round = 0; round < kForgetRounds; ++round) {
        for (size_t index = 0; index < state.zorbs.size(); ++index) {
            std::vector<LiveObject> leaving = std::exchange(state.zorbs[index].objects, {});
            for (LiveObject& object : leaving) forgetObject(state.zorbs[index], object);
        }
    }
    for (ScriptingZorb& zorb : state.zorbs) {
        const std::vector<LiveObject> untold = std::exchange(zorb.objects, {});
        if (!keep) zorb.classInstance.reset();
    }
}

void readRegistration(const Registration& registration) {
    if (!(registration.iid == IID_KovScripting)) return;
    const std::optional<std::string> text = kovRegText(registration.reg, kMsgTableKey);
    if (!text) return;
    std::optional<ZorbTable> table = mmzParseMsgTable(*text);
    if (!table) return;
    ScriptingZorb zorb;
    zorb.registration = KovPtr<KovDictionary>::share(registration.reg);
    zorb.path = registration.path;
    zorb.classId = registration.classId;
    zorb.table = std::move(*table);
    state.zorbs.push_back(std::move(zorb));
}

/// Whether the instance says that it has nothing to keep. One that cannot tell, or that does not know its
/// size beforehand (-1), is asked to write.
bool keepsNoData(KovPersist* persist) {
    int32_t size = 0;
    return kovCallPlugin([&] { return persist->vtbl->DataSize(persist, &size); }) == KOV_OK && size == 0;
}

/// An i32 size and the bytes the instance writes; size 0 for an instance that keeps no data.
bool writeObjectData(ByteWriter& out, KovScripting* instance) {
    KovPtr<KovPersist> persist;
    if (instance) persist = persistenceOf(instance);
    if (!persist || keepsNoData(persist.get())) {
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
    KovPtr<KovPersist> persist = persistenceOf(instance);
    if (persist)
        (void)kovReadFromStream(
            data, [&persist](KovStream* stream) { return persist->ReadData(persist.get(), stream); });
    return true;
}

}  // namespace

bool mmzSameName(std::string_view a, std::string_view b) { return folded(a) == folded(b); }

std::optional<Bytes> mmzSaveObjects() {
    ByteWriter out;
    for (const ScriptingZorb& zorb : state.zorbs) {
        // The objects are taken before any writes its data: one that writes may make or free objects
        // through the piece. An id whose instance could never be made has nothing to keep.
        std::vector<std::pair<int32_t, KovPtr<KovScripting>>> made;
        for (const LiveObject& object : zorb.objects)
            if (object.instance)
                made.emplace_back(object.id, KovPtr<KovScripting>::share(object.instance.get()));
        const KovPtr<KovScripting> classInstance = zorb.classInstance
                                                       ? KovPtr<KovScripting>::share(zorb.classInstance.get())
                                                       : KovPtr<KovScripting>();
        if (!classInstance && made.empty()) continue;
        out.u16(kZorbRecordMarker)
            .bytes(ByteView(reinterpret_cast<const uint8_t*>(&zorb.classId), sizeof(KovGuid)));
        out.u16(uint16_t(zorb.table.name.size())).bytes(asBytes(zorb.table.name));
        out.u16(classInstance ? 1 : 0);
        if (classInstance && !writeObjectData(out, classInstance.get())) return std::nullopt;
        // Each object's data are written apart; those of an object forgotten meanwhile are left out.
        std::vector<std::pair<int32_t, Bytes>> written;
        for (const auto& [id, instance] : made) {
            ByteWriter data;
            if (!writeObjectData(data, instance.get())) return std::nullopt;
            written.emplace_back(id, data.take());
        }
        std::erase_if(written, [&](const auto& each) {
            const LiveObject* live = findObject(each.first).second;
            return !live || !live->instance;
        });
        out.i32(int32_t(written.size()));
        for (const auto& [id, data] : written) out.i32(id).bytes(data);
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
            // A class-level instance that the Zorb keeps already stays as it is, as a live object does.
            KovScripting* receiver = nullptr;
            if (zorb && !zorb->classInstance) {
                zorb->classInstance = newInstance(*zorb);
                if (!zorb->classInstance) return damaged();
                receiver = zorb->classInstance.get();
            }
            if (!readObjectData(in, receiver)) return damaged();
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

void mmzStartup() {
    mmzShutdown();
    kovForEachRegistration(readRegistration);
    // A global method belongs to the Zorb met first in the registry, whatever the names.
    for (const ScriptingZorb& zorb : state.zorbs) {
        for (const ZorbMethod& method : zorb.table.methods) {
            if (method.kind != ZorbMethodKind::Global) continue;
            auto [at, added] = state.globals.try_emplace(folded(method.name), method);
            if (!added)
                mmzAlert(ScriptingZorbErrorMessage::DuplicateMethod, method.name, at->second.zorb,
                         zorb.table.name);
        }
    }
    std::ranges::sort(state.zorbs, {}, [](const ScriptingZorb& zorb) { return folded(zorb.table.name); });
}

void mmzShutdown() {
    forgetAllObjects(false);
    state.zorbs.clear();
    state.globals.clear();
    state.counter = 0;
}

size_t mmzZorbCount() { return state.zorbs.size(); }
std::string_view mmzZorbName(size_t zorb) { return state.zorbs.at(zorb).table.name; }
std::span<const ZorbMethod> mmzZorbMethods(size_t zorb) { return state.zorbs.at(zorb).table.methods; }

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
        return callInstance(out, instance.get(), *method, true, arguments, object);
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
        mmzAlert(ScriptingZorbErrorMessage::NotFound, zorbName, kZorbNewObjectFunction);
        return 0;
    }
    // An instance that cannot be made still holds its id, so that its "new" and every later call with
    // the id tell that there is no object behind it.
    const int32_t id = newObjectId();
    zorb->objects.push_back({id, newInstance(*zorb)});
    Value ignored;
    (void)mmzInvoke(ignored, ZorbCallKind::Object, zorb->table.name, kZorbNewMethod, id, arguments);
    return id;
}

void mmzForgetObject(int32_t id) {
    auto [zorb, live] = findObject(id);
    if (!zorb) return;
    LiveObject object = std::move(*live);
    std::erase_if(zorb->objects, [id](const LiveObject& entry) { return entry.id == id; });
    forgetObject(*zorb, object);
}

void mmzForgetObjects(bool keepClassInstances) { forgetAllObjects(keepClassInstances); }

size_t mmzLiveObjectCount() {
    size_t count = 0;
    for (const ScriptingZorb& zorb : state.zorbs) count += zorb.objects.size();
    return count;
}

}  // namespace loom
