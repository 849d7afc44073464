/*
 * Holds the arithmetic of a timed move: its watch gives the share of the duration gone by, and
 * that share gives the place between two positions on a path. It also writes such a move as bytes
 * and reads it back.
 */
#include "engine/motion/move_record.h"

#include "platform/base/arithmetic.h"

namespace loom {

MotionPath exStraightPath(Point from, Point to) {
    MotionPath path;
    curveInsertPoint(path, 1, from, false);
    curveInsertPoint(path, 2, to, false);
    curveRecalc(path);
    return path;
}

bool exMoveRecordStep(MoveRecord& move) {
    const Fixed share = stopwatchFraction(move.watch, move.duration);
    if (share < kFixedOne) {
        move.current = saturate<Fixed>(move.from + (int64_t(move.to) - move.from) * share / kFixedOne);
        return true;
    }
    // The step that reaches the end still answers true, so the last place gets a pass of its own.
    // The next step answers false.
    const bool wasAtEnd = std::exchange(move.current, move.to) == move.to;
    if (!move.repeats) return !wasAtEnd;
    stopwatchControl(move.watch, StopwatchOp::Restart);
    // A repeat covers the path from its beginning, wherever the first run set out.
    move.from = 0;
    return true;
}

void exMoveRecordSetDuration(MoveRecord& move, uint32_t milliseconds) {
    if (move.duration != 0) {
        const uint64_t elapsed = std::min(stopwatchElapsed(move.watch), move.duration);
        // Keeps the share that is done: 400 of 1000 milliseconds become 200 of 500.
        stopwatchSetElapsed(move.watch, uint32_t(elapsed * milliseconds / move.duration));
    }
    move.duration = milliseconds;
}

void exMoveRecordPause(MoveRecord& move, bool paused) {
    stopwatchControl(move.watch, paused ? StopwatchOp::SetPause1 : StopwatchOp::ClearPause1);
}

void writeMoveRecord(ByteWriter& out, const MoveRecord& move) {
    MotionPath path = move.path;
    const Bytes points = curveExport(path);
    out.u32(move.duration).u32(stopwatchElapsed(move.watch));
    out.i32(move.from).i32(move.to).i32(move.current).i32(move.repeats);
    out.u32(points.size()).bytes(points);
}

std::optional<MoveRecord> readMoveRecord(ByteReader& in) {
    MoveRecord move{.duration = in.u32()};
    // The move comes back paused, and the caller has to let it run with exMoveRecordPause.
    exMoveRecordPause(move, true);
    stopwatchSetElapsed(move.watch, in.u32());
    move.from = in.i32();
    move.to = in.i32();
    move.current = in.i32();
    move.repeats = in.i32() != 0;
    move.path = curveImport(in.bytes(in.u32()));
    move.path.modified = true;
    curveRecalc(move.path);
    return in.ok() && move.path.count() >= 2 ? std::optional(std::move(move)) : std::nullopt;
}

}  // namespace loom
