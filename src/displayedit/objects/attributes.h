#pragma once

// What the palettes and the Text menu show and set: the attributes of the selected objects, and the defaults
// that new objects get.

#include <string>

#include "core/ids.h"
#include "graphics/shapes/graphic_style.h"
#include "text/object/text_object.h"

namespace loom {

/// Bits 0 to 6 of a mask are those of `FontStyle`: see `maskOf`.
enum class Attribute : uint32_t {
    Face = 0x100,
    FontSize = 0x200,
    Scrolling = 0x400,
    Alignment = 0x800,
    NumberFormat = 0x1000,
    Mode = 0x2000,
    PenColor = 0x4000,        ///< Also the colour of text.
    FillBackground = 0x8000,  ///< Also the background of text.
    Border = 0x10000,
    Smoothing = 0x20000,
    Arrows = 0x100000,
    PenSize = 0x200000,
    PenPattern = 0x400000,
    PenBackground = 0x800000,
    FillOn = 0x1000000,
    FillPattern = 0x2000000,
    FillColor = 0x4000000,
    KeepsLineBreaks = 0x40000000,
};
using AttributeMask = Flags<Attribute>;

constexpr AttributeMask maskOf(FontStyles styles) { return AttributeMask::fromBits(styles.bits()); }
constexpr FontStyles fontStylesIn(AttributeMask mask) {
    return FontStyles::fromBits(uint16_t(mask.bits())) & kAllFontStyles;
}

inline constexpr AttributeMask kAllAttributes = AttributeMask::fromBits(UINT32_MAX);
inline constexpr AttributeMask kTextObjectAttributes =
    maskOf(kAllFontStyles) | Attribute::Face | Attribute::FontSize | Attribute::Scrolling |
    Attribute::Alignment | Attribute::NumberFormat | Attribute::Mode | Attribute::PenColor |
    Attribute::FillBackground | Attribute::Border | Attribute::Smoothing | Attribute::KeepsLineBreaks;

struct TextSettings {
    ParaAlign alignment = ParaAlign::Left;
    uint32_t numberFormat = 0;
    std::string face{};
    int size = 0;
    FontStyles styles{};
    int16_t border = kNoTextBorder;
    bool scrolling = false;
    bool smooth = false;
    bool keepsLineBreaks = false;
};

struct Attributes {
    GraphicStyle style{};
    TextSettings text{};
};

/// `known` names the values that count.
struct KnownAttributes : Attributes {
    AttributeMask known;
};

/// Those that all selected objects share are known. The values are those of the first object that has the
/// attribute, or else the defaults.
KnownAttributes tbGetAttributes(AttributeMask wanted = kAllAttributes);
/// Changes the selected objects, as one undo step, and the defaults.
void tbSetAttributes(AttributeMask which, const Attributes& values);
void tbMergeAttributes(AttributeMask which, Attributes& to, const Attributes& from);

enum class ColorRole : uint8_t { Pen, Fill, Background };
/// A colour of the fill also switches the fill on, if it is off throughout.
void tbApplyColour(Color color, ColorRole role);

// ---- The defaults

const Attributes& tbGetDefaultAttributes();
void tbSetDefaultAttributes(const Attributes& defaults);
/// Face, size, style and number format become those of the file's default text style.
void tbTakeDefaultStyle(FileIndex file);

/// What an edited object with attributes implements.
class AttributeHolder {
public:
    virtual ~AttributeHolder() = default;

    struct Report : Attributes {
        AttributeMask has;
        AttributeMask mixed;  ///< Those for which it has no single value.
    };
    virtual Report reportAttributes() = 0;
    virtual AttributeMask acceptedAttributes() const = 0;
    /// Adds to the undo step what puts these attributes back, or more of them.
    virtual void recordAttributes(AttributeMask which) = 0;
    virtual void applyAttributes(AttributeMask which, const Attributes& values) = 0;
};

}  // namespace loom
