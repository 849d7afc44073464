#include "dialogs/pickers/color_dialog.h"

#include "dialogs/properties/property_frame.h"
#include "graphics/colors/course_colors.h"
#include "graphics/colors/program_palette.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/keys.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item { kGrid = 3, kSwatch = 4 };

constexpr int kSide = 16;
constexpr int kPitch = 16;
constexpr int kMargin = 2;

Rect cellRect(int cell) {
    return Rect::at({kMargin + cell % kSide * kPitch, kMargin + cell / kSide * kPitch}, {kPitch, kPitch});
}

class ColorDialog : public DlgHandler {
public:
    ColorDialog(Color current, std::string_view caption, std::function<void(Color)> onPick)
        : color(current.plain()),
          caption_(caption),
          onPick_(std::move(onPick)),
          cell_(int(palette_.nearestIndex(color))) {}

    Color color;

private:
    void onPlace() override {}

    bool onFill() override {
        setWindowText(dialog(), caption_);
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.item != kGrid) return DlgHandler::onCommand(command);
        const bool isDragging =
            command.kind == DlgCommandKind::MouseMoved && isKeyDown(VirtualKey::LeftButton);
        if (command.kind != DlgCommandKind::MousePressed && !isDragging) return;
        const auto place = [](int coordinate) {
            return std::clamp((coordinate - kMargin) / kPitch, 0, kSide - 1);
        };
        cell_ = place(command.point.y) * kSide + place(command.point.x);
        color = palette_.colorAt(cell_);
        dlgInvalidateItem(dialog(), kGrid, false);
        dlgInvalidateItem(dialog(), kSwatch);
        if (onPick_) onPick_(color);
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        if (drawing.item == kSwatch) return static_cast<void>(drawPictureWell(drawing, color));
        fillRect(drawing.dc, dlgItemClientRect(dialog(), kGrid), kWhite);
        for (int cell = 0; cell < kSide * kSide; ++cell)
            fillRect(drawing.dc, cellRect(cell).inflated(-1), palette_.colorAt(cell));

        // The chroma key is the colour through which video shows.
        const Rect key = cellRect(int(palette_.nearestIndex(colorFileChromaKey().plain()))).inflated(-1);
        invertRect(drawing.dc, Rect::between(key.topLeft(), key.center()));
        invertRect(drawing.dc, Rect::between(key.center(), key.bottomRight()));
        for (const int outward : {0, 1}) frameRect(drawing.dc, cellRect(cell_).inflated(outward), kBlack);
    }

    std::string caption_;
    std::function<void(Color)> onPick_;
    Palette palette_ = colorPalette() ? colorPalette() : colorDefaultLogPalette();
    int cell_;
};

}  // namespace

std::optional<Color> colorDialogRun(Color current, std::string_view caption,
                                    std::function<void(Color)> onPick) {
    ColorDialog dialog(current, caption, std::move(onPick));
    return dlgRunModal(DialogId::ModalColorAlternate, dialog) == kOkItem ? std::optional(dialog.color)
                                                                         : std::nullopt;
}

}  // namespace loom
