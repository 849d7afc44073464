// Converting a value, naming its kind, and summing up several.

#include <cmath>

#include "lang/functions/binding.h"
#include "sysfuncs/general/general_functions.h"

namespace loom {
namespace {

/// The values of a list that is the only argument, else the arguments themselves.
Arguments operandsOf(Arguments arguments) {
    const bool isOneList = arguments.size() == 1 && arguments[0].isObject();
    return isOneList ? arguments[0].object()->values() : arguments;
}

template <typename Beats>
double extreme(Arguments arguments) {
    std::optional<double> best;
    for (const Value& operand : operandsOf(arguments)) {
        const double number = valueToReal(operand);
        if (!best || std::isnan(*best) || Beats()(number, *best)) best = number;
    }
    return best.value_or(0);
}

int64_t sum(Arguments arguments) {
    int64_t total = 0;
    for (const Value& operand : operandsOf(arguments)) total += valueToInteger(operand);
    return total;
}

int64_t average(Arguments arguments) {
    const auto count = int64_t(operandsOf(arguments).size());
    return count == 0 ? 0 : sum(arguments) / count;
}

SymbolId namedSymbol(SymbolId symbol) { return symName(symbol).empty() ? SymbolId::None : symbol; }

std::string_view kindName(ValueType type) {
    switch (type) {
    case ValueType::Text: return "string";
    case ValueType::Integer: return "integer";
    case ValueType::Real: return "real";
    case ValueType::Symbol: return "symbol";
    case ValueType::Rect: return "rect";
    case ValueType::Point: return "point";
    case ValueType::LinearList: return "linearList";
    case ValueType::PropertyList: return "propList";
    case ValueType::EventList: return "event";
    default: return {};
    }
}

}  // namespace

void bindValueFunctions() {
    sysfnBind(SysFn::Min, extreme<std::less<>>);
    sysfnBind(SysFn::Max, extreme<std::greater<>>);
    sysfnBind(SysFn::Sum, sum);
    sysfnBind(SysFn::Average, average);

    sysfnBind(SysFn::Number, valueToNumber);
    sysfnBind(SysFn::Real, valueToReal);
    sysfnBind(SysFn::String, [](const Value& value) { return sysfnConvert(value, ValueType::Text); });
    sysfnBind(SysFn::Symbol, namedSymbol);
    sysfnBind(SysFn::TypeOf, [](const Value& value) { return symIntern(kindName(value.type())); });
}

}  // namespace loom
