// A timed move along a path. Positions are fractions of the path's length.
#pragma once

#include <optional>

#include "core/time/stopwatch.h"
#include "graphics/paths/motion_path.h"

namespace loom {

struct MoveRecord {
    uint32_t duration = 0;  ///< In milliseconds.
    Stopwatch watch{};
    Fixed from = 0;
    Fixed to = kFixedOne;
    Fixed current = 0;
    bool repeats = false;  ///< At the end it starts again from the beginning of the path.
    MotionPath path{};
};

/// A straight path whose length is up to date.
MotionPath exStraightPath(Point from, Point to);

/// Advances `current` to the present. False when the move is over, which is one step after it has reached
/// its end, so that the object is always seen there.
bool exMoveRecordStep(MoveRecord& move);
/// The object keeps its share of the way.
void exMoveRecordSetDuration(MoveRecord& move, uint32_t milliseconds);
void exMoveRecordPause(MoveRecord& move, bool paused);

/// For a saved run, which is paused. Nothing when the bytes are damaged.
void writeMoveRecord(ByteWriter& out, const MoveRecord& move);
std::optional<MoveRecord> readMoveRecord(ByteReader& in);

}  // namespace loom
