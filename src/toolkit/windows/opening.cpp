// Opening windows by their type, and reopening those that were open when a course was saved.

#include "storage/groups/file_group.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/header_record.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

struct SavedWindow {
    uint16_t number = 0;
    WindowType type = WindowType::None;
    Point corner;
};

// Applied both when saving and when reading, so an item of another type in the record is passed
// over.
bool isSaved(WindowType type) {
    using enum WindowType;
    return type == Map || type == Presentation || type == Calculation || type == Variables ||
           type == Functions;
}

/// The topmost first.
std::vector<SavedWindow> readSavedWindows() {
    // Tags run from 1 without gaps, and the first empty item ends the list. An item that is too
    // short is skipped, but those after it are still read. Windows are saved from the bottom up,
    // hence the reversal.
    const RecordId record = fileRecordOf(kCourseFile, HeaderWord::OpenWindows);
    std::vector<SavedWindow> windows;
    for (uint16_t tag = 1; fgItemLength(record, tag) != 0; ++tag) {
        const Bytes item = fg_get_item(record, tag);
        ByteReader in(item);
        const SavedWindow saved{in.u16(), WindowType(in.i16()), in.point16()};
        if (in.ok() && isSaved(saved.type)) windows.push_back(saved);
    }
    std::ranges::reverse(windows);
    return windows;
}

Window reopen(const SavedWindow& saved, Window behind) {
    uint32_t id = saved.number;
    // Only 16 bits of the id were saved. For these two types the full id is rebuilt from the
    // course file and the number, and an icon that is no longer valid, or no longer a container
    // for a map, opens nothing. Other types use the number as it is.
    if (saved.type == WindowType::Map || saved.type == WindowType::Calculation) {
        const IconId icon(kCourseFile, saved.number);
        if (!iconIsValid(icon)) return {};
        if (saved.type == WindowType::Map && !iconIsContainer(icon)) return {};
        id = icon.bits();
    }
    return windOpenEx({saved.type, id, saved.corner, behind});
}

ReopenedWindows reopenSavedWindows(bool skipPresentation) {
    ReopenedWindows reopened;
    for (const SavedWindow& saved : readSavedWindows()) {
        if (saved.type == WindowType::Presentation && skipPresentation) continue;
        // Each window goes behind the one opened before it, which rebuilds the saved stacking. One
        // that fails to open leaves `last` alone, so the next goes behind the last success.
        const Window opened = reopen(saved, reopened.last);
        if (!opened) continue;
        if (!reopened.first) reopened.first = opened;
        reopened.last = opened;
    }
    return reopened;
}

}  // namespace

Window windOpenEx(const WindowRequest& request) {
    // A window registered under id 0 serves every id of its type: a request for id 7 looks for 7
    // first, then for 0, before anything new is opened.
    for (uint32_t id : {request.id, 0U}) {
        if (const Window open = wndFindByTypeId(request.type, id)) {
            wndBringToFront(open);
            return open;
        }
    }
    if (const WindowOpener open = windOpenerOf(request.type)) return open(request);
    if (!isFrameworkDialogType(request.type)) return {};
    return dlgOpenModeless(DialogId(request.type),
                           {.userValue = request.id, .position = request.position, .behind = request.behind});
}

void windSaveOpenWindows() {
    // Without this, saving three windows over an earlier five would leave items 4 and 5 to be read
    // back. When nothing is to be saved, no record remains, as it is created only for the first
    // window that qualifies.
    fileDeleteRecordOf(kCourseFile, HeaderWord::OpenWindows);
    uint16_t tag = 0;
    for (const WindowEntry& entry : wndChildEntries()) {
        if (!isSaved(entry.type)) continue;
        const Result<RecordId> record = fileEnsureRecord(kCourseFile, HeaderWord::OpenWindows);
        ByteWriter item;
        item.u16(uint16_t(entry.id)).i16(raw(entry.type)).point16(windowRectInParent(entry.window).topLeft());
        if (!record || failed(fg_put_item(*record, RecordType::OpenWindows, ++tag, item.view()))) return;
    }
}

ReopenedWindows windRestoreOpenWindows(bool restore, bool skipPresentation) {
    const ReopenedWindows reopened = restore ? reopenSavedWindows(skipPresentation) : ReopenedWindows();
    // Deleted even when nothing is restored, and only after the reading above.
    fileDeleteRecordOf(kCourseFile, HeaderWord::OpenWindows);
    return reopened;
}

}  // namespace loom
