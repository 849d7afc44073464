#include "platform/qt/application.h"

#include <QApplication>

namespace loom {

void ensureQtApplication() {
    if (QCoreApplication::instance()) return;
    static char name[] = "courseloom";
    static char* arguments[] = {name, nullptr};
    static int count = 1;
    new QApplication(count, arguments);
}

}  // namespace loom
