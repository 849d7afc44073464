/*
 * Changes the type of a response, by a dialog of radio buttons or directly through
 * changeResponseType. While the dialog is open, each type tried is written into the icon itself,
 * on top of the data kept at opening, so that the flowline can show it. Closing puts the kept data
 * back, and OK then makes the real change from there.
 */
#include "dialogs/responses/type_change.h"

#include "dialogs/properties/property_frame.h"
#include "dialogs/responses/response_dialogs.h"
#include "engine/responses/response_options.h"
#include "graphics/glyphs/glyphs.h"
#include "mapwin/map/icon_picture.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/help_pages.h"

namespace loom {
namespace {

/// Each radio button comes after the picture of its type's symbol.
constexpr std::pair<int, AttachKind> kTypeRadios[] = {
    {6, AttachKind::Button},      {8, AttachKind::HotSpot},   {10, AttachKind::HotObject},
    {12, AttachKind::TargetArea}, {14, AttachKind::Menu},     {16, AttachKind::Conditional},
    {18, AttachKind::TextEntry},  {20, AttachKind::Keypress}, {22, AttachKind::TriesLimit},
    {24, AttachKind::TimeLimit},  {26, AttachKind::Event},
};

/// The flowline shows the symbol of each type that is tried, but only OK resets the response's options.
class ResponseTypeDialog : public DlgHandler {
    bool onFill() override {
        // Must be taken before the first trial, as every trial and the way back start from it.
        before_ = iconGetAttachData(icon());
        for (const auto& [radio, type] : kTypeRadios) {
            dlgCheckButton(dialog(), radio, type == before_.kind);
            if (type == before_.kind) dlgSetFocusItem(dialog(), radio);
        }
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(kHelpItem)) return helpForWindow(dialog());
        for (const auto& [radio, type] : kTypeRadios) {
            if (command.clicked(radio)) show(type);
        }
        DlgHandler::onCommand(command);
    }

    // Ends as Cancel does, so onClosing takes the trial back.
    void onCloseBox() override { dlgEnd(dialog(), kCancelItem, kCancelItem); }

    void onClosing(int item) override {
        // The trial stands in the icon, so it must be read before show() overwrites it.
        const AttachKind chosen = iconAttachKind(icon());
        if (chosen == before_.kind) return;
        // Needed for OK as well: changeResponseType looks at the old type, and would otherwise
        // find the tried one and miss that the response was Conditional.
        show(before_.kind);
        if (item == kOkItem) changeResponseType(icon(), chosen);
    }

    /// The branch and scope too, as the type would have them.
    void show(AttachKind type) {
        // Starts from the kept data each time, so that one trial does not build on the one before.
        iconSetAttachData(icon(), before_);
        iconSetAttachKind(icon(), type);
        if (type == AttachKind::TimeLimit || type == AttachKind::TriesLimit)
            iconSetInfo(icon(), sel::kResponseBranching, ResponseBranching::ExitInteraction);
        // A type that cannot be perpetual must not keep the setting from the old one.
        if (!respCanBePerpetual(type)) iconSetInfo(icon(), sel::kPerpetual, false);
        refreshIconWindows(icon());
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        for (const auto& [radio, type] : kTypeRadios) {
            // The picture is numbered one below its radio button, so item 5 gets the symbol of
            // button 6, the Button type.
            if (radio == drawing.item + 1)
                drawGlyphCentered(drawing.dc, mapResponseSymbol(type), drawing.rect);
        }
    }

    IconAttachData before_;
};

}  // namespace

void changeResponseType(IconId response, AttachKind type) {
    // Asked before the type is set, after which the answer is lost.
    const bool wasConditional = iconAttachKind(response) == AttachKind::Conditional;
    ansSetResponseType(response, type);
    if (type == AttachKind::TimeLimit || type == AttachKind::TriesLimit)
        iconSetInfo(response, sel::kResponseBranching, ResponseBranching::ExitInteraction);
    // A Conditional response may have had no title; under its new type it gets the reserved one.
    if (wasConditional && titleGet(response).empty())
        iconSetTitle(response, reservedTitle(ReservedTitle::Untitled));
    iconChanged(response);
    refreshIconWindows(response);
}

void responseTypeDialogRegister() { dlgSetHandler<ResponseTypeDialog>(DialogId::ResponseType); }

}  // namespace loom
