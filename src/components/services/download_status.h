#pragma once

// What a running transfer has reported: the host's status object, which the transfer tells of its
// progress, and which the waiter reads.

#include <cstdint>

namespace loom {

/// A status code of the transfer; 0 while all is well.
using TransferCode = int32_t;

class DownloadStatus {
public:
    static constexpr int16_t kDefaultSilenceMs = 10000;

    DownloadStatus();

    // Reports of the transfer. Each one sets the code.
    void status(TransferCode code);
    void finished(TransferCode code);
    /// `bytes` just came, of `total` (0 when it is not known). The program's own transfers count beyond
    /// 4 GB; a module's reports and reads have 32 bits.
    void progress(TransferCode code, uint64_t total, uint64_t bytes);
    void setCode(TransferCode code);

    /// After that long without activity the transfer counts as silent; 0 or less: never. Restarts the
    /// silence clock.
    void setInterval(int32_t milliseconds);

    struct Reading {
        TransferCode code = 0;
        uint64_t received = 0;
        uint64_t total = 0;
        bool silent = false;  ///< Only written while there is an interval.
        bool finished = false;
    };
    /// Fills `reading`, leaving `silent` as it is without an interval.
    void read(Reading& reading) const;
    bool hasInterval() const { return interval_ > 0; }

private:
    void touch();

    TransferCode code_ = 0;
    bool finished_ = false;
    int16_t interval_ = kDefaultSilenceMs;
    uint32_t lastActivity_ = 0;
    uint64_t received_ = 0;
    uint64_t total_ = 0;
};

}  // namespace loom
