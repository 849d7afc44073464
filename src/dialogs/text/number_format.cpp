/*
 * Turns a packed number format into dialog controls and back. Filling spreads the bits over check
 * boxes, radio buttons and number fields, and composing reads them together again. The same
 * composition feeds the sample after a command and the result on closing, so the stored format
 * does not change while the user is still choosing.
 */
#include "dialogs/text/number_format.h"

#include <algorithm>

#include "core/number_text.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

using Style = NumberStyle;

enum Item {
    kSampleItem = 3,
    kShowDecimalsItem = 4,
    kDecimalLocalItem = 5,
    kDecimalPointItem = 6,
    kDecimalCommaItem = 7,
    kDigitsItem = 8,
    kTrailingZerosItem = 9,
    kLeadingZerosItem = 10,
    kPlacesItem = 11,
    kShowThousandsItem = 12,
    kThousandsLocalItem = 13,
    kThousandsPointItem = 14,
    kThousandsCommaItem = 15,
};

constexpr int kMostDigits = 10;
constexpr int kMostPlaces = 32;
// Either bit counts as leading zeros when a format is read, but composing writes just
// kLeadingZeros.
constexpr uint32_t kAnyLeadingZeros = Style::kLeadingZeros | Style::kLeadingZerosAlternate;

struct FormatOption {
    int item;
    uint32_t bit;
};
constexpr FormatOption kOptions[] = {{kShowDecimalsItem, Style::kShowDecimals},
                                     {kTrailingZerosItem, Style::kKeepTrailingZeros},
                                     {kShowThousandsItem, Style::kShowThousands}};

/// Three radio buttons in a row: the local standard, a point and a comma.
struct SeparatorChoice {
    int localItem;
    int pointItem;
    int commaItem;
    uint32_t point;
    uint32_t comma;
};
constexpr SeparatorChoice kSeparators[] = {
    {kDecimalLocalItem, kDecimalPointItem, kDecimalCommaItem, Style::kDecimalPoint, Style::kDecimalComma},
    {kThousandsLocalItem, kThousandsPointItem, kThousandsCommaItem, Style::kThousandsPoint,
     Style::kThousandsComma}};

uint32_t widthOf(uint32_t format) { return (format & Style::kWidthMask) >> Style::kWidthShift; }

class NumberFormatDialog : public DlgHandler {
public:
    explicit NumberFormatDialog(uint32_t start) : format(start) {}

    uint32_t format;

private:
    void onPlace() override {}

    bool onFill() override {
        for (const FormatOption& option : kOptions)
            dlgCheckButton(dialog(), option.item, format & option.bit);
        for (const SeparatorChoice& choice : kSeparators) {
            // Neither bit set means the local standard, which is why composing adds no bit for the
            // local button.
            const uint32_t bits = format & (choice.point | choice.comma);
            dlgCheckButton(dialog(), choice.localItem, bits == 0);
            dlgCheckButton(dialog(), choice.pointItem, bits == choice.point);
            dlgCheckButton(dialog(), choice.commaItem, bits == choice.comma);
        }
        dlgCheckButton(dialog(), kLeadingZerosItem, format & kAnyLeadingZeros);
        dlgSetItemInt(dialog(), kDigitsItem, int(format & Style::kDecimalsMask));
        // The width field holds one less than the places shown: a stored 0 appears as 1, and 32
        // places are stored as 31.
        dlgSetItemInt(dialog(), kPlacesItem, int(widthOf(format)) + 1);
        showSample();
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        // Clamping comes before the sample is drawn, so that the field and the sample agree.
        if (command.changed(kDigitsItem)) dlgClampItemInt(dialog(), kDigitsItem, 0, kMostDigits);
        if (command.changed(kPlacesItem)) dlgClampItemInt(dialog(), kPlacesItem, 1, kMostPlaces);
        showSample();
        DlgHandler::onCommand(command);
    }

    // Runs for any way of closing, while the controls can still be read. The format is therefore
    // overwritten on cancel too, and chooseNumberFormat discards it then.
    void onClosing(int) override { format = composed(); }

    void showSample() {
        // The places matter just with leading zeros. They are still composed while the field is
        // disabled, so the number is kept when the zeros are switched off.
        dlgEnableItem(dialog(), kPlacesItem, isChecked(kLeadingZerosItem));
        dlgSetItemText(dialog(), kSampleItem, numberFormatSample(composed()));
    }

    bool isChecked(int item) const { return dlgIsButtonChecked(dialog(), item); }
    uint32_t number(int item, int least, int most) const {
        // Clamped here as well, because the starting format can hold a value out of range that no
        // edit has corrected. Without this, 0 places would become -1 and spill over the other bits
        // once shifted.
        return uint32_t(std::clamp(dlgGetItemInt(dialog(), item), least, most));
    }

    uint32_t composed() const {
        uint32_t bits = number(kDigitsItem, 0, kMostDigits);
        bits |= (number(kPlacesItem, 1, kMostPlaces) - 1) << Style::kWidthShift;
        if (isChecked(kLeadingZerosItem)) bits |= Style::kLeadingZeros;
        for (const FormatOption& option : kOptions) bits |= isChecked(option.item) ? option.bit : 0;
        for (const SeparatorChoice& choice : kSeparators) {
            if (!isChecked(choice.localItem))
                bits |= isChecked(choice.pointItem) ? choice.point : choice.comma;
        }
        return bits;
    }
};

}  // namespace

std::optional<uint32_t> chooseNumberFormat(uint32_t format) {
    NumberFormatDialog dialog(format);
    return dlgRunModal(DialogId::NumberFormat, dialog) == kOkItem ? std::optional(dialog.format)
                                                                  : std::nullopt;
}

std::string numberFormatSample(uint32_t format) {
    constexpr double kSample = 99998.7654321111;
    constexpr uint32_t kWidestShown = 9;
    // Compares the stored width, which is one less than the places, so up to 10 places are
    // formatted unchanged. For 20 places the stored width is 19: the width bits are replaced by a
    // shorter run, and dots in front stand for the rest.
    if (!(format & kAnyLeadingZeros) || widthOf(format) <= kWidestShown) return fmtNumber(kSample, format);
    return "..." + fmtNumber(kSample, (format & ~Style::kWidthMask) | Style::leadingZeros(kWidestShown));
}

}  // namespace loom
