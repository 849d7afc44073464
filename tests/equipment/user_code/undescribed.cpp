// A user-code library that does not describe its functions.

#include <cstdint>

extern "C" int32_t plain(int32_t value) { return value * 3; }
