/*
 * Connects the script functions for plug-in events and scripting objects to the components that
 * carry them out. Arguments are unpacked here: the leading ones name the object or class and the
 * method, and the rest are handed on unchanged. Calls with too few arguments do nothing and give
 * 0.
 */
#include "sysfuncs/scripting/scripting_functions.h"

#include "components/events/plugin_events.h"
#include "components/scripting/scripting.h"
#include "lang/functions/binding.h"

namespace loom {
namespace {

/// A method is named by a text or by its symbol, as in CallObject(object, #bump), which comes as its text.
std::string methodName(const Value& method) {
    std::string name = valueToText(method);
    // Just one leading # is dropped, so #bump and bump name the same method.
    if (name.starts_with('#')) name.erase(0, 1);
    return name;
}

}  // namespace

void bindScriptingFunctions() {
    sysfnBind(SysFn::SendEventReply, [](const Value& event, const Value& reply) {
        zevSendReply(event, reply);
        return 0;
    });
    sysfnBind(SysFn::FlushEventQueue, [] {
        zevFlushQueue();
        return 0;
    });
    sysfnBind(SysFn::NewObject, [](Arguments arguments) -> int {
        if (arguments.empty()) return 0;
        return mmzCreateObject(valueToText(arguments[0]), arguments.subspan(1));
    });
    sysfnBind(SysFn::DeleteObject, [](Arguments arguments) -> int {
        if (arguments.size() == 1) mmzForgetObject(valueToInteger(arguments[0]));
        return 0;
    });
    sysfnBind(SysFn::CallObject, [](Arguments arguments) {
        // The outcome code of mmzInvoke is dropped, so 0 is set beforehand as the result.
        Value result(0);
        if (arguments.size() >= 2)
            (void)mmzInvoke(result, ZorbCallKind::Object, {}, methodName(arguments[1]),
                            valueToInteger(arguments[0]), arguments.subspan(2));
        return result;
    });
    sysfnBind(SysFn::CallParentObject, [](Arguments arguments) {
        Value result(0);
        // The first argument is taken as a text here, not as an object's number, and 0 fills the
        // number's place.
        if (arguments.size() >= 2)
            (void)mmzInvoke(result, ZorbCallKind::ClassLevel, valueToText(arguments[0]),
                            methodName(arguments[1]), 0, arguments.subspan(2));
        return result;
    });
}

}  // namespace loom
