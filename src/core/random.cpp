/*
 * Draws from one shared generator, whose sequence is the same in every run until `randomStart`
 * seeds it.
 */
#include "core/random.h"

#include <random>

#include "platform/system/clock.h"

namespace loom {
namespace {

std::mt19937 generator;

}  // namespace

void randomStart() { generator.seed(randomSeed()); }

// 32768 divides 2^32, so the remainder favours no value.
int randomNext() { return int(generator() % (kRandomMax + 1)); }

}  // namespace loom
