#include "displayedit/palettes/palette_window.h"

#include "engine/presentation/host.h"
#include "engine/presentation/presentation_window.h"
#include "platform/windows/placement.h"
#include "storage/document/course.h"
#include "storage/groups/file_group.h"
#include "storage/slots/header_record.h"
#include "toolkit/help/context_help.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/windoid.h"

namespace loom {
namespace {

constexpr RecordType kSettingsType = RecordType(raw(HeaderWord::EditorSettings));

/// The course's record of editor settings, made when it has none.
std::optional<RecordId> settingsGroup() {
    if (!isCourseOpen()) return std::nullopt;
    const Result<RecordId> record = fileEnsureRecord(kCourseFile, HeaderWord::EditorSettings);
    return record ? std::optional(*record) : std::nullopt;
}

/// The styles palette keeps its whole rectangle, the others their corner. A place that cannot be stored
/// costs nothing but the place.
void storePlace(Window window) {
    const PalettePlace* place = windowData<PalettePlace>(window);
    if (!place || !isWindowVisible(window)) return;
    const std::optional<RecordId> record = settingsGroup();
    if (!record) return;
    const Rect rect = wndptRectToWorkspace(windowRect(window), PlaceOrigin::Screen);
    static_cast<void>(*place == PalettePlace::Styles
                          ? fgPutRect(*record, kSettingsType, raw(*place), rect)
                          : fgPutPoint(*record, kSettingsType, raw(*place), rect.topLeft()));
}

/// A click only ends the editing of an icon's title, and a title that is refused keeps the window open.
bool isUsedUpByTitle(Msg id) {
    const bool wasEditing = presentationHooks().isEditingTitle();
    return !presentationHooks().finishTitleEditing() || (wasEditing && id == Msg::LeftDown);
}

}  // namespace

Window tbCreatePalette(const PaletteSpec& spec) {
    const Point place = wndptPaletteDefaultPos(tbSettingsRecord(), spec.place);
    const Rect frame = windowRectForClient(Rect::at({}, spec.clientSize), kWindoidStyle);
    const Window window = createWindow(
        {.className = spec.className,
         .text = spec.title,
         .style = kWindoidStyle,
         .rect = wndClampRectToScreen(frame.movedTo(wndptWorkspaceToScreen(place, PlaceOrigin::Screen))),
         .parent = wndMainWindow()});
    if (!window) return window;
    attachWindowData(window, spec.place);
    wndRegister(window, spec.type, spec.id);
    return window;
}

std::optional<Answer> tbPaletteProc(const Message& message) {
    if (const std::optional<Answer> help = helpHandleMessage(message)) return help;
    if (message.id == Msg::Close || message.id == Msg::LeftDown) {
        if (isUsedUpByTitle(message.id)) return 0;
    }
    switch (message.id) {
    case Msg::Destroy: wndUnregister(message.window); break;
    case Msg::Size:
    case Msg::Move: storePlace(message.window); break;
    // The keyboard stays with what is being edited.
    case Msg::MouseActivate: return raw(MouseActivation::NoActivate);
    case Msg::KeyDown:
    case Msg::Char:
    case Msg::ImeComposition: return sendMessage(message.to(simGetWindow()));
    case Msg::SetFocus: presentationHooks().showEditCaret(true); break;
    case Msg::SysCommand:
        if (message.systemCommand() == SystemCommand::KeyMenu)
            return sendMessage(message.to(wndMainWindow()));
        // A palette that refuses to close must not have been hidden.
        if (message.systemCommand() == SystemCommand::Close) return sendMessage(message.window, Msg::Close);
        break;
    default: break;
    }
    return std::nullopt;
}

RecordId tbSettingsRecord() { return fileRecordOf(kCourseFile, HeaderWord::EditorSettings); }

void tbStoreSetting(uint16_t item, ByteView data) {
    // A setting that cannot be stored costs nothing but the setting.
    if (const std::optional<RecordId> record = settingsGroup())
        static_cast<void>(fg_put_item(*record, kSettingsType, item, data));
}

}  // namespace loom
