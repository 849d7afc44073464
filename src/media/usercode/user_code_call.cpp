// The calls go through libffi: one table from letter to type, and a slot of storage for each argument.

#include "media/usercode/user_code_call.h"

#include <cxxabi.h>
#include <ffi.h>

#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <variant>

#include <courseloom/user_code.h>
#include "core/alerts/alerts.h"
#include "core/memory.h"
#include "lang/values/conversion.h"
#include "media/usercode/user_functions.h"
#include "platform/base/scope.h"

namespace loom {
namespace {

constexpr int32_t kHostRecordSize = 20;

/// The storage of one argument, which lives until the call returns.
using Slot = std::variant<int32_t, double, float, void*>;

struct {
    std::exception_ptr error;
} held;

/// The calls into libraries that the program's thread is making; a library's own thread touches the
/// program's memory only under the lock.
struct {
    std::mutex lock;
    int inside = 0;
} libraryCalls;

/// Tokens lie above the first 64 K, where no address lies either, so that a small integer that a script gives
/// for a pointer, a flag or a count, is passed as it is.
constexpr int32_t kFirstPointerToken = 0x10000;

struct Tokens {
    std::map<void*, int32_t> ofPointer;
    std::map<int32_t, void*> pointers;
    int32_t last = kFirstPointerToken - 1;
} tokens;

ffi_type* typeOf(const Slot& slot) {
    switch (slot.index()) {
    case 0: return &ffi_type_sint32;
    case 1: return &ffi_type_double;
    case 2: return &ffi_type_float;
    default: return &ffi_type_pointer;
    }
}

ffi_type* resultType(char letter) {
    switch (letter) {
    case 'D': return &ffi_type_double;
    case 'F': return &ffi_type_float;
    case 'P': return &ffi_type_pointer;
    case 'S': return &ffi_type_uint32;
    case 'V': return &ffi_type_void;
    default: return &ffi_type_sint32;
    }
}

/// One argument as its letter passes it; texts are kept in `texts` for the entry to read or change.
Slot argumentOf(char letter, const Value* value, std::deque<std::string>& texts) {
    const auto textOf = [&](const Value* given) {
        texts.emplace_back(given ? valueToText(*given) : std::string());
        texts.back().reserve(texts.back().size() + 1);
        return static_cast<void*>(texts.back().data());
    };
    const auto integer = [&] { return value ? valueToInteger(*value) : 0; };
    switch (letter) {
    case 'B': return int32_t(uint8_t(integer()));
    case 'C': return int32_t(int8_t(integer()));
    case 'D': return value ? valueToReal(*value) : 0.0;
    case 'F': return float(value ? valueToReal(*value) : 0.0);
    case 'S': return textOf(value);
    case 'P':
        if (value && value->isText()) return textOf(value);
        if (void* pointer = ucdTokenPointer(integer())) return pointer;
        return integer();
    default: return integer();
    }
}

Value valueOfResult(char letter, const ffi_arg& raw, double real, float single) {
    const auto word = int32_t(uint32_t(raw));
    switch (letter) {
    case 'B': return int32_t(uint8_t(word));
    case 'C': return int32_t(int8_t(word));
    case 'I': return int32_t(int16_t(word));
    case 'W': return int32_t(uint16_t(word));
    case 'D': return real;
    case 'F': return double(single);
    case 'V': return 0;
    default: return word;
    }
}

}  // namespace

UserCodeResult ucdTakeResultText(uint32_t handle) {
    if (handle == 0) return {Value(std::string())};
    const MemHandle block(handle);
    const ByteSpan data = memData(block);
    if (data.empty() && memSize(block) == 0) {
        memFree(block);
        return {Value(std::string()), ResultTextFault::BadHandle};
    }
    const size_t scanned = std::min(data.size(), kMaxUserCodeText + 1);
    const auto end = std::find(data.begin(), data.begin() + scanned, uint8_t(0));
    ResultTextFault fault = ResultTextFault::None;
    size_t length = size_t(end - data.begin());
    if (end == data.begin() + scanned) {
        fault = data.size() > kMaxUserCodeText ? ResultTextFault::TooLong : ResultTextFault::Unterminated;
        length = scanned == 0 ? 0 : scanned - 1;
    }
    std::string text(reinterpret_cast<const char*>(data.data()), length);
    memFree(block);
    return {Value(std::move(text)), fault};
}

UserCodeResult ucdInvokeEntry(const UserCodeCall& call, std::span<const Value> values) {
    const std::string_view letters = ucdValueLetters(call.arguments);
    const bool hostRecord = ucdTakesHostRecord(call.arguments);

    CourseloomHostRecord record{kHostRecordSize, call.presentationWindow, 1, 0, 0};
    std::deque<std::string> texts;
    std::vector<Slot> slots;
    if (hostRecord) slots.emplace_back(static_cast<void*>(&record));
    for (size_t i = 0; i < letters.size(); ++i)
        slots.push_back(argumentOf(letters[i], i < values.size() ? &values[i] : nullptr, texts));

    std::vector<ffi_type*> types;
    std::vector<void*> places;
    for (Slot& slot : slots) {
        types.push_back(typeOf(slot));
        places.push_back(std::visit([](auto& held) { return static_cast<void*>(&held); }, slot));
    }
    const char letter = call.result.empty() ? 'V' : call.result[0];
    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, unsigned(types.size()), resultType(letter), types.data()) !=
        FFI_OK)
        return {};
    union {
        ffi_arg word;
        double real;
        float single;
        void* pointer;
    } returned{};
    if (!ucdCallLibrary([&] { ffi_call(&cif, FFI_FN(call.entry), &returned, places.data()); }))
        return {.thrown = true};
    if (letter == 'S') return ucdTakeResultText(uint32_t(returned.word));
    if (letter == 'P') return {Value(ucdPointerToken(returned.pointer))};
    return {valueOfResult(letter, returned.word, returned.real, returned.single)};
}

bool ucdCallLibrary(const std::function<void()>& call) {
    {
        const std::lock_guard guard(libraryCalls.lock);
        ++libraryCalls.inside;
    }
    // The program goes on with its own memory only once a library's thread has done with it.
    const ScopeExit left([] {
        const std::lock_guard guard(libraryCalls.lock);
        --libraryCalls.inside;
    });
    try {
        call();
        return true;
    } catch (abi::__forced_unwind&) {
        // A thread being cancelled must go on unwinding.
        throw;
    } catch (...) {
        // What the program raises in a call that the library makes back is held there, so this is the
        // library's own.
        return false;
    }
}

bool ucdInsideLibraryCall() {
    const std::lock_guard guard(libraryCalls.lock);
    return libraryCalls.inside > 0;
}

bool ucdRunLibraryMemoryWork(const std::function<void()>& work, bool onProgramThread) {
    const std::lock_guard guard(libraryCalls.lock);
    if (!onProgramThread && libraryCalls.inside == 0) return false;
    work();
    return true;
}

void ucdHoldException(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        alertNoteOutOfMemory();
        return;
    } catch (...) {
    }
    if (!held.error) held.error = std::move(error);
}

void ucdRaiseHeld() {
    if (std::exception_ptr error = std::exchange(held.error, nullptr)) std::rethrow_exception(error);
    alertTellOutOfMemory();
}

int32_t ucdPointerToken(void* pointer) {
    if (!pointer) return 0;
    if (const auto found = tokens.ofPointer.find(pointer); found != tokens.ofPointer.end())
        return found->second;
    const int32_t token = ++tokens.last;
    tokens.ofPointer.emplace(pointer, token);
    tokens.pointers.emplace(token, pointer);
    return token;
}

void* ucdTokenPointer(int32_t token) {
    const auto found = tokens.pointers.find(token);
    return found == tokens.pointers.end() ? nullptr : found->second;
}

}  // namespace loom
