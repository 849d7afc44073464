#pragma once

// The program's own component classes, offered to plug-ins and to the program through the core exactly as
// a plug-in's classes are. The fixed host classes are built in; the program's services (viewer, media,
// networking, file access) add theirs with `kovAddBuiltinClass` before hosting starts.

#include <courseloom/plugin.h>

#include <cstddef>
#include <new>
#include <span>

#include "components/core/kov_core.h"
#include "platform/base/error.h"

namespace loom {

/// Makes a new interface object over an instance; see `kovMakeInterface`.
using HostInterfaceMaker = KovResult (*)(KovInstance* instance, void** out) noexcept;

struct HostInterface {
    const KovGuid* iid;
    HostInterfaceMaker make;
};

struct HostClass {
    const KovGuid* classId;
    int32_t size;  ///< Of the whole instance, `KovInstance` included.
    KovInstanceInit init;
    KovInstanceTerm term;
    std::span<const HostInterface> interfaces;
};

/// Adds a class of the program's own. `Error::Failed` once hosting has started or for a class that is
/// already there; the class and its interfaces must outlive hosting.
Error kovAddBuiltinClass(const HostClass& hostClass);

/// Forgets the classes added by `kovAddBuiltinClass`, for tests.
void kovClearBuiltinClasses();

/// What every host interface pointer points at.
struct InterfaceObject {
    const void* methods;
    KovInstance* instance;
    int32_t refs;
};

/// A new interface object with the given method table over the instance; each query makes one. The
/// instance gains two references, and the host refuses to unload while any object lives.
KovResult kovMakeInterfaceWith(KovInstance* instance, const void* methods, void** out) noexcept;

template <typename Table>
KovResult kovMakeInterface(KovInstance* instance, const Table* methods, void** out) noexcept {
    // Once released, the object answers through the table of dead operations, whatever slot is called.
    static_assert(sizeof(Table) <= kKovDeadSlots * sizeof(void (*)()));
    return kovMakeInterfaceWith(instance, methods, out);
}

/// Host interface objects alive now.
int32_t kovLiveInterfaces();

/// Slots 0 to 2 of every host interface.
KovResult kovInterfaceQuery(void* self, const KovGuid* iid, void** out) noexcept;
int32_t kovInterfaceAddRef(void* self) noexcept;
int32_t kovInterfaceRelease(void* self) noexcept;

/// Fills the first three slots of a host method table of type `Table`.
template <typename Interface>
struct HostUnknown {
    static KovResult query(Interface* self, const KovGuid* iid, void** out) noexcept {
        return kovInterfaceQuery(self, iid, out);
    }
    static int32_t addRef(Interface* self) noexcept { return kovInterfaceAddRef(self); }
    static int32_t release(Interface* self) noexcept { return kovInterfaceRelease(self); }
};

#define KOV_HOST_UNKNOWN(Interface)                                                \
    ::loom::HostUnknown<Interface>::query, ::loom::HostUnknown<Interface>::addRef, \
        ::loom::HostUnknown<Interface>::release

/// The instance behind an interface object.
inline KovInstance* hostInstance(const void* self) {
    return static_cast<const InterfaceObject*>(self)->instance;
}

/// The class's own fields, right after the instance header.
template <typename Own>
Own& hostFields(KovInstance* instance) {
    static_assert(alignof(Own) <= alignof(std::max_align_t));
    return *std::launder(
        reinterpret_cast<Own*>(reinterpret_cast<std::byte*>(instance) + sizeof(KovInstance)));
}

template <typename Own>
Own& hostFields(const void* interfaceObject) {
    return hostFields<Own>(hostInstance(interfaceObject));
}

/// A class whose own fields are `Own`, made by its default constructor and ended by its destructor.
template <typename Own>
struct HostFieldsOf {
    static constexpr int32_t size = int32_t(sizeof(KovInstance) + sizeof(Own));
    static KovResult init(KovInstance* instance) {
        new (&hostFields<Own>(instance)) Own();
        return KOV_OK;
    }
    static void term(KovInstance* instance) { hostFields<Own>(instance).~Own(); }
};

/// A class of the program's own whose instances carry `Own` after their header.
template <typename Own>
HostClass hostClassOf(const KovGuid* classId, std::span<const HostInterface> interfaces) {
    return {classId, HostFieldsOf<Own>::size, HostFieldsOf<Own>::init, HostFieldsOf<Own>::term, interfaces};
}

/// The maker of an interface whose method table is the constant `Table`.
template <auto& Table>
KovResult makeHostInterface(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &Table, out);
}

}  // namespace loom
