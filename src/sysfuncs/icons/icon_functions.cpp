#include "sysfuncs/icons/icon_functions.h"

#include "engine/presentation/host.h"
#include "storage/icons/icon_tree.h"

namespace loom {

void bindIconFunctions() {
    bindIconTreeFunctions();
    bindIconDisplayFunctions();
    bindIconContentFunctions();
    bindLoadingFunctions();
    bindMediaFunctions();
    bindVideoFunctions();
}

bool sfIsOrdinaryIcon(IconId icon) { return iconIsValid(icon) && icon.number() >= kFirstIconNumber; }

ChildList sfChildListNumbered(int number) {
    return number >= 0 && number < std::ssize(kChildLists) ? kChildLists[number] : ChildList::None;
}

bool sfToolboxIsOpen() { return bool(presentationHooks().editedIcon()); }

}  // namespace loom
