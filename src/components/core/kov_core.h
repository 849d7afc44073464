#pragma once

// The program's one component core: everything else creates plug-in objects through it.

#include <courseloom/plugin.h>

#include <cstddef>
#include <utility>

/// Identifiers are equal when all their bytes are.
bool operator==(const KovGuid& a, const KovGuid& b);

namespace loom {

struct KovCore;

/// The host's core while plug-in hosting runs; null before it starts and after it stops.
KovCore* kovHostCore();

/// The host's registry, without a reference added; null while hosting does not run.
KovRegistry* kovHostRegistry();

/// An instance of a class through one of its interfaces. `KOV_E_WRONG_STATE` before the class table
/// exists, `KOV_E_UNKNOWN_CLASS` for a class that no module offers, `KOV_E_NO_INTERFACE` for an
/// interface the class lacks, `KOV_E_NOT_LOADED` when the class's module does not load at its first use.
/// `out` is null on every failure.
KovResult kovCreateInstance(KovCore* core, const KovGuid& classId, const KovGuid& iid, void** out);

/// The interface version that the module supplying the class's interface named for it in its class
/// information; 0 when no module offers it or before the class table exists.
int32_t kovInterfaceVersion(const KovGuid& classId, const KovGuid& iid);

/// Gives an object that is being destroyed, whose first word is its method table, a table whose every
/// operation answers `KOV_E_DEAD_OBJECT`. Its block, given back to the core's allocator, keeps it until a
/// later allocation takes the place.
void kovMarkDead(void* object);

/// Slots of that table: more than the widest interface of any object that the host makes (its utilities,
/// 48), so that a call through any slot of a destroyed object meets it.
inline constexpr size_t kKovDeadSlots = 64;

/// `kovCreateInstance` on the host's core.
inline KovResult kovCreate(const KovGuid& classId, const KovGuid& iid, void** out) {
    return kovCreateInstance(kovHostCore(), classId, iid, out);
}

// Every interface begins with the same three slots, so any interface can be counted and asked for another
// through them, whatever the type of its own table.
#if defined(__clang__)
#define KOV_ANY_INTERFACE_CALL __attribute__((no_sanitize("function")))
#else
#define KOV_ANY_INTERFACE_CALL
#endif

KOV_ANY_INTERFACE_CALL inline int32_t kovAddRef(void* object) {
    auto* unknown = static_cast<KovUnknown*>(object);
    return unknown->vtbl->AddRef(unknown);
}

KOV_ANY_INTERFACE_CALL inline int32_t kovRelease(void* object) {
    auto* unknown = static_cast<KovUnknown*>(object);
    return unknown->vtbl->Release(unknown);
}

KOV_ANY_INTERFACE_CALL inline KovResult kovQuery(void* object, const KovGuid& iid, void** out) {
    auto* unknown = static_cast<KovUnknown*>(object);
    return unknown->vtbl->QueryInterface(unknown, &iid, out);
}

/// One reference to an interface, released with the pointer.
template <typename Interface>
class KovPtr {
public:
    KovPtr() = default;
    /// Takes over a reference that the caller holds.
    explicit KovPtr(Interface* adopted) : object_(adopted) {}
    KovPtr(KovPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    KovPtr& operator=(KovPtr&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    KovPtr(const KovPtr&) = delete;
    KovPtr& operator=(const KovPtr&) = delete;
    ~KovPtr() { reset(); }

    /// Adds a reference of its own.
    static KovPtr share(Interface* object) {
        if (object) kovAddRef(object);
        return KovPtr(object);
    }

    Interface* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    const auto* operator->() const { return object_->vtbl; }

    /// For an out argument: drops what it held.
    void** out() {
        reset();
        return reinterpret_cast<void**>(&object_);
    }

    Interface* release() { return std::exchange(object_, nullptr); }

    void reset() {
        if (Interface* object = std::exchange(object_, nullptr)) kovRelease(object);
    }

    /// Asks for another interface of the same object. A refusal gives none, whatever a damaged module left
    /// in the answer: that pointer is neither used nor released.
    template <typename Other>
    KovPtr<Other> query(const KovGuid& iid) const {
        KovPtr<Other> other;
        if (object_ && kovQuery(object_, iid, other.out()) != KOV_OK) (void)other.release();
        return other;
    }

private:
    Interface* object_ = nullptr;
};

/// Creates an instance on the host's core; empty on a failure.
template <typename Interface>
KovPtr<Interface> kovMake(const KovGuid& classId, const KovGuid& iid, KovResult* result = nullptr) {
    KovPtr<Interface> object;
    const KovResult made = kovCreate(classId, iid, object.out());
    if (result) *result = made;
    return object;
}

}  // namespace loom
