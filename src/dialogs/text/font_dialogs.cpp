/*
 * Two modal dialogs ask for a font face or a font size and share a base that holds a working copy
 * of the caller's style. Input changes that copy, and the sample is drawn from it. The choose
 * functions keep the dialog object on the stack during the modal run and read the copy afterwards,
 * giving a value just when OK closed the dialog.
 */
#include "dialogs/text/font_dialogs.h"

#include "core/text/string_table.h"
#include "dialogs/text/font_lists.h"
#include "platform/windows/message_queue.h"
#include "text/fonts/font_spec.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item { kSizeItem = 3, kSampleItem, kFaceItem };
constexpr int kSampleText = 6708;

constexpr int kUsualSize = 12;
/// The sample waits until the typing has stopped.
constexpr int kSampleTimer = 1;
constexpr int kSampleDelay = 1000;

class FontSampleDialog : public DlgHandler {
public:
    explicit FontSampleDialog(DlgTextStyle start) : style(std::move(start)) {
        // A size of zero or less cannot be shown in the sample, so 0 becomes 12 while 18 stays 18.
        if (style.size <= 0) style.size = kUsualSize;
    }

    DlgTextStyle style;

protected:
    void onPlace() override {}

    void onFilled() override {
        dlgSetItemText(dialog(), kSampleItem, strLoadText(kSampleText));
        showSample();
    }

    void showSample() {
        FontSpec spec;
        fontSpecSet(spec, style.fontName, style.size);
        dlgSetItemFont(dialog(), kSampleItem,
                       fontSpecCreateFont(spec, FontStyles::fromBits(style.styleBits)));
    }
};

class FontDialog : public FontSampleDialog {
    using FontSampleDialog::FontSampleDialog;

    bool onFill() override {
        fontFaceListFill(dialog(), kFaceItem);
        // Selecting adds a face that the list lacks, so the style's own face still shows. With an
        // empty name nothing is selected, and OK stays disabled until a face is chosen.
        if (!style.fontName.empty()) listSelectByText(dialog(), kFaceItem, style.fontName);
        dlgEnableItem(dialog(), kOkItem, !style.fontName.empty());
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (!command.changed(kFaceItem)) return DlgHandler::onCommand(command);
        style.fontName = dlgListText(dialog(), kFaceItem, dlgListCurSel(dialog(), kFaceItem));
        dlgEnableItem(dialog(), kOkItem, true);
        showSample();
    }
};

class FontSizeDialog : public FontSampleDialog {
    using FontSampleDialog::FontSampleDialog;

    bool onFill() override {
        dlgSetItemInt(dialog(), kSizeItem, style.size);
        return true;
    }

    bool onValidate(const DlgCommand&) override { return takeTypedSize(); }

    void onCommand(const DlgCommand& command) override {
        if (!command.changed(kSizeItem)) return DlgHandler::onCommand(command);
        // OK follows the typing: 48 is stored and enables it, while 0 or 10001 disables it and
        // leaves the last accepted size for the sample.
        dlgEnableItem(dialog(), kOkItem, takeTypedSize());
        setWindowTimer(dialog(), kSampleTimer, kSampleDelay, [this] {
            // Stopped on its first firing, so that one pause in the typing draws one sample.
            killWindowTimer(dialog(), kSampleTimer);
            showSample();
        });
    }

    // The callback holds `this`, which is a local of chooseFontSize, so the timer must not outlive
    // the dialog.
    void onClosing(int) override { killWindowTimer(dialog(), kSampleTimer); }

    bool takeTypedSize() {
        const int size = dlgGetItemInt(dialog(), kSizeItem);
        if (size < 1 || size > kLargestTypedFontSize) return false;
        style.size = size;
        return true;
    }
};

}  // namespace

std::optional<std::string> chooseFontName(const DlgTextStyle& style) {
    FontDialog dialog(style);
    return dlgRunModal(DialogId::Font, dialog) == kOkItem ? std::optional(dialog.style.fontName)
                                                          : std::nullopt;
}

std::optional<int> chooseFontSize(const DlgTextStyle& style) {
    FontSizeDialog dialog(style);
    return dlgRunModal(DialogId::FontSize, dialog) == kOkItem ? std::optional(dialog.style.size)
                                                              : std::nullopt;
}

}  // namespace loom
