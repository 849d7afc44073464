#include <iostream>

#include "core/alerts/alert_presenter.h"
#include "platform/base/not_built.h"
#include "platform/text/code_page.h"

namespace loom {

AlertAnswer runAlertDialog(const AlertBox& box) {
    notBuilt("alert dialog");
    std::cerr << toHostText(box.title + ": " + box.text) << '\n';
    return box.defaultAnswer();
}

}  // namespace loom
