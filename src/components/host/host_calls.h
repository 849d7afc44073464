#pragma once

// Functions that plug-ins call never throw: an internal error raised inside one is held until the plug-in
// has returned, and the host raises it again there. Running out of memory inside one is answered as its
// failure, and once the plug-in has returned the author is told that there is not enough memory; the
// program goes on.

#include <cstddef>
#include <exception>
#include <new>
#include <string_view>
#include <utility>

namespace loom {

/// Keeps an exception that a host function met while a plug-in called it.
void kovHoldException(std::exception_ptr error) noexcept;

/// Notes that a host function ran out of memory while a plug-in called it.
void kovNoteOutOfMemory() noexcept;

/// Raises again, once, what `kovHoldException` kept. Memory that ran out meanwhile is told by the alert
/// that there is not enough memory to complete the operation, shown from the idle loop, once however often
/// it ran out before.
void kovRaiseHeld();

/// Runs the body of a function that a plug-in calls. On an exception it answers `failure`.
template <typename Result, typename Body>
Result kovShield(Result failure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        kovNoteOutOfMemory();
        return failure;
    } catch (...) {
        kovHoldException(std::current_exception());
        return failure;
    }
}

/// Calls into a plug-in, then raises what a host function held meanwhile.
template <typename Call>
decltype(auto) kovCallPlugin(Call&& call) {
    struct RaiseAfter {
        ~RaiseAfter() noexcept(false) {
            if (std::uncaught_exceptions() == 0) kovRaiseHeld();
        }
    } raiseAfter;
    return std::forward<Call>(call)();
}

/// The routine in a slot of an object that a plug-in handed over, read without trusting the object or its
/// method table; null when either leads nowhere readable or the slot is empty. Every interface begins with
/// its method table, so that `slot` counts its routines from 0.
void (*kovModuleSlotAddress(const void* object, size_t slot) noexcept)();

template <typename Routine>
Routine kovModuleSlot(const void* object, size_t slot) noexcept {
    return reinterpret_cast<Routine>(kovModuleSlotAddress(object, slot));
}

/// The same for a routine named by its member of the interface's method table.
#define KOV_MODULE_METHOD(object, Vtbl, Method) \
    ::loom::kovModuleSlot<decltype(Vtbl::Method)>(object, offsetof(Vtbl, Method) / sizeof(void (*)()))

/// Writes a text and its terminator into a buffer that a plug-in gave, without trusting the address; false
/// when the buffer leads nowhere writable.
bool kovCopyTextOut(std::string_view text, char* buffer) noexcept;

/// Some methods of the host's objects take the host's own objects, and only the host is to call them; but
/// every plug-in that holds the object can reach them. While a loan stands, the host is handing that object
/// over, and such a method takes it; any other address, as a plug-in could give, is refused.
class KovHostLoan {
public:
    explicit KovHostLoan(const void* object);
    ~KovHostLoan();
    KovHostLoan(const KovHostLoan&) = delete;
    KovHostLoan& operator=(const KovHostLoan&) = delete;

private:
    const void* object_;
};

/// Whether the host is handing over that object now (none counts as an object).
bool kovIsLent(const void* object);

}  // namespace loom
