#include "dialogs/buttons/button_editor.h"

#include "buttons/button_control.h"
#include "buttons/button_copying.h"
#include "buttons/button_images.h"
#include "buttons/button_links.h"
#include "buttons/button_sounds.h"
#include "buttons/button_store.h"
#include "buttons/host.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "dialogs/buttons/button_canvas.h"
#include "dialogs/buttons/label_text_target.h"
#include "dialogs/buttons/part_choices.h"
#include "dialogs/import/button_sound_import.h"
#include "dialogs/import/import_dialog.h"
#include "displayedit/commands/grid.h"
#include "displayedit/palettes/palettes.h"
#include "displayedit/palettes/toolbox.h"
#include "media/import/picture_import.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/focus.h"
#include "storage/slots/file_slot.h"
#include "toolkit/controls/input_canvas.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

using Selection = ButtonCanvas::Selection;

enum Item {
    kAlignItem = 8,
    kNameItem,
    kCanvasItem,
    kGraphicItem,
    kLabelItem,
    kSoundItem,
    kImportImageItem,
    kImportSoundItem,
    kPlayItem,
    kAutoCheckItem = 26,
};

struct StateSelector {
    int item;
    ButtonState state;
    BuiltInButton picture;
};

constexpr StateSelector kSelectors[] = {
    {3, ButtonState::Up, BuiltInButton::StateUp},
    {4, ButtonState::Down, BuiltInButton::StateDown},
    {5, ButtonState::Over, BuiltInButton::StateOver},
    {6, ButtonState::Disabled, BuiltInButton::StateDisabled},
    {22, ButtonState::UpChecked, BuiltInButton::StateUpChecked},
    {23, ButtonState::DownChecked, BuiltInButton::StateDownChecked},
    {24, ButtonState::OverChecked, BuiltInButton::StateOverChecked},
    {25, ButtonState::DisabledChecked, BuiltInButton::StateDisabledChecked},
};

constexpr std::pair<int, ButtonPart> kPartItems[] = {
    {kGraphicItem, ButtonPart::Graphic}, {kLabelItem, ButtonPart::Label}, {kSoundItem, ButtonPart::Sound}};

Point directionOf(VirtualKey key) {
    return {(key == VirtualKey::Right) - (key == VirtualKey::Left),
            (key == VirtualKey::Down) - (key == VirtualKey::Up)};
}

/// Chosen in the import dialog, for pictures and without a link, and read as every imported picture is, also
/// through an importer module: a button keeps its own copy. `SaveCancelled` when the author cancels, or
/// when the module has told what went wrong.
Result<Bitmap> chooseImage() {
    const std::optional<ImportChoice> choice = impRunDialog(ImportKind::Image, false, /*offerLink=*/false);
    if (!choice || choice->files.empty()) return Error::SaveCancelled;
    return impImageOfFile(impIdentifyFile(ImportKind::Image, choice->files.front()), /*tell=*/true);
}

/// The first format of a plug-in's image reader under which the clipboard holds media that another program
/// copied; none when it holds none.
std::optional<ImportClipFormat> readerFormatOnClipboard() {
    for (ImportClipFormat& format : impClipboardFormats(ImportKind::Image)) {
        const auto id = ClipboardFormat(format.id);
        if (!format.entry.empty() && id != ClipboardFormat::Dib && id != ClipboardFormat::Bitmap &&
            isClipboardFormatAvailable(id))
            return std::move(format);
    }
    return std::nullopt;
}

/// Those media as their reader shows them; none of them is an image that is not there.
Bitmap readerImageOnClipboard(const ImportClipFormat& format) {
    const std::optional<Bytes> media = clipboardData(ClipboardFormat(format.id));
    return media ? impImageOfPluginMedia(*media, format.format).valueOr(Bitmap()) : Bitmap();
}

class ButtonEditor : public DlgHandler {
public:
    ButtonEditor(ButtonEditRequest request, ButtonDefinition copy)
        : request_(std::move(request)),
          button_(std::move(copy)),
          canvas_(button_, request_.label),
          text_(button_, [this] { redraw(); }) {}

private:
    bool onFill() override {
        for (const StateSelector& selector : kSelectors)
            custbuttSetButton(dlgItem(dialog(), selector.item), selector.picture);
        dlgSetItemText(dialog(), kNameItem, buttonGetName(button_.info));
        dlgCheckButton(dialog(), kAutoCheckItem, buttonAutoCheck(button_.record));
        dlgEnableItem(dialog(), kImportImageItem, buttonHasCustomGraphic(button_.record));
        canvas_.setRect(dlgItemClientRect(dialog(), kCanvasItem));
        showState(ButtonState::Up);
        return true;
    }

    void onDrawItem(const DlgDrawing& drawing) override { canvas_.paint(drawing.dc, tbGetGrid()); }

    int onEvent(const DlgEvent& event) override {
        if (event.code != DlgEventCode::GridChanged) return 0;
        redraw();
        return 0;
    }

    void onCommand(const DlgCommand& command) override {
        for (const StateSelector& selector : kSelectors)
            if (command.clicked(selector.item)) return showState(selector.state);
        for (const auto& [item, part] : kPartItems)
            if (command.changed(item)) return choose(part, PartChoice(dlgListSelectedData(dialog(), item)));
        if (command.item == kCanvasItem) return onCanvasInput(command);
        if (command.changed(kAlignItem)) return align();
        if (command.clicked(kImportImageItem)) return importImage();
        if (command.clicked(kImportSoundItem)) return importSound();
        if (command.clicked(kPlayItem)) return buttonPlayStateSound(button_.file, button_.record, state());
        if (command.item == kOkItem && !store()) return;
        DlgHandler::onCommand(command);
    }

    void onRelease() override {
        buttonHooks().stopSound();
        if (!stored_) buttonFreeData(button_);
        // Without a display in edit, the Colors palette was there for the label alone.
        if (!tbIsOpen()) destroyWindow(wndFindByType(WindowType::ColorsPalette));
    }

    DlgEditMenuState editMenuState() override {
        if (!canvasHasFocus()) return DlgHandler::editMenuState();
        DlgEditMenuState menu;
        for (const EditAction action : {EditAction::Cut, EditAction::Copy, EditAction::Clear})
            menu.allow(action, canvas_.selection() == Selection::Image);
        menu.allow(EditAction::Paste, buttonHasCustomGraphic(button_.record) &&
                                          canvas_.selection() != Selection::Label &&
                                          (buttonCanPasteImage() || readerFormatOnClipboard()));
        return menu;
    }

    void onEditCommand(EditAction action) override {
        if (!canvasHasFocus()) return DlgHandler::onEditCommand(action);
        if (!editMenuState().allows(action)) return;
        if (action == EditAction::Paste) return pasteImage();
        if (action != EditAction::Clear && !buttonCopyImage(button_, state())) return;
        if (action != EditAction::Copy) choose(ButtonPart::Graphic, PartChoice::None);
    }

    DlgTextTarget* textTarget() override {
        return canvas_.selection() == Selection::Label ? &text_ : nullptr;
    }

    ButtonState state() const { return canvas_.state(); }
    bool canvasHasFocus() const { return dlgFocusItemId(dialog()) == kCanvasItem; }

    void redraw() {
        dlgInvalidateItem(dialog(), kCanvasItem, false);
        tbarSetDirty();
        tbRefreshPalettes();
    }

    void showState(ButtonState shown) {
        for (const StateSelector& selector : kSelectors)
            custbuttSetState(dlgItem(dialog(), selector.item),
                             selector.state == shown ? ButtonState::Down : ButtonState::Up);
        canvas_.setState(shown);
        text_.setState(shown);
        refresh();
    }

    void refresh() {
        const ButtonRecord& record = button_.record;
        for (const auto& [item, part] : kPartItems) fillPartChoices(dialog(), item, record, state(), part);
        dlgEnableItem(dialog(), kAlignItem,
                      partChoiceOf(record[state()], ButtonPart::Label) == PartChoice::Own);
        dlgListSelectData(dialog(), kAlignItem,
                          raw(record[buttonStatePart(record, state(), ButtonPart::Label)].labelAlign));
        dlgEnableItem(dialog(), kPlayItem, buttonShows(record, state(), ButtonPart::Sound));
        canvas_.placeLabel();
        redraw();
    }

    void choose(ButtonPart part, PartChoice choice) {
        if (part == ButtonPart::Sound) buttonHooks().stopSound();
        if (applyPartChoice(button_, state(), part, choice) && part == ButtonPart::Graphic)
            stripChanged_ = true;
        refresh();
    }

    void align() {
        button_.record[state()].labelAlign = ButtonLabelAlign(dlgListSelectedData(dialog(), kAlignItem));
        redraw();
    }

    void importImage() {
        const Result<Bitmap> image = chooseImage();
        if (!image) {
            if (image.error() != Error::SaveCancelled)
                alertShow(Alert::ButtonError, ButtonErrorMessage::ImageNotAdded);
            return;
        }
        changeImage([&] { return buttonSetStateImage(button_, state(), *image, {.showProgress = true}); });
    }

    /// A picture or a bitmap that the clipboard holds, else media of a plug-in's image reader's format, as
    /// the plug-in shows them.
    void pasteImage() {
        if (buttonCanPasteImage()) return changeImage([&] { return buttonPasteImage(button_, state()); });
        const std::optional<ImportClipFormat> format = readerFormatOnClipboard();
        if (!format) return;
        const Bitmap image = readerImageOnClipboard(*format);
        changeImage([&] { return buttonSetStateImage(button_, state(), image, {.showProgress = true}); });
    }

    /// The state's own sound from now on. What the import made stays nowhere when the state cannot take it.
    void importSound() {
        Result<ButtonSound> sound = impButtonSound(button_.file);
        if (!sound) {
            if (sound.error() != Error::SaveCancelled)
                alertShow(Alert::ImportError, fileErrorText(sound.error()));
            return;
        }
        buttonHooks().stopSound();
        if (const Error error = buttonSetStateSound(button_, state(), *sound); failed(error)) {
            chunkListDeleteAll(sound->data);
            alertShow(Alert::ImportError, fileErrorText(error));
        }
        refresh();
    }

    /// `rebuild` makes the strip anew, and answers whether it could.
    void changeImage(const std::function<bool()>& rebuild) {
        const Size before = button_.record.size;
        if (rebuild()) {
            stripChanged_ = false;
            canvas_.followImageSize(before);
            canvas_.select(Selection::Image);
        }
        refresh();
    }

    void onCanvasInput(const DlgCommand& command) {
        const Window canvas = dlgItem(dialog(), kCanvasItem);
        const Message input = inputCanvasLastInput(canvas).value_or(Message{});
        if (command.kind == DlgCommandKind::MousePressed) {
            dlgSetFocusItem(dialog(), kCanvasItem);
            if (canvas_.press(command.point)) setMouseCapture(canvas);
        } else if (command.kind == DlgCommandKind::MouseMoved && canvas_.isDragging()) {
            canvas_.dragTo(command.point);
        } else if (command.kind == DlgCommandKind::MouseReleased && canvas_.isDragging()) {
            canvas_.release(command.point);
            releaseMouseCapture();
        } else if (input.id == Msg::KeyDown && directionOf(input.key()) != Point{}) {
            canvas_.nudge(directionOf(input.key()));
        } else {
            return;
        }
        redraw();
    }

    void warnOfGaps() const {
        const ButtonStateEntry& up = button_.record[ButtonState::Up];
        if (!up.owns(ButtonPart::Graphic) && !up.owns(ButtonPart::Label)) {
            alertShow(Alert::ButtonWarning, ButtonWarningMessage::NoNormalState);
        } else if (partChoiceOf(button_.record[ButtonState::Over], ButtonPart::Graphic) == PartChoice::None) {
            alertShow(Alert::ButtonWarning, ButtonWarningMessage::NoMouseOverImage);
        }
    }

    std::optional<ButtonId> writeToFile() {
        if (!request_.button || buttonIsStandard(*request_.button)) return buttonAdd(button_);
        if (failed(buttonReplace(*request_.button, button_))) {
            alertShow(Alert::ButtonError, ButtonErrorMessage::NoMemoryToEdit);
            return std::nullopt;
        }
        buttonRedrawUsers(*request_.button);
        return request_.button;
    }

    /// After a failure the editor stays open, and nothing is lost.
    bool store() {
        const bool opaque = isKeyDown(VirtualKey::Control);
        warnOfGaps();
        buttonSetName(button_.info, dlgGetItemText(dialog(), kNameItem));
        button_.record.flags.set(ButtonFlag::AutoCheck, dlgIsButtonChecked(dialog(), kAutoCheckItem));
        if ((opaque || stripChanged_) && buttonHasPictureRecord(button_.record))
            changeImage([&] { return buttonBuildImages(button_, {.opaque = opaque, .showProgress = true}); });

        const std::optional<ButtonId> id = writeToFile();
        if (!id) return false;
        stored_ = true;
        fileSetModified(button_.file);
        if (request_.onStored) request_.onStored(*id);
        return true;
    }

    ButtonEditRequest request_;
    ButtonDefinition button_;
    ButtonCanvas canvas_;
    LabelTextTarget text_;
    /// The strip still holds an image that was deleted.
    bool stripChanged_ = false;
    bool stored_ = false;
};

Result<ButtonDefinition> workingCopy(const ButtonEditRequest& request) {
    if (!request.button) return ButtonDefinition{request.file, buttonNewRecord()};
    std::optional<ButtonDefinition> original = buttonGet(*request.button);
    if (!original) return Error::MissingRecord;
    if (buttonIsStandard(*request.button))
        buttonSetName(original->info, "Copy of " + buttonGetName(original->info));
    return buttonCopyToFile(*original, request.file);
}

}  // namespace

Window btnEdOpen(ButtonEditRequest request) {
    Result<ButtonDefinition> copy = workingCopy(request);
    if (!copy) {
        alertShow(Alert::ButtonCopyFailed, ButtonCopyFailedMessage::Reason, fileErrorText(copy.error()));
        return {};
    }
    return dlgOpenModeless(DialogId::ButtonEditor,
                           std::make_shared<ButtonEditor>(std::move(request), *std::move(copy)));
}

}  // namespace loom
