#pragma once

// Gives the system functions their bodies at start-up. A body is an ordinary function or lambda:
//
//     std::string repeatString(std::string_view text, int times);
//     sysfnBind(SysFn::RepeatString, repeatString);
//
// Its arguments have been converted as the function's signature says, and then are to its parameters:
//
//     int, double, bool, std::string_view, SymbolId, IconId, VariableRef, const Value&
//     ComplexObject*      null when the argument is no list, point or rectangle
//     std::optional<T>    nothing when the call left the argument out (without it: 0 or empty)
//     Arguments           last: all the remaining ones
//
// It returns anything that makes a `Value`, or a bool, an `IconId`, an `Error` (as its number), a
// `Point`, a `Rect`, or nothing. To end the calculation it calls `exprSetStatus`.

#include <functional>
#include <optional>
#include <span>
#include <type_traits>

#include "lang/functions/function_table.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"

namespace loom {

/// Valid during the call.
using Arguments = std::span<const Value>;
using SysFnBody = std::function<Value(Arguments)>;

/// Replaces the function's body; an empty one unbinds it.
void sysfnBindBody(SysFn function, SysFnBody body);
/// Binds an ordinary function as the body, which a call made often may call straight (`sysfnStraightWay`).
void sysfnBindPlainBody(SysFn function, SysFnPlainBody body);
bool sysfnIsBound(SysFn function);
/// Leaves only the reserved functions, which do nothing, with a body.
void sysfnUnbindAll();

/// `valueConvert` for a call. A list too big to be written as a text ends the calculation as out of memory,
/// where it would read as an empty text.
Value sysfnConvert(const Value& value, ValueType type);

namespace binding {

/// What a parameter reads when the call leaves its argument out.
inline const Value kLeftOut;

/// Reads the argument at `index` as a T. What it holds lives until the body returns.
template <typename T>
struct Parameter {
    Parameter(Arguments all, size_t index) : value(index < all.size() ? all[index] : kLeftOut) {}

    /// A value is handed on as it lies, not copied.
    std::conditional_t<std::is_same_v<T, Value>, const Value&, T> get() {
        if constexpr (std::is_same_v<T, int>)
            return valueToInteger(value);
        else if constexpr (std::is_same_v<T, double>)
            return valueToReal(value);
        else if constexpr (std::is_same_v<T, bool>)
            return valueIsTrue(value);
        else if constexpr (std::is_same_v<T, SymbolId>)
            return valueToSymbol(value);
        else if constexpr (std::is_same_v<T, IconId>)
            return valueToIcon(value);
        else if constexpr (std::is_same_v<T, VariableRef>)
            return value.reference();
        else if constexpr (std::is_same_v<T, ComplexObject*>)
            return value.isObject() ? &ComplexObject::of(value) : nullptr;
        else if constexpr (std::is_same_v<T, Value>)
            return value;
        else {
            static_assert(std::is_same_v<T, std::string_view>, "not a parameter type of system functions");
            if (value.isText()) return value.text();
            converted = sysfnConvert(value, ValueType::Text);
            return converted.text();
        }
    }

    const Value& value;
    Value converted;
};

template <typename T>
struct Parameter<std::optional<T>> {
    Parameter(Arguments all, size_t index) : given(index < all.size()), inner(all, index) {}
    std::optional<T> get() { return given ? std::optional<T>(inner.get()) : std::nullopt; }

    bool given;
    Parameter<T> inner;
};

template <>
struct Parameter<Arguments> {
    Parameter(Arguments all, size_t index) : rest(all.subspan(std::min(index, all.size()))) {}
    Arguments get() const { return rest; }

    Arguments rest;
};

template <typename T>
Value toValue(T result) {
    if constexpr (std::is_same_v<T, Error>)
        return raw(result);
    else if constexpr (std::is_same_v<T, Point>)
        return valueNewPoint(result);
    else if constexpr (std::is_same_v<T, Rect>)
        return valueNewRect(result);
    else if constexpr (std::is_integral_v<T>)
        return int32_t(result);
    else
        return Value(std::move(result));
}

/// The unused pointer only carries the body's parameter types.
template <typename Body, typename R, typename... P>
SysFnBody adapt(Body body, std::function<R(P...)>*) {
    return [body](Arguments arguments) {
        return [&]<size_t... I>(std::index_sequence<I...>)->Value {
            if constexpr (std::is_void_v<R>) {
                body(Parameter<std::remove_cvref_t<P>>(arguments, I).get()...);
                return {};
            } else {
                return toValue(body(Parameter<std::remove_cvref_t<P>>(arguments, I).get()...));
            }
        }
        (std::index_sequence_for<P...>());
    };
}

}  // namespace binding

template <typename Body>
void sysfnBind(SysFn function, Body body) {
    using Signature = decltype(std::function(body));
    sysfnBindBody(function, binding::adapt(body, static_cast<Signature*>(nullptr)));
}

}  // namespace loom
