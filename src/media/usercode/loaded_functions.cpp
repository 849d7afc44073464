// The calls of loaded functions, for the interpreter and the compiler, and the calls that the libraries make
// back into the program for the texts they give back. Only code loaded into this process reaches those.

#include <courseloom/user_code.h>

#include <future>
#include <memory>

#include "core/alerts/alerts.h"
#include "core/files/file_ref.h"
#include "core/files/fs_paths.h"
#include "core/memory.h"
#include "core/text/strings.h"
#include "lang/host.h"
#include "media/host.h"
#include "media/usercode/user_code.h"
#include "media/usercode/user_code_call.h"
#include "media/usercode/user_functions.h"
#include "media/usercode/user_libraries.h"
#include "media/usercode/zorb_functions.h"
#include "platform/system/paths.h"
#include "platform/windows/message_queue.h"
#include "storage/icons/icon_titles.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/host.h"

namespace loom {
namespace {

constexpr size_t kMaxTitleInAlert = 32;

struct {
    bool silenced = false;
} alerts;

template <typename... Arguments>
void ucdAlert(UserCodeErrorMessage message, const Arguments&... arguments) {
    if (alerts.silenced) return;
    if (alertShow(Alert::UserCodeError, message, arguments...) == AlertAnswer::Second) alerts.silenced = true;
}

std::string_view declaredLetters(const UserFunction& function) { return ucdValueLetters(function.arguments); }

std::optional<ValueType> typeOfLetter(char letter) {
    if (letter == 'S') return ValueType::Text;
    if (letter == 'D' || letter == 'F') return ValueType::Real;
    return ValueType::Integer;
}

/// Why the library that was tried last did not load: it is gone, it is no library of this program, or
/// what the system's loader answered.
void ucdReportLoadFailure(const std::string& tried, Error error) {
    if (error == Error::FileNotFound || error == Error::PathNotFound) {
        ucdAlert(UserCodeErrorMessage::NotFound, pathForPeople(tried));
    } else if (!ucdHasOwnWidth(tried)) {
        ucdAlert(UserCodeErrorMessage::NotNative, kUserCodeWidth, pathForPeople(tried));
    } else {
        ucdAlert(UserCodeErrorMessage::NotLoaded, pathForPeople(tried), int32_t(error));
    }
}

class UserCodeFunctions : public LoadedFunctions {
public:
    FunctionId ucdFindFunction(FileIndex file, std::string_view name) override {
        return loom::ucdFindFunction(file, name);
    }
    std::string ucdGetFunctionName(FileIndex file, FunctionId function) override {
        const std::optional<UserFunction> entry = ucdGetFunction(file, function);
        return entry ? entry->name : std::string();
    }
    std::optional<int> ucdArgCount(FileIndex file, FunctionId function) override {
        const std::optional<UserFunction> entry = ucdGetFunction(file, function);
        if (!entry || entry->arguments.empty()) return std::nullopt;
        if (const std::optional<int> zorb = mmzFnArgCount(*entry)) return zorb;
        return int(declaredLetters(*entry).size());
    }
    std::optional<ValueType> ucdArgType(FileIndex file, FunctionId function, int position) override {
        const std::optional<UserFunction> entry = ucdGetFunction(file, function);
        if (!entry || position < 0) return std::nullopt;
        // The Zorb converts what it is given by the types that its method declares, and is told of every
        // argument, so that it can say when there are more than it declares.
        if (mmzIsZorbFunction(*entry)) return ValueType::Any;
        if (size_t(position) >= declaredLetters(*entry).size()) return std::nullopt;
        return typeOfLetter(declaredLetters(*entry)[size_t(position)]);
    }
    bool ucdCanLocate(FileIndex file, FunctionId function) override {
        const std::optional<UserFunction> entry = ucdGetFunction(file, function);
        // The Zorb is told of a wrong number of arguments, and of a method that is gone.
        if (entry && mmzIsZorbFunction(*entry)) return true;
        return entry && ucdLocateLibrary(entry->library).has_value();
    }
    Value ucdCall(IconId icon, FunctionId function, std::span<Value> arguments) override;
};

Value UserCodeFunctions::ucdCall(IconId icon, FunctionId function, std::span<Value> arguments) {
    const std::string title = strCopyN(titleGet(icon), kMaxTitleInAlert + 1);
    const std::optional<UserFunction> entry = ucdGetFunction(icon.file(), function);
    if (entry) {
        if (std::optional<Value> answer = mmzCallFunction(*entry, arguments)) return std::move(*answer);
    }
    // A function whose letters would shift its arguments is not called.
    if (!entry || !ucdLettersValid(entry->result, entry->arguments)) {
        ucdAlert(UserCodeErrorMessage::FunctionDeleted, title);
        return {};
    }
    const std::optional<std::string> located = ucdLocateLibrary(entry->library);
    if (arguments.size() != declaredLetters(*entry).size() && !located) {
        ucdAlert(UserCodeErrorMessage::WrongArgumentCount, title);
        return {};
    }
    if (!located) {
        ucdAlert(UserCodeErrorMessage::NotFound, pathForPeople(entry->library));
        return {};
    }
    std::string tried;
    const Result<SharedLibrary> library = ucdLoadLibrary(*located, &tried);
    if (!library) {
        ucdReportLoadFailure(tried, library.error());
        return {};
    }
    if (!fsExists(fileRefFromPath(entry->library))) {
        // Found in another place: the function is told where its library is now.
        UserFunction moved = *entry;
        moved.library = *located;
        (void)ucdSetFunction(icon.file(), function, moved);
    }
    const std::string entryName = entry->entry.empty() ? entry->name : entry->entry;
    void* address = ucdEntryPoint(*library, entryName);
    if (!address) {
        ucdAlert(UserCodeErrorMessage::NoEntryPoint, entryName);
        return {};
    }
    const Window presentation = toolLinkHooks().presentationWindow();
    UserCodeResult result =
        ucdInvokeEntry({address, entry->result, entry->arguments, int32_t(presentation.bits())}, arguments);
    ucdRaiseHeld();
    if (result.thrown) ucdReportThrown();
    ucdReportTextFault(result.fault, entryName);
    return std::move(result.value);
}

/// When the course closes, the libraries are let go and the alerts may show again. Libraries and the icon
/// clipboard open and close files of their own meanwhile.
class UserCodePart : public FileSlotPart {
public:
    Error fileFlushing(FileIndex file) override { return ucdStoreLibrariesAnew(file); }
    void fileFreeing(FileIndex file) override {
        if (file != kCourseFile) return;
        ucdUnloadAll();
        alerts.silenced = false;
    }
};

struct {
    UserCodeFunctions functions;
    UserCodePart part;
    UserCodeHooks hooks;
} served;

}  // namespace

UserCodeHooks& userCodeHooks() { return served.hooks; }

void ucdReportTextFault(ResultTextFault fault, const std::string& entry) {
    if (fault == ResultTextFault::BadHandle) ucdAlert(UserCodeErrorMessage::BadHandle, entry);
    if (fault == ResultTextFault::TooLong)
        ucdAlert(UserCodeErrorMessage::StringTooLong, entry, int32_t(kMaxUserCodeText));
    if (fault == ResultTextFault::Unterminated) ucdAlert(UserCodeErrorMessage::StringUnterminated, entry);
}

void ucdReportThrown() { ucdAlert(UserCodeErrorMessage::Code, int32_t(Error::Failed)); }

void ucdStart() {
    alerts.silenced = false;
    setLoadedFunctions(&served.functions);
    installFileSlotPart(FilePartRole::UserCode, &served.part);
}

void ucdEnd() {
    installFileSlotPart(FilePartRole::UserCode, nullptr);
    setLoadedFunctions(nullptr);
    ucdUnloadAll();
}

}  // namespace loom

namespace loom {
namespace {

/// What a library asks of the program's memory. A library's thread of its own is served on the program's
/// thread, as its requests are, and waits for the answer, unless the program's thread is inside a library
/// meanwhile, which may wait for that thread; it gets nothing when the program ends first.
template <typename Served>
auto forLibrary(Served served) -> decltype(served()) {
    using Answer = decltype(served());
    Answer answer{};
    if (ucdRunLibraryMemoryWork([&] { answer = served(); }, isProgramThread())) return answer;
    try {
        const auto answered = std::make_shared<std::promise<Answer>>();
        std::future<Answer> later = answered->get_future();
        postCallFromAnyThread([=] {
            Answer value{};
            ucdRunLibraryMemoryWork([&] { value = served(); }, true);
            answered->set_value(value);
        });
        return later.get();
    } catch (...) {
        return Answer{};
    }
}

}  // namespace
}  // namespace loom

extern "C" {

uint32_t courseloom_memory_new(uint32_t size) noexcept {
    return loom::forLibrary([=] { return loom::memAlloc(size).bits(); });
}

void* courseloom_memory_lock(uint32_t handle) noexcept {
    return loom::forLibrary([=]() -> void* {
        const loom::ByteSpan data = loom::memData(loom::MemHandle(handle));
        return data.empty() ? nullptr : data.data();
    });
}

void courseloom_memory_unlock(uint32_t) noexcept {}

uint32_t courseloom_memory_size(uint32_t handle) noexcept {
    return loom::forLibrary([=] { return uint32_t(loom::memSize(loom::MemHandle(handle))); });
}

void courseloom_memory_free(uint32_t handle) noexcept {
    loom::forLibrary([=] {
        loom::memFree(loom::MemHandle(handle));
        return true;
    });
}
}
