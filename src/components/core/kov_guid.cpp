#include <cstring>

#include "components/core/kov_core.h"

bool operator==(const KovGuid& a, const KovGuid& b) { return std::memcmp(&a, &b, sizeof(KovGuid)) == 0; }
