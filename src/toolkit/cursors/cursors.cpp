/*
 * Turns cursor references into handles and decides what the pointer shows. The shared state holds
 * the current and the saved reference, a count of hidings and the handles made so far. Handles
 * from the artwork are made on first use, while a file's custom ones are built when it is created
 * or loaded and destroyed when it is freed, through the installed keeper. Once cursShowForRun or
 * cursShowAll ends a hiding, the saved reference comes back.
 */
#include "toolkit/cursors/cursors.h"

#include "graphics/screen/presentation_screen.h"
#include "platform/drawing/art.h"
#include "platform/windows/placement.h"
#include "storage/icons/host.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/host.h"
#include "toolkit/cursors/cursor_art.h"
#include "toolkit/cursors/custom_cursors.h"

namespace loom {
namespace {

struct CursorChoice {
    CursorRef current;
    CursorRef saved;
    int hidings = 0;
    std::map<CursorCode, Cursor> drawn;  ///< Made from the artwork when first wanted.
    std::map<FileIndex, std::map<int, Cursor>> custom;
} state;

class CursorKeeper : public FileSlotPart, public IconResourceHost {
    void fileCreated(FileIndex file) override { cursLoadFileCursors(file); }
    Error fileLoaded(FileIndex file) override {
        cursLoadFileCursors(file);
        return Error::None;
    }
    void fileFreeing(FileIndex file) override { cursFreeFileCursors(file); }

    bool copyUse(IconId from, IconId to) override { return cursCopyForIcon(from, to); }
    void releaseUse(IconId icon) override { cursClearIconCursor(icon); }
} keeper;

void destroyHandles(FileIndex file) {
    // The lookup adds an empty entry for a file without cursors, which the erase takes away again.
    for (const auto& [number, cursor] : state.custom[file]) destroyCursor(cursor);
    state.custom.erase(file);
}

void setHidings(int count) {
    const bool wasHidden = cursIsHidden();
    state.hidings = count;
    if (wasHidden || cursIsHidden()) cursRestore();
}

void showUnlessHidden(CursorRef ref) {
    if (cursIsHidden()) {
        // The current reference stays as it was, so that cursShowCurrent can bring it back later.
        setMouseCursor({});
    } else {
        cursSetRef(ref);
    }
}

}  // namespace

void cursInit() {
    // Destroys the handles of an earlier call, so that a second one starts afresh.
    cursTerm();
    installFileSlotPart(FilePartRole::Cursors, &keeper);
    iconHosts().cursors = &keeper;
}

void cursTerm() {
    installFileSlotPart(FilePartRole::Cursors, nullptr);
    iconHosts().cursors = nullptr;
    while (!state.custom.empty()) destroyHandles(state.custom.begin()->first);
    for (const auto& [code, cursor] : state.drawn) destroyCursor(cursor);
    state = {};
}

Cursor cursBuiltInHandle(CursorCode code) {
    const CursorArt* art = cursorArtOf(code);
    if (!art) return {};
    if (art->standard) return standardCursor(*art->standard);
    // Keyed by the code of the artwork, so OwnHand and Hand share one handle.
    Cursor& cursor = state.drawn[art->code];
    if (!cursorImage(cursor)) cursor = createCursor(artBitmap(art->picture), art->hotSpot);
    return cursor;
}

Cursor cursHandle(CursorRef ref) {
    const auto file = state.custom.find(ref.file);
    if (ref.custom && file != state.custom.end() && file->second.contains(ref.number))
        return file->second[ref.number];
    // Built-in codes come here, and so do the program's own: code 120 became custom number 70
    // without a file, and turns back into 120.
    return cursBuiltInHandle(cursCodeForRef(ref));
}

CursorRef cursSetRef(CursorRef ref) {
    // Without a handle the pointer stays, yet the reference is still recorded as current.
    if (const Cursor cursor = cursHandle(ref)) setMouseCursor(cursor);
    return std::exchange(state.current, ref);
}

CursorCode cursSet(CursorCode code) {
    return cursCodeForRef(cursSetRef(cursRefForCode(FileIndex::None, code)));
}
CursorRef cursCurrent() { return state.current; }
CursorRef cursSaved() { return state.saved; }
CursorRef cursSetSaved(CursorRef ref) { return std::exchange(state.saved, ref); }

void cursRestore() { showUnlessHidden(state.saved); }
void cursShowCurrent() { showUnlessHidden(state.current); }

void cursHideForRun() { setHidings(state.hidings + 1); }
void cursShowForRun() { setHidings(std::max(state.hidings - 1, 0)); }
void cursHideAll() { setHidings(1); }
void cursShowAll() { setHidings(0); }
// Leaves the pointer as it is until something next shows a cursor.
void cursResetCount() { state.hidings = 0; }
bool cursIsHidden() { return state.hidings > 0; }

std::vector<CursorRef> cursAvailable(FileIndex file) {
    std::vector<CursorRef> refs;
    if (file == FileIndex::None) {
        for (int code = 0; code < kBuiltInCursorCount; ++code)
            refs.push_back(cursRefForCode(file, CursorCode(code)));
    } else {
        for (const auto& [number, cursor] : state.custom[file])
            refs.push_back(CursorRef::inFile(file, number));
    }
    return refs;
}

void cursLoadFileCursors(FileIndex file) {
    // Handles fetched for this file earlier are dead after this, so they must be looked up again.
    destroyHandles(file);
    for (const StoredCursor& stored : cursFileCursors(file)) {
        const CursorImage& image = stored.image;
        state.custom[file][stored.ref.number] =
            createCursor(image.size, image.hotSpot, image.andPlane, image.imagePlane);
    }
}

void cursFreeFileCursors(FileIndex file) {
    destroyHandles(file);
    // When the course goes, the current reference becomes the arrow, whatever file it came from.
    if (file == kCourseFile) state.current = {};
    // The next file in this slot has other cursors under the same numbers.
    if (state.saved.file == file && state.saved.custom) state.saved = {};
}

void cursSetFromScript(CursorCode code) {
    const CursorRef previous = cursSetSaved(cursRefForCode(kCourseFile, code));
    // The pointer follows at once if it was showing the saved cursor. With the hourglass current
    // over a saved arrow, a script's hand is just saved, and shows at the next cursRestore.
    if (state.current == previous) cursRestore();
}

void cursMoveFromScript(Point point) {
    setCursorPosition(screenWindow() ? clientToScreen(screenWindow(), screenPointToClient(point)) : point);
}

}  // namespace loom
