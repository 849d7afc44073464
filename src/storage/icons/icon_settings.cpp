// Reading and writing by selector (icon_info.h).

#include <algorithm>

#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

/// The attributes that are bit fields of an icon's entry in the state table, and of its per-icon word.
constexpr IconSelector kStateMayHoldReferences{0x0001};
// Shift 1 and mask 0x02, which is bit 1 of the flags byte. Kind and offset stay 0 because these
// codes are used only with `readFrom` and `writtenInto`, never passed to `iconGetSetting`.
constexpr IconSelector kStateNamedInExpression{0x0102};
// Shift 2 and mask 0x3C, which is bits 2 to 5 and has room for the 16 colours. Green, 3, is held
// as 0x0C.
constexpr IconSelector kStateColor{0x023C};
constexpr uint32_t kLinkedMarkBit = 1;

bool isAttachSelector(IconSelector selector) {
    return selector.kind() == SelectorKind::AttachBits || selector.kind() == SelectorKind::AttachBytes;
}

/// The bytes of `header` that a selector covers; none when they lie outside its extension.
template <class Header>
auto extensionBytes(Header& header, IconId icon, IconSelector selector, size_t count) {
    // The arrays in the header are cut to the length that this attach kind or icon type really
    // uses, so a selector meant for another type cannot reach bytes beyond it.
    const auto extension =
        isAttachSelector(selector)
            ? std::span(header.attachExtension).first(attachExtensionSize(header.attachKind))
            : std::span(header.typeExtension).first(typeExtensionSize(header.type, icon.number()));
    // A field must fit as a whole: in an extension of 4 bytes, 2 bytes at offset 3 give an empty
    // span. Callers take that as "not there", reading 0 or writing nothing.
    const bool fits = header.type != IconType::Free && selector.offset() + count <= extension.size();
    return fits ? extension.subspan(selector.offset(), count) : extension.first(0);
}

// In the bit kinds the low byte of the code is a mask, not a count. Without this test a mask of
// 0x3C would be taken for a size of 60 bytes.
bool coversWholeBytes(IconSelector selector) {
    return selector.kind() == SelectorKind::AttachBytes || selector.kind() == SelectorKind::TypeBytes;
}

std::optional<IconSelector> pauseField(IconId icon) {
    if (iconType(icon) == IconType::Interaction) return sel::kInteractionPause;
    if (iconIsDecisionPath(icon)) return sel::kPathPause;
    return std::nullopt;
}

std::optional<IconSelector> positioningField(IconId icon) {
    switch (iconType(icon)) {
    case IconType::Display:
    case IconType::Sprite: return sel::kDisplayPositioning;
    // A Motion icon has its motion type in the place of a positioning.
    case IconType::Motion: return sel::kStoredMotionType;
    case IconType::Interaction: return sel::kInteractionPositioning;
    case IconType::Movie: return sel::kMoviePositioning;
    default: return std::nullopt;
    }
}

std::optional<IconSelector> directToScreenField(IconId icon) {
    switch (iconType(icon)) {
    case IconType::Display:
    case IconType::Sprite: return sel::kDisplayDirectToScreen;
    case IconType::Interaction: return sel::kInteractionDirectToScreen;
    case IconType::Movie: return sel::kMovieDirectToScreen;
    default: return std::nullopt;
    }
}

/// The bit field that a computed attribute stands for in this icon, if it stands for one.
std::optional<IconSelector> fieldOfAttribute(IconId icon, unsigned attribute) {
    switch (attribute) {
    case sel::kPause.code: return pauseField(icon);
    case sel::kPositioning.code: return positioningField(icon);
    case sel::kDirectToScreen.code: return directToScreenField(icon);
    case sel::kEraseWhen.code:
        return iconType(icon) == IconType::Interaction ? sel::kInteractionEraseWhen : sel::kAttachedEraseWhen;
    case sel::kPreventErase.code:
        // An icon without content has no such bit. The empty result sends the callers on to the
        // `preventErase` flag in the header itself.
        if (iconHasContent(icon)) return sel::kContentPreventErase;
        return std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<IconSelector> stateFieldOfAttribute(unsigned attribute) {
    switch (attribute) {
    case sel::kMayHoldReferences.code: return kStateMayHoldReferences;
    case sel::kNamedInExpression.code: return kStateNamedInExpression;
    case sel::kIconColor.code: return kStateColor;
    default: return std::nullopt;
    }
}

// Tries three places in turn: a bit field that depends on the icon's type, the flags in the state
// table, then the header or the per-icon word. An attribute found in none of them reads as 0.
uint16_t getComputed(IconId icon, unsigned attribute) {
    // This goes back through `iconGetSetting`, so `fieldOfAttribute` must name a stored field; a
    // computed one that led back to itself would never end.
    if (const auto field = fieldOfAttribute(icon, attribute)) return iconGetSetting(icon, *field);
    // The slot is used without a check because `iconGetSetting` has already turned away invalid
    // icons.
    const SlotState& slot = *slotState(icon.file());
    if (const auto field = stateFieldOfAttribute(attribute)) {
        return field->readFrom(slot.states.get(icon.number()).flags);
    }
    switch (attribute) {
    case sel::kAttachKind.code: return raw(iconAttachKind(icon));
    case sel::kHasCalculation.code: return iconHeader(icon).hasCalculation;
    case sel::kPreventErase.code: return iconHeader(icon).preventErase;
    case sel::kLinkedMark.code: return slot.iconWords.get(icon.number()) & kLinkedMarkBit;
    default: return 0;
    }
}

// Looks in the same places and the same order as `getComputed`, so that a value is read back from
// where it was written. An unknown attribute is ignored.
void setComputed(IconId icon, unsigned attribute, uint16_t value) {
    if (const auto field = fieldOfAttribute(icon, attribute)) return iconSetSetting(icon, *field, value);
    SlotState& slot = *slotState(icon.file());
    if (const auto field = stateFieldOfAttribute(attribute)) {
        // The entry is read, changed in one field and written back whole, which keeps its other
        // flags.
        IconState state = slot.states.get(icon.number());
        state.flags = field->writtenInto(state.flags, value);
        return slot.states.set(icon.number(), state);
    }
    switch (attribute) {
    case sel::kAttachKind.code: iconSetAttachKind(icon, AttachKind(value & 0xF)); break;
    case sel::kHasCalculation.code:
        // Only the lowest bit counts here, so 2 stores false, while for the linked mark below any
        // value but 0 sets the bit.
        editIconHeader(icon, [value](IconHeader& header) { header.hasCalculation = value & 1; });
        break;
    case sel::kPreventErase.code:
        editIconHeader(icon, [value](IconHeader& header) { header.preventErase = value & 1; });
        break;
    case sel::kLinkedMark.code: {
        // The other bits of the per-icon word are carried over, as the word is written as a whole.
        const uint32_t others = slot.iconWords.get(icon.number()) & ~kLinkedMarkBit;
        slot.iconWords.set(icon.number(), others | (value ? kLinkedMarkBit : 0));
        break;
    }
    }
}

uint16_t getBits(IconId icon, IconSelector selector) {
    // Callers ask any icon whether it is a function. On icon 1 the same bit is a setting of the file.
    const bool askedForFunction =
        selector.code == sel::kCalcIsFunction.code && icon.number() != kTopIconNumber;
    if (askedForFunction && iconType(icon) != IconType::Calc) return 0;
    const ByteView byte = extensionBytes(iconHeader(icon), icon, selector, 1);
    return byte.empty() ? 0 : selector.readFrom(byte[0]);
}

void setBits(IconId icon, IconSelector selector, uint16_t value) {
    const ByteView byte = extensionBytes(iconHeader(icon), icon, selector, 1);
    if (byte.empty()) return;
    // Bits of `value` that do not fit the mask are dropped, and the rest of the byte, which may
    // hold other settings, is kept.
    const uint8_t changed = selector.writtenInto(byte[0], value);
    // Writing the value that is already there does not open the header for editing.
    if (changed == byte[0]) return;
    // The span is found again in the header being edited, since `byte` is a read-only view.
    editIconHeader(icon, [&](IconHeader& header) { extensionBytes(header, icon, selector, 1)[0] = changed; });
}

uint16_t getBytes(IconId icon, IconSelector selector) {
    ByteReader in(iconReadExtension(icon, selector));
    if (selector.size() == 1) return in.u8();
    // Fields longer than two bytes do not fit the result and read as 0; `iconReadExtension` gives
    // their bytes.
    return selector.size() == 2 ? in.u16() : 0;
}

void setBytes(IconId icon, IconSelector selector, uint16_t value) {
    std::array<uint8_t, 2> bytes;
    writeAt(bytes, 0).u16(value);
    // A longer field is left alone rather than partly overwritten.
    if (selector.size() <= bytes.size())
        iconWriteExtension(icon, selector, ByteView(bytes).first(selector.size()));
}

}  // namespace

uint16_t iconGetSetting(IconId icon, IconSelector selector) {
    if (!iconIsValid(icon)) return 0;
    switch (selector.kind()) {
    // For a computed setting the low byte is the attribute's number. The kind, offset and shift of
    // such a code are 0, so the number can be compared with the whole `code` in the switches
    // above.
    case SelectorKind::Computed: return getComputed(icon, selector.mask());
    case SelectorKind::AttachBits:
    case SelectorKind::TypeBits: return getBits(icon, selector);
    case SelectorKind::AttachBytes:
    case SelectorKind::TypeBytes: return getBytes(icon, selector);
    }
    // Reached when the top byte of the code is none of the five kinds.
    return 0;
}

void iconSetSetting(IconId icon, IconSelector selector, uint16_t value) {
    if (!iconIsValid(icon)) return;
    switch (selector.kind()) {
    case SelectorKind::Computed: return setComputed(icon, selector.mask(), value);
    case SelectorKind::AttachBits:
    case SelectorKind::TypeBits: return setBits(icon, selector, value);
    case SelectorKind::AttachBytes:
    case SelectorKind::TypeBytes: return setBytes(icon, selector, value);
    }
}

ByteView iconReadExtension(IconId icon, IconSelector selector) {
    if (!coversWholeBytes(selector)) return {};
    return extensionBytes(iconHeader(icon), icon, selector, selector.size());
}

bool iconWriteExtension(IconId icon, IconSelector selector, ByteView bytes) {
    // The length must be exactly that of the field. Empty input is refused by itself, because a
    // field that the icon lacks also has length 0 and the two would count as a match.
    if (bytes.empty() || iconReadExtension(icon, selector).size() != bytes.size()) return false;
    return editIconHeader(icon, [&](IconHeader& header) {
        std::ranges::copy(bytes, extensionBytes(header, icon, selector, bytes.size()).begin());
    });
}

}  // namespace loom
