#include "components/host/host_calls.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/alerts/alerts.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

// The first error that host functions met while a plug-in ran; later ones add nothing.
std::exception_ptr held;
// What the host's own calls are handing over now, innermost last.
std::vector<const void*> lent;

}  // namespace

void kovHoldException(std::exception_ptr error) noexcept {
    if (!held) held = std::move(error);
}

void kovNoteOutOfMemory() noexcept { alertNoteOutOfMemory(); }

void kovRaiseHeld() {
    if (std::exception_ptr error = std::exchange(held, nullptr)) std::rethrow_exception(error);
    alertTellOutOfMemory();
}

void (*kovModuleSlotAddress(const void* object, size_t slot) noexcept)() {
    using Routine = void (*)();
    const Routine* methods = nullptr;
    Routine routine = nullptr;
    if (!readModuleBytes(object, &methods, sizeof methods) || !methods ||
        !readModuleBytes(methods + slot, &routine, sizeof routine))
        return nullptr;
    return routine;
}

bool kovCopyTextOut(std::string_view text, char* buffer) noexcept {
    try {
        const std::string terminated(text);
        return writeModuleBytes(buffer, terminated.c_str(), terminated.size() + 1);
    } catch (...) {
        return false;
    }
}

KovHostLoan::KovHostLoan(const void* object) : object_(object) { lent.push_back(object); }

KovHostLoan::~KovHostLoan() { lent.erase(std::find(lent.rbegin(), lent.rend(), object_).base() - 1); }

bool kovIsLent(const void* object) { return std::ranges::find(lent, object) != lent.end(); }

}  // namespace loom
