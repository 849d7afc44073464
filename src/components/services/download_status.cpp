/*
 * Keeps a transfer's latest code, byte counts and end flag beside the time of its last activity.
 * Reports update them, and `read` works out silence from that time only when asked, so no timer
 * runs.
 */
#include "components/services/download_status.h"

#include "platform/system/clock.h"

namespace loom {

DownloadStatus::DownloadStatus() : lastActivity_(tickCount()) {}

void DownloadStatus::touch() { lastActivity_ = tickCount(); }

void DownloadStatus::status(TransferCode code) {
    code_ = code;
    touch();
}

void DownloadStatus::finished(TransferCode code) {
    code_ = code;
    finished_ = true;
    touch();
}

void DownloadStatus::progress(TransferCode code, uint64_t total, uint64_t bytes) {
    code_ = code;
    received_ += bytes;
    total_ = total;
    // Once the transfer counts as silent, a trickle no longer wakes it: the question stays asked.
    if (bytes != 0 && interval_ > 0 && tickCount() - lastActivity_ < uint32_t(interval_)) touch();
}

// Unlike `status`, this leaves the silence clock running: a code alone is no activity.
void DownloadStatus::setCode(TransferCode code) { code_ = code; }

void DownloadStatus::setInterval(int32_t milliseconds) {
    interval_ = int16_t(milliseconds);
    touch();
}

void DownloadStatus::read(Reading& reading) const {
    reading.code = code_;
    reading.received = received_;
    reading.total = total_;
    reading.finished = finished_;
    // With an interval of 10000, 9999 ms without activity is not yet silent, 10000 ms is.
    if (interval_ > 0) reading.silent = tickCount() - lastActivity_ >= uint32_t(interval_);
}

}  // namespace loom
