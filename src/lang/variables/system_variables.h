#pragma once

// The catalogue of the system variables. Their values are bound from above: see system_variable_access.h.

#include <span>
#include <string_view>

#include "lang/values/value.h"
#include "lang/variables/runtime_event.h"
#include "lang/variables/system_variable_ids.h"
#include "platform/base/enums.h"

namespace loom {

/// Scripts see these numbers.
enum class SysVarCategory : uint8_t {
    Interaction = 1,
    Decision = 2,
    Time = 3,
    General = 4,
    Video = 5,
    Graphics = 6,
    File = 7,
    Framework = 8,
    Icons = 9,
    Network = 10,
    Cmi = 11,
    Hidden = 99,  ///< Usable, but not listed.
};

/// What `GetVariableList` and the Variables window take for a category besides those above.
inline constexpr int kCourseVariables = 0;  ///< The user variables of the course.
inline constexpr int kAllVariableCategories = 12;
/// Those of one icon, which a script names in place of the first key.
inline constexpr int kIconVariables = 97;
inline constexpr int kFirstLibraryVariables = 100;  ///< Those of a library, at this plus its number.

/// The icon that a variable is about, and which is meant when no "@" names one.
enum class SysVarQualifier : uint8_t {
    None = 0,          ///< It takes no "@".
    AnyIcon = 1,       ///< The icon whose expression reads it.
    Interaction = 2,   ///< The one being executed.
    Decision = 3,      ///< The one being executed.
    Response = 4,      ///< The one last matched.
    DecisionPath = 5,  ///< The one last selected.
    ExecutingIcon = 6,
    Framework = 7,     ///< The one being executed.
    OptionalIcon = 8,  ///< It has a value without an icon too.
    KnowledgeObject = 16,
};

enum class SysVarFlag : uint8_t { Assignable = 1, CalcOnly = 2 };

/// When an expression that reads the variable must be evaluated again.
struct SysVarChange {
    RuntimeEvent event = RuntimeEvent::None;
    int32_t trigger = 0;  ///< An interval in milliseconds, a key code, `kTriggerIsIcon` or 0.
};

/// The event concerns the variable when its argument is the variable's icon.
inline constexpr int32_t kTriggerIsIcon = -1;

struct SysVarDescriptor {
    SysVar id;
    std::string_view name;
    ValueType type;
    SysVarCategory category;
    SysVarQualifier qualifier;
    Flags<SysVarFlag> flags;
    SysVarChange change;

    /// The argument of its event: the variable's own id for `VariableChanged`, else the change's trigger.
    int32_t trigger() const {
        return change.event == RuntimeEvent::VariableChanged ? raw(id) : change.trigger;
    }
    bool assignable() const { return flags.has(SysVarFlag::Assignable); }
    bool listed() const { return category != SysVarCategory::Hidden; }
};

/// The ids in use lie within this many from `kFirstSystemVariable`.
inline constexpr size_t kSystemVariableSlots = 254;

/// All of them, in the order of their ids.
std::span<const SysVarDescriptor> sysvarTable();

const SysVarDescriptor& sysvarDescriptor(SysVar variable);
/// Null unless it is a system variable.
const SysVarDescriptor* sysvarDescriptor(VariableId variable);

/// Ignores case. Null when there is none.
const SysVarDescriptor* sysvarFindByName(std::string_view name);

/// False for any id that is no system variable.
bool sysvarIsAssignable(VariableId variable);
bool sysvarIsCalculationOnly(VariableId variable);

/// 0, but for the two variables that start from a setting of the current piece.
Value sysvarInitialValue(SysVar variable);

}  // namespace loom
