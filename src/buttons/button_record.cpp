/*
 * Works out which state supplies a part of a button, derives its geometry from that, and converts
 * records and author information to and from bytes of fixed length. `buttonStatePart` is the base
 * for the rest: a borrowed part is looked up through `buttonFallback`, which needs a single step
 * because its search ends at Up. The writing and reading functions mirror each other field by
 * field, so a change to one needs the same change in the other and in the size constants.
 */
#include "buttons/button_record.h"

#include "core/text/strings.h"
#include "text/fonts/character_map.h"

namespace loom {
namespace {

constexpr uint8_t kHiddenInfo = 0x01;

struct PartFlags {
    ButtonStateFlag owns;
    ButtonStateFlag borrows;
};

constexpr PartFlags flagsOf(ButtonPart part) {
    using enum ButtonStateFlag;
    switch (part) {
    case ButtonPart::Graphic: return {OwnsGraphic, BorrowsGraphic};
    case ButtonPart::Label: return {OwnsLabel, BorrowsLabel};
    default: return {OwnsSound, BorrowsSound};
    }
}

bool namesAreTranslated() { return characterMap().flags.has(CharMapFlag::Calculations); }

// True for a transparent button, for own images at different offsets, and for a label that has no
// image behind it or reaches beyond it. With an image of 40 by 20 at (0, 0), a label that ends at
// x = 45 makes the button irregular.
bool isIrregular(const ButtonRecord& button) {
    if (button.flags.has(ButtonFlag::Transparent)) return true;
    std::optional<Point> commonOffset;
    for (const ButtonState state : kButtonStates) {
        const ButtonStateEntry& entry = button[state];
        const bool ownsImage = entry.owns(ButtonPart::Graphic);
        // The first state with its own image sets the offset that the later ones must share.
        if (ownsImage && !commonOffset) commonOffset = entry.imageOffset;
        if (ownsImage && entry.imageOffset != *commonOffset) return true;
        if (!entry.owns(ButtonPart::Label)) continue;
        // A label over a borrowed graphic passes only if the button has a picture; the offset is
        // then taken from the state that lends it.
        if (!ownsImage && !(entry.borrows(ButtonPart::Graphic) && button.picture != 0)) return true;
        const Point offset = button[buttonStatePart(button, state, ButtonPart::Graphic)].imageOffset;
        if (!Rect::at(offset, button.size).contains(entry.labelRect)) return true;
    }
    return false;
}

}  // namespace

bool ButtonStateEntry::owns(ButtonPart part) const { return flags.has(flagsOf(part).owns); }
bool ButtonStateEntry::borrows(ButtonPart part) const { return flags.has(flagsOf(part).borrows); }
void ButtonStateEntry::setOwns(ButtonPart part, bool on) { flags.set(flagsOf(part).owns, on); }
void ButtonStateEntry::setBorrows(ButtonPart part, bool on) { flags.set(flagsOf(part).borrows, on); }

ButtonRecord buttonNewRecord() {
    using enum ButtonStateFlag;
    ButtonRecord button{.flags = ButtonFlag::Imported};
    for (ButtonStateEntry& entry : button.states) entry.flags = BorrowsGraphic | BorrowsLabel | BorrowsSound;
    // Up is where borrowing ends, so it must not borrow itself.
    button[ButtonState::Up].flags = {};
    return button;
}

// The first five states refer to Up. DownChecked refers to Down unless Down borrows this part too,
// then to UpChecked on the same condition, and finally to Up. A candidate that shows nothing is
// accepted, since it does not borrow.
ButtonState buttonFallback(const ButtonRecord& button, ButtonState state, ButtonPart part) {
    if (state <= ButtonState::UpChecked) return ButtonState::Up;
    for (const ButtonState candidate : {withCheck(state, false), ButtonState::UpChecked})
        if (!button[candidate].borrows(part)) return candidate;
    return ButtonState::Up;
}

ButtonState buttonStatePart(const ButtonRecord& button, ButtonState state, ButtonPart part) {
    return button[state].borrows(part) ? buttonFallback(button, state, part) : state;
}

bool buttonShows(const ButtonRecord& button, ButtonState state, ButtonPart part) {
    return button[buttonStatePart(button, state, part)].owns(part);
}

Rect buttonBandRect(Size imageSize, int band) {
    // One extra row follows band 0 and no other: with a height of 20 the bands start at 0, 21, 41
    // and 61.
    return Rect::at({0, band * imageSize.height + (band > 0 ? 1 : 0)}, imageSize);
}

// The least x and the least y may come from different items: an image at (5, 3) and a label at
// (-2, 4) give the shift (2, -3). Borrowed parts do not count, and a button that owns neither kind
// gives no shift.
Point buttonOriginShift(const ButtonRecord& button) {
    std::optional<Point> least;
    const auto include = [&](Point corner) {
        least = least ? Point{std::min(least->x, corner.x), std::min(least->y, corner.y)} : corner;
    };
    for (const ButtonStateEntry& entry : button.states) {
        if (entry.owns(ButtonPart::Graphic)) include(entry.imageOffset);
        if (entry.owns(ButtonPart::Label)) include(entry.labelRect.topLeft());
    }
    return -least.value_or(Point{});
}

void buttonUpdateIrregular(ButtonRecord& button) {
    button.flags.set(ButtonFlag::Irregular, isIrregular(button));
}

std::string buttonGetName(const ButtonInfo& info) {
    const bool foreign = info.nameCharset != 0 && info.nameCharset != raw(TextPlatform::Own);
    return foreign && namesAreTranslated() ? charmapTranslate(info.name, TextPlatform::Other) : info.name;
}

void buttonSetName(ButtonInfo& info, std::string_view name) {
    info.name = strEllipsize(name, kButtonNameSize - 1);
    // Tests the name after it was cut. Plain ASCII needs no translation and is stored with 0.
    info.nameCharset = namesAreTranslated() && textHasHighChars(info.name) ? raw(TextPlatform::Own) : 0;
}

Bytes buttonRecordToBytes(const ButtonRecord& button) {
    // Ten bytes, then 18 for each of the eight states, make the 154 of `kButtonRecordSize`. The
    // zero after the alignment is filler, which reading skips.
    ByteWriter out;
    out.u8(button.flags.bits()).u8(button.imageDepth).u16(button.size.width).u16(button.size.height);
    out.u16(button.picture).u16(button.soundRecord);
    for (const ButtonStateEntry& entry : button.states) {
        out.u8(entry.flags.bits()).u8(entry.band).u8(raw(entry.labelAlign)).u8(0);
        out.rect16(entry.labelRect).point16(entry.imageOffset).u16(entry.labelStyle);
    }
    return out.take();
}

std::optional<ButtonRecord> buttonRecordFromBytes(ByteView stored) {
    if (stored.size() != kButtonRecordSize) return std::nullopt;
    ByteReader in(stored);
    // Braced initialisers are evaluated from left to right, so the order of the members here is
    // the order in which the bytes are read.
    ButtonRecord button{.flags = Flags<ButtonFlag>::fromBits(in.u8()),
                        .imageDepth = in.u8(),
                        .size = {in.u16(), in.u16()},
                        .picture = in.u16(),
                        .soundRecord = in.u16()};
    for (ButtonStateEntry& entry : button.states) {
        entry = {.flags = Flags<ButtonStateFlag>::fromBits(in.u8()),
                 .band = in.u8(),
                 .labelAlign = ButtonLabelAlign(in.u8()),
                 .labelRect = in.skip(1).rect16(),
                 .imageOffset = in.point16(),
                 .labelStyle = in.u16()};
    }
    return button;
}

Bytes buttonInfoToBytes(const ButtonInfo& info) {
    ByteWriter out;
    // 88 bytes with the name, then ten for each of the eight states, make 168. Only the lowest bit
    // of the first byte carries a meaning here; others are dropped when information is read and
    // written again.
    out.u8(info.hidden ? kHiddenInfo : 0).u8(info.nameCharset).i16(info.useCount);
    out.fixedText(info.name, kButtonNameSize).u32(info.pictureChecksum);
    for (const ButtonInfo::State& state : info.states)
        out.u16(0).u16(state.imageSize.width).u16(state.imageSize.height).u32(state.soundChecksum);
    return out.take();
}

std::optional<ButtonInfo> buttonInfoFromBytes(ByteView stored) {
    if (stored.size() != kButtonInfoSize) return std::nullopt;
    ByteReader in(stored);
    ButtonInfo info{.hidden = (in.u8() & kHiddenInfo) != 0,
                    .nameCharset = in.u8(),
                    .useCount = in.i16(),
                    .name = std::string(in.fixedText(kButtonNameSize)),
                    .pictureChecksum = in.u32()};
    for (ButtonInfo::State& state : info.states) state = {{in.skip(2).u16(), in.u16()}, in.u32()};
    return info;
}

}  // namespace loom
