/*
 * Reads and changes the attributes of the selected objects through `AttributeHolder`, and keeps
 * the defaults. A mask says which values of an `Attributes` record count, and one table of fields
 * serves both comparing and merging, with the font styles handled apart as bits. A change passes
 * from the mask through each object's accepted attributes to its undo record, then to the object,
 * and last into the defaults.
 */
#include "displayedit/objects/attributes.h"

#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "text/fonts/font_names.h"
#include "text/styles/style_table.h"

namespace loom {
namespace {

Attributes defaults;

/// Calls `visit` with each attribute but the font styles, and its field in both records.
template <typename Visit>
void forEachField(Attributes& a, const Attributes& b, Visit visit) {
    using enum Attribute;
    // An attribute missing from this list would be neither compared nor merged.
    visit(Mode, a.style.mode, b.style.mode);
    visit(Arrows, a.style.arrows, b.style.arrows);
    visit(PenSize, a.style.penSize, b.style.penSize);
    visit(PenPattern, a.style.penPattern, b.style.penPattern);
    visit(PenColor, a.style.penColor, b.style.penColor);
    visit(PenBackground, a.style.penBackground, b.style.penBackground);
    visit(FillOn, a.style.fillOn, b.style.fillOn);
    visit(FillPattern, a.style.fillPattern, b.style.fillPattern);
    visit(FillColor, a.style.fillColor, b.style.fillColor);
    visit(FillBackground, a.style.fillBackground, b.style.fillBackground);
    visit(Alignment, a.text.alignment, b.text.alignment);
    visit(NumberFormat, a.text.numberFormat, b.text.numberFormat);
    visit(Face, a.text.face, b.text.face);
    visit(FontSize, a.text.size, b.text.size);
    visit(Border, a.text.border, b.text.border);
    visit(Scrolling, a.text.scrolling, b.text.scrolling);
    visit(Smoothing, a.text.smooth, b.text.smooth);
    visit(KeepsLineBreaks, a.text.keepsLineBreaks, b.text.keepsLineBreaks);
}

AttributeMask differences(Attributes& a, const Attributes& b) {
    // Exclusive or leaves the styles that only one side has: bits 011 against 001 give 010. `a` is
    // not changed here; it is non-const only because `forEachField` takes it so.
    AttributeMask differing = maskOf(FontStyles::fromBits(a.text.styles.bits() ^ b.text.styles.bits()));
    forEachField(a, b,
                 [&](Attribute attribute, auto& x, const auto& y) { differing.set(attribute, x != y); });
    return differing;
}

enum class UndoRecording : uint8_t { Recorded, Unrecorded };

void setAttributes(AttributeMask which, const Attributes& values, UndoRecording recording) {
    tbForEachSelected<AttributeHolder>([&](AttributeHolder& object) {
        const AttributeMask accepted = which & object.acceptedAttributes();
        if (accepted.empty()) return;
        // Must come before the change, since the object records the values it has at that moment.
        if (recording == UndoRecording::Recorded) object.recordAttributes(accepted);
        object.applyAttributes(accepted, values);
    });
    tbRefitGroups();
    // Closed after the loop, so that one Undo takes back the change to all selected objects.
    if (recording == UndoRecording::Recorded) tbUndoCloseStep();
    // The defaults take the values even if no selected object accepted them. Keeping line breaks
    // is left out, as in `tbSetDefaultAttributes`.
    tbMergeAttributes(which.without(Attribute::KeepsLineBreaks), defaults, values);
    tbShowChanges();
}

}  // namespace

void tbMergeAttributes(AttributeMask which, Attributes& to, const Attributes& from) {
    forEachField(to, from, [which](Attribute attribute, auto& field, const auto& value) {
        if (which.has(attribute)) field = value;
    });
    const FontStyles styles = fontStylesIn(which);
    // Only the styles in the mask are replaced: with mask 011, old bits 101 and new bits 010, the
    // result is 100 | 010 = 110.
    to.text.styles = to.text.styles.without(styles) | (from.text.styles & styles);
}

KnownAttributes tbGetAttributes(AttributeMask wanted) {
    KnownAttributes shared{defaults, wanted};
    AttributeMask seen;
    tbForEachSelected<AttributeHolder>([&](AttributeHolder& object) {
        const AttributeHolder::Report report = object.reportAttributes();
        // Merging only what no earlier object had keeps the first object's value. It has to
        // precede the comparison, or the first object would be compared with the defaults. Sizes
        // 12, 12 and 14 leave the value 12, and the third object makes the size unknown.
        tbMergeAttributes(report.has.without(seen), shared, report);
        shared.known.clear(report.mixed | (differences(shared, report) & report.has));
        seen |= report.has;
    });
    // A wanted attribute that no object reported as held or mixed stays known, with its default;
    // with nothing selected that goes for all wanted ones.
    return shared;
}

void tbSetAttributes(AttributeMask which, const Attributes& values) {
    setAttributes(which, values, UndoRecording::Recorded);
}

void tbApplyColour(Color color, ColorRole role) {
    if (role == ColorRole::Pen) return tbSetAttributes(Attribute::PenColor, {{.penColor = color}});
    const AttributeMask which = role == ColorRole::Fill ? Attribute::FillColor : Attribute::FillBackground;
    const Attributes values{
        {.fillOn = true, .fillColor = color, .fillBackground = color, .fillPattern = kSolidPattern}};
    const KnownAttributes now = tbGetAttributes(Attribute::FillOn);
    // Nothing is known when objects disagree about the fill, or when one has no such switch and
    // reports it as mixed. Then only the colour is set, and no object's fill is switched on.
    if (now.known.empty() || now.style.fillOn) return tbSetAttributes(which, values);
    // An unfilled object is filled solid first. The colour has no undo of its own: Undo empties the fill
    // again and leaves the colour it was given.
    tbSetAttributes(Attribute::FillOn | Attribute::FillPattern, values);
    setAttributes(which, values, UndoRecording::Unrecorded);
}

const Attributes& tbGetDefaultAttributes() { return defaults; }

void tbSetDefaultAttributes(const Attributes& attributes) {
    defaults = attributes;
    defaults.text.keepsLineBreaks = false;
}

void tbTakeDefaultStyle(FileIndex file) {
    // Without a default style in the file the defaults stay as they were.
    if (!txtStyleExists(defaultTextStyle(file))) return;
    const TextStyle& style = txtStyleLock(defaultTextStyle(file));
    defaults.text.face = fontNameGet(style.fontNameId);
    defaults.text.size = style.pointSize;
    defaults.text.styles = style.styleBits;
    defaults.text.numberFormat = style.numberFormat;
}

}  // namespace loom
