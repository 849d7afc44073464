// Inside this folder only: an open library window, and the list in it.
#pragma once

#include "mapwin/library/library_rows.h"
#include "storage/libraries/open_files.h"
#include "toolkit/controls/list_window.h"

namespace loom {

/// Draws the rows and takes the mouse. The selection is that of the map windows, not the list's own.
class LibraryView : public ListWindowOwner {
public:
    LibraryView(Window frame, LibraryIndex index) : window(frame), library(index) {}

    Window window;
    LibraryIndex library;
    Window list;

    OpenFileEntry& entry() const { return *fileRecord(library); }
    LibWindowLayout layout() const { return {entry().flags.has(LibraryFlag::CompactView)}; }
    LibraryField sortColumn() const;

    /// Null beyond the rows.
    IconId iconOfRow(int row) const;
    int rowOf(IconId icon) const { return wlistFind(list, icon.bits()); }
    /// In the list's client area; nothing while the row is out of view.
    std::optional<Rect> fieldRect(IconId icon, LibraryField field) const;

private:
    void drawRow(Dc dc, int index, const ListWindowRow& row, const Rect& rect) override;
    bool rowPrecedes(const ListWindowRow& a, const ListWindowRow& b) override;
    bool onListPress(const ListWindowMouse& press) override;
    bool onListMove(const ListWindowMouse& move) override;
    bool onListRelease(const ListWindowMouse& release) override;
    bool maySelectRow(const ListWindowMouse&) override { return false; }
    void onListMarquee(int first, int last, const Rect& area, const MouseEventRecord&) override;
    bool onListScroll(ScrollAction, int) override;
    std::optional<Answer> onListMessage(const Message& message) override;

    bool isOnPicture(const ListWindowMouse& mouse) const;

    /// On a picture, until the button comes up or it becomes a drag.
    std::optional<ListWindowMouse> press_;
};

/// Null while the window is closed.
LibraryView* libraryViewOf(FileIndex library);

/// Delete, Tab and Enter. False for any other message.
bool libWindowKey(const Message& message);

}  // namespace loom
