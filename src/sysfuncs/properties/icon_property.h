#pragma once

// The settings of icons that scripts reach by name, and that Change Icon Properties gives to many icons at
// once. The table is in property_table.cpp.

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/transitions/transition_settings.h"
#include "lang/values/value.h"

namespace loom {

enum class IconPropCategory : uint8_t {
    Decision,
    Layout,
    Miscellaneous,
    Interaction,
    Screen,
    Timing,
    Transitions
};

/// What the `Value` of a property holds.
enum class IconPropKind : uint8_t {
    Transition,  ///< The id of one in the property's menu.
    Choice,      ///< A code of the property's choices.
    Expression,  ///< Source text; an empty one removes it.
    Flag,        ///< 0 or more.
    Number,
    Calculation,           ///< Source text.
    Button,                ///< The number of a button.
    Cursor,                ///< A `CursorCode`.
    TransitionExpression,  ///< This and the next also have a default.
    TransitionChoice,
    Any,
};

enum class CalcJoining : uint8_t { Prepend, Replace, Append };

/// What a property is set to.
struct IconPropValue {
    Value value;
    CalcJoining joining = CalcJoining::Replace;
    bool useDefault = false;
    /// That which has the custom button or cursor, when it may be another than the icon's.
    FileIndex file = FileIndex::None;
};

/// Either may be empty, and then fails.
struct IconPropAccess {
    std::function<std::optional<Value>(IconId)> get;
    std::function<bool(IconId, const IconPropValue&)> set;
};

using IconTest = std::function<bool(IconId)>;

struct IconPropEntry {
    struct Place {
        IconTest applies;
        IconPropAccess access;
    };

    std::string_view name;   ///< Empty for one that scripts do not see.
    std::string_view label;  ///< Empty for one that Change Icon Properties does not offer.
    IconPropKind kind;
    IconPropCategory category;
    /// The first that applies to an icon counts.
    std::vector<Place> places;
    /// A coded list: see core/text/string_table.h.
    std::string_view choices{};
    TransitionMenu menu{};
};

std::span<const IconPropEntry> iconPropTable();
/// Ignores case; null when there is none.
const IconPropEntry* iconPropFindByName(std::string_view name);

/// Nothing for an icon that lacks the property.
std::optional<Value> iconPropRead(const IconPropEntry& property, IconId icon);
/// Keeps the back-references and the flowline current. False when the icon lacks the property or the value
/// does not suit it.
bool iconPropWrite(const IconPropEntry& property, IconId icon, const IconPropValue& value);

/// `GetIconProperty` and `SetIconProperty`.
void bindIconPropertyFunctions();

}  // namespace loom
