#pragma once

// The catalogue of the system functions. Their bodies are bound from above: see binding.h.

#include <bit>
#include <cstdint>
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
    /// A any, L integer, N number, O linear list, P property list, Q rectangle, R real, S text, T point,
    /// V variable, Y symbol.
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

/// The way that a call made often takes straight to a function's body, read where it lies: it stays there
/// for as long as the program runs, and follows the binding of bodies.
struct SysFnStraightWay {
    static constexpr size_t kIntegerPositions = 32;

    /// Null unless the body is a plain function that gives its result as it is, and the signature converts
    /// no argument but to an integer, at a position below `kIntegerPositions`.
    SysFnPlainBody body = nullptr;
    int minArgs = 0;
    /// The positions of the arguments that the signature converts to integers.
    uint32_t integers = 0;

    /// Whether the body takes these arguments as they lie: all are there, and each of those that the
    /// signature converts already is an integer. It is to be called on behalf of an icon, as `sysfnCall`
    /// calls it (`sysfnCurrentIconPlace`).
    bool takesAsTheyLie(std::span<const Value> arguments) const {
        if (!body || int(arguments.size()) < minArgs) return false;
        const uint32_t given = arguments.size() < kIntegerPositions ? (1u << arguments.size()) - 1 : ~0u;
        for (uint32_t left = integers & given; left != 0; left &= left - 1) {
            if (!arguments[size_t(std::countr_zero(left))].isInteger()) return false;
        }
        return true;
    }
};
const SysFnStraightWay& sysfnStraightWay(const SysFuncEntry& entry);

/// The icon on whose behalf a body is running; the null id when none is.
IconId sysfnCurrentIcon();
/// Where that answer lies, for a call made often that sets it itself. It stays there.
IconId& sysfnCurrentIconPlace();

}  // namespace loom
