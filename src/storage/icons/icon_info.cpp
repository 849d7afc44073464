// The accessors of icon_info.h that are built on the selectors.

#include "storage/icons/icon_info.h"

#include <algorithm>

#include "core/time/seconds.h"
#include "platform/base/arithmetic.h"
#include "platform/windows/keys.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

// The limits for a response area as it is read; what is stored may lie outside them.
constexpr int kLowestAreaCoordinate = -1000;
constexpr int kHighestAreaCoordinate = 2000;

// Each of these attach kinds has a flag of its own. For the others there is none, so the flag
// reads as false and setting it does nothing.
std::optional<IconFlag> areaByExpressionsFlag(IconId icon) {
    switch (iconAttachKind(icon)) {
    case AttachKind::HotSpot: return sel::kHotAreaByExpressions;
    case AttachKind::TargetArea: return sel::kTargetAreaByExpressions;
    case AttachKind::Button: return sel::kButtonAreaByExpressions;
    default: return std::nullopt;
    }
}

void releasePictureRecords(RecordId picture) {
    // A picture that cannot be read counts as empty, and then no records are released.
    const Bytes bytes = rmCopyRecord(picture).valueOr({});
    if (!bytes.empty() && iconHosts().pictures) iconHosts().pictures->releaseRecords(picture.file(), bytes);
}

}  // namespace

// The file is marked as modified even when a held key keeps the icon's time from being stamped.
// Observers are told only of icons within the file's library tree.
void iconChanged(IconId icon) {
    iconStampModified(icon);
    fileSetModified(icon.file());
    if (iconIsWithin(icon, libraryRoot(icon.file()))) {
        notifyIconObservers(&IconObserver::libraryIconChanged, icon);
    }
}

uint32_t iconModifiedTime(IconId icon) {
    return iconIsValid(icon) ? slotState(icon.file())->states.get(icon.number()).modifiedTime : 0;
}

void iconSetModifiedTime(IconId icon, uint32_t time) {
    if (!iconIsValid(icon)) return;
    auto& states = slotState(icon.file())->states;
    // The state is replaced as a whole, so the flags are read back in to survive a change of the
    // time.
    states.set(icon.number(), {time, states.get(icon.number()).flags});
}

void iconStampModified(IconId icon) {
    if (!keyModifiers().hasAny(KeyModifier::Control | KeyModifier::Shift))
        iconSetModifiedTime(icon, secondsNow());
}

void iconSetAttachKind(IconId icon, AttachKind kind) {
    const IconAttachData former = iconGetAttachData(icon);
    // The first byte holds the options that all kinds share.
    if (kind != former.kind) iconSetAttachData(icon, {kind, {former.extension[0]}});
}

IconAttachData iconGetAttachData(IconId icon) {
    return {iconHeader(icon).attachKind, iconHeader(icon).attachExtension};
}

void iconSetAttachData(IconId icon, const IconAttachData& data) {
    if (!iconIsValid(icon)) return;
    // Edits a copy of the header, which keeps the links and the title. Writing it back clears the
    // extension bytes that the new kind does not use.
    IconHeader header = iconHeader(icon);
    header.attachKind = data.kind;
    header.attachExtension = data.extension;
    iconWriteHeader(icon, header);
}

Rect iconGetResponseRect(IconId icon) {
    if (!attachKindHasArea(iconAttachKind(icon))) return {};
    const Rect stored = ByteReader(iconReadExtension(icon, sel::kResponseArea)).rect16();
    // The left and top edges are limited first, as they are the lower bounds for the other two. A
    // stored left of 500 and right of 300 give 500 for both, an area without width.
    const int left = std::clamp<int>(stored.left, kLowestAreaCoordinate, kHighestAreaCoordinate);
    const int top = std::clamp<int>(stored.top, kLowestAreaCoordinate, kHighestAreaCoordinate);
    return {left, top, std::clamp<int>(stored.right, left, kHighestAreaCoordinate),
            std::clamp<int>(stored.bottom, top, kHighestAreaCoordinate)};
}

void iconSetResponseRect(IconId icon, const Rect& area) {
    if (!attachKindHasArea(iconAttachKind(icon))) return;
    ByteWriter out;
    // The order is the one in which the rectangle is read back. A coordinate of 40000 is stored as
    // 32767 rather than wrapping to a negative number, and then reads as 2000.
    for (int coordinate : {area.left, area.top, area.right, area.bottom})
        out.i16(saturate<int16_t>(coordinate));
    iconWriteExtension(icon, sel::kResponseArea, out.view());
    iconChanged(icon);
}

bool iconGetResponseFlag(IconId icon) {
    const auto flag = areaByExpressionsFlag(icon);
    return flag && iconGetInfo(icon, *flag);
}

void iconSetResponseFlag(IconId icon, bool on) {
    if (const auto flag = areaByExpressionsFlag(icon)) iconSetInfo(icon, *flag, on);
}

RecordId iconContentRecord(IconId icon) {
    if (!iconHasContentRecord(icon)) return {};
    // A stored number of 0 gives the null id, which callers test to see whether there is any
    // content.
    return RecordId(icon.file(), 0).withNumber(iconGetInfo(icon, sel::kContentRecordNumber));
}

RecordId iconNewContentRecord(IconId icon) {
    // An existing record is returned as it is, and an icon that cannot have one gets the null id.
    if (!iconHasContentRecord(icon) || iconContentRecord(icon)) return iconContentRecord(icon);
    const RecordType type =
        iconType(icon) == IconType::Sprite ? RecordType::SpriteMedia : RecordType::Picture;
    const RecordId record = rmNewRecord(icon.file(), type).valueOr({});
    // If no record could be made, this stores 0 and the null id is returned.
    iconSetInfo(icon, sel::kContentRecordNumber, record.number());
    return record;
}

void iconDeleteContentRecord(IconId icon) {
    const RecordId record = iconContentRecord(icon);
    if (!record) return;
    // The picture has to be read to find the records it refers to, so they are released before it
    // is deleted. Sprite data is deleted without this step.
    if (iconType(icon) != IconType::Sprite) releasePictureRecords(record);
    rmDeleteRecord(record);
    // Without this the icon would go on naming a deleted record.
    iconSetInfo(icon, sel::kContentRecordNumber, 0);
}

// Read from the compact fields, which hold 0 for a type that cannot be linked.
uint16_t iconLinkIndex(IconId icon) { return iconTreeFields(icon).linkIndex; }

void iconSetLinkIndex(IconId icon, uint16_t link) {
    // Other types are left alone, in keeping with the 0 that `iconLinkIndex` gives for them.
    if (iconTypeIsLinkable(iconType(icon))) iconSetInfo(icon, sel::kLinkNumber, link);
}

std::string iconGetDescription(IconId icon) { return iconPropGetString(icon, PropertyTag::Description); }

bool iconSetDescription(IconId icon, std::string_view text) {
    return !failed(iconPropSetString(icon, PropertyTag::Description, text));
}

}  // namespace loom
