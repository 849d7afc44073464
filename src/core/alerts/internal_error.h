#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace loom {

/// Unwinds to the program's recovery point, which cleans up and ends. Nobody else catches it.
class InternalError : public std::exception {
public:
    explicit InternalError(std::string report) : report_(std::move(report)) {}
    const char* what() const noexcept override { return report_.c_str(); }

private:
    std::string report_;
};

/// For a state that the program cannot go on from. Logs and shows "module, line", by way of the alert
/// presenter, then throws `InternalError`.
[[noreturn]] void sysInternalError(std::string_view module, int line = __builtin_LINE());

}  // namespace loom
