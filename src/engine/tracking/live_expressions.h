#pragma once

// Expressions that stay live while the piece runs. An executor registers one; when an event that it depends
// on is raised it is evaluated again, and if its value has changed the handler of its kind applies that.
// Handlers may register, forget and raise as they like.

#include <functional>
#include <optional>

#include "lang/functions/function_ids.h"
#include "lang/values/value.h"
#include "lang/variables/runtime_event.h"
#include "lang/variables/system_variable_ids.h"
#include "platform/base/enums.h"
#include "storage/icons/property_tags.h"

namespace loom {

class RuntimeModule;

/// Who is told of a change. The numbers are stored in state files.
enum class TriggerKind : int32_t {
    Response = 2,  ///< Positions, sizes and conditions.
    Text = 3,      ///< Labels of menu and button responses, and the fields of displayed texts.
    Movie = 4,
    Sound = 5,
    Motion = 6,
    Video = 7,
    MediaElement = 8,
    MediaObject = 9,
    MediaSync = 10,
};

/// The bits from 16 up that have no name here are the registering executor's own.
enum class LiveFlag : uint16_t {
    Suspended = 0x40,  ///< It is not evaluated.
    Condition = 0x80,  ///< Its value is taken as 0 or 1.
};

/// What the handler leaves in `value` is remembered as the last value.
using TriggerHandler = std::function<void(IconId icon, PropertyTag tag, Value& value, int32_t object)>;

/// For start-up.
void setTriggerHandler(TriggerKind kind, TriggerHandler handler);

/// Registers the expression under `tag`, which may lie with the library icon; `object` tells several uses
/// of it apart. True also when it is registered already; false when it is absent, depends on nothing or
/// finds no room. The handler is first called at the first event, unless `exTrackValueSet` gave that value.
bool exTrackAddFromProperty(TriggerKind kind, IconId icon, PropertyTag tag, Flags<LiveFlag> flags = {},
                            int32_t object = 0);

/// Forget the icon's expressions of that kind, and those under that tag.
void exTrackInvalidate(IconId icon, TriggerKind kind);
void exTrackReset(IconId icon, PropertyTag tag);

// These concern object 0, and do nothing unless it is registered.

std::optional<Value> exLiveValueGet(IconId icon, PropertyTag tag);
void exTrackValueSet(IconId icon, PropertyTag tag, const Value& value);
Flags<LiveFlag> exLiveGetFlags(IconId icon, PropertyTag tag);
void exLiveSetFlags(IconId icon, PropertyTag tag, Flags<LiveFlag> flags);
/// Has the next `exTrackUpdate` evaluate it.
void exLiveMarkDirty(IconId icon, PropertyTag tag);

/// Evaluates it for every object; false when it is not registered.
bool exLiveEvaluateNow(IconId icon, PropertyTag tag);

// Events. Raising one that no expression waits for costs next to nothing.

bool exIsListened(RuntimeEvent event);

/// Has the next `exTrackUpdate` evaluate what waits for the event. An argument of 0 stands for any.
void exRaiseEvent(RuntimeEvent event, int32_t argument = 0);
inline void exRaiseEvent(RuntimeEvent event, IconId icon) { exRaiseEvent(event, int32_t(icon.bits())); }
inline void exRaiseEvent(SysVar changed) { exRaiseEvent(RuntimeEvent::VariableChanged, raw(changed)); }
inline void exRaiseEvent(SysFn changed) { exRaiseEvent(RuntimeEvent::FunctionChanged, raw(changed)); }
void exRaiseLayerChanged(IconId icon);

/// Evaluates it at once.
void exRaiseEventIfListened(RuntimeEvent event, int32_t argument = 0);
inline void exRaiseEventIfListened(RuntimeEvent event, IconId icon) {
    exRaiseEventIfListened(event, int32_t(icon.bits()));
}

/// Concerns every expression that uses the variable, for whichever icon.
void exVarChangedNotify(VariableId variable);

/// Whether `exTrackUpdate` has work to do.
bool exTrackPending();
void exTrackUpdate();

RuntimeModule& exModTracking();

}  // namespace loom
