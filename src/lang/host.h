#pragma once

// What the language needs of the engine and of loaded code. Each class's own methods are what happens
// while no other is installed: notifications do nothing, and requests fail.

#include <optional>
#include <span>
#include <string>

#include "lang/functions/function_ids.h"
#include "lang/values/value.h"

namespace loom {

/// Compared, never read: see `VariableStore::exPlacesStamp`.
struct PlacesStamp {
    uint64_t changes = 0;
    uint64_t context = 0;
    friend bool operator==(const PlacesStamp&, const PlacesStamp&) = default;
};

/// The values that variables have while a piece runs. `context` is the icon whose code is running,
/// `qualifier` the icon named after "@" or the null id, and `owner` an icon or `fileHolder(file)`.
class VariableStore {
public:
    virtual ~VariableStore() = default;

    /// Any variable: system variables go on to `sysvarGet` and `sysvarSet`. Writing announces the change,
    /// and keeps the holders of objects (`ComplexObject::addHolder`) true.
    virtual Value exVarGet(IconId context, VariableId id, IconId qualifier);
    virtual void exVarSet(IconId context, VariableId id, IconId qualifier, const Value& value);

    /// What makes loops and calls fast: where the value lies that `exVarGet` would give for this user
    /// variable; null declines. The interpreter reads there, and once it has written the variable with
    /// `exVarSet` it also writes there, anything but objects. It keeps the address across other code only
    /// while `exPlacesStamp` stays the same.
    virtual Value* exVarStorage(IconId context, VariableId id, IconId qualifier);

    /// Stands for all that the places of a context's user variables depend on, beyond the store's own
    /// reading and writing of them. While it is the same, each place found is still its variable's, and a
    /// change that was announced needs no announcing again. The default is new each time it is asked.
    virtual PlacesStamp exPlacesStamp(IconId context);

    /// Two counts in memory that the stamps of all contexts of one file stay the same for while their sum
    /// does, so that the interpreter, which compares the stamp before each run and after each call, can read
    /// them there instead of asking. They stay where they are while the store is installed. Null where the
    /// store has none.
    struct PlacesCounts {
        const uint64_t* first = nullptr;
        const uint64_t* second = nullptr;
    };
    virtual PlacesCounts exPlacesCounts() { return {}; }

    /// The values of system variables that are only stored; `owner` is the null id for the running file.
    virtual Value exVarGetUser(IconId owner, VariableId id);
    virtual void exVarSetUser(IconId owner, VariableId id, const Value& value);

    /// An object that the variable holds has changed. It must not run code or change objects.
    virtual void exVarChangedNotify(IconId /*owner*/, VariableId) {}
    /// False promises that `exVarChangedNotify` does nothing until code other than the interpreter's runs,
    /// so that a loop that changes a list many times may leave the announcing out.
    virtual bool exVarChangesListened() { return true; }

    /// The variable of that name that the engine made for its current file, or `None`.
    virtual VariableId exVarFindByName(std::string_view /*name*/) { return VariableId::None; }
    /// The same, made when missing; `None` while there is no run, or no number left.
    virtual VariableId exVarDefineRuntime(std::string_view /*name*/) { return VariableId::None; }

    /// The icon on whose behalf a library's expression is being evaluated, or the null id.
    virtual IconId exTriggerContext() { return {}; }

    /// `exBroadcastEvent`: a user variable of the current piece is about to be made, or was deleted.
    virtual void variableCreated(IconId /*owner*/, VariableId) {}
    virtual void variableDeleted(IconId /*owner*/, VariableId) {}
    /// A user variable is new: it takes over from a run-time variable of its name.
    virtual void exVarCarryValue(IconId /*owner*/, VariableId) {}
};

/// The presentation that calculations run in.
class CalculationHost {
public:
    /// A run ends early when this has changed after a call.
    struct State {
        bool running = false;  ///< A piece runs, paused or not.
        uint32_t window = 0;   ///< The bits of `screenWindow`.
        friend bool operator==(State, State) = default;
    };

    virtual ~CalculationHost() = default;

    virtual State presentationState() { return {}; }
    /// The author has pressed Ctrl+Break.
    virtual void cmdStopPresentation() {}
};

/// The functions of user code and plug-ins that were loaded into a file.
class LoadedFunctions {
public:
    virtual ~LoadedFunctions() = default;

    /// `None` and the empty name when the file has no such function.
    virtual FunctionId ucdFindFunction(FileIndex, std::string_view /*name*/) { return FunctionId::None; }
    virtual std::string ucdGetFunctionName(FileIndex, FunctionId) { return {}; }

    /// Nothing when the function's argument list is missing, and beyond its last argument.
    virtual std::optional<int> ucdArgCount(FileIndex, FunctionId) { return std::nullopt; }
    virtual std::optional<ValueType> ucdArgType(FileIndex, FunctionId, int /*position*/) {
        return std::nullopt;
    }

    /// Whether the library that holds the function can be found.
    virtual bool ucdCanLocate(FileIndex, FunctionId) { return false; }

    /// May convert the arguments in place, and may call `exprSetStatus`.
    virtual Value ucdCall(IconId icon, FunctionId function, std::span<Value> arguments);
};

/// Null goes back to the default. The caller keeps ownership.
void setVariableStore(VariableStore* store);
void setCalculationHost(CalculationHost* host);
void setLoadedFunctions(LoadedFunctions* functions);

VariableStore& variableStore();
CalculationHost& calculationHost();
LoadedFunctions& loadedFunctions();

}  // namespace loom
