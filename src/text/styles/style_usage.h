#pragma once

#include <cstdint>
#include <map>

namespace loom {

enum class StyleUse : uint8_t { Unused = 0, Used = 1, Mixed = 2 };

/// Which styles a selection uses, by their numbers: throughout, or only in part.
class StyleUsage {
public:
    StyleUse get(uint16_t number) const {
        const auto found = uses_.find(number);
        return found != uses_.end() ? found->second : StyleUse::Unused;
    }

    void set(uint16_t number, StyleUse use) {
        uses_.erase(number);
        if (use != StyleUse::Unused) uses_[number] = use;
    }

    /// Widens the selection by another: a style that they use differently becomes mixed.
    void merge(const StyleUsage& other) {
        for (auto& [number, use] : uses_) {
            if (other.get(number) != use) use = StyleUse::Mixed;
        }
        for (const auto& entry : other.uses_) uses_.emplace(entry.first, StyleUse::Mixed);
    }

    bool operator==(const StyleUsage&) const = default;

private:
    std::map<uint16_t, StyleUse> uses_;
};

}  // namespace loom
