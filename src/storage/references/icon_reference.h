#pragma once

// One shape for everything that an icon can refer to.

#include <compare>
#include <cstdint>
#include <vector>

#include "core/ids.h"

namespace loom {

enum class ReferenceKind : int16_t {
    None = 0,
    Icon = 1,
    Variable = 2,
    Function = 3,
    TextStyle = 4,
    NamedIcon = 5,  ///< An icon that an expression names with '@'.
};

/// References are equal and ordered by kind, file, icon number and sub-id.
struct IconReference {
    ReferenceKind kind = ReferenceKind::None;
    /// The icon referred to, or the one that qualifies a variable; otherwise number 0 in the file.
    IconId id;
    /// The number of the variable, function or text style.
    uint16_t subId = 0;

    static constexpr IconReference toIcon(IconId icon) { return {ReferenceKind::Icon, icon}; }
    static constexpr IconReference toNamedIcon(IconId icon) { return {ReferenceKind::NamedIcon, icon}; }
    static constexpr IconReference toVariable(FileIndex file, VariableId variable, uint16_t qualifier = 0) {
        return {ReferenceKind::Variable, IconId(file, qualifier), uint16_t(variable)};
    }
    static constexpr IconReference toFunction(FileIndex file, uint16_t function) {
        return {ReferenceKind::Function, IconId(file, 0), function};
    }
    static constexpr IconReference toTextStyle(FileIndex file, uint16_t style) {
        return {ReferenceKind::TextStyle, IconId(file, 0), style};
    }

    constexpr FileIndex file() const { return id.file(); }
    constexpr VariableId variable() const { return VariableId(subId); }
    constexpr void setIconNumber(uint16_t number) { id = IconId(file(), number); }

    constexpr bool namesIcon() const {
        return kind == ReferenceKind::Icon || kind == ReferenceKind::NamedIcon;
    }
    constexpr bool isEmpty() const { return namesIcon() ? !id : kind == ReferenceKind::None || subId == 0; }
    /// The icon number is a placeholder (negative as 16 bits) for an icon that is not known yet.
    constexpr bool isUnresolved() const {
        return (namesIcon() || kind == ReferenceKind::Variable) && int16_t(id.number()) < 0;
    }

    friend constexpr auto operator<=>(const IconReference&, const IconReference&) = default;
};

/// Where in its holder a reference sits.
enum class ReferenceOrigin : int16_t {
    Setting = 0,  ///< What a Motion, Erase or Video icon acts on, or the text of an entry field.
    Expression = 1,
    ObjectExpression = 2,  ///< Tags 2000 to 2998.
    MediaExpression = 3,   ///< Tags 1700 to 1999.
    AssetExpression = 4,   ///< Tags 1600 to 1699.
    TargetObject = 5,
    HotObject = 6,
    DisplayText = 7,
    NavigateDestination = 8,
    Dependencies = 9,  ///< This and the next three: the dependency lists of those expressions.
    ObjectDependencies = 10,
    MediaDependencies = 11,
    AssetDependencies = 12,
    EventSender = 13,
};

struct ReferenceEntry {
    IconReference reference;
    uint16_t holder = 0;  ///< The number of the icon that holds the reference (its origin icon).
    uint16_t count = 1;
    ReferenceOrigin origin = ReferenceOrigin::Setting;

    constexpr bool isSelf() const { return reference.namesIcon() && reference.id.number() == holder; }
};

/// Sorted by reference, then by holder.
using ReferenceList = std::vector<ReferenceEntry>;

/// Inserts the entry, or counts one more for the entry with the same reference.
void refListAddCounted(const ReferenceEntry& entry, ReferenceList& list);
/// The same, but the entries of different holders stay apart.
void refListAddEntry(const ReferenceEntry& entry, ReferenceList& list);

}  // namespace loom
