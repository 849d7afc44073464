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

/// What a call to a function checks and converts, read from its signature once.
struct CallShape {
    int minArgs = 0;
    /// For each argument that the signature names; the last repeats when the signature says so.
    std::vector<ValueType> types;
    bool repeats = false;

    explicit CallShape(const SysFuncEntry& entry) : minArgs(entry.minArgs()) {
        const int most = entry.maxArgs();
        const int named = most == kUnlimitedArguments ? int(entry.signature.size()) - 1 : most;
        for (int position = 0; position < named; ++position)
            types.push_back(entry.argType(position).value_or(ValueType::Any));
        repeats = most == kUnlimitedArguments && named > 0;
    }

    ValueType typeAt(size_t position) const {
        if (position < types.size()) return types[position];
        return repeats ? types.back() : ValueType::Any;
    }
};

std::vector<CallShape> shapesOfTable() {
    std::vector<CallShape> shapes;
    for (const SysFuncEntry& entry : sysfnTable()) shapes.emplace_back(entry);
    return shapes;
}

struct {
    std::vector<SysFnBody> bodies = std::vector<SysFnBody>(sysfnTable().size());
    std::vector<CallShape> shapes = shapesOfTable();
    IconId currentIcon;
} calls;

size_t indexOf(const SysFuncEntry& entry) { return size_t(&entry - sysfnTable().data()); }
SysFnBody& bodyOf(const SysFuncEntry& entry) { return calls.bodies[indexOf(entry)]; }
SysFnBody& bodyOf(SysFn function) { return bodyOf(sysfnEntry(function)); }

void convertArguments(const CallShape& shape, std::span<Value> arguments) {
    for (size_t position = 0; position < arguments.size(); ++position) {
        Value& argument = arguments[position];
        const ValueType wanted = shape.typeAt(position);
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
    const CallShape& shape = calls.shapes[indexOf(entry)];
    if (int(arguments.size()) < shape.minArgs) {
        exprSetStatus(ExprError::NotEnoughArguments);
        return {};
    }

    const ScopedValue onBehalfOf(calls.currentIcon, icon);
    convertArguments(shape, arguments);
    Value result = body(arguments);
    if (result.type() == entry.result || entry.result == ValueType::Number) return result;
    return valueConvert(result, entry.result);
}

IconId sysfnCurrentIcon() { return calls.currentIcon; }

}  // namespace loom
