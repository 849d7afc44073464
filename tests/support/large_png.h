// A PNG file of one colour and any size, written row by row so that a very large one costs little memory.
#pragma once

#include <string>

namespace loom::test {

/// The bytes of a valid PNG, 8-bit RGB, every pixel `0xRRGGBB`.
std::string uniformPng(int width, int height, unsigned rgb);

}  // namespace loom::test
