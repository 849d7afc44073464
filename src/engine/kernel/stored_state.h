#pragma once

// Fields that several modules keep in the state file. A reader fails `in` on a value that cannot be right.

#include "core/ids.h"
#include "core/time/stopwatch.h"
#include "platform/base/bytes.h"

namespace loom {

/// An icon of the course, or the null id.
IconId readCourseIcon(ByteReader& in);
/// One that has been deleted meanwhile is written as the null id.
void writeCourseIcon(ByteWriter& out, IconId icon);

/// Ten bytes.
Stopwatch readStopwatch(ByteReader& in);
void writeStopwatch(ByteWriter& out, const Stopwatch& watch);

/// `width` bits from bit `first` on.
constexpr unsigned bitField(unsigned word, int first, int width = 1) {
    return word >> first & ((1u << width) - 1);
}

}  // namespace loom
