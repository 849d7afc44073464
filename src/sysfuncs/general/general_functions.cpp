#include "sysfuncs/general/general_functions.h"

namespace loom {

void bindGeneralFunctions() {
    bindMathFunctions();
    bindValueFunctions();
    bindListFunctions();
    bindGeometryFunctions();
    bindStringFunctions();
    bindLineFunctions();
    bindDateFunctions();
    bindFileFunctions();
}

}  // namespace loom
