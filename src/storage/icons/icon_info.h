#pragma once

// The small settings of an icon, by selector:
//
//     if (iconGetInfo(icon, sel::kMovable) == Movable::Never) iconSetInfo(icon, sel::kErasePrevious, true);
//
// A setting that the icon does not have reads as zero, and writing it does nothing.

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/icons/icon_header.h"
#include "storage/icons/selectors.h"

namespace loom {

/// Selectors of whole bytes reach one or two bytes only; for more see `iconReadExtension`.
uint16_t iconGetSetting(IconId icon, IconSelector selector);
void iconSetSetting(IconId icon, IconSelector selector, uint16_t value);

template <class T>
T iconGetInfo(IconId icon, IconField<T> field) {
    return static_cast<T>(iconGetSetting(icon, field));
}

/// Does not announce the change; see `iconChanged`.
template <class T>
void iconSetInfo(IconId icon, IconField<T> field, std::type_identity_t<T> value) {
    iconSetSetting(icon, field, static_cast<uint16_t>(value));
}

/// The bytes that a selector of whole bytes names; empty when they are not all within the extension.
ByteView iconReadExtension(IconId icon, IconSelector selector);
/// `bytes` must be as many as the selector says.
bool iconWriteExtension(IconId icon, IconSelector selector, ByteView bytes);

/// Announces that anything of the icon was edited: stamps its time, marks its file as modified and has a
/// library's window refreshed.
void iconChanged(IconId icon);

/// The time of the last change, in the program's count of seconds; 0 for none.
uint32_t iconModifiedTime(IconId icon);
void iconSetModifiedTime(IconId icon, uint32_t time);
/// Sets it to now, unless Ctrl or Shift is held.
void iconStampModified(IconId icon);

// ---- Attached icons

/// Keeps the options that all kinds share (erase, branching, judging, perpetual) and clears the rest.
void iconSetAttachKind(IconId icon, AttachKind kind);

/// What undo keeps of the way an icon is attached.
struct IconAttachData {
    AttachKind kind = AttachKind::None;
    std::array<uint8_t, kMaxAttachExtension> extension{};
};

IconAttachData iconGetAttachData(IconId icon);
void iconSetAttachData(IconId icon, const IconAttachData& data);

/// The stored area of a response, limited to -1000..2000 and never inside out; all zero when it has none.
Rect iconGetResponseRect(IconId icon);
/// Announces the change.
void iconSetResponseRect(IconId icon, const Rect& area);

/// Of a Hot Spot, Target Area or Button response: expressions give its area, not the stored rectangle.
bool iconGetResponseFlag(IconId icon);
void iconSetResponseFlag(IconId icon, bool on);

// ---- Content

/// The record with the display objects of a Display or Interaction icon, or the data of a Sprite.
RecordId iconContentRecord(IconId icon);
/// The same, but an icon of those types that has none is given an empty record.
RecordId iconNewContentRecord(IconId icon);
/// Deletes it together with the records that its picture refers to.
void iconDeleteContentRecord(IconId icon);

/// The link number of an icon whose link could not be carried into its file.
inline constexpr uint16_t kUnresolvedLink = 0xFFFF;

/// The icon's number in its file's table of library links; 0 when it is not linked.
uint16_t iconLinkIndex(IconId icon);
void iconSetLinkIndex(IconId icon, uint16_t link);

std::string iconGetDescription(IconId icon);
bool iconSetDescription(IconId icon, std::string_view text);

}  // namespace loom
