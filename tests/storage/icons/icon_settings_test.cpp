// What each selector reads and writes, checked against the bytes of the header.

#include <gtest/gtest.h>

#include "storage/icons/icon_header.h"
#include "storage/icons/icon_info.h"
#include "storage/slots/file_slot.h"
#include "support/test_course.h"

namespace loom {
namespace {

class IconSettings : public testing::Test, protected TestCourse {
protected:
    /// An icon of the type, hung from a parent of `parentType` with `kind` when that is not Free.
    static IconId make(IconType type, IconType parentType, AttachKind kind) {
        // Free as the parent type means no parent, and the icon goes straight into the course.
        // With a parent but the kind None it becomes a plain child, and otherwise it is attached
        // with that kind.
        if (parentType == IconType::Free) return add(type, "x");
        const IconId parent = add(parentType, "p");
        return kind == AttachKind::None ? addTo(parent, type, "x") : attach(parent, kind, type, "x");
    }
};

/// Where a computed attribute lives for one kind of icon: the bit field that it stands for, a flag of
/// the header's first word, or nowhere.
struct ComputedCase {
    const char* what;
    IconType type;
    IconType parentType;
    AttachKind kind;
    // The number tested is the same for all icons, but its place depends on the type or on the
    // parent. Attribute 5, for example, is found through one selector in a Display and another in
    // an Interaction.
    unsigned attribute;
    uint32_t field;                    ///< A selector of kind 1 or 2; 0 for none.
    bool IconHeader::*flag = nullptr;  ///< A flag of the first word instead.
};

constexpr IconType kNone = IconType::Free;

// A row with neither a field nor a flag expects the write to change nothing and the read to give
// 0. The parent matters as well: a Map has a pause on a Decision path but none as a response. The
// last two rows use attribute numbers that must be ignored.
const ComputedCase kComputedCases[] = {
    {"pause of an Interaction", IconType::Interaction, kNone, AttachKind::None, 4, 0x02080640},
    {"pause of a Decision path", IconType::Map, IconType::Decision, AttachKind::DecisionPath, 4, 0x01000520},
    {"pause of a response", IconType::Map, IconType::Interaction, AttachKind::Button, 4, 0},
    {"pause of a Calc", IconType::Calc, kNone, AttachKind::None, 4, 0},
    {"positioning of a Display", IconType::Display, kNone, AttachKind::None, 5, 0x020604F0},
    {"positioning of a Sprite", IconType::Sprite, kNone, AttachKind::None, 5, 0x020604F0},
    {"motion type", IconType::Motion, kNone, AttachKind::None, 5, 0x020004F0},
    {"positioning of an Interaction", IconType::Interaction, kNone, AttachKind::None, 5, 0x020704F0},
    {"positioning of a Movie", IconType::Movie, kNone, AttachKind::None, 5, 0x020404F0},
    {"positioning of a Wait", IconType::Wait, kNone, AttachKind::None, 5, 0},
    {"erase of an Interaction", IconType::Interaction, kNone, AttachKind::None, 7, 0x02080430},
    {"erase of a response", IconType::Map, IconType::Interaction, AttachKind::HotSpot, 7, 0x010006C0},
    {"erase of a path", IconType::Display, IconType::Decision, AttachKind::DecisionPath, 7, 0x010006C0},
    {"erase of a Wait on a flowline", IconType::Wait, kNone, AttachKind::None, 7, 0},
    {"prevent erase of a Display", IconType::Display, kNone, AttachKind::None, 9, 0x02030410},
    {"prevent erase of an Interaction", IconType::Interaction, kNone, AttachKind::None, 9, 0x02030410},
    {"prevent erase of a Movie", IconType::Movie, kNone, AttachKind::None, 9, 0x02030410},
    {"prevent erase of a Sprite", IconType::Sprite, kNone, AttachKind::None, 9, 0x02030410},
    {"prevent erase of a Sound", IconType::Sound, kNone, AttachKind::None, 9, 0, &IconHeader::preventErase},
    {"prevent erase of a Map", IconType::Map, kNone, AttachKind::None, 9, 0, &IconHeader::preventErase},
    {"direct to screen of a Display", IconType::Display, kNone, AttachKind::None, 10, 0x02060204},
    {"direct to screen of a Sprite", IconType::Sprite, kNone, AttachKind::None, 10, 0x02060204},
    {"direct to screen of an Interaction", IconType::Interaction, kNone, AttachKind::None, 10, 0x02080102},
    {"direct to screen of a Movie", IconType::Movie, kNone, AttachKind::None, 10, 0x02050204},
    {"direct to screen of a Calc", IconType::Calc, kNone, AttachKind::None, 10, 0},
    {"attached calculation", IconType::Wait, kNone, AttachKind::None, 1, 0, &IconHeader::hasCalculation},
    {"no such attribute", IconType::Display, kNone, AttachKind::None, 11, 0},
    {"another attribute", IconType::Interaction, kNone, AttachKind::None, 0xFF, 0},
};

TEST_F(IconSettings, ComputedAttributesReachExactlyTheirField) {
    for (const ComputedCase& c : kComputedCases) {
        SCOPED_TRACE(c.what);
        const IconId icon = make(c.type, c.parentType, c.kind);
        // The unused bits of the code are ignored.
        const IconSelector attribute{0x00ABCD00 | c.attribute};
        // A full copy of the header is the yardstick. Comparing it whole also catches a write that
        // reaches the right field but disturbs a neighbouring bit.
        const IconHeader before = iconHeader(icon);

        IconHeader expected = before;
        uint16_t full = 0;
        if (c.field) {
            const IconSelector field{c.field};
            const bool inAttach = field.kind() == SelectorKind::AttachBits;
            uint8_t& byte =
                inAttach ? expected.attachExtension[field.offset()] : expected.typeExtension[field.offset()];
            // Only the bits under the mask change. For 0x020604F0 the mask is 0xF0 and the shift
            // 4, so the byte gains 0xF0 and the value read back is 0xF0 >> 4 = 15.
            byte = field.writtenInto(byte, 0xFFFF);
            full = field.mask() >> field.shift();
        } else if (c.flag) {
            // A flag holds a single bit, so it can read back only as 1, although 0xFFFF is
            // written.
            expected.*c.flag = true;
            full = 1;
        }

        // 0xFFFF is wider than any field in the table, so this also shows that surplus bits are
        // cut off and do not spill over.
        iconSetInfo(icon, attribute, 0xFFFF);
        EXPECT_EQ(iconHeader(icon), expected);
        EXPECT_EQ(iconGetInfo(icon, attribute), full);
        if (c.field) {
            // Reading through the field's own selector proves that the attribute and the selector
            // mean the same bits.
            EXPECT_EQ(iconGetInfo(icon, IconSelector{c.field}), full);
        }
        iconSetInfo(icon, attribute, 0);
        // Writing 0 restores the header only because these fields are 0 in a new icon. A type with
        // another starting value would need a different check here.
        EXPECT_EQ(iconHeader(icon), before);
        EXPECT_EQ(iconGetInfo(icon, attribute), 0);
    }
}

TEST_F(IconSettings, AttributesOutsideTheHeaderKeepTheirRange) {
    const IconId icon = add(IconType::Display, "d");
    const IconHeader header = iconHeader(icon);

    // The cast makes a colour outside the range. The colour has four bits, so 0x1F is stored as
    // 0xF, and the fifth bit must not leak into the other settings.
    iconSetInfo(icon, sel::kIconColor, IconColor(0x1F));
    EXPECT_EQ(raw(iconGetInfo(icon, sel::kIconColor)), 0xF);
    iconSetInfo(icon, sel::kMayHoldReferences, true);
    iconSetInfo(icon, sel::kNamedInExpression, true);
    iconSetInfo(icon, sel::kLinkedMark, true);
    EXPECT_EQ(iconHeader(icon), header) << "none of them lives in the header";
    reopen();
    EXPECT_EQ(raw(iconGetInfo(icon, sel::kIconColor)), 0xF);
    EXPECT_TRUE(iconGetInfo(icon, sel::kMayHoldReferences));
    EXPECT_TRUE(iconGetInfo(icon, sel::kNamedInExpression));
    EXPECT_TRUE(iconGetInfo(icon, sel::kLinkedMark));
    // Clearing one mark after the reopen shows that each is kept separately: the colour and the
    // other mark have to stay.
    iconSetInfo(icon, sel::kNamedInExpression, false);
    EXPECT_EQ(raw(iconGetInfo(icon, sel::kIconColor)), 0xF);
    EXPECT_TRUE(iconGetInfo(icon, sel::kMayHoldReferences));
    EXPECT_FALSE(iconGetInfo(icon, sel::kNamedInExpression));
}

TEST_F(IconSettings, SelectorsOfBitsAndBytesReadOnlyWhatTheIconHas) {
    const IconId wait = add(IconType::Wait, "w");
    const IconId calc = add(IconType::Calc, "c");
    const IconId display = add(IconType::Display, "d");
    const IconId button = attach(add(IconType::Interaction, "i"), AttachKind::Button, IconType::Map, "b");
    const IconHeader waitBefore = iconHeader(wait);

    // The selector addresses bits that belong to the attachment. A Wait on the flowline has none,
    // so the write is dropped and the read gives 0.
    iconSetInfo(wait, IconSelector{0x01000102}, 1);
    EXPECT_EQ(iconGetInfo(wait, IconSelector{0x01000102}), 0) << "no attach kind";
    iconSetInfo(wait, IconSelector{0x05000001}, 1);
    EXPECT_EQ(iconHeader(wait), waitBefore) << "a kind above 4";
    EXPECT_EQ(iconGetInfo(wait, IconSelector{0x05000001}), 0);

    iconSetInfo(calc, sel::kCalcIsFunction, true);
    EXPECT_TRUE(iconGetInfo(calc, sel::kCalcIsFunction));
    // The selector was just used to set a bit in the Calc. For another type it has to answer
    // false, whatever that icon holds at the same place.
    EXPECT_EQ(iconGetInfo(display, sel::kCalcIsFunction), false);

    // The same kind-2 selector finds the same byte before and after the Display hangs from a button.
    iconSetInfo(display, IconSelector{0x020604F0}, 5);
    // The icon must leave its old list before it is linked under the Interaction, and it receives
    // its attach kind only once it hangs there.
    iconUnlink(display);
    iconLinkLast(display, iconParent(button));
    iconSetAttachKind(display, AttachKind::Button);
    EXPECT_EQ(iconGetInfo(display, IconSelector{0x020604F0}), 5);

    iconSetInfo(button, sel::kButtonNumber, 0x1234);
    EXPECT_EQ(iconGetInfo(button, sel::kButtonNumber), 0x1234);
    // The number is stored low byte first, so reading one byte at offset 12 gives 0x34 of 0x1234.
    EXPECT_EQ(iconGetInfo(button, IconSelector{0x030C0001}), 0x34);
    const IconHeader buttonBefore = iconHeader(button);
    // A selector can be well formed in its kind and offset and still be refused for its size, both
    // when writing and when reading.
    iconSetInfo(button, IconSelector{0x03010004}, 0xFFFF);
    EXPECT_EQ(iconHeader(button), buttonBefore) << "a size of 4 writes nothing";
    EXPECT_EQ(iconGetInfo(button, IconSelector{0x03010004}), 0);
    // Two bytes from offset 13 would end one byte past the button number, which fills 12 and 13.
    // Such a write is dropped whole, so not even the byte that lies inside changes.
    iconSetInfo(button, IconSelector{0x030D0002}, 0xFFFF);
    EXPECT_EQ(iconHeader(button), buttonBefore) << "beyond the extension";
}

}  // namespace
}  // namespace loom
