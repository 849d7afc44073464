#pragma once

// Calling an entry of a user-code library with the values of a calculation, as its letters say.

#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "lang/values/value.h"

namespace loom {

/// The longest text that a function may give back; a longer one is cut.
inline constexpr size_t kMaxUserCodeText = 30000;

/// What went wrong with a text that a function gave back.
enum class ResultTextFault { None, BadHandle, TooLong, Unterminated };

struct UserCodeCall {
    void* entry = nullptr;
    std::string_view result;
    std::string_view arguments;  ///< checked with `ucdLettersValid`
    int32_t presentationWindow = 0;
};

struct UserCodeResult {
    Value value;
    ResultTextFault fault = ResultTextFault::None;
    bool thrown = false;  ///< The entry let an exception out, and gave nothing.
};

/// Runs code of a library. An exception that the library lets out, which a module may not, ends here: false
/// then, where it would otherwise unwind through the program and end it.
bool ucdCallLibrary(const std::function<void()>& call);
/// Does work on the program's memory that a library asks for, under a lock that the program's calls into
/// libraries also take: on the program's thread always; on a library's own thread only while the program's
/// thread is inside a library, which leaves its own memory alone meanwhile. False, having done nothing, when
/// the work has to be served on the program's thread.
bool ucdRunLibraryMemoryWork(const std::function<void()>& work, bool onProgramThread);
/// Tells by alert that a library's entry let an exception out, unless the author silenced the alerts of
/// user code.
void ucdReportThrown();

/// Takes a text block that a library gave back, and frees it; a text without its end or above
/// `kMaxUserCodeText` is cut.
UserCodeResult ucdTakeResultText(uint32_t handle);

/// Tells by alert what was wrong with a text that an entry gave back, unless the author silenced the
/// alerts of user code.
void ucdReportTextFault(ResultTextFault fault, const std::string& entry);

/// Missing values get their letter's default, and values beyond the letters are left out.
UserCodeResult ucdInvokeEntry(const UserCodeCall& call, std::span<const Value> values);

/// Whether the program's thread is inside a call into a library.
bool ucdInsideLibraryCall();
/// An error of the program inside a call that a library made back into it waits until the library has
/// returned, since it may not unwind through the library's frames; then it is raised again. Memory that ran
/// out there is that call's failure instead: once the library has returned the author is told, from the
/// idle loop and once however often it ran out, and the program goes on.
void ucdHoldException(std::exception_ptr error);
void ucdRaiseHeld();

/// A script integer that stands for a pointer that a function gave back, and the pointer again.
int32_t ucdPointerToken(void* pointer);
void* ucdTokenPointer(int32_t token);

}  // namespace loom
