// The bodies that are bound to the system functions, and the way into them.

#include <algorithm>
#include <vector>

#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "platform/base/scope.h"

namespace loom {
namespace {

/// Old pieces may call these; they give 0. The compiler itself turns `Test` into jumps.
constexpr SysFn kReservedFunctions[] = {SysFn::NBF,          SysFn::Test,
                                        SysFn::InfoWindRect, SysFn::InfoWindFull,
                                        SysFn::KillTrigger,  SysFn::SetVideoDevice,
                                        SysFn::SetMoov,      SysFn::RefreshScreen,
                                        SysFn::CheckVolume,  SysFn::OpenDigitalMovie};

struct {
    std::vector<SysFnBody> bodies = std::vector<SysFnBody>(sysfnTable().size());
    IconId currentIcon;
} calls;

SysFnBody& bodyOf(const SysFuncEntry& entry) { return calls.bodies[&entry - sysfnTable().data()]; }
SysFnBody& bodyOf(SysFn function) { return bodyOf(sysfnEntry(function)); }

void convertArguments(const SysFuncEntry& entry, std::span<Value> arguments) {
    int position = 0;
    for (Value& argument : arguments) {
        const ValueType wanted = entry.argType(position++).value_or(ValueType::Any);
        const bool fits = wanted == argument.type() || wanted == ValueType::Any ||
                          (wanted == ValueType::Number && argument.isNumber());
        if (!fits) argument = valueConvert(argument, wanted);
    }
}

}  // namespace

void sysfnBindBody(SysFn function, SysFnBody body) { bodyOf(function) = std::move(body); }

bool sysfnIsBound(SysFn function) { return bool(bodyOf(function)); }

void sysfnUnbindAll() {
    std::fill(calls.bodies.begin(), calls.bodies.end(), nullptr);
    for (const SysFn function : kReservedFunctions) sysfnBindBody(function, [](Arguments) { return 0; });
}

Value sysfnCall(IconId icon, SysFn function, std::span<Value> arguments) {
    return sysfnCall(icon, sysfnEntry(function), arguments);
}

Value sysfnCall(IconId icon, const SysFuncEntry& entry, std::span<Value> arguments) {
    const SysFnBody& body = bodyOf(entry);
    if (!body) {
        exprFailNotBuilt(std::string(entry.name) + "()");
        return {};
    }
    // A call with an argument for every letter of the signature has all that it needs.
    if (arguments.size() < entry.signature.size() && int(arguments.size()) < entry.minArgs()) {
        exprSetStatus(ExprError::NotEnoughArguments);
        return {};
    }

    const ScopedValue onBehalfOf(calls.currentIcon, icon);
    convertArguments(entry, arguments);
    Value result = body(arguments);
    if (result.type() == entry.result || entry.result == ValueType::Number) return result;
    return valueConvert(result, entry.result);
}

IconId sysfnCurrentIcon() { return calls.currentIcon; }

}  // namespace loom
