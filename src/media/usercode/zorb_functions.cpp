/*
 * Stores global methods of scripting Zorbs as entries of a file's function list, marked by the
 * result letter, and answers questions and calls for such entries. mmzLoadFunction writes the
 * entry; mmzFnArgCount and mmzCallFunction later look the method up again by the entry's name, so
 * they also meet entries whose method is no longer found.
 */
#include "media/usercode/zorb_functions.h"

#include "components/scripting/scripting.h"
#include "media/usercode/user_functions.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

/// The result letter that marks a Zorb function; the Zorb's name follows it in the signature.
constexpr std::string_view kZorbLetter = "X";

}  // namespace

bool mmzIsZorbFunction(const UserFunction& function) { return function.result == kZorbLetter; }

// The view points into the function's own text, so it must not outlive the function.
std::string_view mmzFnZorbName(const UserFunction& function) {
    return mmzIsZorbFunction(function) ? std::string_view(function.arguments) : std::string_view();
}

bool mmzLoadFunction(FileIndex file, std::string_view method) {
    const ZorbMethod* global = mmzFindGlobalMethod(method);
    const std::optional<std::string> path = global ? mmzZorbPath(global->zorb) : std::nullopt;
    if (!global || !path) {
        mmzAlert(ScriptingZorbErrorMessage::CannotStoreCall, method);
        return false;
    }
    const UserFunction entry{.name = global->name,
                             .entry = global->name,
                             .result = std::string(kZorbLetter),
                             .arguments = global->zorb,
                             .description = global->description,
                             .library = *path};
    // A function already stored under this name is overwritten under its old id, so the list gains
    // no second entry of that name.
    const FunctionId existing = ucdFindFunction(file, global->name);
    const bool stored = existing != FunctionId::None ? !failed(ucdSetFunction(file, existing, entry))
                                                     : bool(ucdAddFunction(file, entry));
    if (!stored) {
        mmzAlert(ScriptingZorbErrorMessage::CannotStoreCall, method);
        return false;
    }
    fileSetModified(file);
    return true;
}

std::optional<int> mmzFnArgCount(const UserFunction& function) {
    if (!mmzIsZorbFunction(function)) return std::nullopt;
    const ZorbMethod* global = mmzFindGlobalMethod(function.entry);
    // Without its method the call compiles, and tells at run time what is missing.
    if (!global) return 0;
    // A closing Rest type takes no fixed place: three types ending in Rest count as 2, three
    // without it as 3. The empty test comes first because back() needs an element.
    const bool rest = !global->types.empty() && global->types.back() == ZorbArgType::Rest;
    return int(global->types.size()) - (rest ? 1 : 0);
}

std::optional<Value> mmzCallFunction(const UserFunction& function, std::span<const Value> arguments) {
    if (!mmzIsZorbFunction(function)) return std::nullopt;
    Value result;
    if (mmzIsGlobalMethod(function.entry)) {
        (void)mmzInvoke(result, ZorbCallKind::Global, {}, function.entry, 0, arguments);
        return result;
    }
    // Two failures are told apart here: the Zorb itself has no path, or it has one but offers no
    // such global method.
    if (!mmzZorbPath(function.arguments))
        mmzAlert(ScriptingZorbErrorMessage::NotFound, function.arguments, function.name);
    else
        mmzAlert(ScriptingZorbErrorMessage::NoSuchFunction, function.name, function.arguments);
    return Value(0);
}

}  // namespace loom
