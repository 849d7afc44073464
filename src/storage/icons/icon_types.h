// What an icon is, how it hangs from its parent, and the icons that every file has.
#pragma once

#include <cstdint>

#include "core/ids.h"

namespace loom {

enum class IconType : uint8_t {
    Free = 0,  ///< The number is not in use.
    Display = 1,
    Motion = 2,
    Erase = 3,
    Interaction = 4,
    Decision = 5,
    Map = 6,
    Wait = 7,
    Calc = 8,
    Movie = 9,
    Sound = 10,
    Video = 11,
    Framework = 12,
    Navigate = 13,
    Sprite = 14,
    KnowledgeObject = 15,
};

/// How an icon hangs from a branching parent. Under an Interaction it is the response type.
enum class AttachKind : uint8_t {
    None = 0,  ///< On a plain flowline, or a page of a Framework.
    DecisionPath = 1,
    TextEntry = 2,
    HotSpot = 3,
    TargetArea = 4,
    Menu = 5,
    Keypress = 6,
    Button = 7,
    Conditional = 8,  ///< Under a Movie or Sound: a branch synchronised on a position.
    TimeLimit = 9,    ///< Under a Movie or Sound: a branch synchronised on seconds.
    TriesLimit = 10,
    HotObject = 11,
    Event = 12,
};

/// The child lists of an icon. Only a Framework has an entry and an exit list.
enum class ChildList : uint8_t {
    None = 0,
    Main = 2,   ///< List 2: a Map's flowline, the attached icons, or a Framework's pages.
    Entry = 3,  ///< List 3: a Framework's entry flowline.
    Exit = 4,   ///< List 4: a Framework's exit flowline.
};

inline constexpr ChildList kChildLists[] = {ChildList::Main, ChildList::Entry, ChildList::Exit};

inline constexpr uint16_t kTopIconNumber = 1;
inline constexpr uint16_t kLibraryRootNumber = 2;
inline constexpr uint16_t kHyperlinkRootNumber = 3;
/// Numbers below this one are reserved: they are never handed out and carry no title.
inline constexpr uint16_t kFirstIconNumber = 7;
/// One more than the highest icon number.
inline constexpr int kMaxIconCount = 32767;

/// Icon 1: holds the settings of the whole file and, in a course, the main flowline.
constexpr IconId topIcon(FileIndex file) { return IconId(file, kTopIconNumber); }
/// Icon 2: its children are the icons of a library.
constexpr IconId libraryRoot(FileIndex file) { return IconId(file, kLibraryRootNumber); }
/// Icon 3: its children are the Navigate icons of the text styles' hyperlinks.
constexpr IconId hyperlinkRoot(FileIndex file) { return IconId(file, kHyperlinkRootNumber); }

/// Display, Interaction, Calc, Movie and Sound: the types that a library can hold.
constexpr bool iconTypeIsLinkable(IconType type) {
    return type == IconType::Display || type == IconType::Interaction || type == IconType::Calc ||
           type == IconType::Movie || type == IconType::Sound;
}

/// Interaction, Decision, Framework, Movie and Sound: the icons whose children hang from them as responses,
/// paths, pages or branches rather than stand on a flowline.
constexpr bool iconTypeHasBranches(IconType type) {
    return type == IconType::Interaction || type == IconType::Decision || type == IconType::Framework ||
           type == IconType::Movie || type == IconType::Sound;
}

/// Hot Spot, Target Area, Button and Hot Object: the responses that store an area rectangle.
constexpr bool attachKindHasArea(AttachKind kind) {
    return kind == AttachKind::HotSpot || kind == AttachKind::TargetArea || kind == AttachKind::Button ||
           kind == AttachKind::HotObject;
}

/// Hot Spot, Button and Hot Object: the responses that store a cursor number.
constexpr bool attachKindHasCursor(AttachKind kind) {
    return kind == AttachKind::HotSpot || kind == AttachKind::Button || kind == AttachKind::HotObject;
}

}  // namespace loom
