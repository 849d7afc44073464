/*
 * Starts and ends the window system, connecting to Qt on the first start only but clearing the
 * state of the other modules at each end.
 */
#include "platform/windows/application.h"

#include <QApplication>

#include "platform/qt/application.h"
#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"
#include "platform/windows/caret.h"

namespace loom {
namespace {

bool started = false;

}  // namespace

bool isPlatformStarted() { return started; }

void platformStart() {
    started = true;
    static bool connected = false;
    // The exchange yields the old value, so only the first call goes on to connect.
    if (std::exchange(connected, true)) return;
    ensureQtApplication();
    installInputFilter();
    watchDesktop();
    if (!isOffscreen()) setLivePointer(fromQPoint(QCursor::pos()));
}

void platformEnd() {
    started = false;
    if (!qApp) return;
    setIdleHandler({});
    endHooks();
    endWindows();
    killWindowTimers({});
    endClipboard();
    endFocus();
    endCursors();
    pumpQt();
    endInputQueue();
    endMessageQueue();
}

}  // namespace loom
