// A user-code library whose table of functions is damaged: the name of its second function points at
// memory that no program has.

#include <courseloom/user_code.h>

extern "C" {

int32_t answer() { return 42; }

static const CourseloomUserFunction kFunctions[] = {
    {"Answer", "answer", nullptr, "L", "V", nullptr},
    {reinterpret_cast<const char*>(16), "answer", nullptr, "L", "V", nullptr},
};

extern const CourseloomUserCode courseloom_user_code = {COURSELOOM_USER_CODE_VERSION, 2, kFunctions, 0,
                                                        nullptr};
}
