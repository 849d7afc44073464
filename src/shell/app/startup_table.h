#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <type_traits>

namespace loom {

struct StartupStep {
    /// `begin` gives nothing, or whether it succeeded.
    template <typename Begin>
    StartupStep(std::string_view stepName, Begin begin, std::function<void()> finish = {})
        : name(stepName), end(std::move(finish)) {
        if constexpr (std::is_void_v<decltype(begin())>) {
            start = [begin] { return begin(), true; };
        } else {
            start = begin;
        }
    }

    std::string_view name;
    std::function<bool()> start;
    std::function<void()> end;
};

/// They start in this order and end in the opposite one.
std::span<const StartupStep> startupSteps();

}  // namespace loom
