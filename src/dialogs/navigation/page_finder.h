#pragma once

#include "core/ids.h"
#include "storage/icons/icon_options.h"
#include "toolkit/dialog/dialog_events.h"

namespace loom {

/// What a pair of check boxes says; neither counts as both.
constexpr NavFindIn navFindIn(bool keywords, bool words) {
    if (keywords == words) return NavFindIn::Both;
    return keywords ? NavFindIn::Keywords : NavFindIn::Words;
}

/// The controls with which the Navigate dialog offers the pages of the course.
class PageFinder {
public:
    enum Item {
        kFrameworkLabel = 31,
        kPageLabel,
        kFrameworks,
        kPages,
        kFind,
        kFindText,
        kInWords,
        kInKeywords
    };

    void fill(Window dialog, IconId destination);
    void react(const DlgCommand& command);
    void draw(const DlgDrawing& row) const;
    /// Keeps with the course where the author has looked.
    void remember() const;

    /// Null unless the list shows a selected page.
    IconId selectedPage() const;

private:
    void showFramework();
    void showPages(std::vector<IconId> pages);
    void find();
    void enableFind();

    Window dialog_;
    IconId lastChosen_;  ///< Selected again in any list that has it.
};

}  // namespace loom
