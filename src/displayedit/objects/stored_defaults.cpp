/*
 * Converts the default attributes to and from a fixed binary record, and keeps that record and the
 * grid switch as two numbered items of the course's settings. Loading falls back to the reset
 * values when the attributes cannot be read in full. The writer and the reader go through the same
 * layout field by field, so a change to one needs the same change in the other.
 */
#include "displayedit/objects/stored_defaults.h"

#include "displayedit/commands/grid.h"
#include "displayedit/objects/attributes.h"
#include "displayedit/palettes/palette_window.h"
#include "graphics/picture/pig_format.h"
#include "platform/text/code_page.h"
#include "storage/document/course.h"
#include "storage/groups/file_group.h"
#include "text/fonts/font_choices.h"

namespace loom {
namespace {

constexpr uint16_t kAttributesItem = 1;
constexpr uint16_t kGridItem = 3;
constexpr size_t kFaceSize = 32;
constexpr uint32_t kUsualNumberFormat = 0x8802;

enum class StoredTextFlag : uint16_t { Scrolling = 1, Smooth = 4 };

// The fields before the fill pattern take 4 bytes for the first four, 2 for the fill switch and 12
// for two colours and a zero, so the pattern starts at byte 18.
Bytes written(const Attributes& attributes) {
    const auto& [style, text] = attributes;
    ByteWriter out;
    out.u8(raw(style.mode)).u8(style.shapeFlags.bits()).u8(style.straightLine).u8(raw(style.arrows));
    out.u16(style.fillOn).u32(style.fillColor.value).u32(style.fillBackground.value).u32(0);
    out.bytes(style.fillPattern).u16(style.penOn).i16(style.penSize.width).i16(style.penSize.height);
    out.u32(style.penColor.value).u32(style.penBackground.value).bytes(style.penPattern);

    // Scrolling and smooth together are stored as 1 + 4 = 5.
    Flags<StoredTextFlag> flags;
    flags.set(StoredTextFlag::Scrolling, text.scrolling);
    flags.set(StoredTextFlag::Smooth, text.smooth);
    out.i16(raw(text.alignment)).u32(text.numberFormat).fixedText(text.face, kFaceSize).i16(text.size);
    return out.u16(text.styles.bits()).i16(text.border).u16(flags.bits()).u16(0).take();
}

std::optional<Attributes> read(ByteView stored) {
    ByteReader in(stored);
    // Braced initializers are evaluated from left to right, which is what makes these reads follow
    // the stored order. The shape flags, the straight line and the pen switch are written but
    // skipped here, so they keep the defaults of GraphicStyle.
    const GraphicStyle style{.mode = DrawMode(in.u8()),
                             .arrows = Arrows(in.skip(2).u8() & raw(Arrows::Both)),
                             .fillOn = in.u16() != 0,
                             .fillColor = {in.u32()},
                             .fillBackground = {in.u32()},
                             .fillPattern = pigReadPattern(in.skip(sizeof(uint32_t))),
                             .penSize = {in.skip(sizeof(uint16_t)).i16(), in.i16()},
                             .penColor = {in.u32()},
                             .penBackground = {in.u32()},
                             .penPattern = pigReadPattern(in)};
    // The mask drops stray bits from the alignment, and the face is copied into a string, so the
    // result does not depend on the stored bytes.
    TextSettings text{.alignment = ParaAlign(in.i16() & raw(ParaAlign::Justify)),
                      .numberFormat = in.u32(),
                      .face = std::string(in.fixedText(kFaceSize)),
                      .size = in.i16(),
                      .styles = FontStyles::fromBits(in.u16()) & kAllFontStyles,
                      .border = in.i16()};
    const auto flags = Flags<StoredTextFlag>::fromBits(in.u16());
    text.scrolling = flags.has(StoredTextFlag::Scrolling);
    text.smooth = flags.has(StoredTextFlag::Smooth);
    // One check after the last field covers the whole record: if the reader failed anywhere,
    // nothing of it is used.
    return in.skip(sizeof(uint16_t)).ok() ? std::optional(Attributes{style, text}) : std::nullopt;
}

}  // namespace

void tbResetAttributes() {
    const FaceAndSize font = fontSettingRead(DefaultFont::Text);
    // Fields that are not named here take the defaults of their types.
    tbSetDefaultAttributes({{.fillOn = false},
                            {.alignment = isDoubleByteMode() ? ParaAlign::Justify : ParaAlign::Left,
                             .numberFormat = kUsualNumberFormat,
                             .face = font.face,
                             .size = font.size}});
}

void tbLoadAttributes() {
    const std::optional<Attributes> stored = read(fg_get_item(tbSettingsRecord(), kAttributesItem));
    stored ? tbSetDefaultAttributes(*stored) : tbResetAttributes();
    tbTakeDefaultStyle(kCourseFile);
    const Bytes grid = fg_get_item(tbSettingsRecord(), kGridItem);
    tbSetGrid(ByteReader(grid).u16() != 0);
}

void tbSaveAttributes() {
    tbStoreSetting(kAttributesItem, written(tbGetDefaultAttributes()));
    // The temporary writer lives until the call returns, so its view stays valid that long.
    tbStoreSetting(kGridItem, ByteWriter().u16(tbGetGrid()).view());
}

}  // namespace loom
