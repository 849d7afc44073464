// Arithmetic. A result outside a function's domain or range is a NaN or an infinity, and no error.

#include <cmath>

#include "core/random.h"
#include "lang/functions/binding.h"
#include "platform/base/arithmetic.h"
#include "sysfuncs/general/general_functions.h"

namespace loom {
namespace {

Value absolute(const Value& number) {
    if (number.isReal()) return std::abs(number.real());
    return number.integer() < 0 ? wrapNegate(number.integer()) : number.integer();
}

double roundToDecimals(double x, int decimals) {
    // 2.345 * 100 + 0.5 falls just short of 235, which the author expects all the same.
    constexpr double kAlmostOne = 0.99999999;

    const double scale = std::pow(10.0, decimals);
    const double scaled = x * scale;
    if (!std::isfinite(scaled)) return x;  // It has no digits that far behind the point.

    const double away = scaled > 0 ? 1 : -1;
    double whole = 0;
    if (std::abs(std::modf(scaled + away / 2, &whole)) >= kAlmostOne) whole += away;
    if (whole == 0) return 0;
    return decimals < 0 ? whole * std::pow(10.0, -double(decimals)) : whole / scale;
}

Value modulo(const Value& x, const Value& y) {
    if (x.isReal() || y.isReal()) return std::fmod(valueToReal(x), valueToReal(y));
    return y.integer() == 0 ? 0 : int32_t(int64_t(x.integer()) % y.integer());
}

Value randomBetween(double low, double high, double units) {
    if (high < low) std::swap(low, high);
    units = std::abs(units);
    if (units == 0) return low + (high - low) * randomNext() / kRandomMax;

    const double steps = std::trunc((high - low) / units);
    const double value = low + std::trunc((steps + 1) * randomNext() / (kRandomMax + 1)) * units;
    const bool isInteger = value == std::trunc(value) && std::abs(value) < INT32_MAX;
    return isInteger ? Value(int32_t(value)) : Value(value);
}

}  // namespace

void bindMathFunctions() {
    sysfnBind(SysFn::ABS, absolute);
    sysfnBind(SysFn::INT, [](int truncated) { return truncated; });
    sysfnBind(SysFn::Sign, [](double x) { return (x > 0) - (x < 0); });
    sysfnBind(SysFn::Fraction, [](double x) { return x - std::trunc(x); });
    sysfnBind(SysFn::Round, roundToDecimals);
    sysfnBind(SysFn::MOD, modulo);
    sysfnBind(SysFn::Random, randomBetween);

    sysfnBind(SysFn::SQRT, [](double x) { return std::sqrt(std::abs(x)); });
    sysfnBind(SysFn::EXP, [](double x) { return std::exp(x); });
    sysfnBind(SysFn::EXP10, [](double x) { return std::pow(10.0, x); });
    sysfnBind(SysFn::LN, [](double x) { return std::log(x); });
    sysfnBind(SysFn::LOG10, [](double x) { return std::log10(x); });

    sysfnBind(SysFn::SIN, [](double x) { return std::sin(x); });
    sysfnBind(SysFn::COS, [](double x) { return std::cos(x); });
    sysfnBind(SysFn::TAN, [](double x) { return std::tan(x); });
    sysfnBind(SysFn::ASIN, [](double x) { return std::asin(x); });
    sysfnBind(SysFn::ACOS, [](double x) { return std::acos(x); });
    sysfnBind(SysFn::ATAN, [](double x) { return std::atan(x); });
}

}  // namespace loom
