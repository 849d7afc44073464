#pragma once

#include "displayedit/objects/edited_list.h"
#include "displayedit/session/session.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/drawing/blit.h"
#include "storage/document/course.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "support/application_test.h"

namespace loom {

/// The display "Page" is open for editing, in a window without a menu bar, so that the driver's coordinates
/// are the objects'.
class EditorTest : public ApplicationTest {
protected:
    EditorTest() {
        iconSetInfo(topIcon(kCourseFile), sel::kMenuBar, false);
        play("insert display Page\nedit Page");
        page = dispEditCurrentIcon();
    }

    void onPage(const std::string& script) { play("window Presentation Window\n" + script); }
    std::string objects() { return valueOf("objects"); }

    /// Stands for all pixels of the presentation window.
    static size_t look() {
        const Bitmap copy(screenClientRect().size());
        blit(OwnedDc(copy), copy.bounds(), screenGetDC(), {});
        return std::hash<std::string_view>()({reinterpret_cast<const char*>(copy.row(0)), copy.byteCount()});
    }

    static size_t lookUnselected() {
        tbDeselectAll();
        tbShowChanges();
        return look();
    }

    static bool looksFreshlyPainted() {
        const size_t before = look();
        screenInvalidate(screenClientRect(), ScreenLayer::Background);
        screenFlushUpdates();
        return look() == before;
    }

    IconId page;
};

}  // namespace loom
