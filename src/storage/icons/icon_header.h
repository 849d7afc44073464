#pragma once

// The header of an icon as a whole, for code that copies, converts or restores icons.

#include <array>
#include <optional>
#include <string>

#include "platform/base/bytes.h"
#include "storage/icons/icon_types.h"

namespace loom {

/// The bytes of settings that an attach kind has, and that an icon of a type has (icon 1 has 20 more).
size_t attachExtensionSize(AttachKind kind);
size_t typeExtensionSize(IconType type, uint16_t iconNumber);

inline constexpr size_t kMaxAttachExtension = 14;
inline constexpr size_t kMaxTypeExtension = 30;
inline constexpr uint32_t kMaxTitleOffset = 0x3FFFFF;

struct IconHeader {
    IconType type = IconType::Free;
    AttachKind attachKind = AttachKind::None;
    bool preventErase = false;  ///< Of the types without content; the others keep it in their extension.
    bool hasCalculation = false;
    uint32_t titleOffset = 0;  ///< In the file's title pool; 0 for no title.
    uint16_t parent = 0;
    uint16_t nextSibling = 0;
    uint16_t firstChild = 0;
    std::array<uint8_t, kMaxAttachExtension> attachExtension{};
    std::array<uint8_t, kMaxTypeExtension> typeExtension{};

    /// The number of the first icon of a list; a list that the type lacks reads 0 and cannot be set.
    uint16_t listHead(ChildList list) const;
    void setListHead(ChildList list, uint16_t child);

    friend bool operator==(const IconHeader&, const IconHeader&) = default;
};

/// What walks and searches read of a header, kept apart from the rest so that a pass through many icons
/// touches few cache lines. It always holds what the whole header holds.
struct IconTreeFields {
    uint32_t titleOffset = 0;
    uint16_t parent = 0;
    uint16_t nextSibling = 0;
    uint16_t firstChild = 0;
    uint16_t linkIndex = 0;  ///< Of a type that can be linked to a library; 0 for the others.
    IconType type = IconType::Free;
    AttachKind attachKind = AttachKind::None;

    static IconTreeFields of(const IconHeader& header, uint16_t iconNumber);

    friend bool operator==(const IconTreeFields&, const IconTreeFields&) = default;
};

/// The stored form, without padding. Reading needs the first 10 bytes; missing settings read as 0.
Bytes storeIconHeader(const IconHeader& header, uint16_t iconNumber);
std::optional<IconHeader> readIconHeader(ByteView bytes, uint16_t iconNumber);

/// All zero for an id that names no icon. The reference lasts while the file is open.
const IconHeader& iconHeader(IconId icon);
/// The same for the fields that walks read.
const IconTreeFields& iconTreeFields(IconId icon);

/// Replaces the whole header, links and title offset included. False when the file has no such number.
bool iconWriteHeader(IconId icon, const IconHeader& header);

/// What undo keeps of an icon's header.
struct IconHeaderImage {
    IconHeader header;
    std::string title;  ///< Empty for a Navigate icon whose title is generated.
};

IconHeaderImage iconHeaderToMemory(IconId icon);
/// Restores the settings and the title, unless the icon's links have changed since.
bool iconHeaderFromMemory(IconId icon, const IconHeaderImage& image);

}  // namespace loom
