/*
 * Holds the one converter pointer, null until set and not owned here.
 */
#include "storage/slots/host.h"

namespace loom {
namespace {

OldFileConverter* converter = nullptr;

}  // namespace

OldFileConverter* oldFileConverter() { return converter; }

void setOldFileConverter(OldFileConverter* newConverter) { converter = newConverter; }

}  // namespace loom
