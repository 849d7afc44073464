// A user-code library whose table of ordinals names addresses where none of its functions begins: one of its
// data, and one of memory that no program has.

#include <courseloom/user_code.h>

extern "C" {

int32_t answer() { return 42; }

static int32_t notCode = 7;

static void* const kOrdinals[] = {reinterpret_cast<void*>(answer), &notCode, reinterpret_cast<void*>(16)};

static const CourseloomUserFunction kFunctions[] = {
    {"Answer", "@1", nullptr, "L", "V", nullptr},
    {"Data", "@2", nullptr, "L", "V", nullptr},
    {"Nowhere", "@3", nullptr, "L", "V", nullptr},
};

extern const CourseloomUserCode courseloom_user_code = {COURSELOOM_USER_CODE_VERSION, 3, kFunctions, 3,
                                                        kOrdinals};
}
