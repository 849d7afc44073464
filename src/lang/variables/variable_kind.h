#pragma once

#include "core/ids.h"

namespace loom {

inline constexpr VariableId kLastUserVariable{8192};
inline constexpr VariableId kFirstSystemVariable{8193};
inline constexpr VariableId kFirstRuntimeVariable{12289};
inline constexpr VariableId kLastRuntimeVariable{16383};

enum class VariableKind : uint8_t {
    None = 0,
    User = 1,
    System = 2,
    Runtime = 3,  ///< Made by the engine for a library's variable that the running piece lacks.
};

constexpr VariableKind varKind(VariableId id) {
    if (id == VariableId::None || id > kLastRuntimeVariable) return VariableKind::None;
    if (id <= kLastUserVariable) return VariableKind::User;
    return id < kFirstRuntimeVariable ? VariableKind::System : VariableKind::Runtime;
}

/// A variable belongs to an icon or to a file as a whole; this is the holder of the latter.
constexpr IconId fileHolder(FileIndex file) { return IconId(file, 0); }

}  // namespace loom
