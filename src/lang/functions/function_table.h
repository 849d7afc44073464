#pragma once

// The catalogue of the system functions. Their bodies are bound from above: see binding.h.

#include <optional>
#include <span>
#include <string_view>

#include "lang/functions/function_ids.h"
#include "lang/values/value.h"
#include "platform/base/enums.h"

namespace loom {

/// Scripts see these numbers.
enum class SysFnCategory : uint8_t {
    Math = 1,
    String = 2,
    General = 3,
    Time = 4,
    Jump = 5,
    Video = 6,
    Graphics = 7,
    File = 8,
    Framework = 9,
    Icon = 10,
    Ole = 11,
    Language = 12,  ///< Lists the statements and operators; no function has it.
    Platform = 13,
    Network = 14,
    List = 15,
    Construction = 16,
    Cmi = 17,
    Obsolete = 97,  ///< Stored code may call it, but the compiler does not know the name.
    Hidden = 99,    ///< Callable, but not listed.
};

/// What `GetFunctionList` and the Functions window take for a category besides those above.
inline constexpr int kAllFunctionCategories = 18;  ///< Every listed system function.
inline constexpr int kScriptIconFunctions = 19;

enum class SysFnFlag : uint8_t {
    Tracked = 1,         ///< Its result can change while a piece runs: `RuntimeEvent::FunctionChanged`.
    Remote = 2,          ///< Another instance of the program may call it.
    SetsEvalStatus = 4,  ///< Reports in `EvalStatus` and `EvalMessage`.
    SetsIoStatus = 8,    ///< Reports in `IOStatus` and `IOMessage`.
    CalcOnly = 16,       ///< Compiles only in a calculation.
    /// Soon done, and runs no other code: it reaches no variable, icon or presentation, and no list but
    /// those that it is given.
    SelfContained = 32,
};

inline constexpr int kUnlimitedArguments = 32767;

struct SysFuncEntry {
    SysFn id;
    std::string_view name;
    SysFnCategory category;
    ValueType result;
    /// A letter for each argument, small for an optional one; "." repeats the letter before it.
    /// A any, L integer, N number, O linear list, R real, S text, V variable, Y symbol.
    std::string_view signature;
    Flags<SysFnFlag> flags;

    int minArgs() const;
    int maxArgs() const;
    /// What the argument at a position from 0 is converted to; nothing when there is no such argument.
    std::optional<ValueType> argType(int position) const;
    bool listed() const { return category <= SysFnCategory::Cmi; }
};

/// All of them, in the order of their ids.
std::span<const SysFuncEntry> sysfnTable();

const SysFuncEntry& sysfnEntry(SysFn function);
/// Null unless it is a system function.
const SysFuncEntry* sysfnEntry(FunctionId function);

/// Ignores case, and finds obsolete functions too. Null when there is none.
const SysFuncEntry* sysfnFindByName(std::string_view name);

/// Converts the arguments in place as the signature says, runs the body on behalf of `icon`, and converts
/// its result. A function without a body is reported to `notBuilt` and fails the running calculation; so
/// does, without the report, a call that lacks a required argument.
Value sysfnCall(IconId icon, SysFn function, std::span<Value> arguments);
Value sysfnCall(IconId icon, const SysFuncEntry& entry, std::span<Value> arguments);
/// A body bound as a plain function, which a call made often may call straight.
using SysFnPlainBody = Value (*)(std::span<const Value>);
/// The function's body, for such a call, where it is a plain function that gives its result as it is and
/// takes these arguments as they lie: the signature converts none but to an integer, and each of those
/// already is one. Null where the call must go through `sysfnCall`. It is called on behalf of an icon, as
/// `sysfnCall` calls it.
SysFnPlainBody sysfnStraightBody(const SysFuncEntry& entry, std::span<const Value> arguments);

/// Makes `sysfnCurrentIcon` answer `icon` for as long as it lives.
class SysFnOnBehalfOf {
public:
    explicit SysFnOnBehalfOf(IconId icon);
    ~SysFnOnBehalfOf();
    SysFnOnBehalfOf(const SysFnOnBehalfOf&) = delete;
    SysFnOnBehalfOf& operator=(const SysFnOnBehalfOf&) = delete;

private:
    IconId previous_;
};

/// The icon on whose behalf a body is running; the null id when none is.
IconId sysfnCurrentIcon();

}  // namespace loom
