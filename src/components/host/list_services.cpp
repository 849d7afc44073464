// KovListOps, KovLists and KovPropLists: plug-ins work on the language's lists. A list argument keeps its
// object; values given stay the caller's, and values returned are the caller's to release.
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "components/values/kov_values.h"
#include "lang/values/lists.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

/// A list or a property list: every operation takes either, and the language's lists refuse what does not
/// suit the kind, as in a script.
/// The values are the plug-in's, read without trusting their addresses.
ComplexObject* listOf(const KovValue* given) {
    KovValue list{};
    if (!given || !readModuleBytes(given, &list, sizeof list) ||
        (list.type != KOV_VALUE_LIST && list.type != KOV_VALUE_PROP_LIST))
        return nullptr;
    Value* value = kovValueObject(list);
    return value ? value->object() : nullptr;
}

std::optional<Value> scriptOf(const KovValue* value) {
    KovValue copy{};
    if (!value || !readModuleBytes(value, &copy, sizeof copy)) return std::nullopt;
    Value script;
    if (kovToValue(copy, script) != KOV_OK) return std::nullopt;
    return script;
}

KovResult resultOf(Error error) {
    if (error == Error::None) return KOV_OK;
    return error == Error::OutOfMemory ? KOV_E_OUT_OF_MEMORY : KOV_E_BAD_ARGUMENT;
}

/// An out value is the plug-in's: it is emptied first where it can be written, and refused where it cannot.
bool emptied(KovValue* out) { return out && writeModuleOut(out, KovValue{}); }

KovResult give(const Value* found, KovValue* out) {
    if (!emptied(out) || !found) return KOV_E_BAD_ARGUMENT;
    Value copy = *found;
    return valueToKov(copy, *out, Ownership::Take);
}

KovResult newList(KovValue* out, bool properties) {
    if (!emptied(out)) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        Value list = properties ? valueNewPropertyList() : valueNewList();
        if (!list.isObject()) return KOV_E_OUT_OF_MEMORY;
        return valueToKov(list, *out, Ownership::Take);
    });
}

template <typename Body>
KovResult onList(KovValue* list, Body&& body) {
    ComplexObject* object = listOf(list);
    if (!object) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return body(*object); });
}

// The operations, shared by the three tables.

template <typename I>
struct Lists {
    static KovResult newLinear(I*, KovValue* out) { return newList(out, false); }
    static KovResult newProperties(I*, KovValue* out) { return newList(out, true); }
    static int32_t count(I*, KovValue* list) {
        const ComplexObject* object = listOf(list);
        return object ? object->count() : 0;
    }
    static KovResult append(I*, KovValue* list, const KovValue* value) {
        return onList(list, [&](ComplexObject& object) {
            const std::optional<Value> element = scriptOf(value);
            return element ? resultOf(object.append(*element)) : KOV_E_BAD_ARGUMENT;
        });
    }
    static KovResult get(I*, KovValue* list, int32_t n, KovValue* out) {
        // An element of a property list is an entry, its name with its value.
        return onList(list, [&](ComplexObject& object) {
            return give(object.hasProperties() ? nullptr : object.valueAt(n), out);
        });
    }
    static KovResult set(I*, KovValue* list, int32_t n, const KovValue* value) {
        return onList(list, [&](ComplexObject& object) {
            const std::optional<Value> element = scriptOf(value);
            if (!element || n < 1 || n > object.count()) return KOV_E_BAD_ARGUMENT;
            return resultOf(object.setAt(n, *element));
        });
    }
    /// The first element, or entry of a property list, whose value equals the value.
    static KovResult find(I*, KovValue* list, const KovValue* value, int32_t* position) {
        if (!writeModuleOut(position, int32_t(0))) return KOV_E_BAD_ARGUMENT;
        return onList(list, [&](ComplexObject& object) {
            const std::optional<Value> element = scriptOf(value);
            const int found = element ? object.findValue(*element) : 0;
            if (position) *position = found;
            return found ? KOV_OK : KOV_E_BAD_ARGUMENT;
        });
    }
    static KovResult insert(I*, KovValue* list, int32_t n, const KovValue* value) {
        return onList(list, [&](ComplexObject& object) {
            const std::optional<Value> element = scriptOf(value);
            return element && n >= 1 ? resultOf(object.insertAt(n, *element)) : KOV_E_BAD_ARGUMENT;
        });
    }
    /// Element n, or entry n with its name.
    static KovResult remove(I*, KovValue* list, int32_t n) {
        return onList(list, [&](ComplexObject& object) {
            return n >= 1 && n <= object.count() ? resultOf(object.deleteAt(n)) : KOV_E_BAD_ARGUMENT;
        });
    }

    static KovResult addProp(I*, KovValue* list, const KovValue* name, const KovValue* value) {
        return onList(list, [&](ComplexObject& object) {
            const std::optional<Value> key = scriptOf(name), element = scriptOf(value);
            return key && element ? resultOf(object.appendProperty(*key, *element)) : KOV_E_BAD_ARGUMENT;
        });
    }
    static KovResult getProp(I*, KovValue* list, const KovValue* name, KovValue* out) {
        return onList(list, [&](ComplexObject& object) {
            const std::optional<Value> key = scriptOf(name);
            return give(key ? object.property(*key) : nullptr, out);
        });
    }
    static KovResult setProp(I*, KovValue* list, const KovValue* name, const KovValue* value) {
        return onList(list, [&](ComplexObject& object) {
            const std::optional<Value> key = scriptOf(name), element = scriptOf(value);
            return key && element ? resultOf(object.setProperty(*key, *element)) : KOV_E_BAD_ARGUMENT;
        });
    }
    static KovResult nameAt(I*, KovValue* list, int32_t n, KovValue* out) {
        return onList(list, [&](ComplexObject& object) { return give(object.nameAt(n), out); });
    }
    static KovResult entry(I*, KovValue* list, int32_t n, KovValue* name, KovValue* value) {
        return onList(list, [&](ComplexObject& object) {
            const KovResult named = give(object.nameAt(n), name);
            if (named != KOV_OK) return named;
            // Without its value the entry is not given: the name made for it goes again.
            const KovResult valued = give(object.valueAt(n), value);
            if (valued != KOV_OK) kovValueRelease(*name);
            return valued;
        });
    }
    static KovResult setEntry(I*, KovValue* list, int32_t n, const KovValue* name, const KovValue* value) {
        return onList(list, [&](ComplexObject& object) {
            const std::optional<Value> key = scriptOf(name), element = scriptOf(value);
            // Refused before the entry goes, since a list has no names to take the new one.
            if (!key || !element || !object.hasProperties() || n < 1 || n > object.count())
                return KOV_E_BAD_ARGUMENT;
            // The new entry goes in before the old one goes, so that an entry that cannot go in loses none.
            const Error inserted = object.insertProperty(n, *key, *element);
            return resultOf(inserted == Error::None ? object.deleteAt(n + 1) : inserted);
        });
    }
    static KovResult insertProp(I*, KovValue* list, int32_t n, const KovValue* value, const KovValue* name) {
        return onList(list, [&](ComplexObject& object) {
            const std::optional<Value> key = scriptOf(name), element = scriptOf(value);
            return key && element && n >= 1 ? resultOf(object.insertProperty(n, *key, *element))
                                            : KOV_E_BAD_ARGUMENT;
        });
    }
    static KovResult removeNamed(I*, KovValue* list, const KovValue* name) {
        return onList(list, [&](ComplexObject& object) {
            const std::optional<Value> key = scriptOf(name);
            const int found = key ? object.findName(*key) : 0;
            return found ? resultOf(object.deleteAt(found)) : KOV_E_BAD_ARGUMENT;
        });
    }
};

using Ops = Lists<KovListOps>;
constexpr KovListOpsVtbl kListOpsMethods = {
    KOV_HOST_UNKNOWN(KovListOps), Ops::newLinear, Ops::append,  Ops::count,   Ops::get,    Ops::set,
    Ops::newProperties,           Ops::addProp,   Ops::getProp, Ops::setProp, Ops::nameAt,
};

using Linear = Lists<KovLists>;
constexpr KovListsVtbl kListsMethods = {
    KOV_HOST_UNKNOWN(KovLists),
    Linear::newLinear,
    Linear::count,
    Linear::get,
    Linear::set,
    Linear::append,
    Linear::find,
    Linear::insert,
    Linear::remove,
};

using Props = Lists<KovPropLists>;
constexpr KovPropListsVtbl kPropListsMethods = {
    KOV_HOST_UNKNOWN(KovPropLists),
    Props::newProperties,
    Props::count,
    Props::entry,
    Props::setEntry,
    Props::addProp,
    Props::getProp,
    Props::setProp,
    Props::find,
    Props::insertProp,
    Props::remove,
    Props::removeNamed,
};

}  // namespace

KovResult makeListOps(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kListOpsMethods, out);
}
KovResult makeLists(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kListsMethods, out);
}
KovResult makePropLists(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kPropListsMethods, out);
}

}  // namespace loom
