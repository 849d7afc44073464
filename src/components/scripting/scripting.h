#pragma once

// Scripting Zorbs: plug-in classes whose registration carries a message table. Calculations create their
// objects, call their methods and delete them; methods marked "*" are called by name like system functions.

#include <courseloom/plugin.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "lang/values/value.h"
#include "platform/base/bytes.h"

namespace loom {

/// How a method line was marked.
enum class ZorbMethodKind : int16_t { Global = 0, Object = 1, ClassLevel = 2, Event = 3 };

/// The argument types of a message table.
enum class ZorbArgType : int16_t {
    Integer = 0,
    Float = 1,
    String = 2,
    Symbol = 3,
    Object = 4,
    Any = 5,
    Rest = 6,  ///< Any number of values of any type.
    Boolean = 7,
    Rect = 8,
    Point = 9,
    List = 10,
};

inline constexpr size_t kZorbMaxArguments = 32;

/// The methods that make and forget an object, as a message table names them, and the function with which
/// calculations make one.
inline constexpr std::string_view kZorbNewMethod = "new";
inline constexpr std::string_view kZorbForgetMethod = "forget";
inline constexpr std::string_view kZorbNewObjectFunction = "NewObject";

struct ZorbMethod {
    ZorbMethodKind kind = ZorbMethodKind::Object;
    int16_t number = -1;  ///< Its line among the method lines, from 0.
    std::string zorb;     ///< The name of the Zorb it belongs to.
    std::string name;
    std::string description;  ///< The call template with its description.
    std::vector<ZorbArgType> types;
    std::vector<std::string> argNames;
    bool hidden = false;
    bool isNew = false;
    bool isForget = false;
};

/// A message table read: the Zorb's name and its methods in table order; none when it is refused.
struct ZorbTable {
    std::string name;
    std::vector<ZorbMethod> methods;
};
std::optional<ZorbTable> mmzParseMsgTable(std::string_view text);
/// Names of Zorbs, methods and types compare without regard to case.
bool mmzSameName(std::string_view a, std::string_view b);

/// The events of a sender's event table, each as an entry of kind `Event`; a line that does not parse is
/// left out.
std::vector<ZorbMethod> mmzParseEventTable(std::string_view text);

/// Reads the message tables of the plug-in folders. Called when plug-in hosting has started.
void mmzStartup();
/// Forgets every object and empties the tables.
void mmzShutdown();

size_t mmzZorbCount();
std::string_view mmzZorbName(size_t zorb);
std::span<const ZorbMethod> mmzZorbMethods(size_t zorb);
/// The name under which a method is called: "NewObject" for new, "DeleteObject" for forget.
std::string mmzMethodHelp(const ZorbMethod& method);
const ZorbMethod* mmzFindGlobalMethod(std::string_view name);
/// The path of the plug-in file of the Zorb of that name; none for an unknown Zorb.
std::optional<std::string> mmzZorbPath(std::string_view zorb);
bool mmzIsGlobalMethod(std::string_view name);

enum class ZorbCallKind : uint8_t { Global = 0, Object = 1, ClassLevel = 2 };

/// Calls a method with the script's values and leaves its answer in `out` (integer 0 on a failure, which
/// the scripting alert tells). The answer is the plug-in's code.
KovResult mmzInvoke(Value& out, ZorbCallKind kind, std::string_view zorb, std::string_view method,
                    int32_t object, std::span<const Value> arguments);

/// A new object of the Zorb, after its "new" has run; 0 when the Zorb is unknown, which the scripting alert
/// tells. An object whose instance could not be made still has its id, and every call with it tells that.
int32_t mmzCreateObject(std::string_view zorb, std::span<const Value> arguments);
/// Calls "forget" of the object and releases it; an unknown id does nothing.
void mmzForgetObject(int32_t object);
/// Forgets every live object; `keepClassInstances` keeps the instances of class-level calls. Objects that
/// the forgotten make meanwhile are forgotten too, and those that these make are let go of untold.
void mmzForgetObjects(bool keepClassInstances);
size_t mmzLiveObjectCount();

/// The objects' data for a saved run; none when one could not be written.
std::optional<Bytes> mmzSaveObjects();
/// Gives the objects of a saved run back their data; an object, or an instance of class-level calls, that is
/// live already keeps its own. False when a record is damaged or an object cannot be
/// made again: the scripting alert has told which, and the rest is not read.
bool mmzRestoreObjects(ByteView block);

/// Whether the scripting alert is shown: on until the user chooses to see no more.
bool& mmzAlertsOn();

/// Shows one message of the scripting alert while it is switched on.
template <typename... Arguments>
void mmzAlert(ScriptingZorbErrorMessage message, const Arguments&... arguments) {
    if (!mmzAlertsOn()) return;
    if (alertShow(Alert::ScriptingZorbError, message, arguments...) == AlertAnswer::Second)
        mmzAlertsOn() = false;
}

}  // namespace loom
