// A user-code library whose table is of a version that this program does not know, with an ordinal that
// would name one of its functions in the version it knows.

#include <courseloom/user_code.h>

extern "C" {

int32_t answer() { return 42; }

static void* const kOrdinals[] = {reinterpret_cast<void*>(answer)};

static const CourseloomUserFunction kFunctions[] = {
    {"Answer", "@1", nullptr, "L", "V", nullptr},
};

extern const CourseloomUserCode courseloom_user_code = {COURSELOOM_USER_CODE_VERSION + 1, 1, kFunctions, 1,
                                                        kOrdinals};
}
