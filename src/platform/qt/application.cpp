#include "platform/qt/application.h"

#include <QApplication>
#include <QStyle>
#include <QStyleHints>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/system/clock.h"

namespace loom {
namespace {

constexpr int kInterfacePixelSize = 12;

/// Stands in for Qt's page of advice and its abort.
void reportMissingDisplay(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    std::fputs("Courseloom cannot connect to a display.\n", stderr);
    std::_Exit(EXIT_FAILURE);
}

/// Qt remarks on two things that are as intended: that nothing is raised offscreen, and that a control in a
/// palette has the focus although the desktop's stays with the main window.
void reportQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith("This plugin does not support") || text.contains("WindowDoesNotAcceptFocus")) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void connectToDisplay() {
    static char name[] = "courseloom";
    static char option[] = "-platform";
    static char backEnds[] = "xcb;wayland";  // Only X11 tells where windows are on the screen.
    static char* arguments[] = {name, option, backEnds, nullptr};
    // The name alone when the environment chooses the back end.
    static int count = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? int(std::size(arguments)) - 1 : 1;
    qInstallMessageHandler(reportMissingDisplay);
    new QApplication(count, arguments);
    qInstallMessageHandler(reportQtMessage);
}

/// Artwork and dialog layouts are made for one light look.
void chooseLook() {
    QApplication::setStyle("Fusion");
    if (QApplication::palette().window().color().lightnessF() < 0.5F)
        QApplication::setPalette(QPalette(QColor(0xEFEFEF)));
    QFont font("Liberation Sans");
    font.setPixelSize(kInterfacePixelSize);
    QApplication::setFont(font);
}

}  // namespace

void ensureQtApplication() {
    if (QCoreApplication::instance()) return;
    connectToDisplay();
    std::setlocale(LC_NUMERIC, "C");  // Qt has just taken on the user's locale.
    QApplication::setQuitOnLastWindowClosed(false);
    chooseLook();
    qtFollowClockInjection();
}

void qtFollowClockInjection() {
    if (!qApp) return;
    QStyleHints& hints = *QGuiApplication::styleHints();
    static const int blinking = hints.cursorFlashTime();
    hints.setCursorFlashTime(clockIsInjected() ? 0 : blinking);
}

}  // namespace loom
