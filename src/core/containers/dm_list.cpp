/*
 * Hands out record ids from one counter for the whole process, so lists of different record types
 * share a sequence.
 */
#include "core/containers/dm_list.h"

#include <utility>

#include "platform/base/arithmetic.h"

namespace loom {
namespace {

int32_t nextId = 1;

}  // namespace

int32_t dmlNewId() { return std::exchange(nextId, wrapAdd(nextId, 1)); }

int32_t dmlNextId() { return nextId; }

void dmlSetNextId(int32_t id) { nextId = id; }

}  // namespace loom
